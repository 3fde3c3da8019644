// Stand-in procedures of the radio windows.
#include "db/Procedures.h"

namespace db {

void registerRadioProcedures(ProcedureRegistry&) {}

}  // namespace db
