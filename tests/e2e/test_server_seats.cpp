// Several seats on one PostgreSQL server, each on a connection of its own (a login of the
// operators' role), seats killed in the middle of their work, and the server restarted while the
// seats work: what each seat was told it stored is stored, no radio is rented twice, the balances
// equal the movements, and every seat goes on by itself after the restart.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include "data/Connection.h"
#include "data/Errors.h"
#include "data/PgServer.h"
#include "dispatch/OrderConfirmation.h"
#include "tests/e2e/Seats.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestServer.h"
#include "ui/AfterCommit.h"

using namespace seats;

namespace {

// What a seat may be told while others compete with it: the embedded engine's refusals, the
// server's words for a telephone registered twice, and, while the server restarts, that the
// connection went away or could not be made (also for the refresh after a write that was stored,
// an order's told with its own line first, its number too when the server could still give it).
bool expectedOnServer(const QString& text, bool restarting) {
    if (isExpectedRefusal(text) || (text.startsWith(failureAdvice(DatabaseFailure::Duplicate)) &&
                                    text.contains(QLatin1String("cliente_pkey"))))
        return true;
    const QString unreachable = failureAdvice(DatabaseFailure::Unreachable);
    const bool storedNotRefreshed = text.startsWith(QString::fromUtf8(ui::kRecordedNotRefreshed)) ||
                                    (text.startsWith(QStringLiteral("Pedido ")) &&
                                     text.contains(QString::fromUtf8(dispatch::kOrderStoredNotRefreshed)));
    return restarting && (text.startsWith(unreachable) || (storedNotRefreshed && text.contains(unreachable)));
}

void verifySaid(const QVector<SeatLog>& logs, bool restarting) {
    for (const SeatLog& log : logs)
        for (const QString& text : log.errors)
            QVERIFY2(expectedOnServer(text, restarting), qPrintable("unexpected error box: " + text));
}

void verifyDatabase(TempServerDatabase& db, const QVector<SeatLog>& logs, const Baseline& before,
                    bool exact) {
    const Reader server(db.admin());
    const QStringList found = rentalsOneAtATime(server) + bookingsComplete(server, before) +
                              balancesAgree(server) + successesStored(server, logs, before, exact);
    QVERIFY2(found.isEmpty(), qPrintable(found.mid(0, 20).join("\n")));
}

// A server of the test's own, so that restarting it disturbs no other test.
class OwnServer {
  public:
    OwnServer() {
        const QString clusters = qEnvironmentVariable("MOTOTAXI_TEST_PG_CLUSTERS");
        const QString source = qEnvironmentVariable("MOTOTAXI_SOURCE_DIR");
        if (clusters.isEmpty() || source.isEmpty()) return;
        script_ = QDir(source).filePath("scripts/pg-cluster.sh");
        dir_ = QDir(clusters).filePath(QString("restart-%1").arg(QCoreApplication::applicationPid()));
        started_ = run("start");
    }
    ~OwnServer() {
        if (started_) run("stop");
        if (!dir_.isEmpty()) QDir(dir_).removeRecursively();
    }
    bool started() const { return started_; }
    bool restart() { return run("restart"); }
    ConnectionSettings settings() const { return ConnectionSettings::fromFile(dir_ + "/admin.ini"); }

  private:
    bool run(const char* action) {
        QProcess p;
        p.start("bash", {script_, QString::fromLatin1(action), dir_});
        return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QString script_, dir_;
    bool started_ = false;
};

int okLines(const QString& file, qint64 from = 0) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(from)) return 0;
    return int(f.readAll().count("\nOK "));
}

}  // namespace

class ServerSeatsTest : public QObject {
    Q_OBJECT

    bool skip() {
        if (testserver::available()) return false;
        qInfo("%s", qPrintable(testserver::unavailableReason()));
        return true;
    }
    static void seed(TempServerDatabase& db) { pg::seedDemo(db.settings(), smallCompany()); }

  private slots:
    void eightSeatsAtOnce() {
        if (skip()) QSKIP("no PostgreSQL test server");
        constexpr int kSeats = 8;
        constexpr double kSeconds = 8;
        TempServerDatabase db;
        seed(db);
        const Baseline before = baseline(db.admin());
        std::vector<std::unique_ptr<QProcess>> running;
        for (int i = 0; i < kSeats; ++i)
            running.push_back(
                startSeat(db.settingsFile(), 300 + i, kSeconds, db.dir() + QString("/seat%1.out").arg(i)));
        QVector<SeatLog> logs;
        for (int i = 0; i < kSeats; ++i) {
            QVERIFY(running[i]->waitForFinished(int(kSeconds * 1000) + 60000));
            logs << readSeatLog(db.dir() + QString("/seat%1.out").arg(i));
            QVERIFY2(logs.back().ready && logs.back().done,
                     qPrintable("seat ended early: " + logs.back().fatal));
        }
        int successes = 0, rents = 0;
        for (const SeatLog& log : logs) successes += log.successes(), rents += int(log.rents.size());
        qInfo("%d seats for %.0f s on the server: %d operations stored, %d rentals", kSeats, kSeconds,
              successes, rents);
        QVERIFY(rents > 0 && successes > 100);
        verifySaid(logs, false);
        verifyDatabase(db, logs, before, true);
    }

    // Writers killed with SIGKILL at random moments: the server undoes what a dead connection left
    // open, and nothing reported is missing.
    void killedSeatsLeaveNothingHalfDone() {
        if (skip()) QSKIP("no PostgreSQL test server");
        constexpr int kKills = 40, kAtOnce = 4;
        TempServerDatabase db;
        seed(db);
        const Baseline before = baseline(db.admin());
        QRandomGenerator random(2010);
        struct Running {
            std::unique_ptr<QProcess> process;
            QString out;
            qint64 killAt;
        };
        std::vector<Running> running;
        QVector<SeatLog> logs;
        QElapsedTimer clock;
        clock.start();
        int started = 0;
        while (int(logs.size()) < kKills) {
            while (int(running.size()) < kAtOnce && started < kKills) {
                const QString out = db.dir() + QString("/killed%1.out").arg(started);
                running.push_back({startSeat(db.settingsFile(), 2000 + started, 60, out), out,
                                   clock.elapsed() + random.bounded(100, 900)});
                ++started;
            }
            auto next =
                std::min_element(running.begin(), running.end(),
                                 [](const Running& a, const Running& b) { return a.killAt < b.killAt; });
            const qint64 wait = next->killAt - clock.elapsed();
            if (wait > 0) QThread::msleep(quint64(wait));
            next->process->kill();
            QVERIFY(next->process->waitForFinished(10000));
            logs << readSeatLog(next->out);
            QVERIFY2(logs.back().fatal.isEmpty(), qPrintable("seat failed: " + logs.back().fatal));
            running.erase(next);
        }
        verifySaid(logs, false);
        verifyDatabase(db, logs, before, false);
    }

    // The server restarted (stopped at once, as a crash stops it) while six seats work: the
    // operations in flight fail with a clear message, none is half-written, no reported write is
    // lost, and every seat goes on storing by itself once the server is back.
    void serverRestartedWhileSeatsWork() {
        if (skip()) QSKIP("no PostgreSQL test server");
        OwnServer server;
        if (!server.started()) {
            testserver::leftOut();
            QSKIP("no folder for a server of the test's own (MOTOTAXI_TEST_PG_CLUSTERS)");
        }
        constexpr int kSeats = 6;
        constexpr double kSeconds = 10;
        TempServerDatabase db(server.settings());
        seed(db);
        const Baseline before = baseline(db.admin());
        std::vector<std::unique_ptr<QProcess>> running;
        QStringList outs;
        for (int i = 0; i < kSeats; ++i) {
            outs << db.dir() + QString("/restart%1.out").arg(i);
            running.push_back(startSeat(db.settingsFile(), 400 + i, kSeconds, outs.back()));
        }
        // Every seat at work before the restart.
        QTRY_VERIFY_WITH_TIMEOUT(
            std::all_of(outs.cbegin(), outs.cend(), [](const QString& f) { return okLines(f) >= 3; }), 30000);
        QVector<qint64> atRestart;
        for (const QString& f : outs) atRestart << QFileInfo(f).size();
        QVERIFY(server.restart());
        QVector<SeatLog> logs;
        for (int i = 0; i < kSeats; ++i) {
            QVERIFY(running[i]->waitForFinished(int(kSeconds * 1000) + 60000));
            logs << readSeatLog(outs[i]);
            QVERIFY2(logs.back().ready && logs.back().done,
                     qPrintable("seat ended early: " + logs.back().fatal));
            QVERIFY2(okLines(outs[i], atRestart[i]) > 0,
                     qPrintable(QString("seat %1 stored nothing after the restart").arg(i)));
        }
        verifySaid(logs, true);
        int dropped = 0, stored = 0;
        for (const SeatLog& log : logs) {
            stored += log.successes();
            for (const QString& text : log.errors)
                dropped += expectedOnServer(text, true) && !expectedOnServer(text, false);
        }
        qInfo("%d seats, server restarted in their run: %d operations stored, %d told the connection failed",
              kSeats, stored, dropped);
        db.admin().close();
        verifyDatabase(db, logs, before, false);
    }
};

MOTOTAXI_TEST(ServerSeatsTest)
#include "test_server_seats.moc"
