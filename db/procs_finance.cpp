// Stand-in procedures of the finance windows.
#include "db/Procedures.h"

namespace db {

void registerFinanceProcedures(ProcedureRegistry&) {}

}  // namespace db
