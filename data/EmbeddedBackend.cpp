// DriverName=SQLite: the statements go to the embedded stand-in for the server.
#include <sqlite3.h>
#include <unistd.h>

#include <QFile>

#include "data/Connection.h"
#include "data/Errors.h"
#include "db/EmbeddedServer.h"
#include "db/Error.h"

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

// The one place where the embedded server's errors become the operator's.
template <typename F>
auto translatingErrors(F&& f) {
    try {
        return f();
    } catch (const db::Error& e) {
        throw DatabaseError(failureFromSqliteCode(e.code()), e.text());
    }
}

class EmbeddedBackend : public Backend {
public:
    explicit EmbeddedBackend(QString file) : file_(std::move(file)) {}
    void open() override {
        translatingErrors([&] {
            server_ = db::EmbeddedServer::open(file_, false);
            path_ = QFile::encodeName(server_->file());
            // A file that cannot be written is worked on read-only, also when SQLite hands this
            // connection a writable descriptor another connection of the process left open.
            readOnly_ = !writable();
            if (readOnly_) server_->exec(QStringLiteral("PRAGMA query_only = 1"), {});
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
    // The open file descriptor outlives a removed, moved or replaced file, and keeps the write
    // permission it was opened with: statements would go on into a file nobody reads, or fail on
    // a file made writable again. Between units of work the connection follows the file at its
    // path, opened again as it is now (an error with SQLite's own text when it is gone).
    void followFile() {
        if (!server_ || server_->inTransaction()) return;
        if (!fileMoved() && writable() != readOnly_) return;
        server_.reset();
        open();
    }
    // access(), not the permission bits: root writes whatever they say, an immutable file not.
    bool writable() const { return ::access(path_.constData(), W_OK) == 0; }
    bool fileMoved() const {
        int moved = 0;
        sqlite3_file_control(server_->handle(), "main", SQLITE_FCNTL_HAS_MOVED, &moved);
        return moved != 0;
    }

    QString file_;
    std::unique_ptr<db::EmbeddedServer> server_;
    QByteArray path_;
    bool readOnly_ = false;
};

}  // namespace

std::unique_ptr<Backend> makeEmbeddedBackend(const QString& file) { return std::make_unique<EmbeddedBackend>(file); }
