/*
 * Tells the time from a replaceable function, or from the system clock while none is set.
 */
#include "data/Clock.h"

#include "db/ServerClock.h"

namespace appclock {
namespace {
std::function<QDateTime()>& source() {
    static std::function<QDateTime()> s;
    return s;
}
}  // namespace

QDateTime now() { return source() ? source()() : QDateTime::currentDateTime(); }
QDate today() { return now().date(); }
void set(std::function<QDateTime()> s) {
    // Passed on before the move below empties s.
    db::setServerClock(s);
    source() = std::move(s);
}

}  // namespace appclock
