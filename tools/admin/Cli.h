#pragma once
// What every mototaxi-admin command shares: its mistakes, its output and its database target.
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

#include "data/Connection.h"

namespace admin {

// A mistake in the command line: the usage is shown with it.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void print(const QString& text);
void requireArgs(const QStringList& args, int count);

// A command's database: a settings file (*.ini) naming the embedded file or a server, or a
// database file itself.
bool isSettingsFile(const QString& arg);
ConnectionSettings targetSettings(const QString& arg);
// The target opened through the data layer; an existing database only.
std::unique_ptr<Backend> openTarget(const QString& arg);

// The arguments with a settings file naming an embedded file replaced by that file; a settings
// file naming a server is refused (the command works on files only).
QStringList withEmbeddedFile(QStringList args);
bool namesServer(const QStringList& args);

int cmdInit(const QStringList& args);
int cmdUser(const QStringList& args);
int cmdServer(const QStringList& args);
// backup of a server INI: the server's own backup does it.
int cmdServerBackup(const QStringList& args);

}  // namespace admin
