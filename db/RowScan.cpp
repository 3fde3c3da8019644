/*
 * Runs one prepared SQLite statement and reads the current row's values without building a result.
 * Values are bound before the first next() or after one that returned false, and columns are read
 * only after a next() that returned true. The readers share valueOf, which remembers SQLite's
 * value pointers until the next step. copyTo passes a value on to a row already begun in a
 * ResultRows.
 */
#include "db/RowScan.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>

#include "db/EmbeddedServer.h"
#include "db/Error.h"
#include "db/Procedures.h"
#include "db/ResultRows.h"

namespace db {

RowScan::RowScan(ProcContext& c, const QByteArray& sqliteText) : db_(c.server().handle()) {
    // If this fails, SQLite leaves st_ null, so the throw leaks no statement although the
    // destructor will not run.
    if (sqlite3_prepare_v2(db_, sqliteText.constData(), int(sqliteText.size()), &st_, nullptr) != SQLITE_OK)
        throw Error(QString::fromUtf8(sqlite3_errmsg(db_)));
    values_.resize(sqlite3_column_count(st_));
}

RowScan::~RowScan() {
    sqlite3_finalize(st_);
}

void RowScan::bind(int position, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, needed because utf8 is gone when this
    // returns.
    sqlite3_bind_text(st_, position, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void RowScan::bind(int position, qint64 value) {
    sqlite3_bind_int64(st_, position, value);
}

bool RowScan::next() {
    // The remembered pointers belong to the row being left, so they are dropped before the step.
    std::fill(values_.begin(), values_.end(), nullptr);
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    // Done both at the end and on failure. A reset keeps the bindings, so a new run needs to bind
    // only what changes.
    sqlite3_reset(st_);
    if (rc != SQLITE_DONE) throw Error(QString::fromUtf8(sqlite3_errmsg(db_)));
    return false;
}

int RowScan::columns() const {
    return sqlite3_column_count(st_);
}

sqlite3_value* RowScan::valueOf(int column) const {
    if (column < 0 || column >= values_.size()) return sqlite3_column_value(st_, column);
    sqlite3_value*& v = values_[column];
    if (!v) v = sqlite3_column_value(st_, column);
    return v;
}

bool RowScan::isNull(int column) const {
    return sqlite3_value_type(valueOf(column)) == SQLITE_NULL;
}

bool RowScan::isInteger(int column) const {
    return sqlite3_value_type(valueOf(column)) == SQLITE_INTEGER;
}

bool RowScan::isText(int column) const {
    return sqlite3_value_type(valueOf(column)) == SQLITE_TEXT;
}

qint64 RowScan::integer(int column) const {
    return sqlite3_value_int64(valueOf(column));
}

qint64 RowScan::units(int column) const {
    // Rounded, not cut off, since a product may land just under the whole number: 19.99 gives
    // 199900. A null reads as 0.
    return std::llround(sqlite3_value_double(valueOf(column)) * 10000.0);
}

QString RowScan::text(int column) const {
    sqlite3_value* v = valueOf(column);
    // The text is asked for before its length, because this call may convert the value to UTF-8
    // and so change the byte count.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(p, sqlite3_value_bytes(v));
}

QByteArrayView RowScan::bytes(int column) const {
    sqlite3_value* v = valueOf(column);
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return {p, sqlite3_value_bytes(v)};
}

QVariant RowScan::value(int column, bool asMoment) const {
    sqlite3_value* v = valueOf(column);
    // The type is read before any text call, as a conversion can make SQLite's answer about the
    // type meaningless.
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return qlonglong(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return sqlite3_value_double(v);
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
        default:
            if (asMoment) {
                const QDateTime moment = storedDateTime(bytes(column));
                if (moment.isValid()) return moment;
            }
            return text(column);
    }
}

// A date-time text is stored unparsed here and parsed when its cell is read, while value() parses
// at once. Blobs take the default branch and travel as a QVariant.
void RowScan::copyTo(ResultRows& out, int column, bool asMoment) const {
    // One look at the column, its value read from there: a long scan reads millions of them.
    sqlite3_value* v = valueOf(column);
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            return out.addNull();
        case SQLITE_INTEGER:
            return out.addLongLong(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return out.addDouble(sqlite3_value_double(v));
        case SQLITE_TEXT: {
            const QByteArrayView utf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                      sqlite3_value_bytes(v));
            return asMoment ? out.addMomentUtf8(utf8) : out.addUtf8(utf8);
        }
        default:
            return out.addValue(value(column));
    }
}

}  // namespace db
