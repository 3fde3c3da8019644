// Several seats on one database file at once, and seats killed in the middle of their work:
// what each seat was told it stored is stored, and the bookings add up.
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include "tests/e2e/Seats.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"

using namespace seats;

namespace {

// Sums the logs of a whole run, for the printed summary and for the check that a run exercised
// each kind of work. refusals counts error boxes, not failed operations.
struct Totals {
    int operations = 0, orders = 0, customers = 0, rents = 0, returns = 0, receipts = 0, refusals = 0;
    void add(const SeatLog& log) {
        operations += log.attempts;
        orders += int(log.orders.size());
        customers += int(log.customers.size());
        rents += int(log.rents.size());
        returns += int(log.returns.size());
        // receipts holds a list per entry, so the inner sizes are added: entries of 2 and 3
        // receipts count as 5.
        for (const auto& r : log.receipts) receipts += int(r.size());
        refusals += int(log.errors.size());
    }
    QString text() const {
        return QString("%1 operations: %2 orders, %3 customers, %4 rentals, %5 returns, %6 receipts, %7 refusals")
            .arg(operations).arg(orders).arg(customers).arg(rents).arg(returns).arg(receipts).arg(refusals);
    }
};

// The error boxes the seats saw: the refusals of competing seats, never a lock.
void verifyOnlyRefusals(const QVector<SeatLog>& logs) {
    for (const SeatLog& log : logs)
        for (const QString& text : log.errors) {
            // Tested before the general check, so a lock message fails here whatever
            // isExpectedRefusal makes of it.
            QVERIFY2(!text.contains("locked", Qt::CaseInsensitive) && !text.contains("busy", Qt::CaseInsensitive),
                     qPrintable(text));
            QVERIFY2(isExpectedRefusal(text), qPrintable("unexpected error box: " + text));
        }
}

// Callers pass exact as true only when every seat ran to its end; after kills it is false, since a
// kill can fall between a write and its report.
void verifyDatabase(TempDatabase& file, const QVector<SeatLog>& logs, const Baseline& before, bool exact) {
    db::EmbeddedServer& db = file.server();
    // The findings of all five checks are joined before the verdict, so one failure shows them
    // together.
    const QStringList found = integrity(db) + rentalsOneAtATime(db) + bookingsComplete(db, before) +
                              balancesAgree(db) + successesStored(db, logs, before, exact);
    QVERIFY2(found.isEmpty(), qPrintable(found.mid(0, 20).join("\n")));
}

}  // namespace

// Each test makes its own database and baseline, so neither depends on rows left by the other or
// on their order.
class SeveralSeatsTest : public QObject {
    Q_OBJECT
  private slots:
    void eightSeatsAtOnce() {
        constexpr int kSeats = 8;
        constexpr double kSeconds = 8;
        TempDatabase db;
        seedSmallCompany(db.server());
        const Baseline before = baseline(db.server());

        std::vector<std::unique_ptr<QProcess>> running;
        // All seats are started before any is waited for, so that they overlap; each writes to an
        // output file of its own.
        for (int i = 0; i < kSeats; ++i)
            running.push_back(startSeat(db.settingsFile(), 100 + i, kSeconds, db.dir() + QString("/seat%1.out").arg(i)));
        QVector<SeatLog> logs;
        for (int i = 0; i < kSeats; ++i) {
            QVERIFY(running[i]->waitForFinished(int(kSeconds * 1000) + 60000));
            QCOMPARE(running[i]->exitStatus(), QProcess::NormalExit);
            logs << readSeatLog(db.dir() + QString("/seat%1.out").arg(i));
            // Comes before the exit code check so that a seat that gave up shows its own fatal
            // text.
            QVERIFY2(logs.back().ready && logs.back().done, qPrintable("seat ended early: " + logs.back().fatal));
            QCOMPARE(running[i]->exitCode(), 0);
        }
        Totals t;
        for (const SeatLog& log : logs) t.add(log);
        qInfo("%d seats for %.0f s: %s", kSeats, kSeconds, qPrintable(t.text()));
        // A run in which nothing happened would satisfy the checks below; the deliberate faults
        // also need rows from this run to damage.
        QVERIFY(t.orders > 0 && t.customers > 0 && t.rents > 0 && t.returns > 0 && t.receipts > 0);

        verifyOnlyRefusals(logs);
        verifyDatabase(db, logs, before, true);
        // A failed QVERIFY inside a helper returns only from that helper, so the test has to ask
        // before going on.
        if (QTest::currentTestFailed()) return;

        // The checks see a fault when there is one: each broken on purpose, then undone.
        db::EmbeddedServer& server = db.server();
        // Runs the check on the same connection inside the open transaction, where the fault is
        // visible, and rolls back afterwards. before.rental is bound to every fault, so each
        // statement needs exactly one placeholder.
        const auto detects = [&](const char* fault, const std::function<QStringList()>& check) {
            server.beginTransaction();
            server.exec(QString::fromLatin1(fault), {before.rental});
            const bool seen = !check().isEmpty();
            server.rollback();
            return seen;
        };
        const auto bookings = [&] { return bookingsComplete(server, before); };
        QVERIFY(detects("delete from tb_motoqueiro_movimento where ID_MOVIMENTACAO = (select max(ID_MOVIMENTACAO) "
                        "from tb_motoqueiro_movimento where Id_Locacao > ?)",
                        bookings));
        // "? > 0" only uses up the bound value. Were it 0, max would give null, no row would go,
        // and the QVERIFY would fail.
        QVERIFY(detects("delete from tb_caixa_movimento where Id_Movimento_Caixa = (select max(Id_Movimento_Caixa) "
                        "from tb_caixa_movimento where Id_Tipo_Lancamento = 1 and ? > 0)",
                        bookings));
        // Picks a rental that has a later one of the same radio. If 11 and 15 share a radio, 11
        // now ends in 2999 and overlaps 15.
        QVERIFY(detects("update tb_locacao_radio set Dt_Devolucao = '2999-01-01 00:00:00' where Id_Locacao = "
                        "(select min(a.Id_Locacao) from tb_locacao_radio a where a.Id_Locacao > ? and "
                        "a.Id_Status_Radio <> 2 and exists (select 1 from tb_locacao_radio b where b.Cd_Radio = "
                        "a.Cd_Radio and b.Id_Locacao > a.Id_Locacao))",
                        [&] { return rentalsOneAtATime(server); }));
        QVERIFY(detects("delete from pedido where id_pedido = (select max(id_pedido) from pedido where ? > 0)",
                        [&] { return successesStored(server, logs, before, true); }));
    }

    // Writers killed with SIGKILL at random moments, from start-up to the middle of a booking.
    void killedSeatsLeaveNothingHalfDone() {
        constexpr int kKills = 100, kAtOnce = 4;
        TempDatabase db;
        seedSmallCompany(db.server());
        const Baseline before = baseline(db.server());
        // A fixed seed repeats the same delays on every run, though where a kill lands in a seat's
        // work still varies with scheduling.
        QRandomGenerator random(2009);

        struct Running {
            std::unique_ptr<QProcess> process;
            QString out;
            // Milliseconds on the test's clock, not a delay from the seat's own start.
            qint64 killAt;
        };
        std::vector<Running> running;
        QVector<SeatLog> logs;
        QElapsedTimer clock;
        clock.start();
        int started = 0, killed = 0, beforeReady = 0;
        while (killed < kKills) {
            // Keeps four seats running until 100 have been started, then lets them drain. running
            // cannot be empty below: with 99 killed, 100 have been started and one remains.
            while (int(running.size()) < kAtOnce && started < kKills) {
                const QString out = db.dir() + QString("/killed%1.out").arg(started);
                // The seat is given 60 seconds of work but is killed after 20 to 599 ms, so it
                // should not finish first.
                running.push_back({startSeat(db.settingsFile(), 1000 + started, 60, out), out,
                                   clock.elapsed() + random.bounded(20, 600)});
                ++started;
            }
            auto next = std::min_element(running.begin(), running.end(),
                                         [](const Running& a, const Running& b) { return a.killAt < b.killAt; });
            // Negative when the previous kill and its wait overran this seat's time; the seat is
            // then killed at once.
            const qint64 wait = next->killAt - clock.elapsed();
            if (wait > 0) QThread::msleep(quint64(wait));
            next->process->kill();
            // The log is read only once the process is gone and can write no more.
            QVERIFY(next->process->waitForFinished(10000));
            logs << readSeatLog(next->out);
            QVERIFY2(logs.back().fatal.isEmpty(), qPrintable("seat failed: " + logs.back().fatal));
            // Shows that the kill ended the seat; one that had finished by itself would give
            // NormalExit.
            QCOMPARE(next->process->exitStatus(), QProcess::CrashExit);
            if (!logs.back().ready) ++beforeReady;
            ++killed;
            // Last use of next, because erasing invalidates the iterator.
            running.erase(next);
        }
        Totals t;
        for (const SeatLog& log : logs) t.add(log);
        qInfo("%d seats killed (%d during start-up) in %.1f s; before the kills they reported %s", killed, beforeReady,
              clock.elapsed() / 1000.0, qPrintable(t.text()));
        verifyOnlyRefusals(logs);
        verifyDatabase(db, logs, before, false);
        if (QTest::currentTestFailed()) return;

        // The program starts on the file afterwards and works.
        const QString out = db.dir() + "/after.out";
        auto after = startSeat(db.settingsFile(), 5000, 1.5, out);
        QVERIFY(after->waitForFinished(60000));
        const SeatLog last = readSeatLog(out);
        QVERIFY2(last.ready && last.done, qPrintable(last.fatal));
        QVERIFY(last.successes() > 0);
        qInfo("afterwards one seat: %d operations, %d succeeded", last.operations, last.successes());
        // Added to the killed seats' logs and checked against the original baseline, so the last
        // check also shows that the new seat lost none of their reported work.
        logs << last;
        verifyOnlyRefusals(logs);
        verifyDatabase(db, logs, before, false);
    }
};

MOTOTAXI_TEST(SeveralSeatsTest)
#include "test_several_seats.moc"
