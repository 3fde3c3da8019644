// Stand-in procedures of the registry windows.
#include "db/Procedures.h"

namespace db {

void registerRegistryProcedures(ProcedureRegistry&) {}

}  // namespace db
