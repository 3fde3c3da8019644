/*
 * Holds the rows of a query in memory and gives them out by cursor, by visible row and by column
 * name, as raw values or as regional text. Derived datasets only supply rows or a statement;
 * opening, filtering, rereading and signalling are shared. Rows are never moved: a list of visible
 * indexes stands between callers and the result, and a filter rebuilds that list. Parameters are
 * converted to their declared type when set and laid out in marker order when a statement is sent.
 */
#include "data/DataSet.h"

#include "data/Connection.h"
#include "data/Errors.h"
#include "data/Regional.h"
#include "db/Markers.h"

#include <QSignalBlocker>

namespace {

QString fieldNotFound(const QString& name) { return QString("Field '%1' not found").arg(name); }

// Money goes to the backends as a plain number.
QVariant wireValue(const QVariant& v) {
    if (v.typeId() == qMetaTypeId<Money>()) return v.value<Money>().toDouble();
    return v;
}

// Bool counts as integral, so true converts as 1 wherever a whole number is wanted.
bool isIntegral(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
        case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort: case QMetaType::Bool:
            return true;
        default:
            return false;
    }
}

// Converts when a parameter is set, so text that does not fit its type fails there and not at the
// engine. A null of any type becomes an empty QVariant and is never parsed.
QVariant convertTo(ParamType type, const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    const bool money = v.typeId() == qMetaTypeId<Money>();
    switch (type) {
        case ParamType::Integer:
            if (isIntegral(v)) return v.toLongLong();
            // Money counts in ten-thousandths, and the integer division cuts the fraction off:
            // 12.99 is 129900 units and gives 12. The Double case below cuts as well.
            if (money) return qlonglong(v.value<Money>().units() / 10000);
            if (v.typeId() == QMetaType::Double) return qlonglong(v.toDouble());
            return qlonglong(regional::toInt(v.toString()));
        case ParamType::Bool:
            if (isIntegral(v)) return v.toLongLong() != 0;
            return qlonglong(regional::toInt(v.toString())) != 0;
        case ParamType::Money:
            if (money) return v;
            // Whole numbers are scaled as integers and do not pass through a double: 5 becomes
            // 50000 units.
            if (isIntegral(v)) return QVariant::fromValue(Money::fromUnits(v.toLongLong() * 10000));
            if (v.typeId() == QMetaType::Double) return QVariant::fromValue(Money::fromDouble(v.toDouble()));
            return QVariant::fromValue(regional::toMoney(v.toString()));
        case ParamType::Float:
            if (money) return v.value<Money>().toDouble();
            if (isIntegral(v) || v.typeId() == QMetaType::Double) return v.toDouble();
            return regional::toFloat(v.toString());
        case ParamType::Text:
            if (money) return regional::moneyText(v.value<Money>());
            return v.toString();
    }
    return v;
}

// Everything that is neither money, integral nor double goes as Text, a null included.
ParamType typeOfValue(const QVariant& v) {
    if (v.typeId() == qMetaTypeId<Money>()) return ParamType::Money;
    if (isIntegral(v)) return ParamType::Integer;
    if (v.typeId() == QMetaType::Double) return ParamType::Float;
    return ParamType::Text;
}

// Whether textAt shows a text value of a column of this type as the text itself.
bool shownAsRead(db::ColumnType type) {
    switch (type) {
        case db::ColumnType::Money: case db::ColumnType::Float: case db::ColumnType::DateTime:
        case db::ColumnType::Bool:
            return false;
        default:
            return true;
    }
}

// Whether a text read as UTF-8, upper-cased, begins with an upper-cased prefix: 1 or 0 when its
// first characters are ASCII, whose upper case is their own business; -1 when they are not.
int asciiPrefixMatch(QByteArrayView utf8, const QString& upperPrefix) {
    const qsizetype n = upperPrefix.size();
    const qsizetype ascii = qMin(n, utf8.size());
    // A byte outside ASCII within the prefix's length leaves the answer open. For the prefix "JO"
    // the name "joão" gives 1, since only two bytes are looked at; for "JOÃ" it gives -1.
    for (qsizetype i = 0; i < ascii; ++i)
        if (uchar(utf8[i]) >= 0x80) return -1;
    if (utf8.size() < n) return 0;  // ASCII all through, and shorter
    for (qsizetype i = 0; i < n; ++i) {
        char c = utf8[i];
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (upperPrefix[i] != QLatin1Char(c)) return 0;
    }
    return 1;
}

}  // namespace

// ---------------------------------------------------------------- DataSet

DataSet::DataSet(Connection& connection, QString name, QObject* parent)
    : QObject(parent), connection_(connection), name_(std::move(name)) {}

void DataSet::open() {
    if (open_) return;
    hold(fetch());
}

// Sends in one go the closed datasets that can give a statement and share the first one's
// connection. The others are opened singly during the loop, hence before the group. If the joint
// read throws, none of the group is opened, but those opened singly stay open.
void DataSet::openTogether(const QVector<DataSet*>& dataSets) {
    QVector<DataSet*> together;
    QVector<Statement> statements;
    for (DataSet* d : dataSets) {
        if (d->open_) continue;
        std::optional<Statement> s = d->statement();
        if (!s || &d->connection_ != &dataSets.front()->connection_) {
            d->open();
            continue;
        }
        together << d;
        statements << *std::move(s);
    }
    if (together.isEmpty()) return;
    QVector<db::ResultSet> results = together.front()->connection_.runTogether(statements);
    // Results come in the order of the statements, so the same index pairs each with its dataset.
    for (qsizetype i = 0; i < together.size(); ++i) together[i]->hold(std::move(results[i]));
}

// Every way of opening ends here, whether the rows were fetched alone, together or handed in.
void DataSet::hold(db::ResultSet rows) {
    result_ = std::move(rows);
    rowNumberColumn_ = -1;
    if (!rowNumberName_.isEmpty()) {
        // The row number gets a column but no cells: with three columns read it takes index 3, and
        // valueAt computes its value.
        rowNumberColumn_ = int(result_.columns.size());
        result_.columns.push_back({rowNumberName_, rowNumberType_});
    }
    // Must precede rebuildVisible, which leaves the list empty for a closed dataset.
    open_ = true;
    rebuildVisible();
    cursor_ = 0;
    emit opened();
    emit rowsChanged();
}

void DataSet::close() {
    if (!open_) return;
    open_ = false;
    result_ = {};
    visible_.clear();
    cursor_ = 0;
    emit closedSignal();
    emit rowsChanged();
}

namespace {

bool sameColumns(const QVector<db::ResultColumn>& a, const QVector<db::ResultColumn>& b) {
    if (a.size() != b.size()) return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].type != b[i].type) return false;
    return true;
}

}  // namespace

// bind runs while the dataset is closed, between the old rows and the new read, so it may change
// parameters or text.
void DataSet::reopen(const std::function<void()>& bind) {
    reread([&] {
        close();
        if (bind) bind();
        open();
    });
}

void DataSet::reopenWith(db::ResultSet rows) {
    reread([&] {
        close();
        hold(std::move(rows));
    });
}

// Runs a close and open in silence and then announces the outcome once. When rows, columns and
// visible list are all as before, nothing is emitted and views need not redraw; the cursor has
// still gone back to the first row.
void DataSet::reread(const std::function<void()>& read) {
    const bool wasOpen = open_;
    const db::ResultSet before = result_;  // shared with the dataset's own, not copied
    const QVector<int> shownBefore = visible_;
    bool same = false;
    try {
        // Blocks signals only inside the try block. It is gone before the handler or the code
        // below emits anything.
        const QSignalBlocker quiet(this);
        read();
        same = wasOpen && visible_ == shownBefore && sameColumns(result_.columns, before.columns) &&
               result_.rows == before.rows;
    } catch (...) {
        if (wasOpen) emit rowsChanged();  // the rows shown are gone
        throw;
    }
    if (same) return;
    // Repeats in order the signals that were held back, closing first if the dataset had been
    // open.
    if (wasOpen) emit closedSignal();
    emit opened();
    emit rowsChanged();
}

void DataSet::first() { cursor_ = 0; }
void DataSet::next() {
    // The cursor may go one past the last row, which is what eof() tests. Reading a value there
    // gives null.
    if (cursor_ < visible_.size()) ++cursor_;
}
bool DataSet::eof() const { return cursor_ >= visible_.size(); }
bool DataSet::isEmpty() const { return visible_.isEmpty(); }
int DataSet::recordCount() const { return int(visible_.size()); }
// The upper bound is the row count itself, so the position after the last row is allowed here too.
void DataSet::setCurrentRow(int row) { cursor_ = qBound(0, row, int(visible_.size())); }

int DataSet::columnIndex(const QString& column) const { return result_.columnIndex(column); }

// Translates a visible row into a row of the result. A position outside the list, a negative
// column or a row shorter than the column list gives null.
QVariant DataSet::raw(int visibleRow, int column) const {
    if (visibleRow < 0 || visibleRow >= visible_.size() || column < 0) return {};
    const auto row = result_.rows[visible_[visibleRow]];
    return column < row.size() ? row[column] : QVariant();
}

QVariant DataSet::valueAt(int visibleRow, int column) const {
    // The number is computed from the position among the visible rows, so a filtered list counts
    // 1, 2, 3 without gaps. The test for column >= 0 is needed because -1 means there is no such
    // column.
    if (column == rowNumberColumn_ && column >= 0) {
        if (visibleRow < 0 || visibleRow >= visible_.size()) return {};
        const int n = visibleRow + 1;
        return rowNumberType_ == db::ColumnType::Text ? QVariant(QString::number(n)) : QVariant(n);
    }
    return raw(visibleRow, column);
}

QString DataSet::textAt(int visibleRow, int column) const {
    const QVariant v = valueAt(visibleRow, column);
    // Leaving here on null also protects the column lookup below, because a negative column has
    // already come back as null.
    if (v.isNull() || !v.isValid()) return {};
    switch (result_.columns[column].type) {
        case db::ColumnType::Money:
            try {
                return regional::moneyText(Money::fromDouble(v.toDouble()));
            } catch (const AppError&) {
                return regional::floatText(v.toDouble());  // shown as stored, never as a wrong amount
            }
        case db::ColumnType::Float: return regional::floatText(v.toDouble());
        case db::ColumnType::DateTime:
            if (v.typeId() == QMetaType::QDateTime) return regional::dateTimeText(v.toDateTime());
            return v.toString();
        case db::ColumnType::Bool: return v.toBool() ? "True" : "False";
        default:
            if (v.typeId() == QMetaType::Double) return regional::floatText(v.toDouble());
            return v.toString();
    }
}

// The lookup by name shared by the value readers, locate and setFilter. An unknown column throws
// an error that names the dataset.
static int requireColumn(const DataSet& ds, const QString& column) {
    const int c = ds.columnIndex(column);
    if (c < 0) throw AppError(QString("%1: ").arg(ds.name()) + fieldNotFound(column));
    return c;
}

QVariant DataSet::value(const QString& column) const { return valueAt(cursor_, requireColumn(*this, column)); }
bool DataSet::isNull(const QString& column) const { return value(column).isNull(); }
QString DataSet::text(const QString& column) const { return textAt(cursor_, requireColumn(*this, column)); }

int DataSet::integer(const QString& column) const {
    const QVariant v = value(column);
    if (v.isNull()) return 0;
    if (isIntegral(v)) return v.toInt();
    if (v.typeId() == QMetaType::Double) return qRound(v.toDouble());
    return regional::toInt(v.toString());
}

Money DataSet::money(const QString& column) const {
    const QVariant v = value(column);
    if (v.isNull()) return {};
    if (isIntegral(v)) return Money::fromUnits(v.toLongLong() * 10000);
    if (v.typeId() == QMetaType::Double) return Money::fromDouble(v.toDouble());
    return regional::toMoney(v.toString());
}

double DataSet::number(const QString& column) const {
    const QVariant v = value(column);
    if (v.isNull()) return 0;
    if (isIntegral(v) || v.typeId() == QMetaType::Double) return v.toDouble();
    return regional::toFloat(v.toString());
}

// Compares the text as shown, so a money or date column is searched in its regional form. Takes
// the first match from the top and leaves the cursor alone when there is none; an empty prefix
// matches the first visible row.
bool DataSet::locate(const QString& column, const QString& prefix) {
    const int c = requireColumn(*this, column);
    const QString p = prefix.toCaseFolded();
    for (int r = 0; r < visible_.size(); ++r) {
        if (textAt(r, c).toCaseFolded().startsWith(p)) {
            cursor_ = r;
            return true;
        }
    }
    return false;
}

void DataSet::setFilter(const QString& column, const QString& prefix) {
    // Checked before anything is stored, so an unknown column leaves the present filter in force.
    // On a closed dataset the name is only remembered and applied at the next open.
    if (open_) requireColumn(*this, column);
    filterColumnName_ = column;
    filterPrefix_ = prefix.toUpper();
    rebuildVisible();
    cursor_ = 0;
    emit rowsChanged();
}

void DataSet::clearFilter() {
    // An empty column name alone switches the filter off; the stored prefix then has no effect.
    filterColumnName_.clear();
    rebuildVisible();
    cursor_ = 0;
    emit rowsChanged();
}

// Starts from all rows and then narrows them, so a new filter never works on what an earlier one
// left. A filter column the result does not have shows every row.
void DataSet::rebuildVisible() {
    visible_.clear();
    if (!open_) return;
    visible_.reserve(result_.rows.size());
    for (int i = 0; i < result_.rows.size(); ++i) visible_.push_back(i);
    filterColumn_ = filterColumnName_.isEmpty() ? -1 : columnIndex(filterColumnName_);
    if (filterColumn_ < 0) return;
    // The row number filters on the unfiltered position.
    const bool plainText = filterColumn_ != rowNumberColumn_ && !filterPrefix_.isEmpty() &&
                           shownAsRead(result_.columns[filterColumn_].type);
    // Matches are gathered apart because textAt reads through visible_, which must stay complete
    // until the loop ends.
    QVector<int> kept;
    // Rows ahead asked for while this one is compared: a quarter of the customer list's filter
    // at 1,800,000 customers (bench_customers, customer_refilter_window_ms).
    constexpr int kCellsAhead = 16, kTextsAhead = 8;
    const int rows = int(visible_.size());
    for (int r = 0; r < rows; ++r) {
        if (plainText) {
            if (r + kCellsAhead < rows) result_.rows.prefetchCell(visible_[r + kCellsAhead], filterColumn_);
            if (r + kTextsAhead < rows) result_.rows.prefetchText(visible_[r + kTextsAhead], filterColumn_);
        }
        const QByteArrayView utf8 = plainText ? result_.rows.utf8(visible_[r], filterColumn_) : QByteArrayView();
        // A 0 rejects the row without building a QString. A cell without UTF-8 data, or with other
        // characters in the prefix's range, gets -1 and takes the slower comparison through
        // textAt.
        const int ascii = utf8.data() ? asciiPrefixMatch(utf8, filterPrefix_) : -1;
        if (ascii == 1 || (ascii < 0 && textAt(r, filterColumn_).toUpper().startsWith(filterPrefix_)))
            kept.push_back(visible_[r]);
    }
    visible_ = std::move(kept);
}

// Only remembered here; the column appears when rows are next taken in by hold.
void DataSet::setRowNumberColumn(const QString& name, db::ColumnType type) {
    rowNumberName_ = name;
    rowNumberType_ = type;
}

// ---------------------------------------------------------------- Params

void Params::define(const QVector<ParamDef>& defs) {
    defs_ = defs;
    // Defining again drops the values set so far: each parameter starts as null.
    values_ = QVector<QVariant>(defs.size());
}

// A marker used several times becomes one parameter, under its first spelling and without regard
// to case. All start as Text until setType changes them.
void Params::defineFromText(const QString& text) {
    QVector<ParamDef> defs;
    for (const db::Marker& m : db::scanMarkers(text)) {
        bool seen = false;
        for (const ParamDef& d : defs) seen = seen || d.name.compare(m.name, Qt::CaseInsensitive) == 0;
        if (!seen) defs.push_back({m.name, ParamType::Text});
    }
    define(defs);
}

int Params::indexOf(const QString& name) const {
    for (int i = 0; i < defs_.size(); ++i)
        if (defs_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void Params::set(int position, const QVariant& value) {
    if (position < 0 || position >= defs_.size()) throw AppError(QString("List index out of bounds (%1)").arg(position));
    // The type at this moment decides the conversion. A later setType does not convert the value
    // already stored.
    values_[position] = convertTo(defs_[position].type, value);
}

void Params::set(const QString& name, const QVariant& value) {
    const int i = indexOf(name);
    if (i < 0) throw AppError(QString("Parameter '%1' not found").arg(name));
    set(i, value);
}

void Params::setType(const QString& name, ParamType type) {
    const int i = indexOf(name);
    // An unknown name is ignored here, whereas set throws for it.
    if (i >= 0) defs_[i].type = type;
}

// Returns a reference, to a shared null when the name is unknown. A reference to a stored value
// does not outlast the next define.
const QVariant& Params::get(const QString& name) const {
    static const QVariant null;
    const int i = indexOf(name);
    return i < 0 ? null : values_[i];
}

// Gives one value for each marker, not for each parameter: "a = :x or b = :x" yields the value of
// x twice.
QVector<QVariant> Params::valuesFor(const QString& text) const {
    const QVector<db::Marker> markers = db::scanMarkers(text);
    QVector<QVariant> out;
    out.reserve(markers.size());
    for (int m = 0; m < markers.size(); ++m) {
        int i = indexOf(markers[m].name);
        // A declared list whose names differ from the markers binds by position.
        if (i < 0 && m < defs_.size()) i = m;
        // A marker with neither a matching name nor a parameter at its position is sent as null.
        out.push_back(i < 0 ? QVariant() : wireValue(values_[i]));
    }
    return out;
}

// ---------------------------------------------------------------- CommandDataSet

CommandDataSet::CommandDataSet(Connection& c, QString name, QString commandText, QVector<ParamDef> params,
                               QObject* parent)
    : DataSet(c, std::move(name), parent), commandText_(std::move(commandText)) {
    // A given list brings its own names and types; without one the parameters are taken from the
    // markers in the text.
    if (params.isEmpty()) params_.defineFromText(commandText_);
    else params_.define(params);
}

db::ResultSet CommandDataSet::fetch() { return connection_.run(commandText_, params_.valuesFor(commandText_)); }

// Must describe the same read as fetch, so that opening together gives the rows that opening alone
// would.
std::optional<Statement> CommandDataSet::statement() const {
    return Statement{commandText_, params_.valuesFor(commandText_)};
}

// ---------------------------------------------------------------- FreeQuery

FreeQuery::FreeQuery(Connection& c, QString name, QObject* parent) : DataSet(c, std::move(name), parent) {}

// Closes first, since the rows held belong to the old text. Parameters are built anew from the new
// text, so values have to be set after this call.
void FreeQuery::setSql(const QString& text) {
    close();
    sql_ = text;
    params_.defineFromText(text);
}

void FreeQuery::setParam(const QString& name, const QVariant& value) {
    // The type is set from the value first, because set converts to whatever type stands at that
    // moment; otherwise a number would be stored as text.
    params_.setType(name, typeOfValue(value));
    params_.set(name, value);
}

// Keeps only the count of affected rows. Rows already held and the open state stay as they are.
void FreeQuery::execute() {
    rowsAffected_ = connection_.run(sql_, params_.valuesFor(sql_)).rowsAffected;
}

db::ResultSet FreeQuery::fetch() { return connection_.run(sql_, params_.valuesFor(sql_)); }

std::optional<Statement> FreeQuery::statement() const { return Statement{sql_, params_.valuesFor(sql_)}; }

// ---------------------------------------------------------------- ProcedureCall

ProcedureCall::ProcedureCall(Connection& c, QString procedureName, QVector<ParamDef> params, QObject* parent)
    : QObject(parent), connection_(c), procedureName_(std::move(procedureName)) {
    params_.define(params);
}

db::ResultSet ProcedureCall::execute() {
    QVector<QPair<QString, QVariant>> args;
    for (const ParamDef& d : params_.defs()) {
        // The return value is declared among the parameters but is not an argument, so it is left
        // out; the others keep their declared order.
        if (d.name.compare("@RETURN_VALUE", Qt::CaseInsensitive) == 0) continue;
        args.push_back({d.name, wireValue(params_.get(d.name))});
    }
    return connection_.callProcedure(procedureName_, args);
}
