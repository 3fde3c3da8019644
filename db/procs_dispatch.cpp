// Stand-in procedures of the dispatch windows.
#include "db/Procedures.h"

namespace db {

void registerDispatchProcedures(ProcedureRegistry&) {}

}  // namespace db
