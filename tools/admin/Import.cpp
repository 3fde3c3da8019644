/*
 * Reads a CSV file and sends its rows, one by one, through the write function of the chosen kind,
 * all inside one transaction. cmdImport parses the file and opens the database, then run() maps
 * the headings to columns, loads the stored rows and writes each record. A refused row is undone
 * alone and the run goes on, so one pass reports every refusal. The transaction is committed only
 * with --apply and no refusal. describe() turns the outcome into the listing, and Row gives the
 * kinds typed access to the fields.
 */
#include "tools/admin/Import.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include "data/Connection.h"
#include "data/DateTexts.h"
#include "data/Errors.h"
#include "tools/admin/PgCommands.h"
#include "data/Regional.h"
#include "db/Error.h"
#include "tools/admin/Cli.h"

namespace admin::import {

namespace {

// "Cd_Radio|Radio" gives two names, a heading without a bar just itself. The first name is the one
// shown in templates and error messages.
QStringList namesOf(const QString& heading) {
    return heading.split(u'|');
}

// A column the file lacks (-1) and a record too short for it both read as an empty field.
QString cellOf(const QStringList& cells, int i) {
    return i >= 0 && i < cells.size() ? cells[i] : QString();
}

}  // namespace

// The names are tried in the order of the heading, so the first one the file has wins. Upper case
// matches the keys that columnsOf stores.
int Row::index(const QString& heading) const {
    for (const QString& name : namesOf(heading)) {
        const auto it = columns_->constFind(name.toUpper());
        if (it != columns_->cend()) return *it;
    }
    return -1;
}

// Tells about the column, not the field: a courier's column that is present but blank is written
// as blank, while an absent one keeps its stored value.
bool Row::has(const QString& heading) const {
    return index(heading) >= 0;
}

QString Row::text(const QString& heading) const {
    return csv::unprotected(cellOf(record_->cells, index(heading)));
}

QVariant Row::integer(const QString& heading) const {
    if (blank(heading)) return {};
    return qlonglong(regional::toInt(text(heading)));
}

// The decimal sign is a property of the whole document, not judged field by field.
QVariant Row::money(const QString& heading) const {
    if (blank(heading)) return {};
    return csv::money(text(heading), doc_->decimalComma).toDouble();
}

// Groups 1 to 3 are day, month, year and groups 5 to 7 year, month, day; a time after either is
// dropped. "5/3/2024 14:30" becomes 5 March 2024. Text of another form leaves the date null, and
// 31/02/2024 matches but is no real day, so both end in the same error.
QVariant Row::dayStart(const QString& heading) const {
    if (blank(heading)) return {};
    const QString t = text(heading).trimmed();
    // As the export writes a date (and a moment), or as a spreadsheet may save it.
    static const QRegularExpression form(R"(^(\d{1,2})/(\d{1,2})/(\d{4})(\s.*)?$|^(\d{4})-(\d{2})-(\d{2})([ T].*)?$)");
    const auto m = form.match(t);
    QDate d;
    if (m.hasMatch())
        d = m.capturedLength(1) ? QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt())
                                : QDate(m.captured(5).toInt(), m.captured(6).toInt(), m.captured(7).toInt());
    if (!d.isValid()) throw AppError(QString("'%1' is not a valid date").arg(t));
    return datetexts::dayStart(d);
}

// Blank stays null and is not taken as 0; a word outside the two lists is refused, not guessed at.
QVariant Row::flag(const QString& heading) const {
    if (blank(heading)) return {};
    const QString t = text(heading).trimmed().toUpper();
    if (t == "1" || t == "S" || t == "SIM" || t == "TRUE") return 1;
    if (t == "0" || t == "N" || t == QString::fromUtf8("NÃO") || t == "NAO" || t == "FALSE") return 0;
    throw AppError(QString("'%1' is not a valid boolean value").arg(text(heading)));
}

// Used both to file the stored rows and to look them up, so the two sides always agree on case and
// outer spaces.
QString storedKey(const QVariant& value) {
    return value.toString().trimmed().toUpper();
}

// The match is exact, including case. The pointer stays valid because kinds() returns a reference
// to a static list.
const Kind* findKind(const QString& name) {
    for (const Kind& k : kinds())
        if (k.name == name) return &k;
    return nullptr;
}

QString templateLine(const Kind& kind) {
    QStringList first;
    for (const QString& h : kind.headings) first << namesOf(h).front();
    return first.join(u';');
}

namespace {

QHash<QString, int> columnsOf(const Kind& kind, const csv::Document& doc, QStringList* ignored) {
    QHash<QString, int> columns;
    for (int i = 0; i < doc.headings.size(); ++i) {
        const QString upper = doc.headings[i].toUpper();
        bool known = false;
        for (const QString& h : kind.headings)
            for (const QString& name : namesOf(h)) known = known || name.toUpper() == upper;
        if (!known) {
            *ignored << doc.headings[i];
            continue;
        }
        // When a heading occurs twice, the first column is the one read.
        if (!columns.contains(upper)) columns.insert(upper, i);
    }
    // Any one of the alternative names satisfies a required heading. run() calls this before it
    // begins the transaction, so a missing column needs no rollback.
    for (const QString& h : kind.required) {
        bool found = false;
        for (const QString& name : namesOf(h)) found = found || columns.contains(name.toUpper());
        if (!found)
            throw AppError(QString("the file has no column %1 (mototaxi-admin import %2 --template shows the "
                                   "heading line); nothing was written")
                               .arg(namesOf(h).front(), kind.name));
    }
    return columns;
}

// The key must be the first column of storedSql, and the whole row is kept for the write to
// compare with. This is a snapshot: rows added during the import do not appear in it.
Stored loadStored(Backend& db, const Kind& kind) {
    Stored stored;
    for (const auto& row : db.run(kind.storedSql, {}).rows) stored.insert(storedKey(row.value(0)), row);
    return stored;
}

// The refusal as the operator's window would show it: the procedure's own text.
QString refusalText(const std::exception& e) {
    if (const auto* d = dynamic_cast<const db::Error*>(&e)) return d->text();
    if (const auto* a = dynamic_cast<const AppError*>(&e)) return a->message();
    return QString::fromUtf8(e.what());
}

// Each heading of the key heading replaced by the row's field: "A/B" gives "x/y", "A B" gives "x y".
QString keyOf(const Kind& kind, const Row& row) {
    // A bar is not a separator here, so "Cd_Radio|Radio" is one match and row.text() picks the
    // name that the file has.
    static const QRegularExpression heading(R"([^ /]+)");
    QString key;
    qsizetype from = 0;
    for (auto it = heading.globalMatch(kind.keyHeading); it.hasNext();) {
        const auto m = it.next();
        key += kind.keyHeading.mid(from, m.capturedStart() - from) + row.text(m.captured()).trimmed();
        from = m.capturedEnd();
    }
    return key.trimmed();
}

// Called while another error is being handled; a rollback that fails as well must not replace that
// error.
void rollbackQuietly(Backend& db) {
    try {
        db.rollback();
    } catch (...) {
    }
}

}  // namespace

Report run(Backend& db, const Kind& kind, const csv::Document& doc, bool apply, RowUndo undo) {
    Report report;
    const QHash<QString, int> columns = columnsOf(kind, doc, &report.ignoredHeadings);
    // A dry run opens a transaction too: the procedures really run, so their refusals are real,
    // and the rollback at the end takes the rows out.
    db.beginTransaction();
    try {
        const Stored stored = loadStored(db, kind);
        QVector<int> accepted;  // records written so far, for a replay
        for (int r = 0; r < doc.records.size(); ++r) {
            const Row row(doc, doc.records[r], columns);
            Outcome out;
            out.line = row.line();
            out.key = keyOf(kind, row);
            if (undo == RowUndo::Savepoint) db.run("SAVEPOINT import_row", {});
            try {
                out.action = kind.write(db, row, stored);
                if (undo == RowUndo::Savepoint) db.run("RELEASE SAVEPOINT import_row", {});
                // Added only after the write and the release succeeded, so a replay repeats
                // accepted rows only.
                accepted << r;
            } catch (const std::exception& e) {
                out.refusal = refusalText(e);
                if (undo == RowUndo::Savepoint) {
                    // Rolling back to a savepoint leaves it defined, so it is released as well
                    // before the next row sets one of the same name.
                    db.run("ROLLBACK TO SAVEPOINT import_row", {});
                    db.run("RELEASE SAVEPOINT import_row", {});
                } else {
                    // With records 0 and 1 accepted and 2 refused, the transaction starts afresh,
                    // 0 and 1 are written again and the loop goes on with 3. The same stored
                    // snapshot is passed, so each write starts from the same knowledge as before.
                    // An error during the replay leaves this handler for the outer catch, which
                    // ends the import.
                    rollbackQuietly(db);
                    db.beginTransaction();
                    for (int a : accepted) kind.write(db, Row(doc, doc.records[a], columns), stored);
                }
            }
            // The refusal is tested first because a refused row still carries the default action,
            // Same.
            if (!out.refusal.isEmpty())
                ++report.refused;
            else if (out.action == Action::Add)
                ++report.added;
            else if (out.action == Action::Change)
                ++report.changed;
            else
                ++report.same;
            report.lines << out;
        }
        if (apply && report.refused == 0) {
            db.commit();
            report.written = true;
        } else {
            db.rollback();
        }
    } catch (...) {
        // Reached by failures outside a single row's write, such as loading the stored rows or
        // committing; these end the import without a report.
        rollbackQuietly(db);
        throw;
    }
    return report;
}

QString describe(const Report& report) {
    QStringList out;
    if (!report.ignoredHeadings.isEmpty()) out << "Columns ignored: " + report.ignoredHeadings.join(", ");
    for (const Outcome& o : report.lines) {
        QString what;
        if (!o.refusal.isEmpty())
            what = "refused: " + o.refusal;
        else if (o.action == Action::Add)
            what = "add";
        else if (o.action == Action::Change)
            what = "change";
        else
            continue;  // rows already stored as the file has them are not listed
        out << QString("line %1: %2 %3").arg(o.line).arg(o.key, what);
    }
    out << QString("%1 to add, %2 to change, %3 unchanged, %4 refused.")
               .arg(report.added)
               .arg(report.changed)
               .arg(report.same)
               .arg(report.refused);
    return out.join(u'\n');
}

}  // namespace admin::import

namespace admin {

int cmdImport(const QStringList& args) {
    using namespace import;
    if (args.isEmpty()) {
        QStringList names;
        for (const Kind& k : kinds()) names << k.name;
        throw UsageError(("import needs a kind: " + names.join(", ")).toStdString());
    }
    const Kind* kind = findKind(args[0]);
    if (!kind) throw UsageError(("unknown kind to import: " + args[0]).toStdString());
    // Answered before a file or database is looked at, so the template needs neither.
    if (args.size() == 2 && args[1] == "--template") {
        print(templateLine(*kind));
        return 0;
    }
    QStringList rest = args.mid(1);
    // The flag may stand anywhere after the kind; once it is taken out, exactly the database and
    // the file must remain.
    const bool apply = rest.removeAll("--apply") > 0;
    if (rest.size() != 2) throw UsageError("import needs KIND DB FILE.csv [--apply], or KIND --template");
    // The file is read and parsed before the database is opened, so an unreadable one never leads
    // to a connection.
    QFile file(rest[1]);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + rest[1] + ": " + file.errorString()).toStdString());
    const csv::Document doc = csv::parse(file.readAll());

    QElapsedTimer timer;
    timer.start();
    const ConnectionSettings s = targetSettings(rest[0]);
    auto db = openTarget(rest[0]);
    const RowUndo undo = s.isEmbedded() || isPostgres(s) ? RowUndo::Savepoint : RowUndo::Replay;
    const Report report = run(*db, *kind, doc, apply, undo);
    print(describe(report));
    const QString seconds = QString::number(timer.elapsed() / 1000.0, 'f', 1);
    if (report.written) {
        print(QString("Written in one transaction in %1 s.").arg(seconds));
        return 0;
    }
    // With --apply, an unwritten report means that at least one row was refused.
    if (apply) {
        print("Refused: nothing was written (correct the refused lines and import again).");
        return 1;
    }
    print(QString("Nothing was written (dry run, %1 s). To write: mototaxi-admin import %2 %3 %4 --apply")
              .arg(seconds, kind->name, rest[0], rest[1]));
    // A dry run with refusals also returns 1, so a script can test a file before applying it.
    return report.refused == 0 ? 0 : 1;
}

}  // namespace admin
