#pragma once
// Installing the server objects: the database, the numbered steps not yet applied, then the
// views, procedures and the operators' role, from the scripts under server/mssql/.
#include <memory>

#include "data/Connection.h"

namespace admin {

enum class InstallMode { NewDatabase, CreateOrUpgrade };

// The scripts of a file of server/mssql, split at its GO lines.
QStringList scriptBatches(const QString& resource);

// The highest schema step the server's database has applied; 0 without the schema.
int serverSchemaStep(Backend& db);

// Returns the connection to the installed database. NewDatabase refuses a database that
// already holds the schema.
std::unique_ptr<Backend> installServer(const ConnectionSettings& settings, InstallMode mode);

}  // namespace admin
