#pragma once
// What the operators' roles of a SQL Server database hold beyond what their windows need
// (server/mssql/objects/90_role.sql), read from sys.database_permissions and the role members:
// `mototaxi-admin server check` lists every right too many.
#include <QStringList>

#include "data/Connection.h"

namespace mssql {

// One line per right granted to mototaxi_nivel1 or mototaxi_nivel3 that the design does not give
// them, e.g. "mototaxi_nivel1 may EXECUTE proc_cad_usuario (level 3)"; empty when there is none.
// `db` is an open connection with a login that sees every permission (the administrator's).
// Throws DatabaseError with the server's text.
QStringList operatorRoleFindings(Backend& db);

}  // namespace mssql
