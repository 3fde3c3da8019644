#include "db/ResultRows.h"

#include <bit>
#include <cstring>
#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

#include "db/EmbeddedServer.h"

namespace db {

ResultRows::ResultRows(const QVector<QVector<QVariant>>& rows) {
    reserve(rows.size(), rows.isEmpty() ? 0 : rows.first().size());
    for (const auto& row : rows) push_back(row);
}

ResultRows::ResultRows(std::initializer_list<QVector<QVariant>> rows) {
    for (const auto& row : rows) push_back(row);
}

QVector<QVector<QVariant>> ResultRows::toVectors() const {
    QVector<QVector<QVariant>> out;
    out.reserve(size());
    for (qsizetype r = 0; r < size(); ++r) out.push_back((*this)[r].toVector());
    return out;
}

namespace {

// A large block about to be filled asked to come in huge pages: one page fault for 2 MiB, not
// one for each 4 KiB, each a fresh zeroed page from the kernel.
void adviseHugePages(const void* block, qsizetype bytes) {
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    constexpr quintptr kHuge = quintptr(2) << 20;
    const quintptr from = (reinterpret_cast<quintptr>(block) + kHuge - 1) & ~(kHuge - 1);
    const quintptr to = (reinterpret_cast<quintptr>(block) + quintptr(bytes)) & ~(kHuge - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    Q_UNUSED(block);
    Q_UNUSED(bytes);
#endif
}

}  // namespace

void ResultRows::reserve(qsizetype rows, qsizetype width, qsizetype textBytes) {
    rows_.reserve(rows);
    if (width > 0) {
        cells_.reserve(rows * width);
        adviseHugePages(cells_.constData(), cells_.capacity() * qsizetype(sizeof(Cell)));
    }
    if (textBytes > 0) {
        utf8_.reserve(textBytes);
        adviseHugePages(utf8_.constData(), utf8_.capacity());
    }
}

void ResultRows::push_back(const QVector<QVariant>& row) {
    beginRow();
    for (const QVariant& v : row) addValue(v);
}

void ResultRows::addDouble(double value) {
    add({std::bit_cast<qint64>(value), 0, Kind::Double});
}

namespace {

// Whether p points into the first `size` bytes at `buffer`.
bool within(const char* p, const char* buffer, qsizetype size) {
    const auto at = reinterpret_cast<quintptr>(p), from = reinterpret_cast<quintptr>(buffer);
    return at >= from && at < from + quintptr(size);
}

}  // namespace

qsizetype ResultRows::appendUtf8(QByteArrayView utf8) {
    return appendUtf8({utf8});
}

qsizetype ResultRows::appendUtf8(std::initializer_list<QByteArrayView> parts) {
    // Written in place: append's general path costs more than the copy of a short text, and a
    // long result adds millions of them. A part may be a text of this result (a kept name): it
    // is found again by its offset once the buffer has grown.
    qsizetype total = 0;
    for (const QByteArrayView part : parts) total += part.size();
    const qsizetype at = utf8_.size();
    if (total == 0) return at;
    const char* const before = utf8_.constData();
    utf8_.resize(at + total);
    char* to = utf8_.data() + at;
    for (const QByteArrayView part : parts) {
        if (part.isEmpty()) continue;
        const char* from =
            within(part.data(), before, at) ? utf8_.constData() + (part.data() - before) : part.data();
        std::memcpy(to, from, size_t(part.size()));
        to += part.size();
    }
    return at;
}

void ResultRows::addText(QByteArrayView utf8, Kind kind) {
    add({appendUtf8(utf8), quint32(utf8.size()), kind});
}

void ResultRows::addUtf8(std::initializer_list<QByteArrayView> parts) {
    const qsizetype from = appendUtf8(parts);
    add({from, quint32(utf8_.size() - from), Kind::Utf8});
}

qsizetype ResultRows::keepUtf8(QByteArrayView utf8) {
    return appendUtf8(utf8);
}

void ResultRows::addString(const QString& text) {
    if (text.isNull()) {
        add({others_.size(), 0, Kind::Other});
        others_.push_back(text);
        return;
    }
    add({utf16_.size(), quint32(text.size()), Kind::Utf16});
    utf16_.append(text);
}

void ResultRows::addValue(const QVariant& v) {
    // Only values that read back exactly as given are kept in cells; the rest as they are.
    if (!v.isValid()) return addNull();
    if (!v.isNull()) {
        switch (v.typeId()) {
            case QMetaType::Int:
                add({v.toInt(), 0, Kind::Int});
                return;
            case QMetaType::LongLong:
                return addLongLong(v.toLongLong());
            case QMetaType::Bool:
                return addBool(v.toBool());
            case QMetaType::Double:
                return addDouble(v.toDouble());
            case QMetaType::QString:
                return addString(*static_cast<const QString*>(v.constData()));
            default:
                break;
        }
    }
    add({others_.size(), 0, Kind::Other});
    others_.push_back(v);
}

void ResultRows::addFrom(const ResultRows& other, qsizetype row, qsizetype column) {
    const Cell& c = other.cells_[other.rows_[row].first + column];
    switch (c.kind) {
        case Kind::Utf8:
        case Kind::MomentUtf8:
            return addText(other.bytesOf(c), c.kind);
        case Kind::Utf16:
        case Kind::Other:
            return addValue(other.cellValue(c));
        default:
            return add(c);
    }
}

void ResultRows::set(qsizetype row, qsizetype column, const QVariant& value) {
    // The new value is added at the end of the last row and its cell moved into place.
    const qsizetype at = rows_[row].first + column;
    addValue(value);
    cells_[at] = cells_.takeLast();
    --rows_.last().width;
}

void ResultRows::resizeRows(qsizetype width) {
    bool fits = true;
    for (qsizetype r = 0; r < size() && fits; ++r) fits = rows_[r].width == width;
    if (fits) return;
    QVector<Cell> cells;
    cells.reserve(size() * width);
    for (Span& row : rows_) {
        const qsizetype first = row.first, have = row.width;
        row = {cells.size(), width};
        for (qsizetype c = 0; c < width; ++c) cells.push_back(c < have ? cells_[first + c] : Cell());
    }
    cells_ = std::move(cells);
}

void ResultRows::reorder(const QVector<qsizetype>& order) {
    QVector<Span> rows;
    rows.reserve(order.size());
    for (const qsizetype r : order) rows.push_back(rows_[r]);
    rows_ = std::move(rows);
}

bool ResultRows::isNull(qsizetype row, qsizetype column) const {
    const Cell& c = cells_[rows_[row].first + column];
    return c.kind == Kind::Null || (c.kind == Kind::Other && others_[c.data].isNull());
}

bool ResultRows::isString(qsizetype row, qsizetype column) const {
    const Cell& c = cells_[rows_[row].first + column];
    switch (c.kind) {
        case Kind::Utf8:
        case Kind::Utf16:
            return true;
        case Kind::Other:
            return others_[c.data].typeId() == QMetaType::QString;
        default:
            return false;
    }
}

QByteArrayView ResultRows::utf8(qsizetype row, qsizetype column) const {
    if (column >= rows_[row].width) return {};
    const Cell& c = cells_[rows_[row].first + column];
    return c.kind == Kind::Utf8 || c.kind == Kind::MomentUtf8 ? bytesOf(c) : QByteArrayView();
}

QByteArrayView ResultRows::bytesOf(const Cell& c) const {
    return {utf8_.constData() + c.data, qsizetype(c.size)};
}

QStringView ResultRows::stringOf(const Cell& c) const {
    return {utf16_.constData() + c.data, qsizetype(c.size)};
}

QVariant ResultRows::cellValue(const Cell& c) const {
    switch (c.kind) {
        case Kind::Null:
            return {};
        case Kind::Int:
            return int(c.data);
        case Kind::LongLong:
            return qlonglong(c.data);
        case Kind::Bool:
            return c.data != 0;
        case Kind::Double:
            return std::bit_cast<double>(c.data);
        case Kind::Utf8:
            return QString::fromUtf8(bytesOf(c));
        case Kind::MomentUtf8: {
            const QDateTime moment = storedDateTime(bytesOf(c));
            if (moment.isValid()) return moment;
            return QString::fromUtf8(bytesOf(c));
        }
        case Kind::Utf16:
            return stringOf(c).toString();
        case Kind::Other:
            break;
    }
    return others_[c.data];
}

bool ResultRows::sameCell(const Cell& a, const ResultRows& other, const Cell& b) const {
    if (a.kind == b.kind) {
        switch (a.kind) {
            case Kind::Null:
                return true;
            case Kind::Int:
            case Kind::LongLong:
            case Kind::Bool:
                return a.data == b.data;
            case Kind::Utf8:
            case Kind::MomentUtf8:
                // Equal bytes are equal texts; unequal ones may still read alike (bad UTF-8).
                if (bytesOf(a) == other.bytesOf(b)) return true;
                break;
            case Kind::Utf16:
                return stringOf(a) == other.stringOf(b);
            default:
                break;
        }
    }
    return cellValue(a) == other.cellValue(b);
}

QVector<QVariant> ResultRows::Row::mid(qsizetype position, qsizetype length) const {
    const qsizetype end = length < 0 ? width_ : qMin(width_, position + length);
    QVector<QVariant> out;
    out.reserve(qMax<qsizetype>(0, end - position));
    for (qsizetype c = qMax<qsizetype>(0, position); c < end; ++c) out.push_back((*this)[c]);
    return out;
}

bool ResultRows::Row::operator==(const Row& other) const {
    if (width_ != other.width_) return false;
    for (qsizetype c = 0; c < width_; ++c)
        if (!rows_->sameCell(cell(c), *other.rows_, other.cell(c))) return false;
    return true;
}

bool ResultRows::Row::operator==(const QVector<QVariant>& other) const {
    if (width_ != other.size()) return false;
    for (qsizetype c = 0; c < width_; ++c)
        if ((*this)[c] != other[c]) return false;
    return true;
}

bool ResultRows::operator==(const ResultRows& other) const {
    if (size() != other.size()) return false;
    for (qsizetype r = 0; r < size(); ++r)
        if (!((*this)[r] == other[r])) return false;
    return true;
}

}  // namespace db
