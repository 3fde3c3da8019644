// The in-memory prefix filter and locate over a result built from the input.
//
// Input, one item per line:
//   1. column kinds, one letter each (T text, I integer, M money, F float, D date-time, B bool),
//      then optionally '#' (row-number column) or '$' (row number as text), '!' (filter set
//      before the rows arrive), and '|' with the index of the filtered column ('|?' for a
//      column the result does not have);
//   2. the filter prefix;  3. the locate prefix;  4... rows, cells separated by tabs, \N for null.
#include <QDateTime>
#include <cmath>

#include "data/Connection.h"
#include "data/DataSet.h"
#include "data/Errors.h"
#include "fuzz/FuzzCheck.h"

namespace {

const char* const kNames[] = {"nome", "telefone", "valor", "taxa", "data_pedido", "ativo", "obs", "bairro"};

struct Case {
    db::ResultSet result;
    bool rowNumber = false;
    db::ColumnType rowNumberType = db::ColumnType::Integer;
    bool filterFirst = false;
    int filterColumn = 0;  // -1: a column that is not there
    QString filterPrefix;
    QString locatePrefix;
};

QVariant cell(db::ColumnType type, const QString& s) {
    if (s == u"\\N") return {};
    bool ok = false;
    switch (type) {
        case db::ColumnType::Integer: {
            const qlonglong v = s.toLongLong(&ok);
            return ok ? QVariant(v) : QVariant(s);  // SQLite keeps a text in an integer column
        }
        case db::ColumnType::Money: case db::ColumnType::Float: {
            const double v = s.toDouble(&ok);
            return ok && std::isfinite(v) ? QVariant(v) : QVariant(s);
        }
        case db::ColumnType::DateTime: {
            const QDateTime v = QDateTime::fromString(s, "yyyy-MM-dd HH:mm:ss");
            return v.isValid() ? QVariant(v) : QVariant(s);
        }
        case db::ColumnType::Bool:
            if (s == u"true" || s == u"false") return s == u"true";
            {
                const qlonglong v = s.toLongLong(&ok);
                return ok ? QVariant(v) : QVariant(s);
            }
        default:
            return s;
    }
}

Case parse(const QString& input) {
    const QStringList lines = input.split(u'\n');
    Case c;
    const QString head = lines.value(0);
    for (QChar k : head) {
        if (k == u'|') break;
        if (k == u'#' || k == u'$') {
            c.rowNumber = true;
            c.rowNumberType = k == u'$' ? db::ColumnType::Text : db::ColumnType::Integer;
            continue;
        }
        if (k == u'!') { c.filterFirst = true; continue; }
        if (c.result.columns.size() == 8) continue;
        db::ColumnType type = db::ColumnType::Text;
        switch (k.unicode()) {
            case 'I': type = db::ColumnType::Integer; break;
            case 'M': type = db::ColumnType::Money; break;
            case 'F': type = db::ColumnType::Float; break;
            case 'D': type = db::ColumnType::DateTime; break;
            case 'B': type = db::ColumnType::Bool; break;
            default: break;
        }
        c.result.columns.push_back({QString::fromLatin1(kNames[c.result.columns.size()]), type});
    }
    if (c.result.columns.isEmpty()) c.result.columns.push_back({"nome", db::ColumnType::Text});
    const qsizetype bar = head.indexOf(u'|');
    if (bar >= 0) {
        const QString which = head.mid(bar + 1);
        c.filterColumn = which.startsWith(u'?') ? -1 : which.toInt();
    }
    c.filterPrefix = lines.value(1);
    c.locatePrefix = lines.value(2);
    for (qsizetype l = 3; l < lines.size() && l < 3 + 200; ++l) {
        const QStringList cells = lines[l].split(u'\t');
        QVector<QVariant> row;
        for (int i = 0; i < c.result.columns.size(); ++i)
            row << cell(c.result.columns[i].type, cells.value(i, QStringLiteral("\\N")));
        c.result.rows << row;
    }
    return c;
}

class MemoryDataSet : public DataSet {
public:
    MemoryDataSet(Connection& c, db::ResultSet rows) : DataSet(c, "cdsFuzz"), rows_(std::move(rows)) {}

protected:
    db::ResultSet fetch() override { return rows_; }

private:
    db::ResultSet rows_;
};

// The name as a caller might spell it: columns are found ignoring case.
QString spelled(const QString& name, bool upper) { return upper ? name.toUpper() : name; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Case c = parse(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    static Connection connection(QStringLiteral("/nonexistent/fuzz.ini"));

    MemoryDataSet ds(connection, c.result);
    if (c.rowNumber) ds.setRowNumberColumn("RecNo", c.rowNumberType);
    const int columns = int(c.result.columns.size()) + (c.rowNumber ? 1 : 0);
    const int filterColumn = c.filterColumn < 0 ? -1 : c.filterColumn % columns;
    const QString filterName = filterColumn < 0 ? QStringLiteral("nao_existe")
                               : filterColumn < c.result.columns.size() ? c.result.columns[filterColumn].name
                                                                         : QStringLiteral("RecNo");
    const QString filterSpelling = spelled(filterName, size % 2 == 1);

    if (c.filterFirst && filterColumn >= 0) {
        ds.setFilter(filterSpelling, c.filterPrefix);
        ds.open();
        const int kept = ds.recordCount();
        ds.clearFilter();
        FUZZ_CHECK(ds.recordCount() == c.result.rows.size(), QString::number(ds.recordCount()));
        ds.setFilter(filterSpelling, c.filterPrefix);
        FUZZ_CHECK(ds.recordCount() == kept, "a filter set before opening keeps other rows");
        ds.clearFilter();
    } else {
        ds.open();
    }
    const int rows = int(c.result.rows.size());
    FUZZ_CHECK(ds.recordCount() == rows && ds.isEmpty() == (rows == 0), QString::number(ds.recordCount()));

    // What each row shows before any filter.
    QVector<QStringList> shownRows(rows);
    for (int r = 0; r < rows; ++r)
        for (int col = 0; col < columns; ++col) shownRows[r] << ds.textAt(r, col);
    if (c.rowNumber)
        for (int r = 0; r < rows; ++r) FUZZ_CHECK(shownRows[r].last() == QString::number(r + 1), shownRows[r].last());

    if (filterColumn < 0) {
        bool refused = false;
        try {
            ds.setFilter(filterSpelling, c.filterPrefix);
        } catch (const AppError&) {
            refused = true;
        }
        FUZZ_CHECK(refused && ds.recordCount() == rows, "filter on a missing column");
        return 0;
    }

    // Exactly the rows whose upper-cased text begins with the upper-cased prefix, in order.
    ds.setFilter(filterSpelling, c.filterPrefix);
    FUZZ_CHECK(ds.filtered(), filterSpelling);
    const QString prefix = c.filterPrefix.toUpper();
    QVector<int> expected;
    for (int r = 0; r < rows; ++r)
        if (shownRows[r][filterColumn].toUpper().startsWith(prefix)) expected << r;
    FUZZ_CHECK(ds.recordCount() == expected.size(),
               QString("%1 rows kept, %2 expected for prefix %3").arg(ds.recordCount()).arg(expected.size()).arg(shown(prefix)));
    for (int i = 0; i < expected.size(); ++i) {
        for (int col = 0; col < c.result.columns.size(); ++col)
            FUZZ_CHECK(ds.textAt(i, col) == shownRows[expected[i]][col], ds.textAt(i, col));
        if (c.rowNumber) FUZZ_CHECK(ds.textAt(i, columns - 1) == QString::number(i + 1), ds.textAt(i, columns - 1));
    }
    FUZZ_CHECK(ds.textAt(int(expected.size()), 0).isEmpty() && ds.textAt(-1, 0).isEmpty(), "outside the rows");

    // Navigation walks the kept rows, and the current row reads the same values.
    int walked = 0;
    for (ds.first(); !ds.eof(); ds.next()) {
        FUZZ_CHECK(ds.currentRow() == walked, QString::number(ds.currentRow()));
        FUZZ_CHECK(ds.text(filterSpelling) == ds.textAt(walked, filterColumn), ds.text(filterSpelling));
        ++walked;
    }
    FUZZ_CHECK(walked == expected.size(), QString::number(walked));

    // Locate finds the first kept row whose text, as shown now, begins with its prefix ignoring case.
    const QString wanted = c.locatePrefix.toCaseFolded();
    int first = -1;
    for (int i = 0; i < expected.size() && first < 0; ++i)
        if (ds.textAt(i, filterColumn).toCaseFolded().startsWith(wanted)) first = i;
    ds.first();
    const bool found = ds.locate(spelled(filterName, size % 3 == 0), c.locatePrefix);
    FUZZ_CHECK(found == (first >= 0) && (!found || ds.currentRow() == first),
               QString("locate %1: %2 at %3, expected %4").arg(shown(c.locatePrefix)).arg(found).arg(ds.currentRow()).arg(first));

    ds.clearFilter();
    FUZZ_CHECK(!ds.filtered() && ds.recordCount() == rows && ds.currentRow() == 0, QString::number(ds.recordCount()));
    for (int r = 0; r < rows; ++r) FUZZ_CHECK(ds.textAt(r, filterColumn) == shownRows[r][filterColumn], "after clearing");
    return 0;
}
