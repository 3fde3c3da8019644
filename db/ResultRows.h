#pragma once
// The rows of a result, kept compact: one small cell per value, the texts read from the database
// in one UTF-8 buffer and those given as QString in one UTF-16 buffer, a QVariant made only when
// a value is asked for. A long result costs a few blocks, not a QVariant and a QString per
// value, to read and to free. Values given as QVariant come back as the same QVariant (type and
// all); read as a vector of rows of QVariant, it reads as a QVector<QVector<QVariant>> would.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVector>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace db {

class ResultRows {
    enum class Kind : quint8 { Null, Int, LongLong, Bool, Double, Utf8, MomentUtf8, Utf16, Other };
    struct Cell {
        qint64 data = 0;   // the number, a text's offset into its buffer, an index into others_
        quint32 size = 0;  // a text's length in its buffer's units
        Kind kind = Kind::Null;
        quint8 block = 0;  // a UTF-8 text's buffer: 0 utf8_, else textBlocks_[block - 1]
    };
    struct Span {
        qsizetype first = 0;  // the row's first cell
        quint32 width = 0;
        quint32 block = 0;  // its cells': 0 cells_, else cellBlocks_[block - 1]
    };

  public:
    class Row;

    // Iterates over values (Row) or rows (ResultRows), handing each out by value.
    template <typename Owner, typename Item>
    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Item;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = Item;
        Iterator() = default;
        Iterator(const Owner* owner, qsizetype at) : owner_(owner), at_(at) {}
        Item operator*() const { return (*owner_)[at_]; }
        Iterator& operator++() { return ++at_, *this; }
        Iterator operator++(int) { return Iterator(owner_, at_++); }
        bool operator==(const Iterator& o) const { return at_ == o.at_; }

      private:
        const Owner* owner_ = nullptr;
        qsizetype at_ = 0;
    };

    // One row, read in place: valid while its ResultRows lives and is not written to.
    class Row {
      public:
        qsizetype size() const { return width_; }
        qsizetype count() const { return width_; }
        bool isEmpty() const { return width_ == 0; }
        QVariant operator[](qsizetype column) const { return rows_->cellValue(cell(column)); }
        QVariant at(qsizetype column) const { return (*this)[column]; }
        // As QVector::value: the default for a column the row does not have.
        QVariant value(qsizetype column, const QVariant& otherwise = {}) const {
            return column >= 0 && column < width_ ? (*this)[column] : otherwise;
        }
        QVariant first() const { return (*this)[0]; }
        QVariant last() const { return (*this)[width_ - 1]; }
        QVariant constFirst() const { return first(); }
        QVariant constLast() const { return last(); }
        QVector<QVariant> mid(qsizetype position, qsizetype length = -1) const;
        QVector<QVariant> toVector() const { return mid(0); }
        operator QVector<QVariant>() const { return toVector(); }  // NOLINT: reads as the vector it was

        using const_iterator = Iterator<Row, QVariant>;
        const_iterator begin() const { return {this, 0}; }
        const_iterator end() const { return {this, width_}; }
        const_iterator cbegin() const { return begin(); }
        const_iterator cend() const { return end(); }

        bool operator==(const Row& other) const;
        bool operator==(const QVector<QVariant>& other) const;

      private:
        friend class ResultRows;
        Row(const ResultRows* rows, const Cell* first, qsizetype width)
            : rows_(rows), first_(first), width_(width) {}
        const Cell& cell(qsizetype column) const { return first_[column]; }
        const ResultRows* rows_;
        const Cell* first_;
        qsizetype width_;
    };

    ResultRows() = default;
    ResultRows(const QVector<QVector<QVariant>>& rows);  // NOLINT: where a vector of rows was
    ResultRows(std::initializer_list<QVector<QVariant>> rows);
    operator QVector<QVector<QVariant>>() const { return toVectors(); }  // NOLINT
    QVector<QVector<QVariant>> toVectors() const;

    qsizetype size() const { return rows_.size(); }
    qsizetype count() const { return size(); }
    bool isEmpty() const { return rows_.isEmpty(); }
    bool empty() const { return isEmpty(); }
    // Room for rows of `width` values, texts of `textBytes` UTF-8 bytes in all.
    void reserve(qsizetype rows, qsizetype width = 0, qsizetype textBytes = 0);
    void clear() { *this = {}; }

    Row operator[](qsizetype row) const { return Row(this, cellsOf(rows_[row]), rows_[row].width); }
    Row at(qsizetype row) const { return (*this)[row]; }
    Row first() const { return (*this)[0]; }
    Row last() const { return (*this)[size() - 1]; }
    Row constFirst() const { return first(); }
    Row front() const { return first(); }
    Row back() const { return last(); }
    // As QVector::value: an empty row for a row there is not.
    QVector<QVariant> value(qsizetype row) const {
        return row >= 0 && row < size() ? (*this)[row].toVector() : QVector<QVariant>();
    }
    qsizetype width(qsizetype row) const { return rows_[row].width; }

    using const_iterator = Iterator<ResultRows, Row>;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    bool operator==(const ResultRows& other) const;

    // Writing: a whole row of values, or a row begun and its values added one by one.
    void push_back(const QVector<QVariant>& row);
    void append(const QVector<QVariant>& row) { push_back(row); }
    ResultRows& operator<<(const QVector<QVariant>& row) { return push_back(row), *this; }
    void beginRow() { rows_.push_back({cells_.size(), 0, 0}); }
    void addNull() { add({}); }
    void addLongLong(qint64 value) { add({value, 0, Kind::LongLong}); }
    void addBool(bool value) { add({value ? 1 : 0, 0, Kind::Bool}); }
    void addDouble(double value);
    void addUtf8(QByteArrayView utf8) { addText(utf8, Kind::Utf8); }
    void addUtf8(std::initializer_list<QByteArrayView> parts);  // one text of the parts joined
    // A stored date-time text: read as a QDateTime when it is one, as its text when not.
    void addMomentUtf8(QByteArrayView utf8) { addText(utf8, Kind::MomentUtf8); }
    void addString(const QString& text);  // kept as given, a null QString included
    // Texts stored once for the cells of many rows (the name of a street every customer on it
    // shows): kept here without a cell, each addKeptUtf8 a cell over the same bytes. A kept
    // text is known by its offset and its size.
    qsizetype keepUtf8(QByteArrayView utf8);  // its offset
    void addKeptUtf8(qsizetype offset, qsizetype size) { add({offset, quint32(size), Kind::Utf8}); }
    QByteArrayView keptUtf8(qsizetype offset, qsizetype size) const {
        return {utf8_.constData() + (offset - keptBase_), size};
    }
    void addValue(const QVariant& value);
    // Rows made apart, in a thread of their own, whose cells may be kept texts of this result
    // (those kept so far): written to only, then appended here, after the rows already here,
    // once this result's texts are no longer shared.
    ResultRows partOver() const;
    void append(std::vector<ResultRows>&& parts);
    // Another result's value, as it holds it.
    void addFrom(const ResultRows& other, qsizetype row, qsizetype column);

    // The cell of an existing row replaced, as assigning to a QVector's would.
    void set(qsizetype row, qsizetype column, const QVariant& value);
    void setLongLong(qsizetype row, qsizetype column, qint64 value) { cellAt(row, column) = {value, 0, Kind::LongLong}; }
    void setDouble(qsizetype row, qsizetype column, double value);
    // Every row made `width` values long: nulls added, values past the width dropped.
    void resizeRows(qsizetype width);
    // The rows made those of `order` (indexes of the rows now), in that order: rows moved
    // without copying a value.
    void reorder(const QVector<qsizetype>& order);

    bool isNull(qsizetype row, qsizetype column) const;  // as the value's QVariant::isNull()
    // Whether a cell holds a text that is not a stored date-time's (addMomentUtf8).
    bool isString(qsizetype row, qsizetype column) const;
    // A cell's UTF-8 text as read from the database, and whether it is one (null view if not).
    QByteArrayView utf8(qsizetype row, qsizetype column) const;
    // Asks the processor for a cell, or for the text of a cell asked for before, ahead of reading
    // it: a filter over rows held in another order than read waits on memory at every row.
    void prefetchCell(qsizetype row, qsizetype column) const {
#if defined(__GNUC__)
        if (column < rows_[row].width) __builtin_prefetch(cellsOf(rows_[row]) + column);
#endif
    }
    void prefetchText(qsizetype row, qsizetype column) const {
#if defined(__GNUC__)
        if (column >= rows_[row].width) return;
        const Cell& c = cellsOf(rows_[row])[column];
        if (c.kind == Kind::Utf8 || c.kind == Kind::MomentUtf8) __builtin_prefetch(bytesOf(c).data());
#endif
    }

  private:
    const Cell* cellsOf(const Span& s) const {
        return (s.block ? cellBlocks_[s.block - 1].constData() : cells_.constData()) + s.first;
    }
    Cell& cellAt(qsizetype row, qsizetype column) {
        const Span& s = rows_[row];
        return (s.block ? cellBlocks_[s.block - 1] : cells_)[s.first + column];
    }
    void add(const Cell& c) {
        cells_.push_back(c);
        ++rows_.last().width;
    }
    void addText(QByteArrayView utf8, Kind kind);
    // The bytes added to the texts' buffer, joined; their offset there.
    qsizetype appendUtf8(QByteArrayView utf8);
    qsizetype appendUtf8(std::initializer_list<QByteArrayView> parts);
    QVariant cellValue(const Cell& c) const;
    bool sameCell(const Cell& a, const ResultRows& other, const Cell& b) const;
    QByteArrayView bytesOf(const Cell& c) const;
    QStringView stringOf(const Cell& c) const;

    QVector<Cell> cells_;
    QVector<Span> rows_;
    QByteArray utf8_;
    QString utf16_;
    QVector<QVariant> others_;  // values of any other type, as given
    // Cells and texts of parts appended, where they were made.
    QVector<QVector<Cell>> cellBlocks_;
    QVector<QByteArray> textBlocks_;
    // In a part: the texts kept by the result it is made over, offsets below this; its own
    // texts follow them.
    qsizetype keptBase_ = 0;
};

}  // namespace db
