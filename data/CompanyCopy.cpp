/*
 * Copies a company's tables into a target and proves the result by comparing figures. A source
 * hands over an embedded file with the rows, either the company's own or a scratch file staged
 * from a server, and copyCompany reads the table shapes from it. It checks the target and the
 * moments before writing anything, takes the source's figures, then loads, finishes and measures
 * the target inside one transaction. The same figures function asks both sides, so the two lists
 * line up by position and any difference leads to a rollback.
 */
#include "data/CompanyCopy.h"

#include <sqlite3.h>

#include <QSet>
#include <QTemporaryDir>
#include <cmath>
#include <functional>

#include "data/Connection.h"
#include "data/Errors.h"
#include "db/EmbeddedServer.h"
#include "db/Error.h"
#include "db/Schema.h"

namespace companycopy {
namespace {

// A server's table is read this many rows a statement, in key order.
constexpr int kPage = 5000;

// Runs f and rethrows the embedded engine's db::Error as the DatabaseError that callers of this
// module expect; other exceptions pass through unchanged.
template <typename F>
auto engineErrors(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const db::Error& e) {
        throw DatabaseError(e.text());
    }
}

// The names are gathered first, so the caller drops triggers from a finished list and not while
// the schema table is being read.
QStringList triggersOf(db::EmbeddedServer& file) {
    QStringList names;
    for (const auto& row : file.exec("SELECT name FROM sqlite_master WHERE type = 'trigger'", {}).rows)
        names << row[0].toString();
    return names;
}

// A value the data layer read from a server, bound as the embedded file stores it.
void bind(sqlite3_stmt* st, int at, const QVariant& v) {
    if (v.isNull() || !v.isValid()) {
        sqlite3_bind_null(st, at);
        return;
    }
    switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            sqlite3_bind_int64(st, at, v.toLongLong());
            return;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(st, at, v.toDouble());
            return;
        // SQLITE_TRANSIENT makes SQLite take its own copy, needed because b is gone before the
        // statement is stepped. The text at the end is bound the same way.
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            sqlite3_bind_blob(st, at, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            return;
        }
        default:
            break;
    }
    QString text;
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime m = v.toDateTime();
        // The fraction is written only when there is one: 19 characters without it, 23 with it.
        // The check for fractions in copyCompany relies on that length.
        text = m.toString(m.time().msec() ? "yyyy-MM-dd HH:mm:ss.zzz" : "yyyy-MM-dd HH:mm:ss");
    } else if (v.typeId() == QMetaType::QDate) {
        // A plain date becomes midnight, in the same 19-character form as the other moments.
        text = v.toDate().toString("yyyy-MM-dd") + " 00:00:00";
    } else {
        text = v.toString();
    }
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(st, at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

class FileSource : public Source {
  public:
    explicit FileSource(const QString& file) {
        engineErrors([&] {
            file_ = db::EmbeddedServer::open(file, false);
            // Opened here and held until destruction, so the shapes, the figures and the rows that
            // copyCompany reads one after another belong to the same state of the file.
            file_->beginTransaction();
            return 0;
        });
    }
    ~FileSource() override {
        try {
            // A destructor must not let an exception out, so a failing rollback is swallowed here.
            if (file_ && file_->inTransaction()) file_->rollback();
        } catch (const db::Error&) {
            // Only read: the file drops the transaction with the connection.
        }
    }
    db::EmbeddedServer& file() override { return *file_; }
    QString scalar(const QString& sql) override {
        // No row and a null both end as an empty string, which figures then reads as zero.
        return engineErrors([&] { return file_->run(sql, {}).rows.value(0).value(0).toString(); });
    }

  private:
    std::unique_ptr<db::EmbeddedServer> file_;
};

class ServerSource : public Source {
  public:
    explicit ServerSource(Backend& server) : server_(server) {
        if (!dir_.isValid()) throw DatabaseError("cannot create a temporary folder for the copy");
        engineErrors([&] {
            file_ = db::EmbeddedServer::open(dir_.filePath("staged.db"), true);
            // A scratch mirror of the server: nothing counted again, nothing of its own.
            file_->exec("PRAGMA synchronous = OFF", {});
            // Dropped before any row is staged, or the triggers would act on rows that already
            // carry their effects.
            for (const QString& t : triggersOf(*file_)) file_->exec("DROP TRIGGER \"" + t + "\"", {});
            const QStringList tables = democopy::tablesInKeyOrder(*file_);
            file_->beginTransaction();
            // Emptying walks the key order backwards and staging walks it forwards, so rows that
            // refer to others go first and come back last.
            for (auto t = tables.crbegin(); t != tables.crend(); ++t) file_->exec("DELETE FROM " + *t, {});
            for (const QString& t : tables) stage(t);
            file_->commit();
            return 0;
        });
    }
    db::EmbeddedServer& file() override { return *file_; }
    // Asked of the server and not of the staged file, so a row lost in staging also shows as a
    // mismatch. So does a row added on the server between staging and the figures.
    QString scalar(const QString& sql) override {
        return server_.run(sql, {}).rows.value(0).value(0).toString();
    }

  private:
    // Copies one table from the server into the scratch file. The column names come from the
    // file's own schema, and the same list serves the SELECT and the INSERT, so positions agree.
    void stage(const QString& table) {
        QStringList names, marks, keys;
        for (const auto& row : file_->exec("SELECT name, type, pk FROM pragma_table_info(?)", {table}).rows) {
            names << row[0].toString();
            marks << "?";
            // pk is a column's place in the primary key, counted from 1, and 0 for columns outside
            // it. A text key gives no entry here, and a key of two whole numbers gives two;
            // neither table is paged.
            if (row[2].toInt() > 0 && row[1].toString().contains("INT", Qt::CaseInsensitive))
                keys << row[0].toString();
        }
        // One whole-number key: the table goes in pages; otherwise in one read.
        const QString key = keys.size() == 1 ? keys[0] : QString();
        // Is -1 when there is no paging key, but then the loop returns after its single read,
        // before using it.
        const qsizetype keyAt = names.indexOf(key);
        sqlite3_stmt* insert = nullptr;
        const QByteArray text =
            ("INSERT INTO \"" + table + "\" (" + names.join(", ") + ") VALUES (" + marks.join(", ") + ")")
                .toUtf8();
        if (sqlite3_prepare_v2(file_->handle(), text.constData(), -1, &insert, nullptr) != SQLITE_OK)
            throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(file_->handle())));
        // Finalizes the statement on every way out, including the throws below.
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(insert, sqlite3_finalize);
        QVariant last;
        for (;;) {
            // The first page has no lower bound; later ones ask for keys above the last one seen.
            // The ORDER BY is what makes that last key the highest of its page, so no row is
            // skipped or read twice.
            const QString select =
                key.isEmpty()
                    ? "SELECT " + names.join(", ") + " FROM dbo." + table
                    : QString("SELECT TOP %1 ").arg(kPage) + names.join(", ") + " FROM dbo." + table +
                          (last.isValid() ? " WHERE " + key + " > :pUltimo" : QString()) + " ORDER BY " + key;
            const db::ResultSet page =
                server_.run(select, last.isValid() ? QVector<QVariant>{last} : QVector<QVariant>{});
            for (const auto& row : page.rows) {
                for (int c = 0; c < names.size(); ++c) bind(insert, c + 1, row.value(c));
                if (sqlite3_step(insert) != SQLITE_DONE)
                    throw DatabaseError(table + ": " + QString::fromUtf8(sqlite3_errmsg(file_->handle())));
                // A stepped statement must be reset before it can be bound again. Old bindings
                // survive the reset, but the loop above replaces each of them, nulls included.
                sqlite3_reset(insert);
            }
            // A short page is the last: 12000 rows come as 5000, 5000 and 2000. Exactly 10000 rows
            // take a third, empty page, which also returns here, so the line below has a last row
            // to look at.
            if (key.isEmpty() || page.rows.size() < kPage) return;
            last = page.rows[page.rows.size() - 1].value(keyAt);
        }
    }

    Backend& server_;
    // Declared before file_ so that it is destroyed after it: the database is closed before its
    // folder is removed.
    QTemporaryDir dir_;
    std::unique_ptr<db::EmbeddedServer> file_;
};

class FileTarget : public democopy::Target {
  public:
    explicit FileTarget(const QString& file) {
        ConnectionSettings s;
        s.driverName = "SQLite";
        s.dataBase = file;
        db_ = makeBackend(s);
        db_->open();
    }
    QString scalar(const QString& sql) override {
        return db_->run(sql, {}).rows.value(0).value(0).toString();
    }
    void execute(const QString& sql) override { db_->run(sql, {}); }
    void begin() override {
        // The transaction starts before the triggers are dropped, so a rollback brings them back
        // along with the old rows.
        db_->beginTransaction();
        // SQLite cannot switch a trigger off: they go, and the objects scripts make them again.
        for (const auto& row : db_->run("SELECT name FROM sqlite_master WHERE type = 'trigger'", {}).rows)
            db_->runScript("DROP TRIGGER \"" + row[0].toString() + "\"");
    }
    void commit() override { db_->commit(); }
    void rollback() override { db_->rollback(); }
    void load(democopy::TableRows& rows) override {
        democopy::insertInBatches(*db_, rows, {500, 30000}, democopy::MomentForm::Stored);
    }
    // Runs the whole set of objects scripts whatever tables were loaded, still inside the
    // transaction that begin opened.
    void finish(const QStringList&) override {
        for (const auto& [name, sql] : db::SchemaScripts::shipped().objects)
            db_->runScript(QString::fromUtf8(sql));
    }

  private:
    std::unique_ptr<Backend> db_;
};

struct TableShape {
    QString table;
    QStringList money, moments;
};

// Measures one table through ask, which runs the SQL on whichever side is being measured. An
// amount of 12.34 counts as 123400. The sum over an empty table is null, arrives as an empty
// string and becomes 0, so empty tables agree on both sides.
TableFigures figures(const TableShape& shape, const std::function<QString(const QString&)>& ask) {
    TableFigures f;
    f.table = shape.table;
    f.rows = ask("SELECT count(*) FROM dbo." + shape.table).toLongLong();
    // Each amount in whole ten-thousandths before adding: every engine then adds integers.
    for (const QString& c : shape.money)
        f.money.push_back(
            {c, std::llround(
                    ask("SELECT sum(round(" + c + " * 10000, 0)) FROM dbo." + shape.table).toDouble())});
    return f;
}

// Empty when the figures agree. Both sides must come from the same shape, since the money columns
// are paired by position and not by name.
QString differences(const TableFigures& s, const TableFigures& t) {
    QStringList out;
    if (s.rows != t.rows) out << QString("%1 rows on the source, %2 on the target").arg(s.rows).arg(t.rows);
    for (int i = 0; i < s.money.size() && i < t.money.size(); ++i)
        if (s.money[i].second != t.money[i].second)
            out << QString("%1 totals %2 on the source, %3 on the target")
                       .arg(s.money[i].first, moneyText(s.money[i].second), moneyText(t.money[i].second));
    return out.join("; ");
}

}  // namespace

std::unique_ptr<Source> fileSource(const QString& file) {
    return std::make_unique<FileSource>(file);
}
std::unique_ptr<Source> serverSource(Backend& server) {
    return std::make_unique<ServerSource>(server);
}
std::unique_ptr<democopy::Target> fileTarget(const QString& file) {
    return std::make_unique<FileTarget>(file);
}

QHash<QString, qint64> installedReferenceTables() {
    // Worked out once, by installing a fresh database and counting its rows. If that throws, the
    // static stays unset and the next call tries again. Names are kept in lower case, so lookups
    // must lower theirs too.
    static const QHash<QString, qint64> tables = engineErrors([] {
        QTemporaryDir dir;
        if (!dir.isValid()) throw DatabaseError("cannot create a temporary folder for the copy");
        auto fresh = db::EmbeddedServer::open(dir.filePath("installed.db"), true);
        QHash<QString, qint64> filled;
        for (const QString& t : democopy::tablesInKeyOrder(*fresh)) {
            const qint64 rows = fresh->exec("SELECT count(*) FROM \"" + t + "\"", {}).rows[0][0].toLongLong();
            if (rows > 0) filled.insert(t.toLower(), rows);
        }
        return filled;
    });
    return tables;
}

Report copyCompany(Source& source, democopy::Target& target) {
    db::EmbeddedServer& file = source.file();
    QVector<TableShape> shapes;
    engineErrors([&] {
        for (const QString& t : democopy::tablesInKeyOrder(file)) {
            TableShape shape{t, {}, {}};
            const democopy::TableRows rows(file.handle(), t);
            for (const democopy::ScratchColumn& c : rows.columns()) {
                if (c.kind == democopy::ColumnKind::Decimal) shape.money << c.name;
                if (c.kind == democopy::ColumnKind::Moment) shape.moments << c.name;
            }
            shapes << shape;
        }
        return 0;
    });
    const QHash<QString, qint64> reference = installedReferenceTables();
    const auto isReference = [&](const QString& t) { return reference.contains(t.toLower()); };

    // A reference table holding more than the install wrote holds the company's own rows.
    QStringList held;
    for (const TableShape& s : shapes) {
        const qint64 installed = reference.value(s.table.toLower(), 0);
        // For a table the install leaves empty, a single row is enough to refuse. For one it fills
        // with, say, 5 rows, 5 are accepted and 6 refused.
        const QString more =
            installed == 0 ? QStringLiteral("EXISTS (SELECT 1 FROM dbo.%1)").arg(s.table)
                           : QStringLiteral("(SELECT count(*) FROM dbo.%1) > %2").arg(s.table).arg(installed);
        const bool holds = target.number("SELECT CASE WHEN " + more + " THEN 1 ELSE 0 END") != 0;
        if (holds) held << s.table;
    }
    if (!held.isEmpty())
        throw DatabaseError("the target already holds data (" + held.join(", ") +
                            "); a company is copied into a newly installed, empty database");
    if (!target.keepsFractionsOfSeconds())
        for (const TableShape& s : shapes)
            for (const QString& c : s.moments) {
                // Runs before target.begin, so a refusal leaves the target untouched. A moment to
                // the whole second is 19 characters long, so anything longer has a fraction; min
                // supplies one value to show in the message.
                const auto found = engineErrors([&] {
                    return file.exec("SELECT count(*), min(\"" + c + "\") FROM \"" + s.table +
                                         "\" WHERE length(\"" + c + "\") > 19",
                                     {});
                });
                if (found.rows[0][0].toLongLong() > 0)
                    throw DatabaseError(
                        QString("%1.%2 holds %3 moments with a fraction of a second (%4), which the "
                                "target keeps to whole seconds; nothing was copied")
                            .arg(s.table, c)
                            .arg(found.rows[0][0].toLongLong())
                            .arg(found.rows[0][1].toString()));
            }

    Report report;
    for (const TableShape& s : shapes)
        report.source << figures(s, [&](const QString& sql) { return source.scalar(sql); });
    try {
        target.begin();
        // Only the reference tables need emptying, as the check above found no rows in the others.
        // Reverse key order again, so referring rows go first.
        for (auto s = shapes.crbegin(); s != shapes.crend(); ++s)
            if (isReference(s->table)) target.execute("DELETE FROM dbo." + s->table);
        QStringList loaded;
        for (const TableShape& s : shapes) {
            democopy::TableRows rows(file.handle(), s.table);
            target.load(rows);
            loaded << s.table;
        }
        // Comes before the figures are taken, so they describe the target as it will be committed.
        target.finish(loaded);
        for (int i = 0; i < shapes.size(); ++i) {
            report.target << figures(shapes[i], [&](const QString& sql) { return target.scalar(sql); });
            const QString differ = differences(report.source[i], report.target[i]);
            if (!differ.isEmpty()) report.mismatches << shapes[i].table + ": " + differ;
        }
        // A mismatch is not thrown: the caller learns of the rollback only by looking at
        // report.mismatches.
        if (report.mismatches.isEmpty())
            target.commit();
        else
            target.rollback();
    } catch (...) {
        try {
            target.rollback();
        } catch (...) {
            // The first failure is the one to tell.
        }
        // Rethrows the original error, even when the rollback above failed with one of its own.
        throw;
    }
    return report;
}

QString moneyText(qint64 tenThousandths) {
    const bool negative = tenThousandths < 0;
    // The smallest qint64 has no positive counterpart, so one is added before negating and again
    // after, in unsigned arithmetic: -5 becomes -4, then 4, then 5.
    const quint64 v = negative ? quint64(-(tenThousandths + 1)) + 1 : quint64(tenThousandths);
    // The remainder is padded to four digits, so 5 gives "0.0005" and not "0.5".
    QString text = QString("%1.%2").arg(v / 10000).arg(v % 10000, 4, 10, QChar('0'));
    // Drops at most two zeros: 15000 gives "1.5000" and then "1.50", while 12345678 stays
    // "1234.5678".
    if (text.endsWith("00")) text.chop(2);
    return negative ? "-" + text : text;
}

}  // namespace companycopy
