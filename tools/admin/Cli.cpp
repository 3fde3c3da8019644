/*
 * Turns a command's database argument into something it can work on, or into an error that tells
 * the user what to mend. An argument becomes connection settings first; an embedded file is then
 * inspected, and checked for writing where needed, before a backend is opened on it. Servers skip
 * the file checks. Refusals are thrown as exceptions, with the texts built here.
 */
#include "tools/admin/Cli.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include <sqlite3.h>

#include "db/Error.h"
#include "db/Files.h"
#include "db/Schema.h"

namespace admin {

void print(const QString& text) {
    // The text goes in as an argument and not as the format, so a percent sign in a file name
    // prints as it is.
    std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
}

void requireArgs(const QStringList& args, int count) {
    if (args.size() != count) throw UsageError("wrong number of arguments");
}

// The name alone decides, in either case of letters; the file is not opened here.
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

QString notWritable(const QString& file, const QString& part) {
    if (part == file) return "the database file " + file + " is read-only for this user";
    // For a file /d/a.db, the part /d/a.db-wal begins with the file's name and lands here, while
    // /d does not and is reported as the folder. The file itself would also pass this test, so it
    // is compared first.
    if (part.startsWith(file))
        return part + " is read-only for this user (give it the mode of the database file " + file + ")";
    return "the folder " + part + " is read-only for this user, and SQLite creates " +
           QFileInfo(file).fileName() + "-wal and -shm there";
}

namespace {

// Being noreturn, it lets the cases of the switch below end without a break.
[[noreturn]] void refuse(const QString& text) { throw std::runtime_error(text.toStdString()); }

}  // namespace

QString unreadable(const QString& file, const QString& part, const QString& engineText) {
    return "cannot read " + file + ": " + notWritable(file, part) + " to read a database in WAL mode (" +
           engineText + ")";
}

void requireOurDatabase(const QString& file, bool writes) {
    db::FileKind kind = db::FileKind::Missing;
    try {
        kind = db::inspectFile(file);
    } catch (const db::Error& e) {
        // SQLite's extended codes keep the primary one in the low byte: 264 & 0xff is 8,
        // SQLITE_READONLY.
        const int primary = e.code() & 0xff;
        const bool refusedWrite = primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN;
        const QString part = refusedWrite ? db::DatabaseFiles(file).unwritable() : QString();
        // No unwritable part explains the failure, so the engine's own error goes on unchanged.
        if (part.isEmpty()) throw;
        refuse(unreadable(file, part, e.text()));
    }
    switch (kind) {
        case db::FileKind::Missing: refuse("no database file " + file);
        case db::FileKind::Empty:
            refuse("the file " + file + " is empty, not a MotoTaxi database (init creates one in a new file)");
        case db::FileKind::NotADatabase: refuse("the file " + file + " is not a database");
        case db::FileKind::OtherDatabase:
            refuse("the file " + file + " is not a MotoTaxi database (it has no schema_version table)");
        case db::FileKind::Ours: break;
    }
    if (!writes) return;
    const QString part = db::DatabaseFiles(file).unwritable();
    if (!part.isEmpty()) refuse("cannot write " + file + ": " + notWritable(file, part));
}

NewDatabaseFile::~NewDatabaseFile() {
    if (kept_) return;
    // The empty suffix removes the database file itself. Files that do not exist are passed over,
    // as the result of remove is ignored.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(file_ + QLatin1String(suffix));
}

std::unique_ptr<Backend> openTarget(const QString& arg) {
    const ConnectionSettings s = targetSettings(arg);
    if (s.isEmbedded()) requireOurDatabase(s.dataBase, true);
    auto backend = makeBackend(s);
    backend->open();
    return backend;
}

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
