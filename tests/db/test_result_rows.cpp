// A result's compact rows read back as the QVariants given, compare as vectors of rows would,
// and a scan's values copied into them read as the scan reads them.
#include <QDateTime>
#include <QTest>

#include "db/Procedures.h"
#include "db/ResultRows.h"
#include "db/RowScan.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"

// Checks compact result rows against plain vectors of QVariants. Some slots build the rows from
// variants or add cells by hand, then read, compare and rewrite them. The scan slot registers a
// procedure that runs the given SELECT through two scans and returns pairs of cells, one copied
// and one read directly. The round-trip and scan slots share one helper for equality that is
// stricter than QVariant's own.
Q_DECLARE_METATYPE(QVector<QVariant>)

namespace {

// The type is printed with the text because an int 7 and a qlonglong 7 would otherwise look alike
// in a failure message. An invalid variant has no type name, hence the fallback.
QString described(const QVariant& v) {
    return QString("%1(%2)").arg(v.typeName() ? v.typeName() : "invalid", v.toString());
}

// QVariant's == converts between numeric types, so an int 1 equals a qlonglong 1. Type and
// nullness are therefore compared first.
bool same(const QVariant& a, const QVariant& b) {
    if (a.typeId() != b.typeId() || a.isNull() != b.isNull() || !(a == b)) return false;
    // A null QString equals an empty one under ==, so the difference has to be asked for
    // separately.
    return a.typeId() != QMetaType::QString || a.toString().isNull() == b.toString().isNull();
}

// Each cell of a statement's rows: the value copied into a result, and the scan's own reading.
void addCopier() {
    // The registry outlives the slot, and the slot runs once per data row, so only the first call
    // may register.
    static bool done = false;
    if (done) return;
    done = true;
    db::ProcedureRegistry::instance().add(
        {"test_result_rows_copy",
         db::ServerObject::Kind::Procedure,
         {{"@sql", db::ColumnType::Text}},
         {{"copied", db::ColumnType::Blob}, {"read", db::ColumnType::Blob}},
         false},
        [](db::ProcContext& c) {
            const QByteArray sql = c.arg(0).toString().toUtf8();
            db::RowScan s(c, sql), toCopy(c, sql);  // each reads its own rows
            db::ResultRows copied;
            while (toCopy.next()) {
                copied.beginRow();
                // Column col fills two cells: 2 * col as a plain value and 2 * col + 1 read as a
                // moment. Four columns make a row of eight.
                for (int col = 0; col < toCopy.columns(); ++col) {
                    toCopy.copyTo(copied, col);
                    toCopy.copyTo(copied, col, true);
                }
            }
            db::ResultRows pairs;
            // r keeps the second scan in step with the copied rows, which relies on both scans
            // yielding the same rows in the same order.
            for (qsizetype r = 0; s.next(); ++r)
                for (int col = 0; col < s.columns(); ++col)
                    for (const bool moment : {false, true}) {
                        pairs.push_back({copied[r][2 * col + (moment ? 1 : 0)], s.value(col, moment)});
                    }
            return pairs;
        });
}

}  // namespace

class ResultRowsTest : public QObject {
    Q_OBJECT

  private slots:
    void valuesReadBackAsGiven_data() {
        QTest::addColumn<QVector<QVariant>>("row");
        const QDateTime moment(QDate(2009, 3, 1), QTime(10, 0));
        QTest::newRow("null and numbers") << QVector<QVariant>{
            QVariant(), 7, qlonglong(-7), 2.5, true, false, QVariant(0u), QVariant(1.5f)};
        // The lone surrogate 0xD800 has no valid UTF-8 form, so a detour through UTF-8 would
        // change it. The last value is a null that still has the type QString.
        QTest::newRow("texts") << QVector<QVariant>{QString(), QString(""), QString("ZÉ \U0001F600"),
                                                    QString(QChar(0xD800)),
                                                    QVariant(QMetaType::fromType<QString>())};
        // The length 2 is given because the first byte is zero and would end a C string.
        QTest::newRow("other types") << QVector<QVariant>{moment, QByteArray("\x00\xff", 2), QByteArray(),
                                                          QDate(2009, 3, 1),
                                                          QVariant(QMetaType::fromType<int>())};
        // A row without cells must still count as a row.
        QTest::newRow("empty row") << QVector<QVariant>{};
    }
    void valuesReadBackAsGiven() {
        QFETCH(QVector<QVariant>, row);
        // The row goes in twice, so reading the second depends on where the first one ends.
        const db::ResultRows rows{row, row};
        QCOMPARE(rows.size(), 2);
        for (qsizetype r = 0; r < rows.size(); ++r) {
            QCOMPARE(rows[r].size(), row.size());
            for (qsizetype c = 0; c < row.size(); ++c)
                QVERIFY2(same(rows[r][c], row[c]),
                         qPrintable(QString("%1 for %2").arg(described(rows[r][c]), described(row[c]))));
        }
        QVERIFY(rows.toVectors() == (QVector<QVector<QVariant>>{row, row}));
        QVERIFY(rows[1] == row);
    }

    // Rows written as texts read from the database compare as the QStrings they read as.
    void comparesAsVectorsOfRows() {
        db::ResultRows read;
        read.beginRow();
        read.addUtf8("ÁLVARO");
        read.addLongLong(1);
        read.addMomentUtf8("2009-03-01 10:00:00");
        // Text that does not parse as a moment stays a string instead of becoming an invalid
        // QDateTime.
        read.addMomentUtf8("not a moment");
        const QVector<QVariant> given{QString("ÁLVARO"), 1, QDateTime(QDate(2009, 3, 1), QTime(10, 0)),
                                      QString("not a moment")};
        QVERIFY(read == db::ResultRows{given});
        QVERIFY(read[0] == given);
        // The three unequal cases differ by one accent, by a missing last cell and by an extra
        // row.
        QVERIFY(!(read == db::ResultRows{{QString("ALVARO"), 1, given[2], given[3]}}));
        QVERIFY(!(read == db::ResultRows{given.mid(0, 3)}));
        QVERIFY(!(read == db::ResultRows{given, given}));
        QCOMPARE(read[0][2].typeId(), QMetaType::QDateTime);
        QVERIFY(read.isString(0, 0) && !read.isString(0, 1) && !read.isString(0, 2));
    }

    void rowsRewritten() {
        db::ResultRows rows{{1, "A"}, {2}, {3, "C", "extra"}};
        rows.set(1, 0, QString("two"));
        // Short rows are padded with invalid variants and long ones cut: the second row gains a
        // cell, the third loses "extra".
        rows.resizeRows(2);
        QVERIFY(rows.toVectors() == (QVector<QVector<QVariant>>{{1, "A"}, {"two", QVariant()}, {3, "C"}}));
        // The list names source rows, so {2, 0, 2} repeats row 2 and drops row 1.
        rows.reorder({2, 0, 2});
        QVERIFY(rows.toVectors() == (QVector<QVector<QVariant>>{{3, "C"}, {1, "A"}, {3, "C"}}));
        rows.push_back({4});
        QCOMPARE(rows.last().toVector(), QVector<QVariant>{4});
        // An index past the end gives an empty row.
        QCOMPARE(rows.value(9), QVector<QVariant>());
    }

    void scanCopiedAsScanned_data() {
        QTest::addColumn<QString>("select");
        // The last number is the largest 64-bit integer, which a double could not hold exactly.
        QTest::newRow("null and integers") << "SELECT NULL, 0, -7, 9223372036854775807";
        QTest::newRow("texts") << "SELECT '', 'ÁLVARO  ', 'ZÉ \U0001F600', '12abc'";
        // Month 13 and a date without a time probe the edge of what counts as a moment; the copy
        // has to agree with the scan on both.
        QTest::newRow("moments") << "SELECT '2009-03-01 10:00:00', '2009-13-01 10:00:00', '2009-03-01'";
        QTest::newRow("numbers and blobs") << "SELECT 1.5, 2.0, 1e300, x'00ff41', x''";
    }
    void scanCopiedAsScanned() {
        addCopier();
        QFETCH(QString, select);
        TempDatabase tdb;
        const auto rs = tdb.server().callProcedure("test_result_rows_copy", {select});
        // Without this check an empty result would pass the loop below unnoticed.
        QVERIFY(!rs.rows.isEmpty());
        for (qsizetype i = 0; i < rs.rows.size(); ++i)
            QVERIFY2(same(rs.rows[i][0], rs.rows[i][1]),
                     qPrintable(QString("reading %1: %2 instead of %3")
                                    .arg(i)
                                    .arg(described(rs.rows[i][0]), described(rs.rows[i][1]))));
    }
};

MOTOTAXI_TEST(ResultRowsTest)
#include "test_result_rows.moc"
