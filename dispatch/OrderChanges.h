#pragma once
// An order changed after the call, without a window: cancelled with a reason, or its destination,
// route and fare corrected. The server stamps the operator and the moment of each change.
#include <QString>
#include <QStringList>

#include "data/Money.h"

class DataSet;
class FreeQuery;

namespace dispatch {

// The reasons offered, as the operator reads them; the server keeps them in capitals.
const QStringList& cancelReasons();
// The reason that asks for a text of its own ("Outro").
bool reasonNeedsText(const QString& reason);

// The key of the movement list and the order search that cancels the selected order.
inline constexpr const char* kCancelKey = "F8";

// Whether the current row of an order list (VW_Consulta_Pedido, proc_consulta_Pedido) is
// cancelled: its CANCELADO holds the reason.
bool isCancelled(const DataSet& orders, int row);

// Refuses as the server would before asking it: a reason "Outro" without its text.
void checkCancelReason(const QString& reason, const QString& text);

void cancelOrder(FreeQuery& query, int order, const QString& reason, const QString& text, int userId);

struct Correction {
    int order = 0;
    int destination = 0;  // bairro
    int route = 0;        // trajeto2009
    Money fare;
};
void correctOrder(FreeQuery& query, const Correction& correction, int userId);

}  // namespace dispatch
