/*
 * Runs the program's T-SQL texts on one SQLite connection. A text given to run is translated once
 * and cached; a procedure call then goes to callProcedure with its arguments put in order, while
 * anything else goes to exec, which leases a prepared statement, binds the values and copies the
 * rows into a ResultSet. The StatementCache is shared by these calls and belongs to its
 * connection, so it must go before the connection closes. For parallel reads, beginReadsLikeThis
 * starts further connections on the same state of the file while a separate connection briefly
 * holds the write lock. Connections are opened without SQLite's own mutex, so each may be used by
 * one thread at a time.
 */
#include "db/EmbeddedServer.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <strings.h>
#include <algorithm>
#include <cstring>

#include "db/Error.h"
#include "db/Files.h"
#include "db/ServerClock.h"
#include "db/Functions.h"
#include "db/Procedures.h"
#include "db/Schema.h"
#include "db/Translate.h"

namespace db {

namespace {

// Reads the connection's latest error, so it must be called before another call on that connection
// replaces it. In exec the exception is built before the lease's destructor resets the statement.
Error sqliteError(sqlite3* db, const QString& context = {}) {
    QString text = QString::fromUtf8(sqlite3_errmsg(db));
    if (!context.isEmpty()) text += ": " + context;
    return Error(text, sqlite3_extended_errcode(db));
}

// The order of the tests matters because they look for parts of words: SMALLMONEY gives Money,
// SMALLDATETIME gives DateTime and VARCHAR(20) gives Text. BIT has to match whole.
ColumnType typeFromDeclared(const char* decl, int storage) {
    if (decl) {
        const auto has = [decl](const char* word) { return strcasestr(decl, word) != nullptr; };
        if (has("MONEY") || has("NUMERIC") || has("DECIMAL")) return ColumnType::Money;
        if (has("DATE") || has("TIME")) return ColumnType::DateTime;
        if (strcasecmp(decl, "BIT") == 0) return ColumnType::Bool;
        if (has("INT")) return ColumnType::Integer;
        if (has("CHAR") || has("TEXT") || has("CLOB")) return ColumnType::Text;
        if (has("REAL") || has("FLOA") || has("DOUB")) return ColumnType::Float;
        if (has("BLOB") || has("IMAGE")) return ColumnType::Blob;
    }
    // Expressions have no declared type, so the value's storage class decides. NULL ends in the
    // default: an expression column whose first row is null is typed as Text.
    switch (storage) {
        case SQLITE_INTEGER: return ColumnType::Integer;
        case SQLITE_FLOAT: return ColumnType::Float;
        case SQLITE_BLOB: return ColumnType::Blob;
        default: return ColumnType::Text;
    }
}

// The stored "yyyy-MM-dd HH:mm:ss", read field by field: QDateTime::fromString costs twenty
// times more, and a found caller reads six of these per keystroke.
QDateTime parseStoredMoment(const char* p, qsizetype n) {
    // 19 characters are a full moment and 10 a date alone, whose time fields stay 0: "2009-03-07"
    // becomes 2009, 3, 7 at 00:00:00.
    if (n != 19 && n != 10) return {};
    int f[6] = {0, 0, 0, 0, 0, 0};
    static const int starts[6] = {0, 5, 8, 11, 14, 17};
    static const int lengths[6] = {4, 2, 2, 2, 2, 2};
    const int fields = n == 19 ? 6 : 3;
    for (int i = 0; i < fields; ++i) {
        for (int j = 0; j < lengths[i]; ++j) {
            const char c = p[starts[i] + j];
            if (c < '0' || c > '9') return {};
            f[i] = f[i] * 10 + (c - '0');
        }
    }
    if (p[4] != '-' || p[7] != '-' || (n == 19 && (p[10] != ' ' || p[13] != ':' || p[16] != ':'))) return {};
    const QDate date(f[0], f[1], f[2]);
    const QTime time(f[3], f[4], f[5]);
    // Digits in the right places can still name no real day or time, such as 2009-02-30.
    if (!date.isValid() || !time.isValid()) return {};
    return QDateTime(date, time);
}

// A value as the client reads it: a bit column's integer as a bool, a date-time column's text as
// a QDateTime when it is one.
void readValue(sqlite3_stmt* st, int i, ColumnType type, ResultRows& rows) {
    sqlite3_value* v = sqlite3_column_value(st, i);  // one look at the column, read from there
    // SQLite lets each row of a column hold a different storage class, so the value's own class
    // picks the branch. The column type only turns integers into bools and texts into moments.
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: return rows.addNull();
        case SQLITE_INTEGER: {
            const qint64 n = sqlite3_value_int64(v);
            return type == ColumnType::Bool ? rows.addBool(n != 0) : rows.addLongLong(n);
        }
        case SQLITE_FLOAT: return rows.addDouble(sqlite3_value_double(v));
        case SQLITE_BLOB:
            return rows.addValue(
                QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
        default: {
            const QByteArrayView utf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
            return type == ColumnType::DateTime ? rows.addMomentUtf8(utf8) : rows.addUtf8(utf8);
        }
    }
}

// Positions count from 1, as SQLite does. A null QVariant of whatever type is bound as NULL.
void bindValue(sqlite3* db, sqlite3_stmt* st, int pos, const QVariant& v) {
    int rc = SQLITE_OK;
    if (v.isNull() || !v.isValid()) {
        rc = sqlite3_bind_null(st, pos);
    } else {
        switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
            case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
                rc = sqlite3_bind_int64(st, pos, v.toLongLong());
                break;
            case QMetaType::Double: case QMetaType::Float:
                rc = sqlite3_bind_double(st, pos, v.toDouble());
                break;
            case QMetaType::QDateTime:
                // SQLITE_TRANSIENT makes SQLite take its own copy; the temporary UTF-8 buffer is
                // gone when this statement ends.
                rc = sqlite3_bind_text(st, pos, v.toDateTime().toString(kStoredDateTimeFormat).toUtf8().constData(),
                                       -1, SQLITE_TRANSIENT);
                break;
            case QMetaType::QDate:
                // A date is written with its time part so that it compares as text with stored
                // moments: 7 March 2009 is bound as "2009-03-07 00:00:00" when that day starts at
                // midnight.
                rc = sqlite3_bind_text(st, pos, v.toDate().startOfDay().toString(kStoredDateTimeFormat).toUtf8().constData(),
                                       -1, SQLITE_TRANSIENT);
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(st, pos, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            // QString also reports that it converts to double, so it is ruled out by type;
            // otherwise a text such as "0123" would be bound as a number and lose its leading
            // zero.
            default: {
                // Money and other value types convert to double or text through QVariant.
                if (v.canConvert<double>() && v.typeId() != QMetaType::QString) {
                    rc = sqlite3_bind_double(st, pos, v.toDouble());
                } else {
                    const QByteArray utf8 = v.toString().toUtf8();
                    rc = sqlite3_bind_text(st, pos, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
                }
            }
        }
    }
    if (rc != SQLITE_OK) throw sqliteError(db);
}

}  // namespace

QDateTime storedDateTime(QByteArrayView text) {
    return text.data() ? parseStoredMoment(text.data(), text.size()) : QDateTime();
}

// Prepared statements by SQLite text: a keystroke lookup never parses SQL again.
class StatementCache {
public:
    explicit StatementCache(sqlite3* db) : db_(db) {}
    // Finalizes the cached statements only; a private copy is finalized by its own lease. A lease
    // on a cached statement must end before the cache does, since it calls back into it.
    ~StatementCache() {
        for (auto& e : entries_) sqlite3_finalize(e.stmt);
    }

    // Gives the statement back on every way out, exceptions included. It must not be copied, or
    // two destructors would return the same statement; acquire builds it directly in the caller's
    // variable.
    struct Lease {
        StatementCache* cache;
        sqlite3_stmt* stmt;
        bool owned;  // a private copy because the cached one is in use
        ~Lease() {
            // The reset ends the statement's hold on the database, and clearing the bindings frees
            // the bound copies and keeps old values out of the next use.
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            if (owned) sqlite3_finalize(stmt);
            else cache->release(stmt);
        }
    };

    // Hands out the cached statement when it is idle. When the same text is already running
    // further up the call stack, a second statement is prepared, so the outer one keeps its place
    // in its rows.
    Lease acquire(const QString& text) {
        auto it = entries_.find(text);
        if (it != entries_.end() && !it->busy) {
            it->busy = true;
            return {this, it->stmt, false};
        }
        sqlite3_stmt* st = nullptr;
        const QByteArray utf8 = text.toUtf8();
        if (sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
            throw sqliteError(db_);
        // SQLite reports success with a null statement for a text that is blank or only a comment.
        if (!st) throw Error("empty statement");
        // Nothing is evicted: once 513 statements are cached, a new text gets a private statement
        // that is finalized after use.
        if (it != entries_.end() || entries_.size() > 512) return {this, st, true};
        entries_.insert(text, Entry{st, true});
        byStmt_.insert(st, text);
        return {this, st, false};
    }

    // isProc can only be asked when a text is first translated, so a procedure must be registered
    // before its call text is first run. The reference is good until the next insertion, which may
    // move or clear the entries.
    TranslatedText& translation(const QString& tsql, const std::function<bool(const QString&)>& isProc) {
        auto it = translations_.find(tsql);
        if (it == translations_.end()) {
            if (translations_.size() > 2048) translations_.clear();
            it = translations_.insert(tsql, translate(tsql, isProc));
        }
        return *it;
    }

    // One T-SQL text can need different SQLite texts depending on its values. likeSignature must
    // tell all such cases apart, because a text cached under the same signature is reused without
    // looking at the values again.
    QString& sqliteTextFor(const QString& tsql, const TranslatedText& t, const QVector<QVariant>& values) {
        const QString key = tsql + QChar(0) + QString::number(t.likeSignature(values));
        auto it = texts_.find(key);
        if (it == texts_.end()) {
            if (texts_.size() > 2048) texts_.clear();
            it = texts_.insert(key, t.sqliteText(values));
        }
        return *it;
    }

private:
    struct Entry {
        sqlite3_stmt* stmt;
        bool busy;
    };
    void release(sqlite3_stmt* st) {
        auto it = entries_.find(byStmt_.value(st));
        if (it != entries_.end()) it->busy = false;
    }
    sqlite3* db_;
    QHash<QString, Entry> entries_;
    // Leads release from the bare statement pointer in a lease back to its entry.
    QHash<sqlite3_stmt*, QString> byStmt_;
    QHash<QString, TranslatedText> translations_;
    QHash<QString, QString> texts_;
};

// Takes over the connection: the destructor closes it.
EmbeddedServer::EmbeddedServer(sqlite3* db, QString file)
    : db_(db), file_(std::move(file)), cache_(std::make_unique<StatementCache>(db)) {}

// Each cache is dropped before its connection closes, so no statement is left open on it. Closing
// a null writeLock_, when no parallel read was ever asked for, does nothing.
EmbeddedServer::~EmbeddedServer() {
    readers_.clear();
    sqlite3_close_v2(writeLock_);
    cache_.reset();
    sqlite3_close_v2(db_);
}

namespace {

// A connection to the file as every connection of the server has it: the server's clock, the
// functions, the waits for a busy file and the pragmas. Throws db::Error when it cannot be had.
sqlite3* openConnection(const QString& path, bool create) {
    sqlite3* handle = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(path.toUtf8().constData(), &handle, flags, serverClockVfs()) != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails. It holds the error text, which
        // is copied out before the handle is closed.
        const QString text = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString("out of memory");
        const int code = handle ? sqlite3_extended_errcode(handle) : SQLITE_NOMEM;
        sqlite3_close_v2(handle);
        throw Error(text + ": " + path, code);
    }
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, 15000);
    installFunctions(handle);
    // Several seats share the file: readers never block the writer, and a committed order
    // survives a power loss.
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON", "PRAGMA cache_size=-65536"}) {
        // A negative cache_size counts KiB, so -65536 allows 64 MiB. Apart from the WAL mode,
        // these settings belong to the connection and not to the file, so each new connection
        // needs them again.
        char* err = nullptr;
        if (sqlite3_exec(handle, pragma, nullptr, nullptr, &err) != SQLITE_OK) {
            const QString text = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errmsg(handle));
            sqlite3_free(err);
            // A read-only file cannot switch to WAL; everything else is fatal.
            if (QByteArray(pragma).contains("journal_mode") && sqlite3_errcode(handle) == SQLITE_READONLY) continue;
            const int code = sqlite3_extended_errcode(handle);
            sqlite3_close_v2(handle);
            throw Error(text + ": " + path, code);
        }
    }
    return handle;
}

}  // namespace

std::unique_ptr<EmbeddedServer> EmbeddedServer::open(const QString& file, bool create) {
    // The absolute path is kept for the connections opened later, which must reach the same file
    // even if the working directory has changed.
    const QString path = QFileInfo(file).absoluteFilePath();
    if (!QFileInfo::exists(path)) {
        if (!create) throw Error("unable to open database file: " + path, SQLITE_CANTOPEN);
        // Created here and not by SQLite, so that the file has its restricted mode from the start.
        createDatabaseFile(path);  // another seat may have created it meanwhile: used as it is
    }
    std::unique_ptr<EmbeddedServer> server(new EmbeddedServer(openConnection(path, create), path));
    // If this throws, the unique_ptr closes the connection.
    ensureSchema(*server);
    return server;
}

ResultSet EmbeddedServer::exec(const QString& sqliteText, const QVector<QVariant>& values) {
    auto lease = cache_->acquire(sqliteText);
    sqlite3_stmt* st = lease.stmt;
    const int params = sqlite3_bind_parameter_count(st);
    // SQLite would silently read an unbound parameter as NULL, so a wrong count is refused before
    // anything runs.
    if (params != values.size())
        throw Error(QString("statement expects %1 parameter(s), %2 given").arg(params).arg(values.size()));
    for (int i = 0; i < params; ++i) bindValue(db_, st, i + 1, values[i]);

    ResultSet rs;
    const int ncols = sqlite3_column_count(st);
    bool typed = false;
    for (;;) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) throw sqliteError(db_);
        // Columns are described at the first row, because the storage class of an expression is
        // known only once a row is there.
        if (!typed) {
            rs.columns.resize(ncols);
            for (int i = 0; i < ncols; ++i)
                rs.columns[i] = {QString::fromUtf8(sqlite3_column_name(st, i)),
                                 typeFromDeclared(sqlite3_column_decltype(st, i), sqlite3_column_type(st, i))};
            typed = true;
        }
        rs.rows.beginRow();
        for (int i = 0; i < ncols; ++i) readValue(st, i, rs.columns[i].type, rs.rows);
    }
    // A result without rows still gets its column names and types; expression columns then count
    // as Text.
    if (!typed && ncols > 0) {
        rs.columns.resize(ncols);
        for (int i = 0; i < ncols; ++i)
            rs.columns[i] = {QString::fromUtf8(sqlite3_column_name(st, i)),
                             typeFromDeclared(sqlite3_column_decltype(st, i), SQLITE_NULL)};
    }
    // Set for statements without columns and for writes that return rows. A plain select is left
    // out, since SQLite would report the count of an earlier write.
    if (ncols == 0 || !sqlite3_stmt_readonly(st)) rs.rowsAffected = sqlite3_changes64(db_);
    return rs;
}

ResultSet EmbeddedServer::run(const QString& text, const QVector<QVariant>& values) {
    const auto isProc = [](const QString& name) { return ProcedureRegistry::instance().find(name) != nullptr; };
    const TranslatedText& t = cache_->translation(text, isProc);
    if (t.markerCount != values.size())
        throw Error(QString("statement has %1 parameter marker(s), %2 value(s) given").arg(t.markerCount).arg(values.size()));
    if (t.isProcedure) {
        QVector<QVariant> args;
        // An index of 0 or more picks a value, a negative one the literal at the same place:
        // markerIndex {0, -1} with literal[1] = 5 and the single value 7 gives the arguments 7, 5.
        for (int i = 0; i < t.call.markerIndex.size(); ++i)
            args << (t.call.markerIndex[i] >= 0 ? values[t.call.markerIndex[i]] : t.call.literal[i]);
        return callProcedure(t.call.name, args);
    }
    // exec checks the count again, so the translated text must keep one parameter for each value.
    return exec(cache_->sqliteTextFor(text, t, values), values);
}

// An in-memory or temporary database has an empty file name. WAL is required because only there do
// readers keep their state while others write.
bool EmbeddedServer::sharesItsFile() const {
    const char* name = sqlite3_db_filename(db_, "main");
    if (!name || !*name || sqlite3_db_readonly(db_, "main") != 0) return false;
    sqlite3_stmt* st = nullptr;
    bool wal = false;
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        wal = strcasecmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal") == 0;
    sqlite3_finalize(st);
    return wal;
}

// Needs a plain BEGIN: beginTransaction takes the write lock at once, so the state is no longer
// SQLITE_TXN_NONE and the result is empty. An empty result is no error; the caller reads on this
// connection alone.
std::vector<EmbeddedServer*> EmbeddedServer::beginReadsLikeThis(int wanted) {
    constexpr int kMostReaders = 8;
    wanted = std::min(wanted, kMostReaders);
    if (wanted <= 0 || !inTransaction() || sqlite3_txn_state(db_, "main") != SQLITE_TXN_NONE || !sharesItsFile())
        return {};
    try {
        if (!writeLock_) {
            writeLock_ = openConnection(file_, false);
            sqlite3_busy_timeout(writeLock_, 0);  // a seat writing: read here alone, not wait
        }
        // The pool only grows: with two readers open and four wanted, two more are opened. They
        // skip ensureSchema, which open has already run on this file.
        while (int(readers_.size()) < wanted) {
            readers_.emplace_back(new EmbeddedServer(openConnection(file_, false), file_));
            // A reader keeps no pages between calls (endRead): a smaller cache caps what a
            // seat holds while a long scan runs on four of them.
            sqlite3_exec(readers_.back()->db_, "PRAGMA query_only=1; PRAGMA cache_size=-16384", nullptr,
                         nullptr, nullptr);
        }
    } catch (const Error&) {
        // Readers opened before the failure stay in the pool for a later call.
        return {};
    }
    // No write can commit while the lock is held: every read begun meanwhile sees the same state.
    if (sqlite3_exec(writeLock_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // The lock connection must be left without a transaction, or its next BEGIN IMMEDIATE
        // would fail.
        if (!sqlite3_get_autocommit(writeLock_)) sqlite3_exec(writeLock_, "ROLLBACK", nullptr, nullptr, nullptr);
        return {};
    }
    // BEGIN alone fixes no state; the first read does. Reading the schema version is a cheap first
    // read, and the transaction state confirms that it took hold.
    const auto beginRead = [](sqlite3* db) {
        return sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK &&
               sqlite3_txn_state(db, "main") == SQLITE_TXN_READ;
    };
    std::vector<EmbeddedServer*> begun;
    if (beginRead(db_)) {
        for (int i = 0; i < wanted; ++i) {
            EmbeddedServer& reader = *readers_[size_t(i)];
            if (sqlite3_exec(reader.db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) break;
            // Listed before its read begins, so that the cleanup below also ends a reader whose
            // read fails.
            begun.push_back(&reader);
            if (!beginRead(reader.db_)) break;
        }
    }
    // Released only after every read has begun. Writers may go on from here, as WAL keeps the
    // state each reader started with.
    sqlite3_exec(writeLock_, "ROLLBACK", nullptr, nullptr, nullptr);
    // The count alone is not enough: the last reader may be listed although its read failed.
    // Earlier ones need no test, since the loop stops at the first failure.
    if (int(begun.size()) < wanted || sqlite3_txn_state(begun.back()->db_, "main") != SQLITE_TXN_READ) {
        for (EmbeddedServer* reader : begun) endRead(*reader);
        return {};
    }
    return begun;
}

// Ending the transaction lets go of the old state, which would otherwise keep the WAL file from
// being reset. The connection stays open for the next call.
void EmbeddedServer::endRead(EmbeddedServer& reader) noexcept {
    if (reader.inTransaction()) sqlite3_exec(reader.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_db_release_memory(reader.db_);
}

// Takes the write lock at the start, so waiting for another seat happens here and not halfway
// through the work.
void EmbeddedServer::beginTransaction() { exec("BEGIN IMMEDIATE", {}); }
void EmbeddedServer::commit() { exec("COMMIT", {}); }
void EmbeddedServer::rollback() {
    // SQLite rolls back by itself after some errors, such as a full disk; a second ROLLBACK would
    // then fail and hide the first error.
    if (inTransaction()) exec("ROLLBACK", {});
}
bool EmbeddedServer::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

}  // namespace db
