#pragma once
// What the operator is told before and after an order is written: whether its courier may be
// dispatched, what the order holds (shown beneath "Fechar pedido ?"), and what to make of a
// window that could not be refreshed once the order was stored.
#include <QString>
#include <optional>

class DataSet;
class FreeQuery;

namespace dispatch {

struct OrderBoxes;

// A courier number as the order panel meets it.
enum class CourierStanding {
    NoCourier,     // 0: the order waits for one
    Unregistered,  // no courier at work has this number
    WithoutRadio,  // at work, but holds no radio
    OnDuty,        // holds a radio
};

extern const char* const kCourierAtWorkSql;

// The courier number a box holds; nothing when the box holds no whole number.
std::optional<int> courierNumber(const QString& box);
// Whether the rentals in force (rows of prs_radio_locado) include one of this courier.
bool holdsRadio(const DataSet& rentals, int matricula);
// Whether this number is a courier at work (tb_motoqueiro, no exit date).
bool isCourierAtWork(FreeQuery& query, int matricula);
CourierStanding courierStanding(FreeQuery& atWork, const DataSet& rentals, int matricula);

// The refusal of an order for a number that is no courier at work.
QString unregisteredCourierText(int matricula);

// The confirmation's question and title, and what it shows beneath the question: the pickup
// street and number, the destination, the route and the fare to be stored, the courier (or
// "sem moto"), and a warning line when the courier holds no radio.
inline constexpr const char* kCloseOrderQuestion = "Fechar pedido ?";
inline constexpr const char* kCloseOrderTitle = "Pedido";
QString orderSummary(const OrderBoxes& order, CourierStanding courier);

// Said, with the order's own line, when the window could not be refreshed after the order was
// stored: the operator must not type it again.
inline constexpr const char* kOrderStoredNotRefreshed =
    "O pedido foi registrado, mas a janela não pôde ser atualizada: não o registre de novo.";

}  // namespace dispatch
