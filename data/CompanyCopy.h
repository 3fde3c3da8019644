#pragma once
// A whole company moved from one engine to another: every table read from an embedded file (the
// source itself, or a server's rows staged into a scratch file first) and written through the
// demo copy's loads (democopy::Target), in one transaction on the target, which is committed only
// when every table's row count and money totals match the source's.
#include <QHash>
#include <QStringList>
#include <QVector>
#include <memory>

#include "data/DemoCopy.h"

namespace companycopy {

// A table's row count and the total of each of its money columns, in ten-thousandths.
struct TableFigures {
    QString table;
    qint64 rows = 0;
    QVector<QPair<QString, qint64>> money;
    bool operator==(const TableFigures&) const = default;
};

struct Report {
    QVector<TableFigures> source, target;  // the same tables, in the same order
    QStringList mismatches;                // "table: what differs"; the target then rolled back
};

// Where the company's rows come from.
class Source {
  public:
    virtual ~Source() = default;
    // The embedded file holding the rows, in the program's schema.
    virtual db::EmbeddedServer& file() = 0;
    // A figure asked of the source itself, in the program's dialect ("" for null).
    virtual QString scalar(const QString& sql) = 0;
};

// An embedded database file, read inside one transaction that keeps other seats' writes out
// until the copy ends. Throws DatabaseError.
std::unique_ptr<Source> fileSource(const QString& file);
// A server through the data layer: each table read in pages in key order into a scratch file
// (removed with the source). Throws DatabaseError.
std::unique_ptr<Source> serverSource(Backend& server);

// An installed embedded database file as the target: multi-row inserts through the data layer,
// its triggers set aside during the load (the copied call counts are whole already) and made
// again before the commit.
std::unique_ptr<democopy::Target> fileTarget(const QString& file);

// The tables a newly installed database already fills with reference rows (kinds of entry,
// statuses, shifts, the destination not given), with how many rows the install writes: on the
// target these are replaced by the source's, unless they hold more than the install wrote.
QHash<QString, qint64> installedReferenceTables();

// Refuses (DatabaseError, nothing written) a target holding rows in any other table, and a source
// moment with a fraction of a second the target cannot keep; then copies every table in key
// order in one transaction and compares the figures of both sides. Any error rolls back and is
// thrown again; a mismatch rolls back and is returned in the report.
Report copyCompany(Source& source, democopy::Target& target);

// Ten-thousandths as an amount with two decimals (four when it has them): "-1234.5600" -> "-1234.56".
QString moneyText(qint64 tenThousandths);

}  // namespace companycopy
