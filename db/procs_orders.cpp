// Stand-in procedures of an order's changes after the call: cancelled with a reason, or its
// destination, route and fare corrected; each change kept in pedido_alteracao with the operator
// and the moment. A cancelled order stays, marked, and the counts pass it over; only a level 3
// operator corrects. Each refusal comes before anything is written.
#include "db/Error.h"
#include "db/ProcHelpers.h"
#include "db/Procedures.h"

namespace db {
namespace {

using namespace procs;

// Kept in capitals because the reason is raised to capitals before it is looked up. OUTRO is also
// compared by its literal in the cancellation, so both places must change together.
const QStringList& cancelReasons() {
    static const QStringList reasons = {QStringLiteral("CLIENTE DESISTIU"),
                                        QString::fromUtf8("MOTO NÃO CHEGOU"),
                                        QStringLiteral("PEDIDO DUPLICADO"), QStringLiteral("OUTRO")};
    return reasons;
}

// Whether the order is cancelled; refused when there is no such order.
bool orderCancelled(ProcContext& c, qint64 order) {
    // The condition comes back as 0 or 1 in a single row, so no row at all can only mean that the
    // order does not exist.
    const ResultSet rs =
        c.query("SELECT dt_cancelamento IS NOT NULL FROM pedido WHERE id_pedido = ?", {order});
    if (rs.rows.isEmpty()) throw Error(QString::fromUtf8("Pedido %1 não encontrado !").arg(order));
    return rs.rows[0][0].toLongLong() != 0;
}

// The statement must have exactly one placeholder, for the key, and the message a %1 where the
// same key is shown.
void requireRow(ProcContext& c, const char* sql, qint64 key, const char* message) {
    if (c.query(QString::fromLatin1(sql), {key}).rows.isEmpty())
        throw Error(QString::fromUtf8(message).arg(key));
}

void addOrderChanges(ProcedureRegistry& r) {
    r.add("proc_cancela_pedido", [](ProcContext& c) -> Rows {
        const qint64 order = c.integer(0);
        // A reason typed as " outro " becomes "OUTRO" and is accepted; the refusal below quotes it
        // as typed, without the outer blanks.
        const QString reason = c.text(1).trimmed().toUpper();
        const QString note = c.text(2).trimmed();
        if (!cancelReasons().contains(reason))
            throw Error(
                QString::fromUtf8("Motivo de cancelamento desconhecido: %1 !").arg(c.text(1).trimmed()));
        if (reason == QLatin1String("OUTRO") && note.isEmpty())
            throw Error(QString::fromUtf8("Descreva o motivo do cancelamento !"));
        if (note.size() > 200)
            throw Error(
                QString::fromUtf8("proc_cancela_pedido: a descrição do motivo vai até 200 caracteres."));
        // An unknown order is refused here too, since orderCancelled throws for it.
        if (orderCancelled(c, order))
            throw Error(QString::fromUtf8("O pedido %1 já está cancelado !").arg(order));
        // The change goes in first because the order takes its moment from this row. An empty note
        // is stored as null.
        c.execute(
            "INSERT INTO pedido_alteracao (id_pedido, tipo, motivo, observacao, id_usuario) "
            "VALUES (?, 'CANCELAMENTO', ?, ?, ?)",
            {order, reason, note.isEmpty() ? QVariant() : QVariant(note), c.integer(3)});
        // Copying dt_alteracao gives the order and its change the very same moment. lastInsertId
        // must still be that of the insert above, so no other insert may come between the two.
        c.execute(
            "UPDATE pedido SET dt_cancelamento = (SELECT dt_alteracao FROM pedido_alteracao "
            "WHERE id_alteracao = ?) WHERE id_pedido = ?",
            {c.lastInsertId(), order});
        return {};
    });

    // What the order had is kept with the change; a correction that changes nothing is not one.
    r.add("proc_corrige_pedido", [](ProcContext& c) -> Rows {
        const qint64 order = c.integer(0), destination = c.integer(1), route = c.integer(2);
        // Held as an integer, so the comparison with the stored fare further down is exact;
        // money() turns it back for writing.
        const qint64 fare = units(c.arg(3));
        if (orderCancelled(c, order))
            throw Error(
                QString::fromUtf8("O pedido %1 está cancelado e não pode ser corrigido !").arg(order));
        if (fare < 0) throw Error(QString::fromUtf8("O valor do pedido não pode ser negativo !"));
        // An unknown operator finds no row and is refused like one of a lower level.
        if (c.query("SELECT 1 FROM usuario WHERE id_usuario = ? AND trim(acesso) = '3'", {c.integer(4)})
                .rows.isEmpty())
            throw Error(QString::fromUtf8("Só o nível 3 corrige destino, trajeto e valor de um pedido !"));
        requireRow(c, "SELECT 1 FROM bairro WHERE ID_BAIRRO = ?", destination, "Destino %1 não cadastrado !");
        requireRow(c, "SELECT 1 FROM trajeto2009 WHERE id_trajeto = ?", route, "Trajeto %1 não cadastrado !");
        // Read before the update, which overwrites these values. The row is there, because
        // orderCancelled has already thrown for an unknown order.
        const ResultSet was =
            c.query("SELECT id_destino, id_trajeto, VALOR FROM pedido WHERE id_pedido = ?", {order});
        const auto& old = was.rows[0];
        // A null destination or route counts as different: toLongLong would read it as 0 and could
        // match a key of 0. When all three are equal, neither the order nor its history is
        // touched.
        if (!old[0].isNull() && old[0].toLongLong() == destination && !old[1].isNull() &&
            old[1].toLongLong() == route && units(old[2]) == fare)
            return {};
        c.execute("UPDATE pedido SET id_destino = ?, id_trajeto = ?, VALOR = ? WHERE id_pedido = ?",
                  {destination, route, money(fare), order});
        // The previous values are passed on as they were read, so a null stays null. The new ones
        // stand only in the order, until a later correction records them as its previous values.
        c.execute(
            "INSERT INTO pedido_alteracao (id_pedido, tipo, id_destino_anterior, id_trajeto_anterior, "
            "valor_anterior, id_usuario) VALUES (?, 'CORRECAO', ?, ?, ?, ?)",
            {order, old[0], old[1], old[2], c.integer(4)});
        return {};
    });

    // The orders of the period cancelled since, with the reason, who cancelled them and when.
    r.add("PRS_REL_PEDIDO_CANCELADO", [](ProcContext& c) -> Rows {
        QString from, to;
        if (!period(c, 0, &from, &to)) return {};
        // The period applies to the order's own date: one placed on the 30th and cancelled on the
        // 2nd belongs to the earlier month. Taking the highest id_alteracao keeps it to one row
        // per order, and the left joins still list an order whose change or operator is not found,
        // with those columns null.
        Rows rows =
            c.query(
                 "SELECT p.id_pedido, p.datacad || '', p.telefone, CAST(p.ID_MOTOQUEIRO AS TEXT), "
                 "p.VALOR, a.motivo, a.observacao, rtrim(u.usuario), p.dt_cancelamento || '' "
                 "FROM pedido p "
                 "LEFT JOIN pedido_alteracao a ON a.id_alteracao = (SELECT max(x.id_alteracao) "
                 "FROM pedido_alteracao x WHERE x.id_pedido = p.id_pedido AND x.tipo = 'CANCELAMENTO') "
                 "LEFT JOIN usuario u ON u.id_usuario = a.id_usuario "
                 "WHERE p.datacad BETWEEN ? AND ? AND p.dt_cancelamento IS NOT NULL "
                 "ORDER BY p.datacad, p.id_pedido",
                 {from, to})
                .rows;
        // Columns count from zero: 1 is datacad and 8 is dt_cancelamento. A column added to the
        // select before either of them shifts these numbers.
        return withMoments(withMoments(std::move(rows), 1), 8);
    });
}

}  // namespace

void registerOrderChangeProcedures(ProcedureRegistry& r) {
    addOrderChanges(r);
}

}  // namespace db
