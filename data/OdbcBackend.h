#pragma once
// DriverName=MSSQL: the program's texts go to SQL Server through an ODBC driver (FreeTDS by
// default). The pieces that need no server are declared here so that tests can drive them.
#include <QSqlRecord>
#include <memory>

#include "data/Connection.h"
#include "db/Catalogue.h"

// The ODBC connection string for these settings; the password never appears anywhere else.
QString odbcConnectionString(const ConnectionSettings& settings);

// One executed statement's results as the driver steps through them: a procedure that writes
// before its select answers first with row counts (results without columns).
class ResultCursor {
  public:
    virtual ~ResultCursor() = default;
    virtual QSqlRecord record() const = 0;  // the current result's columns; empty for a row count
    virtual bool next() = 0;                // the next row of the current result
    virtual QVariant value(int column) const = 0;
    virtual bool nextResult() = 0;         // false when there is no further result
    virtual int rowsAffected() const = 0;  // of the current result, -1 when not known
};

// The first result that has columns, typed from the catalogue's declaration of the object when
// it is known (money stays money, a flag a flag), else from the driver's column types.
db::ResultSet readFirstResultWithColumns(ResultCursor& cursor, const db::ServerObject* declared);

// The catalogue object a statement text reads or calls ("exec NAME ...", "NAME :a",
// "select ... from VIEW ..."); nullptr for anything else.
const db::ServerObject* declaredObject(const QString& text);

// What the backend needs of the driver connection.
class SqlSession {
  public:
    virtual ~SqlSession() = default;
    virtual bool open(const QString& connectionString) = 0;
    virtual void close() = 0;
    virtual QString lastError() const = 0;
    // The codes of the last failure as the driver hands them over: SQLSTATEs or SQL Server's own
    // error numbers (failureFromOdbcCodes).
    virtual QStringList lastErrorCodes() const { return {}; }
    // Prepared with positional values; nullptr when it failed (lastError tells why).
    virtual std::unique_ptr<ResultCursor> execute(const QString& sql, const QVector<QVariant>& values) = 0;
    // Sent as it stands, without preparation or markers.
    virtual bool executeDirect(const QString& sql) = 0;
    // The driver's transaction calls (auto-commit off, then SQLEndTran).
    virtual bool beginTransaction() = 0;
    virtual bool commit() = 0;
    virtual bool rollback() = 0;
};

std::unique_ptr<SqlSession> makeQtOdbcSession();
std::unique_ptr<Backend> makeOdbcBackend(ConnectionSettings settings, std::unique_ptr<SqlSession> session);
