#pragma once
// DriverName=PostgreSQL: the program's texts, translated, on a PostgreSQL server through libpq.
#include <memory>

#include "data/Connection.h"

struct pg_conn;

namespace pg {

// A plain libpq session with the program's connection settings, for administration; database
// empty: the one the settings name. Throws DatabaseError with libpq's text; PQfinish it.
pg_conn* connectSession(const ConnectionSettings& settings, const QString& database = {});

}  // namespace pg

std::unique_ptr<Backend> makePostgresBackend(const ConnectionSettings& settings);
