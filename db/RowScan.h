#pragma once
// A statement of a stand-in procedure's own, stepped row by row with the values read straight
// from SQLite: for the procedures that read a whole table or a year of orders, where building a
// ResultSet of every row first would cost more than the procedure's own work.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVarLengthArray>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace db {

class ProcContext;
class ResultRows;

class RowScan {
  public:
    RowScan(ProcContext& c, const QByteArray& sqliteText);  // throws db::Error
    ~RowScan();
    RowScan(const RowScan&) = delete;
    RowScan& operator=(const RowScan&) = delete;

    void bind(int position, const QString& text);  // 1-based, as SQLite counts
    void bind(int position, qint64 value);
    bool next();  // false at the end (the statement is then ready to run again)

    int columns() const;
    bool isNull(int column) const;
    bool isInteger(int column) const;
    bool isText(int column) const;
    qint64 integer(int column) const;
    qint64 units(int column) const;  // money in ten-thousandths
    QString text(int column) const;
    QByteArrayView bytes(int column) const;  // the text's UTF-8, valid until the next step
    // As a statement's ResultSet has it: null, integer, number, bytes or text; a text of a
    // date-time column (asMoment) read as QDateTime when it is one.
    QVariant value(int column, bool asMoment = false) const;
    // The value added to a row being written, as value(column, asMoment) reads it.
    void copyTo(ResultRows& out, int column, bool asMoment = false) const;

  private:
    // The row's value of a column, looked up once per step: a scan reads a column several
    // times (its type, then its value), and each look-up of the statement's column costs more
    // than the reading.
    sqlite3_value* valueOf(int column) const;

    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
    mutable QVarLengthArray<sqlite3_value*, 32> values_;
};

}  // namespace db
