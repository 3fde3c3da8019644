#pragma once
// The rules of rides booked ahead that need no window: how far ahead a ride shows among those
// due, which rides those are and how the list names them, the fare a booking takes, the week of
// the agenda, and the call that dispatches a ride as an order.
#include <QDateTime>
#include <QString>
#include <QVariant>

#include "data/DateTexts.h"

class DataSet;
class ProcedureCall;

namespace dispatch {

struct Fares;
struct OrderBoxes;

namespace agenda {

// [Agenda] Advance of the settings file: minutes before its time a ride shows among those due.
inline constexpr int kDefaultAdvance = 15;
int advanceMinutes(const QString& iniFile);

// A ride nobody dispatched stays in the due list, marked missed, for this long after its time.
inline constexpr int kMissedHours = 12;

// What the booking procedures take: "yyyy/dd/mm hh:nn:ss".
QString momentText(const QDateTime& moment);

// The rides the due list reads at this moment: from the missed hours back to the advance ahead.
datetexts::Period duePeriod(const QDateTime& now, int advanceMinutes);
// The agenda's week: Monday to Sunday of the week day falls in.
datetexts::Period weekOf(const QDate& day);

// States as the listing gives them.
inline constexpr const char* kWaiting = "AGUARDANDO";
inline constexpr const char* kMissed = "PERDIDA";
inline constexpr const char* kDispatched = "DESPACHADA";
inline constexpr const char* kCancelled = "CANCELADA";
bool isDue(const QString& state);  // waiting or missed: still to be dispatched

// The due list's line: time, requester and destination, a missed ride flagged first.
QString dueLine(const QDateTime& when, const QString& requester, const QString& destination, bool missed);

// The fare of the shift the ride falls in (day 07:00:00 to 18:59:59, night otherwise): a booking
// knows its time, as the order panel does not.
QString fareAt(const QTime& time, const Fares& fares);

// Writes the order of the booked ride and links it, in one call that a second seat cannot repeat
// (refused in the server's words). The numbers are converted as the order insert converts them.
// Returns the new order's number.
QVariant dispatchRide(ProcedureCall& call, int ride, const OrderBoxes& boxes, int userId);

}  // namespace agenda
}  // namespace dispatch
