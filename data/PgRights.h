#pragma once
// What the operators' roles of a PostgreSQL server may do, held to what the windows need
// (server/postgresql/objects/90_roles.sql): `mototaxi-admin server check` lists every right too
// many, and every one missing.
#include <QStringList>

#include "data/Connection.h"

namespace pg {

// One line per right of mototaxi_nivel1 or mototaxi_nivel3 that differs from the design, e.g.
// "mototaxi_nivel1 may EXECUTE proc_cad_usuario (level 3)"; empty when they hold exactly it.
// Throws DatabaseError with the server's text.
QStringList operatorRoleFindings(const ConnectionSettings& settings);

}  // namespace pg
