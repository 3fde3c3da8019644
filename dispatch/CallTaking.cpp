/*
 * Turns the texts of the order boxes into a stored order, and reads an earlier order back as texts
 * of the same form. insertOrder and readOrderTrip take over the query they are given: they close
 * it and replace its SQL, so its earlier result is lost. The number insertOrder returns feeds
 * registeredOrderText and can later find the trip again. The other functions prepare route names,
 * fares and lists for display.
 */
#include "dispatch/CallTaking.h"

#include "data/Connection.h"
#include "data/DataSet.h"
#include "data/Regional.h"

namespace dispatch {

QString routeName(const QString& origin, const QString& destination) {
    return origin + u'/' + destination;
}

// The constants for the neighbourhood and the route differ only in letter case, so this one
// comparison recognises both.
bool isNotGiven(const QString& name) {
    return name.trimmed().compare(QString::fromUtf8(kDestinationNotGiven), Qt::CaseInsensitive) == 0;
}

Fares routeFares(const DataSet& routes) {
    auto fare = [&routes](const char* column) {
        const QString name = QString::fromLatin1(column);
        // A null fare leaves the box empty, which keeps it apart from a fare of zero.
        return routes.isNull(name) ? QString() : regional::moneyText(routes.money(name));
    };
    return {fare("valorDia"), fare("valorNoite")};
}

QStringList columnTexts(DataSet& dataSet, const QString& column) {
    QStringList texts;
    texts.reserve(dataSet.recordCount());
    // Looked up once, so the loop reads by index instead of searching for the name on each row.
    const int c = dataSet.columnIndex(column);
    if (c < 0) {
        dataSet.first();
        (void)dataSet.text(column);  // the dataset's own "field not found"
    }
    for (int row = 0; row < dataSet.recordCount(); ++row) texts << dataSet.textAt(row, c);
    return texts;
}

const char* const kInsertOrderSql =
    "insert into pedido (telefone,solicitante,id_logradouro,numero,complemento,antiga,id_bairro,id_destino,"
    "id_trajeto,VALOR,ID_MOTOQUEIRO,ID_CATEGORIA,ID_USUARIO,OBS ) values  (:pTelefone,:pSolicitante,"
    ":pIDlogradouro,:pNUMERO,:pCOMPLEMENTO,:pANTIGA,:pIdbairro,:pID_DESTINO,:pIDtrajeto,:pVALOR,"
    ":pID_MOTOQUEIRO,:pID_CATEGORIA,:PID_USUARIO,:pOBS )";

QVariant insertOrder(FreeQuery& query, const OrderBoxes& boxes, int userId) {
    using regional::toInt;
    auto money = [](const QString& text) { return QVariant::fromValue(regional::toMoney(text)); };
    query.close();
    query.setSql(QString::fromLatin1(kInsertOrderSql));
    // The parameter names differ from those in the SQL in letter case, so the binding relies on
    // names being matched without regard to it.
    query.setParam("ptelefone", toInt(boxes.telefone));
    query.setParam("psolicitante", boxes.solicitante);
    query.setParam("pidlogradouro", toInt(boxes.idLogradouro));
    query.setParam("Pnumero", boxes.numero);
    query.setParam("pcomplemento", boxes.complemento);
    query.setParam("pantiga", boxes.antiga);
    query.setParam("pIDbairro", toInt(boxes.idBairro));
    query.setParam("pID_destino", toInt(boxes.idDestino));
    query.setParam("pIDTRAJETO", toInt(boxes.idTrajeto));
    query.setParam("PVALOR", money(boxes.valorDia));
    query.setParam("pID_MOTOQUEIRO", money(boxes.motoqueiro));
    query.setParam("pID_CATEGORIA", toInt(boxes.idCategoria));
    query.setParam("PID_USUARIO", userId);
    query.setParam("pOBS", boxes.obs);
    query.execute();
    // Written: a failure to ask for its number now must not read as a failed order.
    try {
        return query.connection().lastInsertId();
    } catch (...) {
        // registeredOrderText takes this null and reports the order as registered, without a
        // number.
        return {};
    }
}

QString registeredOrderText(const QVariant& orderNumber, const QString& courier, const QString& fare) {
    const QString order = orderNumber.isNull()
                              ? QStringLiteral("Pedido registrado")
                              : QStringLiteral("Pedido nº %1 registrado").arg(orderNumber.toString());
    // The empty box is tested first, so it is never converted; "0" also means no courier.
    const QString moto = courier.isEmpty() || regional::toInt(courier) == 0
                             ? QStringLiteral("sem moto")
                             : QStringLiteral("moto %1").arg(regional::toInt(courier));
    // The three texts are put in together, so a percent sign inside one is not taken for a place
    // to fill.
    return QStringLiteral("%1 — %2 — %3").arg(order, moto, regional::currencyText(regional::toMoney(fare)));
}

const char* const kOrderTripSql =
    "select rtrim(solicitante) as solicitante, id_logradouro, rtrim(numero) as numero, rtrim(complemento) "
    "as complemento, rtrim(antiga) as antiga, id_destino, id_trajeto from pedido where id_pedido = "
    ":pIdPedido";

std::optional<OrderTrip> readOrderTrip(FreeQuery& query, const QVariant& orderNumber) {
    query.close();
    query.setSql(QString::fromLatin1(kOrderTripSql));
    // Goes through text, so the number may come as any variant type that converts to one.
    query.setParam(QStringLiteral("pIdPedido"), regional::toInt(orderNumber.toString()));
    query.open();
    if (query.isEmpty()) return std::nullopt;
    // Keys are returned as texts too, the form in which OrderBoxes holds them.
    auto text = [&query](const char* column) { return query.text(QString::fromLatin1(column)); };
    return OrderTrip{text("solicitante"), text("id_logradouro"), text("numero"),    text("complemento"),
                     text("antiga"),      text("id_destino"),    text("id_trajeto")};
}

}  // namespace dispatch
