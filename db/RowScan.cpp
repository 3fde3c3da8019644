#include "db/RowScan.h"

#include <sqlite3.h>

#include <cmath>

#include "db/EmbeddedServer.h"
#include "db/Error.h"
#include "db/Procedures.h"
#include "db/ResultRows.h"

namespace db {

RowScan::RowScan(ProcContext& c, const QByteArray& sqliteText) : db_(c.server().handle()) {
    if (sqlite3_prepare_v2(db_, sqliteText.constData(), int(sqliteText.size()), &st_, nullptr) != SQLITE_OK)
        throw Error(QString::fromUtf8(sqlite3_errmsg(db_)));
}

RowScan::~RowScan() {
    sqlite3_finalize(st_);
}

void RowScan::bind(int position, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(st_, position, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void RowScan::bind(int position, qint64 value) {
    sqlite3_bind_int64(st_, position, value);
}

bool RowScan::next() {
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    sqlite3_reset(st_);
    if (rc != SQLITE_DONE) throw Error(QString::fromUtf8(sqlite3_errmsg(db_)));
    return false;
}

int RowScan::columns() const {
    return sqlite3_column_count(st_);
}

bool RowScan::isNull(int column) const {
    return sqlite3_column_type(st_, column) == SQLITE_NULL;
}

bool RowScan::isInteger(int column) const {
    return sqlite3_column_type(st_, column) == SQLITE_INTEGER;
}

bool RowScan::isText(int column) const {
    return sqlite3_column_type(st_, column) == SQLITE_TEXT;
}

qint64 RowScan::integer(int column) const {
    return sqlite3_column_int64(st_, column);
}

qint64 RowScan::units(int column) const {
    return std::llround(sqlite3_column_double(st_, column) * 10000.0);
}

QString RowScan::text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, column));
    return QString::fromUtf8(p, sqlite3_column_bytes(st_, column));
}

QByteArrayView RowScan::bytes(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, column));
    return {p, sqlite3_column_bytes(st_, column)};
}

QVariant RowScan::value(int column, bool asMoment) const {
    switch (sqlite3_column_type(st_, column)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return qlonglong(integer(column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(st_, column);
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(st_, column)),
                              sqlite3_column_bytes(st_, column));
        default:
            if (asMoment) {
                const QDateTime moment = storedDateTime(bytes(column));
                if (moment.isValid()) return moment;
            }
            return text(column);
    }
}

void RowScan::copyTo(ResultRows& out, int column, bool asMoment) const {
    // One look at the column, its value read from there: a long scan reads millions of them.
    sqlite3_value* v = sqlite3_column_value(st_, column);
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            return out.addNull();
        case SQLITE_INTEGER:
            return out.addLongLong(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return out.addDouble(sqlite3_value_double(v));
        case SQLITE_TEXT: {
            const QByteArrayView utf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
            return asMoment ? out.addMomentUtf8(utf8) : out.addUtf8(utf8);
        }
        default:
            return out.addValue(value(column));
    }
}

}  // namespace db
