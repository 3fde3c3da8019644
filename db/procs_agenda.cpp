// Stand-in procedures of the rides booked ahead. A booking writes one row per ride; a ride is
// changed or cancelled only while it waits, and dispatched once: the seat that claims it writes
// its order in the same transaction, and a seat that comes later is refused, writing nothing.
#include "db/BookingDays.h"
#include "db/Error.h"
#include "db/ProcHelpers.h"
#include "db/Procedures.h"

namespace db {
namespace {

using namespace procs;

// Builds the error without throwing it, so each caller writes its own throw and the compiler sees
// that path end. Messages go through fromUtf8 because they hold accented letters.
Error refusal(const char* utf8) {
    return Error(QString::fromUtf8(utf8));
}

// SQLite gives this as "YYYY-MM-DD HH:MM:SS" in local time, a layout whose text order is also its
// time order. bookRide relies on that when it compares moments as strings.
QString serverNow(ProcContext& c) {
    return c.query("SELECT datetime('now','localtime')").rows[0][0].toString();
}

// A null argument becomes an invalid QVariant, the form Qt uses for SQL NULL; a given text is
// passed on untrimmed.
QVariant textOrNull(ProcContext& c, int i) {
    return c.isNull(i) ? QVariant() : QVariant(c.text(i));
}

QVariant integerOrNull(ProcContext& c, int i) {
    return c.isNull(i) ? QVariant() : QVariant(c.integer(i));
}

// Why a ride cannot be changed, cancelled or dispatched any more; nothing when it waits.
void refuseUnlessWaiting(ProcContext& c, qint64 agenda) {
    // Both marks are read in one query. An unknown key yields no row and must be caught before
    // rows[0] is touched. A set id_pedido means dispatched, and it is tested before the cancel
    // flag. Nothing here looks at the date, so a ride whose time has passed still counts as
    // waiting.
    const ResultSet ride =
        c.query("SELECT fl_cancelada, id_pedido FROM agenda_corrida WHERE id_agenda = ?", {agenda});
    if (ride.rows.isEmpty()) throw refusal("Corrida agendada não encontrada !");
    if (!ride.rows[0][1].isNull()) throw refusal("A corrida agendada já foi despachada !");
    if (ride.rows[0][0].toInt() != 0) throw refusal("A corrida agendada está cancelada !");
}

// Parameters, in catalogue order: @aAgenda, @aData, @aRepeticao, @aDias, @aAte, @aTelefone,
// @aSolicitante, @aLogradouro, @aNumero, @aComplemento, @aAntiga, @aDestino, @aTrajeto, @aValor,
// @aMotoqueiro, @aObs, @aUsuario.
Rows bookRide(ProcContext& c) {
    // One procedure serves two uses: a null key in argument 0 books new rides, and a given key
    // changes that single ride. The checks down to the list of values apply to both, so a change
    // must also name a known client and a moment that has not passed.
    const QString moment = c.moment(1);
    if (moment.isEmpty()) throw refusal("Informe a data e a hora da corrida agendada !");
    if (c.isNull(5) || c.text(6).trimmed().isEmpty() || c.isNull(13) || c.isNull(16))
        throw refusal("proc_cad_agenda: informe o telefone, o solicitante, o valor e o usuário.");
    if (c.query("SELECT 1 FROM cliente WHERE TELEFONE = ?", {c.integer(5)}).rows.isEmpty())
        throw refusal("Cliente não cadastrado !");
    // Compared as text, so both sides need the same layout. A moment equal to the current second
    // is accepted.
    if (moment < serverNow(c)) throw refusal("A data e a hora da corrida agendada já passaram !");
    const QDateTime first = asDateTime(moment);
    // Eleven values in the order of the columns from telefone to OBS. The UPDATE and the INSERT
    // below both splice this list between their own values, so a column added or moved here must
    // be added or moved in both statements.
    const QVector<QVariant> ride = {c.integer(5),         c.text(6).trimmed(),  integerOrNull(c, 7),
                                    textOrNull(c, 8),     textOrNull(c, 9),     textOrNull(c, 10),
                                    integerOrNull(c, 11), integerOrNull(c, 12), c.number(13),
                                    integerOrNull(c, 14), textOrNull(c, 15)};
    if (!c.isNull(0)) {  // one ride changed, its repetition left alone
        const qint64 agenda = c.integer(0);
        // Runs before the UPDATE, whose own condition tests only the key. id_serie and ID_USUARIO
        // are not rewritten: the ride stays in its repetition and keeps the user who booked it.
        refuseUnlessWaiting(c, agenda);
        c.execute(
            "UPDATE agenda_corrida SET dt_corrida = ?, telefone = ?, solicitante = ?, id_logradouro = ?, "
            "numero = ?, complemento = ?, antiga = ?, id_destino = ?, id_trajeto = ?, VALOR = ?, "
            "ID_MOTOQUEIRO = ?, OBS = ? WHERE id_agenda = ?",
            QVector<QVariant>{moment} + ride + QVector<QVariant>{agenda});
        // The answer has the same shape as for a new booking: the series key and the number of
        // rides written, here 1.
        return {{c.query("SELECT id_serie FROM agenda_corrida WHERE id_agenda = ?", {agenda}).rows[0][0], 1}};
    }
    const auto repetition = static_cast<Repetition>(c.integer(2));
    if (c.integer(2) < 0 || c.integer(2) > 3) throw refusal("proc_cad_agenda: repetição desconhecida.");
    const QDate until = asDateTime(c.moment(4)).date();
    // A ride booked once skips these checks, so its end date may be missing or invalid.
    if (repetition != Repetition::Once) {
        if (!until.isValid() || until < first.date())
            throw refusal("Informe até que dia a corrida se repete !");
        // daysTo leaves out the first day, so a period from the 1st to the 10th gives 9 but covers
        // 10 days. With >=, a period of exactly kLongestRepetitionDays days passes and one day
        // more is refused.
        if (first.date().daysTo(until) >= kLongestRepetitionDays)
            throw refusal("Uma corrida se repete por no máximo um ano !");
        if (repetitionDays(repetition, int(c.integer(3))) == 0)
            throw refusal("Escolha os dias da semana em que a corrida se repete !");
    }
    const QVector<QDate> days = bookingDays(first.date(), repetition, int(c.integer(3)), until);
    // Valid choices can still give no day, for instance Monday to Wednesday when only Friday is
    // chosen. Stopping here also ensures that the loop below inserts at least one ride.
    if (days.isEmpty()) throw refusal("Nenhum dia do período escolhido cai na repetição !");
    // Zero means that the series key is not known yet. The first row is inserted with it and then
    // corrected to its own key; later rows get the right value at once. If the first of three
    // rides gets key 41, all three end with id_serie 41 and the answer is {41, 3}. A single ride
    // is a series of one.
    qint64 serie = 0;
    for (const QDate& day : days) {
        c.execute(
            "INSERT INTO agenda_corrida (id_serie, dt_corrida, telefone, solicitante, id_logradouro, numero, "
            "complemento, antiga, id_destino, id_trajeto, VALOR, ID_MOTOQUEIRO, OBS, ID_USUARIO) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            QVector<QVariant>{serie, stored(QDateTime(day, first.time()))} + ride +
                QVector<QVariant>{c.integer(16)});
        if (serie == 0) {  // the first ride's key names the repetition
            serie = c.lastInsertId();
            c.execute("UPDATE agenda_corrida SET id_serie = ? WHERE id_agenda = ?", {serie, serie});
        }
    }
    return {{serie, qint64(days.size())}};
}

// @aAgenda, @aUsuario, @aSeguintes.
Rows cancelRide(ProcContext& c) {
    if (c.isNull(0) || c.isNull(1)) throw refusal("proc_cancela_agenda: informe a corrida e o usuário.");
    const qint64 agenda = c.integer(0);
    // Only the chosen ride is checked here. If it no longer waits, the whole request is refused,
    // even when later rides of the series could still be cancelled.
    refuseUnlessWaiting(c, agenda);
    // Read once, so that all rides cancelled by this call carry the same dt_cancela.
    const QString now = serverNow(c);
    qint64 count = c.execute(
        "UPDATE agenda_corrida SET fl_cancelada = 1, id_usuario_cancela = ?, dt_cancela = ? WHERE id_agenda "
        "= ?",
        {c.integer(1), now, agenda});
    // Later rides of the same series go too, by their present dates. Those already cancelled or
    // dispatched are passed over and keep their records. In a Monday to Friday series with
    // Thursday dispatched, cancelling from Wednesday takes Wednesday and Friday and returns 2. The
    // strict > keeps the chosen ride from being counted twice.
    if (c.integer(2) != 0)
        count += c.execute(
            "UPDATE agenda_corrida SET fl_cancelada = 1, id_usuario_cancela = ?, dt_cancela = ? "
            "WHERE id_serie = (SELECT id_serie FROM agenda_corrida WHERE id_agenda = ?) "
            "AND dt_corrida > (SELECT dt_corrida FROM agenda_corrida WHERE id_agenda = ?) "
            "AND fl_cancelada = 0 AND id_pedido IS NULL",
            {c.integer(1), now, agenda, agenda});
    return {{count}};
}

Rows listRides(ProcContext& c) {
    QString from, to;
    // Reads the two ends of the period from the arguments starting at 0; without a usable period
    // the list is empty and no error is raised.
    if (!period(c, 0, &from, &to)) return {};
    // The status is worked out on each call and the first match wins: cancelled, dispatched, past
    // its time, waiting. The last column counts the later rides that cancelRide would take along,
    // so its conditions must stay equal to those there. The LEFT JOINs keep a ride whose client,
    // street or route has no row. The closing 2 is the zero-based position of dt_corrida, which
    // moves if a column is put before it.
    return withMoments(
        c.query("SELECT a.id_agenda, a.id_serie, a.dt_corrida, a.telefone, rtrim(cl.NOME), "
                "rtrim(a.solicitante), "
                "a.id_logradouro, rtrim(l.NOME_LOGRADOURO), a.numero, a.complemento, a.antiga, "
                "a.id_destino, rtrim(b.BAIRRO), a.id_trajeto, rtrim(t.trajeto), a.VALOR, a.ID_MOTOQUEIRO, "
                "a.OBS, CASE WHEN a.fl_cancelada <> 0 THEN 'CANCELADA' "
                "WHEN a.id_pedido IS NOT NULL THEN 'DESPACHADA' "
                "WHEN a.dt_corrida < datetime('now','localtime') THEN 'PERDIDA' ELSE 'AGUARDANDO' END, "
                "a.id_pedido, rtrim(u.usuario), (SELECT count(*) FROM agenda_corrida s WHERE s.id_serie = "
                "a.id_serie "
                "AND s.dt_corrida > a.dt_corrida AND s.fl_cancelada = 0 AND s.id_pedido IS NULL) "
                "FROM agenda_corrida a "
                "LEFT JOIN cliente cl ON cl.TELEFONE = a.telefone "
                "LEFT JOIN logradouro l ON l.ID_LOGRADOURO = a.id_logradouro "
                "LEFT JOIN bairro b ON b.ID_BAIRRO = a.id_destino "
                "LEFT JOIN trajeto2009 t ON t.id_trajeto = a.id_trajeto "
                "LEFT JOIN usuario u ON u.id_usuario = a.ID_USUARIO "
                "WHERE a.dt_corrida >= ? AND a.dt_corrida <= ? ORDER BY a.dt_corrida, a.id_agenda",
                {from, to})
            .rows,
        2);
}

// @aAgenda, @aTelefone, @aSolicitante, @aLogradouro, @aNumero, @aComplemento, @aAntiga, @aBairro,
// @aDestino, @aTrajeto, @aValor, @aMotoqueiro, @aCategoria, @aUsuario, @aObs.
Rows dispatchRide(ProcContext& c) {
    if (c.isNull(0) || c.isNull(1) || c.text(2).isEmpty() || c.isNull(10) || c.isNull(13))
        throw refusal(
            "proc_despacha_agenda: informe a corrida, o telefone, o solicitante, o valor e o usuário.");
    const qint64 agenda = c.integer(0);
    // The claim and the order in one write transaction: a second seat waits, then finds it taken.
    refuseUnlessWaiting(c, agenda);
    // The order is written from the arguments and not copied from the booking. What the seat
    // alters at dispatch reaches only pedido, while agenda_corrida keeps the ride as it was
    // booked.
    c.execute(
        "INSERT INTO pedido (telefone, solicitante, id_logradouro, numero, complemento, antiga, id_bairro, "
        "id_destino, id_trajeto, VALOR, ID_MOTOQUEIRO, ID_CATEGORIA, ID_USUARIO, OBS) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
        {c.integer(1), c.text(2), integerOrNull(c, 3), textOrNull(c, 4), textOrNull(c, 5), textOrNull(c, 6),
         integerOrNull(c, 7), integerOrNull(c, 8), integerOrNull(c, 9), c.number(10), c.integer(11),
         integerOrNull(c, 12), c.integer(13), textOrNull(c, 14)});
    // Must be read before another insert on this connection replaces it.
    const qint64 order = c.lastInsertId();
    // Setting id_pedido is what closes the ride: from then on refuseUnlessWaiting refuses to
    // change, cancel or dispatch it.
    c.execute(
        "UPDATE agenda_corrida SET id_pedido = ?, dt_despacho = datetime('now','localtime') "
        "WHERE id_agenda = ? AND id_pedido IS NULL AND fl_cancelada = 0",
        {order, agenda});
    return {{order}};
}

}  // namespace

// The procedures read their arguments by position, so each must stay in step with the parameter
// order of the catalogue.
void registerAgendaProcedures(ProcedureRegistry& r) {
    r.add("proc_cad_agenda", bookRide);
    r.add("proc_cancela_agenda", cancelRide);
    r.add("prs_agenda", listRides);
    r.add("proc_despacha_agenda", dispatchRide);
}

}  // namespace db
