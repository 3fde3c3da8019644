/*
 * Cancels an order or corrects its destination, route and fare by running a stored procedure on a
 * query the caller supplies. cancelOrder runs checkCancelReason first, so a missing reason or text
 * throws AppError before the query is touched. Both changes close the query before giving it new
 * SQL and binding its parameters by name.
 */
#include "dispatch/OrderChanges.h"

#include <QVariant>

#include "data/Connection.h"
#include "data/DataSet.h"
#include "data/Errors.h"

namespace dispatch {

const QStringList& cancelReasons() {
    static const QStringList reasons = {QStringLiteral("Cliente desistiu"),
                                        QString::fromUtf8("Moto não chegou"),
                                        QStringLiteral("Pedido duplicado"), QStringLiteral("Outro")};
    return reasons;
}

bool reasonNeedsText(const QString& reason) {
    // Blanks and case are ignored, so " OUTRO " needs its text just as "Outro" does.
    return reason.trimmed().compare(QStringLiteral("Outro"), Qt::CaseInsensitive) == 0;
}

bool isCancelled(const DataSet& orders, int row) {
    const int column = orders.columnIndex(QStringLiteral("CANCELADO"));
    // A list without the column, or a row outside it such as -1 when nothing is selected, counts
    // as not cancelled.
    return column >= 0 && row >= 0 && row < orders.recordCount() && !orders.valueAt(row, column).isNull();
}

void checkCancelReason(const QString& reason, const QString& text) {
    if (reason.trimmed().isEmpty()) throw AppError(QStringLiteral("Escolha o motivo do cancelamento !"));
    if (reasonNeedsText(reason) && text.trimmed().isEmpty())
        throw AppError(QStringLiteral("Descreva o motivo do cancelamento !"));
}

void cancelOrder(FreeQuery& query, int order, const QString& reason, const QString& text, int userId) {
    checkCancelReason(reason, text);
    query.close();
    query.setSql(QStringLiteral("exec proc_cancela_pedido :aPedido, :aMotivo, :aObs, :aUsuario"));
    query.setParam(QStringLiteral("aPedido"), order);
    query.setParam(QStringLiteral("aMotivo"), reason.trimmed().toUpper());
    // A blank text goes as null, not as an empty string, and any other text goes trimmed.
    query.setParam(QStringLiteral("aObs"), text.trimmed().isEmpty() ? QVariant() : QVariant(text.trimmed()));
    query.setParam(QStringLiteral("aUsuario"), userId);
    query.execute();
}

void correctOrder(FreeQuery& query, const Correction& c, int userId) {
    query.close();
    query.setSql(
        QStringLiteral("exec proc_corrige_pedido :aPedido, :aDestino, :aTrajeto, :aValor, :aUsuario"));
    query.setParam(QStringLiteral("aPedido"), c.order);
    query.setParam(QStringLiteral("aDestino"), c.destination);
    query.setParam(QStringLiteral("aTrajeto"), c.route);
    query.setParam(QStringLiteral("aValor"), QVariant::fromValue(c.fare));
    query.setParam(QStringLiteral("aUsuario"), userId);
    query.execute();
}

}  // namespace dispatch
