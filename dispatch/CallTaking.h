#pragma once
// The rules of taking a call that need no window: when a number leads to registration, the
// route name, the fares of a route, and the order insert with its fourteen values.
#include <QString>
#include <QStringList>

class DataSet;
class FreeQuery;

namespace dispatch {

// A telephone number is complete at 8 digits.
inline constexpr int kTelephoneDigits = 8;

// A complete number that the lookup did not find is a caller to register first.
bool isUnregisteredCall(const QString& telephone, bool callerFound);

// A route is named after its origin and destination neighbourhoods: "ORIGEM/DESTINO".
QString routeName(const QString& origin, const QString& destination);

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
};

extern const char* const kInsertOrderSql;

// Writes one order stamped with the operator. The numbers are converted while binding, so a
// box that does not hold one stops with its conversion error before anything is written.
void insertOrder(FreeQuery& query, const OrderBoxes& boxes, int userId);

}  // namespace dispatch
