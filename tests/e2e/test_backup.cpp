// `mototaxi-admin backup` while eight seats write: it ends within seconds, and the copy is the
// database as it stood at one moment (sound, every booking whole, no order missing before the
// newest it holds), readable by its owner only.
#include <QElapsedTimer>
#include <QTest>

#include "tests/e2e/Seats.h"
#include "tests/support/FileMode.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"

using namespace seats;

namespace {

qint64 scalar(db::EmbeddedServer& db, const char* sql) {
    return db.exec(QString::fromLatin1(sql), {}).rows.value(0).value(0).toLongLong();
}

}  // namespace

class BackupTest : public QObject {
    Q_OBJECT
  private slots:
    void backupWhileEightSeatsWrite() {
        constexpr int kSeats = 8;
        TempDatabase db;
        // Some megabytes: more pages than a copy made a few at a time takes in one go.
        seedSmallCompany(db.server(), 100000);
        const Baseline before = baseline(db.server());
        const qint64 ordersBefore = scalar(db.server(), "select count(*) from pedido");

        // Seats that would write for a minute; they are stopped once the copy is checked.
        std::vector<std::unique_ptr<QProcess>> running;
        QStringList outs;
        for (int i = 0; i < kSeats; ++i) {
            outs << db.dir() + QString("/seat%1.out").arg(i);
            running.push_back(startSeat(db.settingsFile(), 300 + i, 60, outs.back()));
        }
        struct Stop {
            std::vector<std::unique_ptr<QProcess>>& seats;
            ~Stop() {
                for (auto& p : seats) {
                    p->kill();
                    p->waitForFinished(10000);
                }
            }
        } stop{running};
        // Every seat at work before the copy starts.
        const bool working = QTest::qWaitFor(
            [&] {
                for (const QString& out : outs)
                    if (readSeatLog(out).successes() == 0) return false;
                return true;
            },
            60000);
        QVERIFY2(working, "not every seat got to work");

        const QString copy = db.dir() + "/copia.db";
        QProcess backup;
        QElapsedTimer took;
        took.start();
        backup.start(adminProgram(), {"backup", db.file(), copy});
        QVERIFY2(backup.waitForFinished(20000), "the backup did not end while the seats wrote");
        const double seconds = took.elapsed() / 1000.0;
        QCOMPARE(backup.exitStatus(), QProcess::NormalExit);
        QVERIFY2(backup.exitCode() == 0, backup.readAllStandardError().constData());
        for (const auto& p : running) QCOMPARE(p->state(), QProcess::Running);

        const auto saved = db::EmbeddedServer::open(copy);
        const qint64 ordersInCopy = scalar(*saved, "select count(*) from pedido");
        const qint64 newestInCopy = scalar(*saved, "select max(id_pedido) from pedido");
        // The seats go on writing after the copy: it was taken while they wrote.
        QVERIFY(QTest::qWaitFor(
            [&] { return scalar(db.server(), "select count(*) from pedido") > ordersInCopy; }, 20000));
        qInfo("backup with %d seats writing: %.2f s, %lld orders in the copy (%lld before the seats)", kSeats,
              seconds, ordersInCopy, ordersBefore);
        QVERIFY(ordersInCopy > ordersBefore);
        QVERIFY2(seconds < 10, qPrintable(QString::number(seconds)));

        const QStringList found = integrity(*saved) + bookingsComplete(*saved, before) + balancesAgree(*saved) +
                                  rentalsOneAtATime(*saved);
        QVERIFY2(found.isEmpty(), qPrintable(found.mid(0, 20).join("\n")));
        // Orders are only added: the copy holds every order up to its newest, as the database does.
        QCOMPARE(db.server()
                     .exec("select count(*) from pedido where id_pedido <= ?", {newestInCopy})
                     .rows[0][0]
                     .toLongLong(),
                 ordersInCopy);
        QCOMPARE(fileMode(copy), 0600);
    }
};

MOTOTAXI_TEST(BackupTest)
#include "test_backup.moc"
