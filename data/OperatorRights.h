#pragma once
// What the operators' level roles may touch beyond the procedures and views, the same on every
// server engine (data/PgRights.*, data/MssqlRights.*).
#include <QHash>
#include <QStringList>

namespace rights {

// The columns the level-1 windows write with their own statements, by table (lower case), for
// "INSERT" or "UPDATE"; every other column of every table is written by the procedures and
// triggers alone.
const QHash<QString, QStringList>& levelOneColumns(const QString& kind);

// The tables no operator's role reads: the password hashes, the history, the money books.
const QStringList& unreadTables();

}  // namespace rights
