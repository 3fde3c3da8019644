#pragma once
// The PostgreSQL side of mototaxi-admin's server commands (server install and init on a settings
// file with DriverName=PostgreSQL); server check, demo and user work on every engine alike.
#include "data/Connection.h"

namespace admin {

bool isPostgres(const ConnectionSettings& settings);

// The schema installed or brought up to date (data/PgServer.h). newDatabase: refused when the
// database already holds it (init), as on SQL Server.
int installPostgres(const ConnectionSettings& settings, bool newDatabase);

}  // namespace admin
