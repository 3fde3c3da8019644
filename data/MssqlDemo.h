#pragma once
// The demonstration company on the company's SQL Server (DriverName=MSSQL).
#include "data/DemoCopy.h"

namespace mssql {

// A VALUES list takes at most 1000 rows, a request at most 2100 parameters, of which the call
// that carries a prepared statement (sp_prepexec) takes its handle, declarations and text.
inline constexpr democopy::InsertLimits kInsertLimits{1000, 2000};

// Fills the installed, empty database behind `server`, an open connection of the ODBC backend
// with the administrator's login, with the demonstration company the embedded seeder makes for
// the same options (see democopy::copyDemo): one transaction; each table's rows in multi-row
// INSERTs with its keys as generated (SET IDENTITY_INSERT where the server assigns them) and
// its foreign keys checked once, at the end. Throws DatabaseError; nothing is then written.
void seedDemo(Backend& server, const db::DemoOptions& options);

// The load seedDemo makes, for any company's tables (see companycopy::copyCompany).
std::unique_ptr<democopy::Target> insertTarget(Backend& server);

}  // namespace mssql
