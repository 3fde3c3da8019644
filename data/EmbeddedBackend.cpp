// DriverName=SQLite: the statements go to the embedded stand-in for the server.
#include <sqlite3.h>

#include <QFileInfo>

#include "data/Connection.h"
#include "data/Errors.h"
#include "db/EmbeddedServer.h"
#include "db/Error.h"
#include "db/Files.h"

DatabaseFailure failureFromSqliteCode(int code) {
    using F = DatabaseFailure;
    switch (code) {
        case 0: return F::Unclassified;
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_ROWID: return F::Duplicate;
        case SQLITE_CONSTRAINT_FOREIGNKEY: return F::MissingReference;
        case SQLITE_CONSTRAINT_NOTNULL: return F::MissingValue;
        case SQLITE_READONLY_DBMOVED: return F::Unreachable;
        case SQLITE_IOERR_NOMEM: return F::Other;
        default: break;
    }
    switch (code & 0xff) {  // the primary code of an extended one
        case SQLITE_CONSTRAINT: return F::Rejected;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return F::Busy;
        case SQLITE_READONLY: return F::ReadOnly;
        case SQLITE_FULL: return F::DiskFull;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH: return F::Unreachable;
        case SQLITE_IOERR: return F::DiskError;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return F::Damaged;
        default: return F::Other;
    }
}

namespace {

class EmbeddedBackend : public Backend {
public:
    explicit EmbeddedBackend(const QString& file) : file_(QFileInfo(file).absoluteFilePath()), files_(file_) {}
    void open() override {
        translatingErrors([&] {
            server_ = db::EmbeddedServer::open(file_, false);
            stale_ = false;
            // A database that cannot be written is worked on read-only, also when SQLite hands
            // this connection a writable descriptor another connection of the process left open.
            unwritable_ = files_.unwritable();
            if (!unwritable_.isEmpty()) server_->exec(QStringLiteral("PRAGMA query_only = 1"), {});
            return 0;
        });
    }
    void close() override { server_.reset(); }
    bool isOpen() const override { return bool(server_); }
    db::ResultSet send(const QString& text, const QVector<QVariant>& values) override {
        followFile();
        return translatingErrors([&] { return server_->run(text, values); });
    }
    db::ResultSet sendProcedure(const QString& name, const QVector<QPair<QString, QVariant>>& params) override {
        followFile();
        QVector<QVariant> args;
        for (const auto& p : params) args << p.second;
        return translatingErrors([&] { return server_->callProcedure(name, args); });
    }
    void beginTransaction() override {
        followFile();
        translatingErrors([&] { server_->beginTransaction(); return 0; });
    }
    void commit() override {
        // Committed into a file that is no longer there, the unit would be lost without a word.
        if (fileMoved())
            throw DatabaseError(DatabaseFailure::Unreachable, "unable to open database file: " + server_->file());
        translatingErrors([&] { server_->commit(); return 0; });
    }
    void rollback() override { translatingErrors([&] { server_->rollback(); return 0; }); }
    QVariant lastInsertId() override {
        if (!server_) return {};
        return qint64(sqlite3_last_insert_rowid(server_->handle()));
    }
    void runScript(const QString& text) override {
        followFile();
        translatingErrors([&] {
            char* err = nullptr;
            if (sqlite3_exec(server_->handle(), text.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
                const QString message = QString::fromUtf8(err ? err : sqlite3_errmsg(server_->handle()));
                sqlite3_free(err);
                throw db::Error(message);
            }
            return 0;
        });
    }

private:
    // The one place where the embedded server's errors become the operator's. A write refused as
    // read-only names the file (or folder) to fix, and the connection is opened again before the
    // next operation: it may hold a -shm opened read-only, which stays so until it is closed.
    template <typename F>
    auto translatingErrors(F&& f) -> decltype(f()) {
        try {
            return f();
        } catch (const db::Error& e) {
            const DatabaseFailure failure = failureFromSqliteCode(e.code());
            if (failure != DatabaseFailure::ReadOnly) throw DatabaseError(failure, e.text());
            stale_ = true;
            const QString part = files_.unwritable();
            const QString fix = part.isEmpty() ? QString() : notWritableLine(part, QFileInfo(part).isDir());
            throw DatabaseError(failure, e.text(), fix);
        }
    }

    // The open file descriptors outlive a removed, moved or replaced file and keep the write
    // permission they were opened with: statements would go on into a file nobody reads, or fail
    // on files made writable again. Between units of work the connection follows the files at
    // their path, opened again as they are now (an error with SQLite's own text when gone).
    void followFile() {
        if (!server_ || server_->inTransaction()) return;
        if (!stale_ && !fileMoved() && files_.unwritable() == unwritable_) return;
        server_.reset();
        open();
    }
    bool fileMoved() const {
        int moved = 0;
        sqlite3_file_control(server_->handle(), "main", SQLITE_FCNTL_HAS_MOVED, &moved);
        return moved != 0;
    }

    QString file_;
    db::DatabaseFiles files_;
    std::unique_ptr<db::EmbeddedServer> server_;
    QString unwritable_;  // what could not be written when the connection was opened
    bool stale_ = false;  // refused a write as read-only: opened again before the next operation
};

}  // namespace

std::unique_ptr<Backend> makeEmbeddedBackend(const QString& file) { return std::make_unique<EmbeddedBackend>(file); }
