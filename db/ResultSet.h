#pragma once
// What one statement or procedure call returns: typed columns and rows of values.
#include <QString>
#include <QVariant>
#include <QVector>

#include "db/ResultRows.h"

namespace db {

// Column kinds as the client reads them. Money values travel as double (rounded to
// four decimals by the reader) or as integer; date-times as QDateTime.
enum class ColumnType { Integer, Float, Money, Text, DateTime, Bool, Blob };

struct ResultColumn {
    QString name;
    ColumnType type = ColumnType::Text;
};

struct ResultSet {
    QVector<ResultColumn> columns;
    ResultRows rows;
    qint64 rowsAffected = 0;

    int columnIndex(const QString& name) const;  // case-insensitive, -1 when absent
};

}  // namespace db
