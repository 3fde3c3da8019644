#pragma once
// mototaxi-admin import KIND DB FILE.csv: rows of a CSV file (data/CsvReader.h) registered through
// the same catalogue procedures as the registry windows, so the server's rules decide what is
// refused. A dry run by default, rolled back; --apply writes every row in one transaction, and
// nothing at all when one row is refused.
//
// A kind is one entry of a table (ImportKinds.cpp): its headings and how one row is written.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

#include "data/CsvReader.h"

class Backend;

namespace admin::import {

// One record of the file, read by its headings.
class Row {
  public:
    Row(const csv::Document& doc, const csv::Record& record, const QHash<QString, int>& columns)
        : doc_(&doc), record_(&record), columns_(&columns) {}
    int line() const { return record_->line; }
    // Whether the file has the column (one of the heading's names).
    bool has(const QString& heading) const;
    // The field as it was before the export protected it; empty when the file has no such column.
    QString text(const QString& heading) const;
    bool blank(const QString& heading) const { return text(heading).trimmed().isEmpty(); }
    // Null when blank; AppError in the workstation's words when the field is not one.
    QVariant integer(const QString& heading) const;
    QVariant money(const QString& heading) const;  // the number, as the backends take money
    QVariant dayStart(const QString& heading) const;  // a date as the procedures take one
    QVariant flag(const QString& heading) const;      // 1/0, S/N, Sim/Não, true/false

  private:
    int index(const QString& heading) const;
    const csv::Document* doc_;
    const csv::Record* record_;
    const QHash<QString, int>* columns_;
};

enum class Action { Add, Change, Same };

// What is stored already, loaded once per import: each row by its key, trimmed and upper-cased.
using Stored = QHash<QString, QVector<QVariant>>;
QString storedKey(const QVariant& value);

struct Kind {
    QString name;          // as typed on the command line
    QStringList headings;  // the template, in order; "A|B" takes a column headed A or B
    QStringList required;  // headings the file must have
    QString keyHeading;    // the heading that names a row in the listing; "A/B" or "A B" names it by both
    QString storedSql;     // the key first; the rows the write compares against
    // Writes one row through the procedures and tells what it did; a refusal throws.
    std::function<Action(Backend&, const Row&, const Stored&)> write;
};

const QVector<Kind>& kinds();
// Streets and routes with their fares (ImportPlaces.cpp).
Kind streetsKind();
Kind routesKind();
const Kind* findKind(const QString& name);
QString templateLine(const Kind& kind);

struct Outcome {
    int line = 0;
    Action action = Action::Same;
    QString key;
    QString refusal;  // empty when the row went through
};

struct Report {
    QVector<Outcome> lines;
    QStringList ignoredHeadings;  // columns of the file that no heading of the kind names
    int added = 0, changed = 0, same = 0, refused = 0;
    bool written = false;
};

// How a refused row is undone inside the one transaction: a savepoint around each row, or, on
// SQL Server (whose procedures abort the whole transaction on a refusal), the transaction begun
// again with the rows accepted so far.
enum class RowUndo { Savepoint, Replay };

// The file's rows through the kind's procedures in one transaction, committed only when apply is
// set and no row was refused. AppError when the file lacks a required column.
Report run(Backend& db, const Kind& kind, const csv::Document& doc, bool apply, RowUndo undo);
QString describe(const Report& report);

}  // namespace admin::import

namespace admin {
// mototaxi-admin import KIND DB FILE.csv [--apply] | import KIND --template
int cmdImport(const QStringList& args);
}  // namespace admin
