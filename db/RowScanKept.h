#pragma once
// The rows of a RowScan kept as SQLite gave them (texts as UTF-8 in one buffer), to be read
// again in another order: a table read in its own order and shown in an index's order, the
// values made in the order they are shown, as they are freed and read later.
#include <QByteArray>
#include <QVariant>
#include <QVector>

#include "db/RowScan.h"

namespace db {

class KeptRows {
  private:
    enum class Kind : quint8 { Null, Integer, Text, Other };
    struct Cell {
        qint64 integer = 0;    // as sqlite3_column_int64 reads it
        qsizetype offset = 0;  // Text: into texts_; Other: into others_
        int size = 0;
        Kind kind = Kind::Null;
    };

  public:
    explicit KeptRows(int columns) : columns_(columns) {}
    void reserve(qsizetype rows) { cells_.reserve(rows * columns_); }
    void add(const RowScan& s);  // the scan's current row, its first `columns` values
    qsizetype size() const { return cells_.size() / columns_; }

    // One kept row, read as a RowScan reads its current one.
    class Row {
      public:
        bool isNull(int column) const { return cell(column).kind == Kind::Null; }
        bool isInteger(int column) const { return cell(column).kind == Kind::Integer; }
        bool isText(int column) const { return cell(column).kind == Kind::Text; }
        qint64 integer(int column) const { return cell(column).integer; }
        QString text(int column) const;
        QByteArrayView bytes(int column) const;
        QVariant value(int column, bool asMoment = false) const;
        QVariant value(int column, SharedTexts& texts) const;

      private:
        friend class KeptRows;
        Row(const KeptRows& rows, qsizetype first) : rows_(rows), first_(first) {}
        const Cell& cell(int column) const { return rows_.cells_[first_ + column]; }
        const KeptRows& rows_;
        qsizetype first_;
    };
    Row row(qsizetype r) const { return Row(*this, r * columns_); }

  private:
    int columns_;
    QVector<Cell> cells_;
    QByteArray texts_;
    QVector<QPair<QVariant, QString>> others_;  // numbers and blobs: their value and their text
};

}  // namespace db
