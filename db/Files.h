#pragma once
// Database files hold customers' personal data and password hashes: they are created readable
// and writable by their owner only. SQLite gives a database's -wal, -shm and -journal files the
// mode of the database file, so widening the database file for a group widens them alike.
#include <QString>

namespace db {

inline constexpr unsigned kDatabaseFileMode = 0600;

// Creates path as an empty file with kDatabaseFileMode. False when something is already there;
// throws db::Error (SQLITE_CANTOPEN) when the file cannot be created.
bool createDatabaseFile(const QString& path);

}  // namespace db
