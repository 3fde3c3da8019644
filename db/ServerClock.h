#pragma once
// The embedded server's clock: what datetime('now') and the tables' default stamps (an order's
// registration time, a rental's date) read. The system clock unless a source is set; tests and
// the test seats set one to fix the time.
#include <QDateTime>
#include <functional>

namespace db {

void setServerClock(std::function<QDateTime()> source);  // empty function: the system clock again

// The name of the SQLite VFS that reads that clock (the default VFS for everything else).
const char* serverClockVfs();

}  // namespace db
