// mototaxi-admin backup FILE DEST: SQLite's online backup of a database file.
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "db/Files.h"
#include "tools/admin/Cli.h"

namespace admin {

// SQLite's online backup in one step: every page copied under one read transaction of the source,
// so the copy is the database as one moment saw it, however many seats write meanwhile (copying a
// few pages at a time would start again after each of their writes). A seat holding the write lock
// while the copy begins only delays it by the busy wait.
int cmdBackup(const QStringList& args) {
    requireArgs(args, 2);
    const QString& source = args[0];
    const QString& dest = args[1];
    requireOurDatabase(source, false);
    // Created here, never world-readable: the copy holds the same personal data as the database.
    if (!db::createDatabaseFile(dest))
        throw std::runtime_error(("the file " + dest + " already exists").toStdString());

    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    const auto fail = [&](const QString& text) {
        sqlite3_close_v2(from);
        sqlite3_close_v2(to);
        QFile::remove(dest);  // no half-written copy stays behind
        throw std::runtime_error(text.toStdString());
    };
    const auto said = [](sqlite3* where) { return QString::fromUtf8(sqlite3_errmsg(where)); };
    if (sqlite3_open_v2(source.toUtf8().constData(), &from, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        fail(source + ": " + said(from));
    sqlite3_busy_timeout(from, 15000);
    if (sqlite3_open_v2(dest.toUtf8().constData(), &to, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        fail(dest + ": " + said(to));
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) fail(dest + ": " + said(to));
    QElapsedTimer waited;
    waited.start();
    int rc;
    do {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) QThread::msleep(50);
    } while ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && waited.elapsed() < 60000);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        const QString engine = QString::fromUtf8(sqlite3_errstr(rc));
        // What the source's side refused is told as such, not as the copy's fault.
        const bool refusedWrite = (rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_CANTOPEN;
        const QString part = refusedWrite ? db::DatabaseFiles(source).unwritable() : QString();
        if (!part.isEmpty()) fail(unreadable(source, part, engine));
        fail("backup into " + dest + ": " + engine);
    }
    sqlite3_close_v2(from);
    sqlite3_close_v2(to);
    print("Backup of " + source + " written to " + dest);
    return 0;
}

}  // namespace admin
