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
// The target opened through the data layer; for an embedded file, a database of ours that this
// user can write (requireOurDatabase).
std::unique_ptr<Backend> openTarget(const QString& arg);

// A database file a command other than init may work on: refused, before anything is opened, when
// it is missing, empty, not a database or another program's, and, when the command writes, when
// this user cannot write it or its -wal and -shm. A refused file stays as it was.
void requireOurDatabase(const QString& file, bool writes);
// Why a database cannot be written, naming the part (db::DatabaseFiles::unwritable) to fix.
QString notWritable(const QString& file, const QString& part);
// Why SQLite could not read it: a database in WAL mode is read by writing its -shm, made in the
// database's folder when missing.
QString unreadable(const QString& file, const QString& part, const QString& engineText);

// A database file a command creates: removed again, with its -wal and -shm, unless the command
// gets to keep(); a failed command leaves nothing behind. Outlives the connections to the file.
class NewDatabaseFile {
  public:
    explicit NewDatabaseFile(QString file) : file_(std::move(file)) {}
    ~NewDatabaseFile();
    NewDatabaseFile(const NewDatabaseFile&) = delete;
    NewDatabaseFile& operator=(const NewDatabaseFile&) = delete;
    void keep() { kept_ = true; }

  private:
    QString file_;
    bool kept_ = false;
};

// The arguments with a settings file naming an embedded file replaced by that file; a settings
// file naming a server is refused (the command works on files only).
QStringList withEmbeddedFile(QStringList args);
bool namesServer(const QStringList& args);

// init DB [--group NAME]: a new database file, its missing folders made (tools/admin/DatabaseFolder.h).
int cmdInit(QStringList args);
int cmdDemo(QStringList args);
int cmdUser(const QStringList& args);
int cmdServer(const QStringList& args);
// copy FROM TO: a whole company into another engine's installed, empty database.
int cmdCopy(const QStringList& args);
// backup of a server INI: the server's own backup does it.
int cmdServerBackup(const QStringList& args);
// backup FILE DEST of a database file.
int cmdBackup(const QStringList& args);

}  // namespace admin
