#pragma once
// Administration of a PostgreSQL server for the program: its schema installed or brought up to
// date from the scripts of server/postgresql, and a demonstration company written into it.
#include <QStringList>
#include <memory>

#include "data/Connection.h"

namespace db {
struct DemoOptions;
}
namespace democopy {
class Target;
}

namespace pg {

// Creates the database the settings name when it does not exist (the login needs CREATEDB), then
// in one transaction: the frame (schema dbo, citext, helpers), every migration step not yet
// applied, in order, and the views, procedures and the operators' role made again. Safe to run
// again. Returns what was done, a line each; throws DatabaseError with the server's text.
QStringList installSchema(const ConnectionSettings& settings);

// The steps of migrations/ the installed database has applied, and those shipped.
struct SchemaState {
    QStringList applied;
    QStringList shipped;
};
SchemaState schemaState(const ConnectionSettings& settings);

// Fills the installed, empty database with the demonstration company the embedded seeder makes
// for the same options (see democopy::copyDemo), each table sent with COPY. Throws DatabaseError
// when the database already holds users, neighbourhoods or orders; nothing is then written.
void seedDemo(const ConnectionSettings& settings, const db::DemoOptions& options);

// Operators' own logins (OperatorLogins=True), made with the administrator's settings (a login
// with CREATEROLE): the role NAME with LOGIN and the SCRAM verifier of his password (made here,
// so the password itself never travels), a member of mototaxi_nivel3 for level 3 and of
// mototaxi_nivel1 for any other level, and of nothing else of ours. An empty password keeps the
// one he has. Roles belong to the whole server: the same name is one login in every database.
// Refuses a name that is a role with rights of its own (superuser, CREATEROLE, CREATEDB).
void saveOperatorLogin(const ConnectionSettings& admin, const QString& name, const QString& password, int level);
// The login dropped; nothing when there is none.
void dropOperatorLogin(const ConnectionSettings& admin, const QString& name);

// The COPY load of seedDemo on a session of its own, for any company's tables.
std::unique_ptr<democopy::Target> copyTarget(const ConnectionSettings& settings);

}  // namespace pg
