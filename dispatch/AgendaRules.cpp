/*
 * Turns settings, times and box texts into what the lists of booked rides and the dispatch
 * procedure take. The advance read from the settings feeds duePeriod, whose two bounds go through
 * momentText; isDue and dueLine then serve the rides listed. dispatchRide alone runs a database
 * call, and nothing is kept between calls.
 */
#include "dispatch/AgendaRules.h"

#include <QFileInfo>
#include <QSettings>

#include "data/DataSet.h"
#include "data/Regional.h"
#include "dispatch/CallTaking.h"

namespace dispatch::agenda {

int advanceMinutes(const QString& iniFile) {
    if (iniFile.isEmpty() || !QFileInfo(iniFile).isReadable()) return kDefaultAdvance;
    const QSettings ini(iniFile, QSettings::IniFormat);
    bool ok = false;
    // A missing entry gives an empty text, which toInt rejects through ok. So "abc" and "-5" both
    // end as the default 15, while "0" is kept.
    const int minutes = ini.value(QStringLiteral("Agenda/Advance")).toString().trimmed().toInt(&ok);
    return ok && minutes >= 0 ? minutes : kDefaultAdvance;
}

QString momentText(const QDateTime& moment) {
    // The day stands before the month: 5 March 2024 at 14:30 gives "2024/05/03 14:30:00".
    return moment.toString(QStringLiteral("yyyy/dd/MM HH:mm:ss"));
}

datetexts::Period duePeriod(const QDateTime& now, int advance) {
    // At 20:00 with an advance of 15 this runs from 08:00 to 20:15. The advance is widened before
    // the multiplication, so a large setting cannot overflow an int.
    return {momentText(now.addSecs(-kMissedHours * 3600)), momentText(now.addSecs(qint64(advance) * 60))};
}

datetexts::Period weekOf(const QDate& day) {
    // dayOfWeek runs from 1 for Monday to 7 for Sunday: a Thursday goes back 3 days and a Sunday
    // 6, so Sunday closes its week.
    const QDate monday = day.addDays(1 - day.dayOfWeek());
    return datetexts::wholeDays(monday, monday.addDays(6));
}

bool isDue(const QString& state) {
    return state == QLatin1String(kWaiting) || state == QLatin1String(kMissed);
}

QString dueLine(const QDateTime& when, const QString& requester, const QString& destination, bool missed) {
    const QString line = when.toString(QStringLiteral("HH:mm")) + u' ' + requester.trimmed() +
                         QStringLiteral(" - ") + destination.trimmed();
    return missed ? QStringLiteral("PERDIDA ") + line : line;
}

QString fareAt(const QTime& time, const Fares& fares) {
    const bool day = time >= QTime(7, 0) && time < QTime(19, 0);
    return day ? fares.day : fares.night;
}

QVariant dispatchRide(ProcedureCall& call, int ride, const OrderBoxes& boxes, int userId) {
    using regional::toInt;
    call.setParam(QStringLiteral("@aAgenda"), ride);
    call.setParam(QStringLiteral("@aTelefone"), toInt(boxes.telefone));
    call.setParam(QStringLiteral("@aSolicitante"), boxes.solicitante);
    call.setParam(QStringLiteral("@aLogradouro"), toInt(boxes.idLogradouro));
    call.setParam(QStringLiteral("@aNumero"), boxes.numero);
    call.setParam(QStringLiteral("@aComplemento"), boxes.complemento);
    call.setParam(QStringLiteral("@aAntiga"), boxes.antiga);
    call.setParam(QStringLiteral("@aBairro"), toInt(boxes.idBairro));
    call.setParam(QStringLiteral("@aDestino"), toInt(boxes.idDestino));
    call.setParam(QStringLiteral("@aTrajeto"), toInt(boxes.idTrajeto));
    call.setParam(QStringLiteral("@aValor"), QVariant::fromValue(regional::toMoney(boxes.valorDia)));
    // An empty box is sent as courier 0, the same as "0".
    call.setParam(QStringLiteral("@aMotoqueiro"),
                  toInt(boxes.motoqueiro.isEmpty() ? QStringLiteral("0") : boxes.motoqueiro));
    call.setParam(QStringLiteral("@aCategoria"), toInt(boxes.idCategoria));
    call.setParam(QStringLiteral("@aUsuario"), userId);
    call.setParam(QStringLiteral("@aObs"), boxes.obs);
    const db::ResultSet order = call.execute();
    return order.rows.isEmpty() ? QVariant() : order.rows[0][0];
}

}  // namespace dispatch::agenda
