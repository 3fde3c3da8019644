#pragma once
// The embedded stand-in for the company's SQL Server: one SQLite connection that accepts the
// program's T-SQL texts (top n, exec/procedure calls, dbo. prefixes, year/day/month dates),
// runs views as SQLite views and procedures as registered C++ functions.
#include <QByteArrayView>
#include <QDateTime>
#include <memory>
#include <vector>

#include "db/ResultSet.h"

struct sqlite3;

namespace db {

class StatementCache;

class EmbeddedServer {
  public:
    // Opens (and creates, when create is true) the database file, applies the connection
    // pragmas, installs the collation functions and brings the schema up to date.
    // Throws db::Error with SQLite's text when the file cannot be opened or used.
    static std::unique_ptr<EmbeddedServer> open(const QString& file, bool create = false);
    ~EmbeddedServer();

    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    // Runs a statement text with positional values for its markers, in marker order.
    // A procedure call text ("exec NAME :a,:b", "NAME :a") runs the procedure.
    ResultSet run(const QString& text, const QVector<QVariant>& values);

    // Runs a procedure with its arguments in declared order (nulls for missing trailing ones).
    ResultSet callProcedure(const QString& name, const QVector<QVariant>& args);

    // Client-visible transactions, for operations that must be recorded all or nothing.
    void beginTransaction();  // BEGIN IMMEDIATE
    void commit();
    void rollback();
    bool inTransaction() const;

    sqlite3* handle() const { return db_; }
    const QString& file() const { return file_; }

    // Internal: statement execution shared by the translator and the procedures.
    ResultSet exec(const QString& sqliteText, const QVector<QVariant>& values);

    // Internal, for a read-only procedure whose reads run at once in several threads: up to
    // `wanted` further connections to the file (kept open between calls), each in a read
    // transaction that sees exactly what this connection's, begun here, sees. Called after BEGIN
    // and before this connection has read anything. Empty where that cannot be had: an in-memory
    // or read-only database, a file not in WAL mode, another seat writing at that moment. Each
    // one is ended by endRead.
    std::vector<EmbeddedServer*> beginReadsLikeThis(int wanted);
    static void endRead(EmbeddedServer& reader) noexcept;

  private:
    EmbeddedServer(sqlite3* db, QString file);
    bool sharesItsFile() const;
    sqlite3* db_ = nullptr;
    QString file_;
    std::unique_ptr<StatementCache> cache_;
    std::vector<std::unique_ptr<EmbeddedServer>> readers_;
    sqlite3* writeLock_ = nullptr;  // holds the file still while the readers begin
};

// Date-time column values are stored as text in this form
// (local time).
inline constexpr const char* kStoredDateTimeFormat = "yyyy-MM-dd HH:mm:ss";

// A stored date-time text ("yyyy-MM-dd HH:mm:ss", or a date alone) as a date-time; invalid when
// the text is not one.
QDateTime storedDateTime(QByteArrayView text);

}  // namespace db
