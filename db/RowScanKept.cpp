/*
 * Appends the current row of a scan to flat storage, columns_ cells to a row, so that any row can
 * be read again later. An integer sits in its cell, texts follow one another in a single UTF-8
 * buffer, and other values go to a side list together with their text. A Row looks up the cell's
 * kind first and builds a QString or QVariant only when asked.
 */
#include "db/RowScanKept.h"

#include "db/EmbeddedServer.h"
#include "db/SharedTexts.h"

namespace db {

void KeptRows::add(const RowScan& s) {
    for (int c = 0; c < columns_; ++c) {
        Cell cell;
        if (s.isNull(c)) {
        } else if (s.isInteger(c)) {
            cell.kind = Kind::Integer;
            cell.integer = s.integer(c);
        } else if (s.isText(c)) {
            cell.kind = Kind::Text;
            const QByteArrayView utf8 = s.bytes(c);
            // An offset, not a pointer, because texts_ may move its buffer as it grows. After
            // "ab", the text "cde" is kept as offset 2, size 3.
            cell.offset = texts_.size();
            cell.size = int(utf8.size());
            texts_.append(utf8.data(), utf8.size());
            cell.integer = s.integer(c);
        } else {
            // Read as text or as an integer, SQLite may convert the value in place: its own
            // value first.
            cell.kind = Kind::Other;
            cell.offset = others_.size();
            QVariant value = s.value(c);
            others_.push_back({std::move(value), s.text(c)});
            cell.integer = s.integer(c);
        }
        // A null pushes its default cell too: row() finds a row by multiplying by columns_.
        cells_.push_back(cell);
    }
}

QString KeptRows::Row::text(int column) const {
    const Cell& c = cell(column);
    switch (c.kind) {
        case Kind::Null:
            return {};
        case Kind::Integer:
            return QString::number(c.integer);
        case Kind::Text:
            return QString::fromUtf8(bytes(column));
        case Kind::Other:
            break;
    }
    return rows_.others_[c.offset].second;
}

QByteArrayView KeptRows::Row::bytes(int column) const {
    const Cell& c = cell(column);
    // The view points into texts_, so use it before the next add().
    return c.kind == Kind::Text ? QByteArrayView(rows_.texts_.constData() + c.offset, c.size)
                                : QByteArrayView();
}

QVariant KeptRows::Row::value(int column, bool asMoment) const {
    const Cell& c = cell(column);
    switch (c.kind) {
        case Kind::Null:
            return {};
        case Kind::Integer:
            return qlonglong(c.integer);
        case Kind::Text:
            if (asMoment) {
                // A text that does not read as a date and time is returned as plain text below.
                const QDateTime moment = storedDateTime(bytes(column));
                if (moment.isValid()) return moment;
            }
            return QString::fromUtf8(bytes(column));
        case Kind::Other:
            break;
    }
    return rows_.others_[c.offset].first;
}

QVariant KeptRows::Row::value(int column, SharedTexts& texts) const {
    return isText(column) ? texts.text(bytes(column)) : value(column);
}

}  // namespace db
