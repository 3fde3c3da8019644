// Stand-in procedures of the reports windows.
#include "db/Procedures.h"

namespace db {

void registerReportProcedures(ProcedureRegistry&) {}

}  // namespace db
