/*
 * Stores a result compactly: a value becomes a small cell holding a number, an offset into shared
 * UTF-8 or UTF-16 text, or an index into a list of QVariants for the rest. Rows are spans over the
 * cells, so reordering them moves no values, and a cell turns back into a QVariant only when it is
 * read. Parts can be filled separately through partOver and joined with append, which takes over
 * their cells and, while block numbers last, their UTF-8 texts without copying them.
 */
#include "db/ResultRows.h"

#include <bit>
#include <cstring>
#include <utility>

#include "db/EmbeddedServer.h"

namespace db {

ResultRows::ResultRows(const QVector<QVector<QVariant>>& rows) {
    // The first row's width only sizes the reservation; later rows may be wider or narrower.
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

void ResultRows::reserve(qsizetype rows, qsizetype width, qsizetype textBytes) {
    rows_.reserve(rows);
    if (width > 0) cells_.reserve(rows * width);
    if (textBytes > 0) utf8_.reserve(textBytes);
}

void ResultRows::push_back(const QVector<QVariant>& row) {
    beginRow();
    for (const QVariant& v : row) addValue(v);
}

// The bits of the double go unchanged into the integer field, and cellValue casts them back, so no
// precision is lost.
void ResultRows::addDouble(double value) {
    add({std::bit_cast<qint64>(value), 0, Kind::Double});
}

void ResultRows::setDouble(qsizetype row, qsizetype column, double value) {
    cellAt(row, column) = {std::bit_cast<qint64>(value), 0, Kind::Double};
}

namespace {

// Whether p points into the first `size` bytes at `buffer`.
bool within(const char* p, const char* buffer, qsizetype size) {
    // Compared as integers because C++ does not specify the order of pointers into unrelated
    // buffers.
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
    // Offsets handed out count from keptBase_, not from the start of utf8_, so those of a part
    // never collide with offsets of the result it was started over.
    const qsizetype at = utf8_.size();
    if (total == 0) return keptBase_ + at;
    const char* const before = utf8_.constData();
    utf8_.resize(at + total);
    char* to = utf8_.data() + at;
    for (const QByteArrayView part : parts) {
        if (part.isEmpty()) continue;
        // A part that lay 20 bytes into the old buffer is read 20 bytes into the new one. The
        // resize may have moved the buffer, so `before` serves only to work out that distance.
        const char* from =
            within(part.data(), before, at) ? utf8_.constData() + (part.data() - before) : part.data();
        std::memcpy(to, from, size_t(part.size()));
        to += part.size();
    }
    return keptBase_ + at;
}

void ResultRows::addText(QByteArrayView utf8, Kind kind) {
    add({appendUtf8(utf8), quint32(utf8.size()), kind});
}

void ResultRows::addUtf8(std::initializer_list<QByteArrayView> parts) {
    // The size is measured by how far the buffer grew: parts of 3 and 4 bytes added at offset 10
    // give one cell at 10 with size 7.
    const qsizetype from = appendUtf8(parts);
    add({from, quint32(keptBase_ + utf8_.size() - from), Kind::Utf8});
}

// Adds a text without a cell. The offset returned stays good as the buffer grows, and also in
// parts started afterwards with partOver.
qsizetype ResultRows::keepUtf8(QByteArrayView utf8) {
    return appendUtf8(utf8);
}

void ResultRows::addString(const QString& text) {
    // Read back from utf16_, a null string would come out as an empty one, so it is kept as a
    // variant.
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
    // Typed nulls and types without a cell kind of their own end here, found again by their index
    // in others_.
    add({others_.size(), 0, Kind::Other});
    others_.push_back(v);
}

// Offsets in the part start where this result's texts end. Over a result with base 0 and 100
// bytes, the part's first text gets offset 100, while a cell with offset 40 means a text kept
// here. Such a cell can be read only after append, as the part does not hold its bytes.
ResultRows ResultRows::partOver() const {
    ResultRows part;
    part.keptBase_ = keptBase_ + utf8_.size();
    return part;
}

void ResultRows::append(std::vector<ResultRows>&& parts) {
    qsizetype rows = rows_.size();
    for (const ResultRows& part : parts) rows += part.rows_.size();
    rows_.reserve(rows);
    for (ResultRows& part : parts) {
        // The part's cells and its own texts stay where they are, as blocks of this result.
        Q_ASSERT(part.cellBlocks_.isEmpty() && part.textBlocks_.isEmpty());
        // A cell names its text block in one byte, with 0 for utf8_, so at most 255 blocks fit.
        // The texts of further parts are copied into utf8_ instead.
        const bool ownBlock = textBlocks_.size() < 255;
        const quint8 textBlock = ownBlock ? quint8(textBlocks_.size() + 1) : 0;
        // What to add to a part's offsets if its texts are copied. If the part has base 100 and
        // this result, with base 0, now holds 130 bytes, the shift is 30: offset 105 becomes 135,
        // byte 5 of the copied text. Taken as a block, the same cell gets offset 5.
        const qsizetype ownTexts = keptBase_ + utf8_.size() - part.keptBase_;
        for (Cell& c : part.cells_) {
            switch (c.kind) {
                case Kind::Utf8:
                case Kind::MomentUtf8:
                    if (c.data < part.keptBase_) break;  // a text kept here
                    if (ownBlock)
                        c.block = textBlock, c.data -= part.keptBase_;
                    else
                        c.data += ownTexts;
                    break;
                case Kind::Utf16:
                    // These shifts use the sizes from before this part's strings and variants are
                    // added, so both appends must come after the loop.
                    c.data += utf16_.size();
                    break;
                case Kind::Other:
                    c.data += others_.size();
                    break;
                default:
                    break;
            }
        }
        if (ownBlock)
            textBlocks_.push_back(std::move(part.utf8_));
        else
            utf8_.append(part.utf8_);
        cellBlocks_.push_back(std::move(part.cells_));
        const quint32 cellBlock = quint32(cellBlocks_.size());
        // A span's first index still counts within the part's own cells; only the block number,
        // starting at 1, is new.
        for (Span r : std::as_const(part.rows_)) rows_.push_back({r.first, r.width, cellBlock});
        utf16_.append(part.utf16_);
        others_.append(part.others_);
        part = {};
    }
}

// Numbers, booleans and nulls stand in the cell itself and are copied as they are. Texts and
// variants are stored anew, because their offsets mean something only in the other result.
void ResultRows::addFrom(const ResultRows& other, qsizetype row, qsizetype column) {
    const Cell& c = other.cellsOf(other.rows_[row])[column];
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
    addValue(value);
    // The right side of an assignment is evaluated first, so the new cell has left the end before
    // the target is looked up. The replaced value's text or variant stays in its buffer, unused.
    // The row must already exist.
    cellAt(row, column) = cells_.takeLast();
    --rows_.last().width;
}

// Does nothing when every row already has this width. Otherwise all cells are copied into one run:
// with width 3, a row of two gains a default cell and a row of five loses its last two.
void ResultRows::resizeRows(qsizetype width) {
    bool fits = true;
    for (qsizetype r = 0; r < size() && fits; ++r) fits = rows_[r].width == width;
    if (fits) return;
    QVector<Cell> cells;
    cells.reserve(size() * width);
    for (Span& row : rows_) {
        // Taken before the span is overwritten; it points into the old cells, which stay in place
        // until the loop is done.
        const Cell* first = cellsOf(row);
        const qsizetype have = row.width;
        row = {cells.size(), quint32(width), 0};
        for (qsizetype c = 0; c < width; ++c) cells.push_back(c < have ? first[c] : Cell());
    }
    cells_ = std::move(cells);
    // The spans now all name block 0, so the old cell blocks can go. The text blocks must stay,
    // since the copied cells still point into them.
    cellBlocks_.clear();
}

// Rows left out of `order` disappear from the result, though their cells stay stored. A row listed
// twice gives two spans over the same cells. Each entry must be a valid row index.
void ResultRows::reorder(const QVector<qsizetype>& order) {
    QVector<Span> rows;
    rows.reserve(order.size());
    for (const qsizetype r : order) rows.push_back(rows_[r]);
    rows_ = std::move(rows);
}

bool ResultRows::isNull(qsizetype row, qsizetype column) const {
    const Cell& c = cellsOf(rows_[row])[column];
    // addValue stores a typed null as a variant, so the kind alone does not settle the question.
    return c.kind == Kind::Null || (c.kind == Kind::Other && others_[c.data].isNull());
}

// A MomentUtf8 cell does not count as a string, even when its text fails to read as a date-time
// and cellValue returns it as text.
bool ResultRows::isString(qsizetype row, qsizetype column) const {
    const Cell& c = cellsOf(rows_[row])[column];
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

// Empty for a column past the row's end and for cells not stored as UTF-8. The view points into
// the buffer, so adding texts may invalidate it.
QByteArrayView ResultRows::utf8(qsizetype row, qsizetype column) const {
    if (column >= rows_[row].width) return {};
    const Cell& c = cellsOf(rows_[row])[column];
    return c.kind == Kind::Utf8 || c.kind == Kind::MomentUtf8 ? bytesOf(c) : QByteArrayView();
}

QByteArrayView ResultRows::bytesOf(const Cell& c) const {
    // Offsets in a block start at 0, as append has already taken off the part's base; those in
    // utf8_ still include keptBase_.
    if (c.block) return {textBlocks_[c.block - 1].constData() + c.data, qsizetype(c.size)};
    return {utf8_.constData() + (c.data - keptBase_), qsizetype(c.size)};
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
            // A text that does not read as a date-time is returned unchanged rather than lost.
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

// Compares without building variants where the stored form decides. Doubles go through cellValue,
// because 0.0 and -0.0 are equal but differ in their bits. Cells of different kinds do so too, so
// a UTF-8 and a UTF-16 cell with the same text are equal.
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
    // A negative length means up to the end, and both ends are clipped to the row. In a row of
    // five, mid(3, 10) gives columns 3 and 4, and mid(-1, 3) gives 0 and 1.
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
    // Rows of different width are never equal, even when the extra values are null.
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
