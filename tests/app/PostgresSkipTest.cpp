// A run that leaves its PostgreSQL cases out is never reported as passed: without a test server
// it ends as skipped (ctest's SKIP_RETURN_CODE), and where MOTOTAXI_TEST_PG named one that is not
// there it fails.
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/TestRegistry.h"
#include "tests/support/TestServer.h"

class PostgresSkipTest : public QObject {
    Q_OBJECT
  private slots:
    void skippedCasesAreNotAPass_data() {
        QTest::addColumn<bool>("named");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        QTest::newRow("no server named") << false << testserver::kSkippedExit << "SKIP   : PostgreSQL tests skipped";
        QTest::newRow("a server named, not there") << true << 1 << "FAIL!  : PostgreSQL tests skipped";
    }

    void skippedCasesAreNotAPass() {
        QFETCH(bool, named);
        QFETCH(int, status);
        QFETCH(QString, said);
        QTemporaryDir dir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("MOTOTAXI_TEST_PG");
        if (named) env.insert("MOTOTAXI_TEST_PG", dir.filePath("admin.ini"));
        QProcess run;
        run.setProcessEnvironment(env);
        // One PostgreSQL case of this executable, which skips without its server.
        run.start(QCoreApplication::applicationFilePath(),
                  {"-class", "StartupTest", "refusedServerLoginIsToldAsSuch"});
        QVERIFY(run.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(run.readAllStandardOutput());
        QCOMPARE(run.exitCode(), status);
        QVERIFY2(out.contains(said), qPrintable(out));
    }
};

MOTOTAXI_TEST(PostgresSkipTest)
#include "PostgresSkipTest.moc"
