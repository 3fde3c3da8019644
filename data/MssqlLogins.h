#pragma once
// Operators' own SQL Server logins (OperatorLogins=True), made through an open connection of the
// ODBC backend with the administrator's login (ALTER ANY LOGIN, ALTER ANY USER, ALTER ANY ROLE).
#include "data/Connection.h"

namespace mssql {

// The login NAME with its password, the database user for it, a member of mototaxi_nivel3 for
// level 3 and of mototaxi_nivel1 for any other level, and of nothing else of ours. An empty
// password keeps the one he has, and makes no login when he has none. The name and the password
// travel as the statement's values; the server quotes them into the CREATE/ALTER LOGIN it runs
// (QUOTENAME), as those take no variables. Refuses a name that is a sysadmin or db_owner login. Throws DatabaseError.
void saveOperatorLogin(Backend& admin, const QString& name, const QString& password, int level);
// The database user and the login dropped; nothing when there are none.
void dropOperatorLogin(Backend& admin, const QString& name);

}  // namespace mssql
