#pragma once
// The rules of taking a call that need no window (the telephone number's are data/Telephone.h):
// the route name, the fares of a route, the order insert with its fourteen values,
// the trip of an earlier order and what the operator is told once an order is registered.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class DataSet;
class FreeQuery;

namespace dispatch {

// A route is named after its origin and destination neighbourhoods: "ORIGEM/DESTINO".
QString routeName(const QString& origin, const QString& destination);

// A destination left empty: the neighbourhood and the route of that name, each registered with
// fare 0 in every database, so that such an order is stored with keys of its own.
inline constexpr const char* kDestinationNotGiven = "Não Informado";
inline constexpr const char* kRouteNotGiven = "não informado";
// Whether a neighbourhood or route name is that of the destination not given (any letter case).
bool isNotGiven(const QString& name);

// The day and night fares of the route list's current row, as the fare boxes show them.
struct Fares {
    QString day;
    QString night;
};
Fares routeFares(const DataSet& routes);

// The column's text on every row, in the dataset's order.
QStringList columnTexts(DataSet& dataSet, const QString& column);

// What the order insert reads, as the boxes hold it.
struct OrderBoxes {
    QString telefone;
    QString solicitante;
    QString idLogradouro;  // pickup street key
    QString numero;
    QString complemento;
    QString antiga;
    QString idBairro;  // the caller's neighbourhood: the ride's origin
    QString idDestino;
    QString idTrajeto;
    QString valorDia;    // the order's value
    QString motoqueiro;  // courier number, "0" for none
    QString idCategoria;
    QString obs;
    // Shown to the operator, not stored: the names the keys stand for.
    QString logradouro;
    QString destino;
    QString trajeto;
};

extern const char* const kInsertOrderSql;

// Writes one order stamped with the operator. The numbers are converted while binding, so a
// box that does not hold one stops with its conversion error before anything is written.
// Returns the new order's number as the database gave it to this connection (null when the
// engine cannot tell, or the connection dropped once the order was written).
QVariant insertOrder(FreeQuery& query, const OrderBoxes& boxes, int userId);

// What the status bar says of an order just registered: its number, courier and fare.
QString registeredOrderText(const QVariant& orderNumber, const QString& courier, const QString& fare);

// Where an earlier order went, as the order panel takes it again: the same requester, pickup,
// destination and route (the courier is chosen anew).
struct OrderTrip {
    QString solicitante;
    QString idLogradouro;
    QString numero;
    QString complemento;
    QString antiga;
    QString idDestino;
    QString idTrajeto;
};

extern const char* const kOrderTripSql;

// The trip of the order with this number; nothing when there is no such order.
std::optional<OrderTrip> readOrderTrip(FreeQuery& query, const QVariant& orderNumber);

}  // namespace dispatch
