/*
 * Turns a command's first argument into connection settings or an open backend, judging by the
 * .ini ending alone whether it names a settings file or an SQLite database file.
 */
#include "tools/admin/Cli.h"

#include <QFileInfo>
#include <cstdio>

namespace admin {

void print(const QString& text) {
    std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
}

void requireArgs(const QStringList& args, int count) {
    if (args.size() != count) throw UsageError("wrong number of arguments");
}

bool isSettingsFile(const QString& arg) {
    return arg.endsWith(".ini", Qt::CaseInsensitive);
}

ConnectionSettings targetSettings(const QString& arg) {
    if (isSettingsFile(arg)) return ConnectionSettings::fromFile(arg);
    ConnectionSettings s;
    s.driverName = "SQLite";
    s.dataBase = QFileInfo(arg).absoluteFilePath();
    return s;
}

std::unique_ptr<Backend> openTarget(const QString& arg) {
    const ConnectionSettings s = targetSettings(arg);
    // Tested before opening, so that a mistyped path gives an error instead of reaching the
    // backend as a database to open.
    if (s.isEmbedded() && !QFileInfo(s.dataBase).isFile())
        throw std::runtime_error(("no database file " + s.dataBase).toStdString());
    auto backend = makeBackend(s);
    backend->open();
    return backend;
}

// Only the first argument is replaced; the others pass through, and a list without a settings file
// comes back unchanged.
QStringList withEmbeddedFile(QStringList args) {
    if (args.isEmpty() || !isSettingsFile(args[0])) return args;
    const ConnectionSettings s = targetSettings(args[0]);
    if (!s.isEmbedded())
        throw std::runtime_error(
            ("this command works on database files; " + args[0] + " names the server " + s.hostName)
                .toStdString());
    args[0] = s.dataBase;
    return args;
}

bool namesServer(const QStringList& args) {
    return !args.isEmpty() && isSettingsFile(args[0]) && !targetSettings(args[0]).isEmbedded();
}

}  // namespace admin
