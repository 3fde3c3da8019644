#pragma once

namespace db {

class EmbeddedServer;

// Brings the database up to the schema shipped with the program: the scripts under
// :/db/sql run in file-name order (each idempotent) whenever their content changed.
void ensureSchema(EmbeddedServer& server);

}  // namespace db
