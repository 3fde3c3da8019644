#pragma once
// The commands of mototaxi-admin that work on the database an INI file names (the embedded file,
// or a server) rather than on a database file given directly.
#include <QStringList>

#include "db/DemoData.h"

namespace admin {

// Whether a command's database argument is a settings file (ends in .ini).
bool isSettingsFile(const QString& argument);

// mototaxi-admin server install INI / init INI: the schema installed or brought up to date.
int serverInstall(const QString& ini);
// mototaxi-admin demo INI ...: the demonstration company written into the database.
int serverDemo(const QString& ini, const db::DemoOptions& options);
// mototaxi-admin user add|passwd INI NAME [LEVEL], through the program's own connection.
int userAdd(const QString& ini, const QString& name, const QString& level);
int userPasswd(const QString& ini, const QString& name);

}  // namespace admin
