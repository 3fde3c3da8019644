// Rows kept from a scan read back as the scan read them, whatever SQLite held in a column.
#include <QTest>

#include "db/Procedures.h"
#include "db/RowScan.h"
#include "db/RowScanKept.h"
#include "db/SharedTexts.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"

namespace {

// The ways a row's value is read, its kind first as the procedures read it: null, integer and
// text kind, value, value read as a moment, shared text, integer, text.
QVector<QVariant> readings(const auto& s, int column, db::SharedTexts& texts) {
    // The kinds come before the values because SQLite leaves a column's type undefined once
    // reading it has converted the value. Each column gives eight readings, in this fixed order.
    QVector<QVariant> r{s.isNull(column), s.isInteger(column), s.isText(column)};
    r << s.value(column) << s.value(column, true) << s.value(column, texts);
    r << s.integer(column) << s.text(column);
    return r;
}

void addReader() {
    // init() runs before every data row, but the registry outlives them all, so the procedure is
    // added only once.
    static bool done = false;
    if (done) return;
    done = true;
    db::ProcedureRegistry::instance().add(
        {"test_kept_rows",
         db::ServerObject::Kind::Procedure,
         {{"@sql", db::ColumnType::Text}},
         {{"scanned", db::ColumnType::Blob}, {"kept", db::ColumnType::Blob}},
         false},
        [](db::ProcContext& c) {
            const QByteArray sql = c.arg(0).toString().toUtf8();
            QVector<QVector<QVariant>> scanned;
            // One pool for each side, so a text read from a kept row cannot be served from what
            // the scan stored.
            db::SharedTexts scannedTexts, keptTexts;
            db::RowScan s(c, sql), toKeep(c, sql);  // each reads its own rows
            db::KeptRows rows(s.columns());
            while (toKeep.next()) rows.add(toKeep);
            // toKeep has already run to its end, so the kept rows can no longer lean on the
            // statement's current row when they are read below.
            while (s.next()) {
                scanned.push_back({});
                for (int col = 0; col < s.columns(); ++col) scanned.back() += readings(s, col, scannedTexts);
            }
            QVector<QVector<QVariant>> pairs;  // each reading: the scan's, the kept row's
            for (qsizetype r = 0; r < rows.size(); ++r) {
                QVector<QVariant> again;
                for (int col = 0; col < s.columns(); ++col) again += readings(rows.row(r), col, keptTexts);
                // Both sides are flat lists in the same order: reading k of column c is at c x 8 +
                // k.
                for (qsizetype i = 0; i < again.size(); ++i) pairs.push_back({scanned[r][i], again[i]});
            }
            return pairs;
        });
}

}  // namespace

class KeptRowsTest : public QObject {
    Q_OBJECT
    TempDatabase* tdb = nullptr;

  private slots:
    void init() {
        addReader();
        tdb = new TempDatabase;
    }
    // Qt Test calls this even when a check has ended the test early, so the database is released
    // either way.
    void cleanup() { delete tdb; }

    void readAsScanned_data() {
        QTest::addColumn<QString>("select");
        QTest::newRow("null and integers") << "SELECT NULL, 0, -7, 9223372036854775807";
        QTest::newRow("texts") << "SELECT '', 'ÁLVARO  ', 'ZÉ \U0001F600', '12abc'";
        // Month 13 and a date without a time are edge cases for the moment reading; the test asks
        // only that both sides treat them alike.
        QTest::newRow("moments") << "SELECT '2009-03-01 10:00:00', '2009-13-01 10:00:00', '2009-03-01'";
        QTest::newRow("numbers and blobs") << "SELECT 1.5, 2.0, 1e300, x'00ff41', x''";
        QTest::newRow("several rows")
            << "SELECT 1, 'A', NULL UNION ALL SELECT 'B', 2.25, x'42' UNION ALL SELECT NULL, 'A', 3";
    }
    void readAsScanned() {
        QFETCH(QString, select);
        const auto rs = tdb->server().callProcedure("test_kept_rows", {select});
        // With no rows the loop below would pass without comparing anything.
        QVERIFY(!rs.rows.isEmpty());
        // The index in a failure message locates the reading: in the four-column integer row, 17 =
        // 2 x 8 + 1 is isInteger of the third column, -7.
        for (qsizetype i = 0; i < rs.rows.size(); ++i) {
            const QVariant& scanned = rs.rows[i][0];
            const QVariant& kept = rs.rows[i][1];
            // QVariant's == converts between numeric types, so an int 1 equals a qint64 1; the
            // type is therefore compared as well.
            QVERIFY2(
                kept.typeId() == scanned.typeId() && kept == scanned,
                qPrintable(
                    QString("reading %1: %2 instead of %3").arg(i).arg(kept.toString(), scanned.toString())));
        }
    }
};

MOTOTAXI_TEST(KeptRowsTest)
#include "test_kept_rows.moc"
