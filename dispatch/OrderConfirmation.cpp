/*
 * Judges the courier typed for an order and writes the summary shown when the order is confirmed.
 * courierStanding works out the standing from the rentals already loaded and, when they do not
 * settle it, from a query; orderSummary then takes that standing together with the order's boxes.
 */
#include "dispatch/OrderConfirmation.h"

#include <QStringList>

#include "data/Connection.h"
#include "data/DataSet.h"
#include "data/Regional.h"
#include "dispatch/CallTaking.h"

namespace dispatch {

const char* const kCourierAtWorkSql =
    "select nr_matricula from tb_motoqueiro where nr_matricula = :pMatricula and dt_saida is null";

std::optional<int> courierNumber(const QString& box) {
    bool ok = false;
    // " 12 " gives 12; an empty box or "12a" gives nothing, which is kept apart from a typed 0.
    const int number = box.trimmed().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

bool holdsRadio(const DataSet& rentals, int matricula) {
    const int c = rentals.columnIndex(QStringLiteral("Nr_Matricula"));
    if (c < 0) (void)rentals.text(QStringLiteral("Nr_Matricula"));  // the dataset's "field not found"
    // Each rental's number is parsed like a box, so a row whose text is no whole number matches no
    // courier.
    for (int row = 0; row < rentals.recordCount(); ++row)
        if (courierNumber(rentals.textAt(row, c)) == matricula) return true;
    return false;
}

bool isCourierAtWork(FreeQuery& query, int matricula) {
    query.close();
    query.setSql(QString::fromLatin1(kCourierAtWorkSql));
    query.setParam(QStringLiteral("pMatricula"), matricula);
    query.open();
    return !query.isEmpty();
}

// The order of the tests matters: 0 is settled without reading anything, and the database is asked
// only when the rentals show no radio for this number.
CourierStanding courierStanding(FreeQuery& atWork, const DataSet& rentals, int matricula) {
    if (matricula == 0) return CourierStanding::NoCourier;
    if (holdsRadio(rentals, matricula)) return CourierStanding::OnDuty;
    return isCourierAtWork(atWork, matricula) ? CourierStanding::WithoutRadio : CourierStanding::Unregistered;
}

QString unregisteredCourierText(int matricula) {
    return QStringLiteral(
               "O motoqueiro %1 não está cadastrado (ou já saiu da empresa) ! O pedido não foi "
               "registrado.")
        .arg(matricula);
}

namespace {

// The fare as it will be stored; a text that is no amount is shown as typed (the insert refuses it).
QString fareText(const QString& box) {
    try {
        return regional::currencyText(regional::toMoney(box));
    } catch (const AppError&) {
        return box;
    }
}

}  // namespace

QString orderSummary(const OrderBoxes& order, CourierStanding courier) {
    const std::optional<int> number = courierNumber(order.motoqueiro);
    const QString street = order.numero.isEmpty() ? order.logradouro : order.logradouro + ", " + order.numero;
    QStringList lines{
        QStringLiteral("Endereço: %1").arg(street),
        QStringLiteral("Destino: %1").arg(order.destino),
        QStringLiteral("Trajeto: %1 — %2").arg(order.trajeto, fareText(order.valorDia)),
        QStringLiteral("Moto: %1")
            .arg(courier == CourierStanding::NoCourier ? QStringLiteral("sem moto")
                 : number                              ? QString::number(*number)
                                                       : order.motoqueiro),
    };
    // number is dereferenced here, so WithoutRadio may only be passed for an order whose
    // motoqueiro box holds a whole number.
    if (courier == CourierStanding::WithoutRadio)
        lines << QStringLiteral("Atenção: o motoqueiro %1 não está com rádio.").arg(*number);
    return lines.join(u'\n');
}

}  // namespace dispatch
