#pragma once
// Database files hold customers' personal data and password hashes: they are created readable
// and writable by their owner only. SQLite gives a database's -wal, -shm and -journal files the
// mode of the database file, so widening the database file for a group widens them alike.
#include <QByteArray>
#include <QString>

namespace db {

inline constexpr unsigned kDatabaseFileMode = 0600;

// A database file with its -wal and -shm, asked what keeps this process from writing them: the
// database file, its -wal or its -shm (SQLite creates those with the database file's mode, so a
// -shm made during a read-only spell stays read-only after it), or, when -wal or -shm is missing,
// the folder they must be created in. Asked as SQLite's own opening will be, with this thread's
// effective rights; an immutable file or a read-only mount counts. Three system calls, cheap
// enough before every statement.
class DatabaseFiles {
public:
    explicit DatabaseFiles(const QString& databaseFile);
    // Empty when everything can be written (or the database file is not there at all).
    QString unwritable() const;

private:
    QByteArray database_, wal_, shm_, folder_;
};

// Creates path as an empty file with kDatabaseFileMode. False when something is already there;
// throws db::Error (SQLITE_CANTOPEN) when the file cannot be created.
bool createDatabaseFile(const QString& path);

}  // namespace db
