#pragma once
// DriverName=PostgreSQL: the program's texts, translated, on a PostgreSQL server through libpq.
#include <memory>

#include "data/Connection.h"

struct pg_conn;

namespace pg {

// The reply of a failed statement, as libpq gives it.
struct Failure {
    QString sqlState;  // five characters; empty when the connection itself failed
    QString message;   // the server's or libpq's first line
    bool connectionLost = false;
};

// A plain libpq session with the program's connection settings, for administration; database
// empty: the one the settings name. Throws DatabaseError with libpq's text; PQfinish it.
pg_conn* connectSession(const ConnectionSettings& settings, const QString& database = {});

}  // namespace pg

std::unique_ptr<Backend> makePostgresBackend(const ConnectionSettings& settings);
