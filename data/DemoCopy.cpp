/*
 * Fills an empty server database with demo data made first in a scratch SQLite file.
 * ScratchCompany creates the file, notes which rows the schema wrote and then seeds a company;
 * copyDemo passes each table's remaining rows to a Target within one transaction. Tables follow
 * foreign key order, so that a referenced row arrives before those that point at it. TableRows
 * streams a table row by row, and insertInBatches turns such a stream into multi-row INSERT
 * statements for a Backend.
 */
#include "data/DemoCopy.h"

#include <sqlite3.h>

#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include "data/Connection.h"
#include "data/DateTexts.h"
#include "data/Errors.h"
#include "db/DemoData.h"
#include "db/EmbeddedServer.h"
#include "db/Error.h"

namespace democopy {
namespace {

// The first match wins, on parts of the declared type: BIGINT is Integer because it contains INT,
// DATETIME a Moment by its start, NUMERIC(10,2) a Decimal. Whatever matches nothing, an empty type
// included, is Text.
ColumnKind kindOf(const QString& declared) {
    const QString t = declared.toUpper();
    if (t.contains("INT") || t.startsWith("BIT")) return ColumnKind::Integer;
    if (t.startsWith("DATE")) return ColumnKind::Moment;
    if (t.startsWith("IMAGE") || t.contains("BLOB") || t.contains("BINARY")) return ColumnKind::Bytes;
    if (t.startsWith("NUMERIC") || t.startsWith("DECIMAL") || t.startsWith("MONEY"))
        return ColumnKind::Decimal;
    return ColumnKind::Text;
}

// The result is a copy, so it stays valid after the statement moves to its next row.
QString columnText(sqlite3_stmt* st, int column) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, column)),
                             sqlite3_column_bytes(st, column));
}

QStringList fileTables(db::EmbeddedServer& file) {
    QStringList tables;
    for (const auto& row : file.exec("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                     "'sqlite_%' AND name <> 'schema_version' ORDER BY name",
                                     {})
                               .rows)
        tables << row[0].toString();
    return tables;
}

}  // namespace

// Passes over the tables until all are placed, taking a table once everything it refers to is
// placed. With a, b and c, where a refers to c, the first pass places b and c and the second a.
// Names are compared in lower case, as a foreign key may spell its table differently.
QStringList tablesInKeyOrder(db::EmbeddedServer& file) {
    const QStringList tables = fileTables(file);
    QHash<QString, QSet<QString>> needs;
    // A table's reference to itself is left out; it would otherwise wait for itself and never be
    // placed.
    for (const QString& t : tables)
        for (const auto& fk : file.exec("SELECT \"table\" FROM pragma_foreign_key_list(?)", {t}).rows)
            if (fk[0].toString().compare(t, Qt::CaseInsensitive) != 0) needs[t] << fk[0].toString().toLower();
    QStringList ordered;
    QSet<QString> placed;
    while (ordered.size() < tables.size()) {
        bool progress = false;
        for (const QString& t : tables) {
            if (placed.contains(t.toLower())) continue;
            bool ready = true;
            for (const QString& n : needs.value(t)) ready = ready && placed.contains(n);
            if (!ready) continue;
            ordered << t;
            placed << t.toLower();
            progress = true;
        }
        // A pass that places nothing would repeat forever, so it ends the search.
        if (!progress) throw DatabaseError("the embedded schema's foreign keys go round in a circle");
    }
    return ordered;
}

// The where text goes into the statement as it stands, so it must be complete SQL. The columns are
// selected in the order of columns_, which lets one index serve both the column list and value().
TableRows::TableRows(sqlite3* file, const QString& table, const QString& where) : table_(table) {
    sqlite3_stmt* info = nullptr;
    if (sqlite3_prepare_v2(file, "SELECT name, type FROM pragma_table_info(?)", -1, &info, nullptr) !=
        SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(file)));
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(info, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(info) == SQLITE_ROW)
        columns_.push_back({columnText(info, 0), kindOf(columnText(info, 1))});
    sqlite3_finalize(info);
    if (columns_.isEmpty()) throw DatabaseError("the demo file has no table " + table);
    QStringList names;
    for (const ScratchColumn& c : columns_) names << '"' + c.name + '"';
    const QByteArray select = ("SELECT " + names.join(", ") + " FROM \"" + table + "\"" +
                               (where.isEmpty() ? QString() : " WHERE " + where))
                                  .toUtf8();
    if (sqlite3_prepare_v2(file, select.constData(), -1, &statement_, nullptr) != SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(file)));
}

// The statement belongs to the file's connection, so this object must go before that connection is
// closed.
TableRows::~TableRows() {
    sqlite3_finalize(statement_);
}

bool TableRows::next() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement_))));
    return false;
}

// Valid only after next() has returned true. SQLite stores a type with each value, not just with
// the column, so both the declared kind and the actual storage decide the result.
QVariant TableRows::value(int column) const {
    const ColumnKind kind = columns_[column].kind;
    const int storage = sqlite3_column_type(statement_, column);
    // A null keeps a type: number, bytes, or text for the kinds that otherwise travel as text.
    if (storage == SQLITE_NULL) {
        if (kind == ColumnKind::Integer) return QVariant(QMetaType::fromType<qlonglong>());
        if (kind == ColumnKind::Bytes) return QVariant(QMetaType::fromType<QByteArray>());
        return QVariant(QMetaType::fromType<QString>());
    }
    switch (kind) {
        case ColumnKind::Integer:
            // Anything but a whole number goes as text, for the server to refuse by its name.
            if (storage == SQLITE_INTEGER) return qlonglong(sqlite3_column_int64(statement_, column));
            break;
        case ColumnKind::Decimal:
            // Four decimals, the finest any money or numeric column keeps; never an exponent.
            if (storage == SQLITE_FLOAT)
                return QString::number(sqlite3_column_double(statement_, column), 'f', 4);
            break;
        case ColumnKind::Bytes:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement_, column)),
                              sqlite3_column_bytes(statement_, column));
        default:
            break;
    }
    return columnText(statement_, column);
}

struct ScratchCompany::Folder {
    QTemporaryDir dir;
};

ScratchCompany::ScratchCompany(const db::DemoOptions& options) : folder_(std::make_unique<Folder>()) {
    if (!folder_->dir.isValid()) throw DatabaseError("cannot create a temporary folder for the demo data");
    try {
        file_ = db::EmbeddedServer::open(folder_->dir.filePath("demo.db"), true);
        // A scratch file, thrown away afterwards: nothing of it needs to survive a power cut.
        file_->exec(QStringLiteral("PRAGMA synchronous = OFF"), {});
        tables_ = democopy::tablesInKeyOrder(*file_);
        // The rows the schema itself writes (every engine's install writes the same), set apart
        // from the company's before it is made.
        file_->exec(QStringLiteral("CREATE TEMP TABLE schema_rows (tbl TEXT NOT NULL, rid INTEGER NOT NULL, "
                                   "PRIMARY KEY (tbl, rid))"),
                    {});
        // Must run before seeding, as every row present now counts as the schema's. It needs
        // tables that have a rowid; one declared WITHOUT ROWID would fail here.
        for (const QString& table : tables_)
            file_->exec("INSERT INTO temp.schema_rows SELECT '" + table + "', rowid FROM \"" + table + "\"",
                        {});
        db::seedDemo(*file_, options);
    } catch (const db::Error& e) {
        throw DatabaseError(e.text());
    }
}

// Rows are told apart by rowid, not by content: a schema row that seeding merely updates under the
// same rowid still counts as the schema's. The condition must match the one in rows(), or tables
// would be skipped or loaded wrongly.
bool ScratchCompany::hasRowsOfItsOwn(const QString& table) const {
    return !file_
                ->exec("SELECT 1 FROM \"" + table +
                           "\" WHERE rowid NOT IN (SELECT rid FROM temp.schema_rows WHERE "
                           "tbl = ?) LIMIT 1",
                       {table})
                .rows.isEmpty();
}

// Defined here because destroying the unique_ptr needs the complete Folder type.
ScratchCompany::~ScratchCompany() = default;

// The reader uses this object's open file, so it must not outlive the ScratchCompany.
std::unique_ptr<TableRows> ScratchCompany::rows(const QString& table) const {
    return std::make_unique<TableRows>(
        file_->handle(), table,
        "rowid NOT IN (SELECT rid FROM temp.schema_rows WHERE tbl = '" + table + "')");
}

// Returns the tables that received rows, in loading order. The check for existing data comes
// first, before the scratch company is built or a transaction begun. Any later failure rolls back
// the whole copy and is thrown on to the caller.
QStringList copyDemo(Target& target, const db::DemoOptions& options) {
    // The neighbourhood of key 0 (the destination not given) is the schema's, not data.
    if (target.number("SELECT (SELECT count(*) FROM dbo.usuario) + (SELECT count(*) FROM dbo.bairro WHERE "
                      "ID_BAIRRO <> 0) + (SELECT count(*) FROM dbo.pedido)") != 0)
        throw DatabaseError("the database already holds data; demo data goes into a new database");
    const ScratchCompany company(options);
    QStringList loaded;
    try {
        target.begin();
        for (const QString& table : company.tablesInKeyOrder()) {
            // The reference rows the install wrote are on the server already.
            if (!company.hasRowsOfItsOwn(table)) continue;
            target.load(*company.rows(table));
            loaded << table;
        }
        // Runs before the commit, so a failure here undoes the loaded rows as well.
        target.finish(loaded);
        target.commit();
    } catch (...) {
        try {
            target.rollback();
        } catch (...) {
            // The first failure is the one to tell; the server drops the transaction with the session.
        }
        throw;
    }
    return loaded;
}

// With limits of 1000 rows and 2100 parameters, 12 columns allow 2100 / 12 = 175 rows. The result
// is at least 1, even for a table with more columns than the parameter limit.
int rowsPerStatement(int columns, const InsertLimits& limits) {
    return std::max(1, std::min(limits.rows, limits.parameters / std::max(1, columns)));
}

// Two columns and two rows give "(:v, :v), (:v, :v)" after VALUES. All markers share one name, so
// values are matched by position, row after row. At least one row is needed for a complete
// statement.
QString insertText(const QString& table, const QVector<ScratchColumn>& columns, int rows) {
    QStringList names, marks;
    for (const ScratchColumn& c : columns) {
        names << c.name;
        marks << QStringLiteral(":v");
    }
    const QString row = "(" + marks.join(", ") + ")";
    QString text = "INSERT INTO dbo." + table + " (" + names.join(", ") + ") VALUES ";
    text.reserve(text.size() + rows * (row.size() + 2));
    for (int r = 0; r < rows; ++r) {
        if (r) text += QStringLiteral(", ");
        text += row;
    }
    return text;
}

// Returns the number of rows sent. The text for a full batch is built once and used again; a
// shorter last batch gets its own. At 175 rows per statement, 400 rows go as 175, 175 and 50.
qint64 insertInBatches(Backend& server, TableRows& rows, const InsertLimits& limits, MomentForm moments) {
    const QVector<ScratchColumn>& columns = rows.columns();
    const int perStatement = rowsPerStatement(int(columns.size()), limits);
    const QString full = insertText(rows.table(), columns, perStatement);
    QVector<QVariant> values;
    values.reserve(perStatement * columns.size());
    int pending = 0;
    qint64 sent = 0;
    // The values must be cleared with the count, or the next statement would carry more values
    // than markers.
    const auto send = [&] {
        server.run(pending == perStatement ? full : insertText(rows.table(), columns, pending), values);
        sent += pending;
        pending = 0;
        values.clear();
    };
    while (rows.next()) {
        for (int c = 0; c < columns.size(); ++c) {
            QVariant v = rows.value(c);
            // Turns "2024-03-05 10:00:00" into "2024/05/03 10:00:00". Nulls pass unchanged, while
            // text that is no moment stops the copy with its table and column named.
            if (moments == MomentForm::YearDayMonth && columns[c].kind == ColumnKind::Moment && !v.isNull()) {
                const QString ydm = datetexts::fromStoredMoment(v.toString());
                if (ydm.isEmpty())
                    throw DatabaseError(QString("%1.%2: the demo file holds \"%3\", which is no moment")
                                            .arg(rows.table(), columns[c].name, v.toString()));
                v = ydm;
            }
            values << v;
        }
        if (++pending == perStatement) send();
    }
    // Sends the remainder; a table without rows runs no statement at all.
    if (pending) send();
    return sent;
}

}  // namespace democopy
