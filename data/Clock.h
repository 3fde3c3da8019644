#pragma once
// The one source of "now" and "today", replaceable by tests. The embedded server's stamps (an
// order's registration time) read the same source, so a fixed clock holds for both.
#include <QDateTime>
#include <functional>

namespace appclock {

QDateTime now();
QDate today();
void set(std::function<QDateTime()> source);  // empty function: the system clock again

}  // namespace appclock
