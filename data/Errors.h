#pragma once
// The two kinds of failure an operation can end with; the standard error handler shows both.
#include <QString>
#include <QStringList>
#include <stdexcept>

// A refusal by the program itself (validation, rule), with its Portuguese message.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// A text that is not a number where a number is needed (the platform's conversion message).
class ConversionError : public AppError {
public:
    using AppError::AppError;
};

// What went wrong in the database, whatever the engine. Each backend maps its own codes here
// (SQLite's extended result codes, SQLSTATE); the operator is told the same for the same failure.
enum class DatabaseFailure {
    Unclassified,      // a stand-in procedure's or the program's own text: shown as it is
    Duplicate,         // a key or unique value already there (a telephone already registered)
    MissingReference,  // a code that refers to no registered row, or a row still referred to
    MissingValue,      // a required column left empty
    Rejected,          // another rule of the table (a text too long, a check)
    Busy,              // another seat or program holds the database
    ReadOnly,          // the database can be read but not written
    DiskFull,
    Unreachable,       // the file or server cannot be opened or reached
    LoginRefused,      // the server turned the settings' login or password away
    DiskError,         // reading or writing the disk failed
    Damaged,           // the file is not a sound database
    Other,             // any other failure of the engine
};

// The Portuguese sentence put before the database's own text: what happened and what to do.
// Empty for Unclassified.
QString failureAdvice(DatabaseFailure failure);
// The operator's text: the advice, then what to fix when it is known (a Portuguese line naming
// the file, ...), then the database's own text, each on a line of its own.
QString operatorText(DatabaseFailure failure, const QString& databaseText, const QString& fix = {});

// The line that names what keeps the database from being written: a file, or the folder where
// its -wal and -shm must be created.
QString notWritableLine(const QString& path, bool folder);

// SQLite's extended result code (db::Error::code) to the failure; 0 is Unclassified.
DatabaseFailure failureFromSqliteCode(int extendedCode);
// An SQLSTATE (ODBC, PostgreSQL) to the failure; empty is Unclassified.
DatabaseFailure failureFromSqlState(const QString& sqlState);
// The codes an ODBC driver gives for a failure, SQLSTATEs ("28000") or SQL Server's own error
// numbers ("18456"), in any order, told as the other engines tell the same failure. A procedure's
// own refusal (50000 and above) and no codes at all are Unclassified (the text as it is).
DatabaseFailure failureFromOdbcCodes(const QStringList& codes);

// An error of the driver or the server, carrying its own text.
class DatabaseError : public AppError {
public:
    // A text of the program's own (a settings file that is missing, ...), shown as it is.
    explicit DatabaseError(const QString& text) : AppError(text), databaseText_(text) {}
    DatabaseError(DatabaseFailure failure, const QString& databaseText, const QString& fix = {})
        : AppError(operatorText(failure, databaseText, fix)), failure_(failure), databaseText_(databaseText) {}
    DatabaseFailure failure() const { return failure_; }
    const QString& databaseText() const { return databaseText_; }

private:
    DatabaseFailure failure_ = DatabaseFailure::Unclassified;
    QString databaseText_;
};
