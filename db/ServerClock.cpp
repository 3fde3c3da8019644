#include "db/ServerClock.h"

#include <sqlite3.h>

#include <mutex>

namespace db {
namespace {

std::function<QDateTime()>& clockSource() {
    static std::function<QDateTime()> source;
    return source;
}

sqlite3_vfs* systemVfs = nullptr;

// SQLite asks its VFS for the time as a Julian day number in milliseconds (UTC).
int currentTimeInt64(sqlite3_vfs*, sqlite3_int64* julianMs) {
    const auto& source = clockSource();
    if (!source) return systemVfs->xCurrentTimeInt64(systemVfs, julianMs);
    constexpr sqlite3_int64 kUnixEpochJulianMs = 210866760000000LL;
    *julianMs = kUnixEpochJulianMs + source().toMSecsSinceEpoch();
    return SQLITE_OK;
}

int currentTime(sqlite3_vfs* vfs, double* julianDay) {
    sqlite3_int64 ms = 0;
    const int rc = currentTimeInt64(vfs, &ms);  // the default VFS of every supported system has it
    *julianDay = double(ms) / 86400000.0;
    return rc;
}

}  // namespace

void setServerClock(std::function<QDateTime()> source) { clockSource() = std::move(source); }

const char* serverClockVfs() {
    static sqlite3_vfs vfs;
    static std::once_flag registered;
    std::call_once(registered, [] {
        systemVfs = sqlite3_vfs_find(nullptr);
        // A copy of the default VFS (its files, locks and shared memory) with another clock.
        vfs = *systemVfs;
        vfs.pNext = nullptr;
        vfs.zName = "mototaxi-clock";
        vfs.xCurrentTime = currentTime;
        vfs.xCurrentTimeInt64 = currentTimeInt64;
        sqlite3_vfs_register(&vfs, 0);
    });
    return vfs.zName;
}

}  // namespace db
