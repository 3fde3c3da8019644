#pragma once
// The one source of "now" and "today", replaceable by tests.
#include <QDateTime>
#include <functional>

namespace appclock {

QDateTime now();
QDate today();
void set(std::function<QDateTime()> source);  // empty function: the system clock again

}  // namespace appclock
