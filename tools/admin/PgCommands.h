#pragma once
// The PostgreSQL side of mototaxi-admin's server commands (server install, init and demo on a
// settings file with DriverName=PostgreSQL); server check and user work on every engine alike.
#include "data/Connection.h"
#include "db/DemoData.h"

namespace admin {

bool isPostgres(const ConnectionSettings& settings);

// The schema installed or brought up to date (data/PgServer.h). newDatabase: refused when the
// database already holds it (init), as on SQL Server.
int installPostgres(const ConnectionSettings& settings, bool newDatabase);

// The demonstration company written into the installed, empty database.
int demoPostgres(const ConnectionSettings& settings, const db::DemoOptions& options);

}  // namespace admin
