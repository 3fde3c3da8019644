#pragma once
// The demonstration company on a server: the embedded seeder makes it in a scratch file, which
// is then copied table by table into the server's installed, empty database. What the servers
// share lives here; each one sends the rows its own fastest way (COPY, multi-row INSERTs).
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

class Backend;
struct sqlite3;
struct sqlite3_stmt;

namespace db {
class EmbeddedServer;
struct DemoOptions;
}  // namespace db

namespace democopy {

// How a column's values are bound, from its declared type in the scratch file; one kind per
// column, so that every row of a multi-row insert gives the server the same type for it.
enum class ColumnKind {
    Integer,  // INT, SMALLINT, BIT
    Decimal,  // NUMERIC, MONEY: as decimal text, which numeric and money columns read exactly
    Moment,   // DATETIME, stored as "yyyy-MM-dd HH:mm:ss"
    Bytes,    // IMAGE
    Text,
};

struct ScratchColumn {
    QString name;
    ColumnKind kind = ColumnKind::Text;
};

// The rows of one table of the scratch file, read one at a time.
class TableRows {
  public:
    // Rows of table, those that where holds when given; throws DatabaseError.
    TableRows(sqlite3* file, const QString& table, const QString& where = {});
    ~TableRows();
    TableRows(const TableRows&) = delete;
    TableRows& operator=(const TableRows&) = delete;

    const QString& table() const { return table_; }
    const QVector<ScratchColumn>& columns() const { return columns_; }
    bool next();  // steps to the next row; false after the last
    // The current row as the file holds it, for a server that reads it raw.
    sqlite3_stmt* statement() const { return statement_; }
    // A value of the current row bound as its column's kind (nulls typed the same way).
    QVariant value(int column) const;

  private:
    QString table_;
    QVector<ScratchColumn> columns_;
    sqlite3_stmt* statement_ = nullptr;
};

// The company generated into a temporary embedded file, removed with this object.
class ScratchCompany {
  public:
    explicit ScratchCompany(const db::DemoOptions& options);  // throws DatabaseError
    ~ScratchCompany();
    ScratchCompany(const ScratchCompany&) = delete;
    ScratchCompany& operator=(const ScratchCompany&) = delete;

    // Every table, in an order that writes each referenced row before its referrers.
    const QStringList& tablesInKeyOrder() const { return tables_; }
    // Whether the table holds rows the company was given, beside those the schema writes.
    bool hasRowsOfItsOwn(const QString& table) const;
    // The company's rows of the table, without those the schema writes.
    std::unique_ptr<TableRows> rows(const QString& table) const;

  private:
    struct Folder;
    std::unique_ptr<Folder> folder_;
    std::unique_ptr<db::EmbeddedServer> file_;
    QStringList tables_;
};

// A server the company goes into. The copy asks its questions in SQL every server reads.
class Target {
  public:
    virtual ~Target() = default;
    // The one value a query answers, as the server writes it ("" for null).
    virtual QString scalar(const QString& sql) = 0;
    qint64 number(const QString& sql) { return scalar(sql).toLongLong(); }
    // A statement that answers no rows, inside the transaction.
    virtual void execute(const QString& sql) = 0;
    // Whether a moment's fraction of a second survives the load (timestamp(0) rounds it away).
    virtual bool keepsFractionsOfSeconds() const { return true; }
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;  // also after a failed begin or commit
    // Writes every row into the table, which is empty.
    virtual void load(TableRows& rows) = 0;
    // After the last table, still inside the transaction.
    virtual void finish(const QStringList& loaded) { Q_UNUSED(loaded); }
};

// Refuses a database that already holds users, neighbourhoods or orders (before anything is
// generated or written; the neighbourhood of key 0 is the install's), then in one transaction
// copies every table in key order, each without the reference rows the install wrote already
// (kinds of entry, statuses, shifts, the destination not given), which are the seeder's too; a
// table of nothing but those is not copied. Returns the tables copied; throws DatabaseError,
// nothing then written.
QStringList copyDemo(Target& target, const db::DemoOptions& options);

// The tables of an embedded file of the program's schema, each after those its foreign keys
// name; throws DatabaseError.
QStringList tablesInKeyOrder(db::EmbeddedServer& file);

// Multi-row INSERT statements through the data layer, as many rows a statement as the limits
// allow.
struct InsertLimits {
    int rows;        // in one VALUES list
    int parameters;  // in one statement
};
int rowsPerStatement(int columns, const InsertLimits& limits);

enum class MomentForm {
    Stored,        // as the file holds them (another embedded file)
    YearDayMonth,  // "yyyy/dd/mm hh:nn:ss", as the program sends dates under SET DATEFORMAT ydm
};

// "INSERT INTO dbo.T (a, b) VALUES (:v, :v), (:v, :v)" for so many rows.
QString insertText(const QString& table, const QVector<ScratchColumn>& columns, int rows);

// Every remaining row of `rows` into dbo.<table> of the server; returns how many.
qint64 insertInBatches(Backend& server, TableRows& rows, const InsertLimits& limits, MomentForm moments);

}  // namespace democopy
