// A read-only procedure's reads spread over further connections see one state of the file, as
// its own connection's do, and rows made apart join as if made in one result.
#include <sqlite3.h>

#include <QDateTime>
#include <QTest>
#include <latch>

#include "db/EmbeddedServer.h"
#include "db/Error.h"
#include "db/Procedures.h"
#include "db/ResultRows.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"

namespace {

constexpr int kTasks = 3;

// Another seat's write, on a connection of its own.
void insertElsewhere(const QString& file) {
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    const int rc = sqlite3_exec(db, "INSERT INTO amostra VALUES (99)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QCOMPARE(rc, SQLITE_OK);
}

// The rows of amostra as each task counts them, and whether it ran on a connection of its own.
// The first task may have another seat write first, once every task has begun; the last may fail.
void addCounter() {
    static bool done = false;
    if (done) return;
    done = true;
    db::ProcedureRegistry::instance().add(
        {"test_parallel_reads_count",
         db::ServerObject::Kind::Procedure,
         {{"@file", db::ColumnType::Text}, {"@fail", db::ColumnType::Integer}},
         {{"counted", db::ColumnType::Integer}, {"elsewhere", db::ColumnType::Integer}},
         false},
        [](db::ProcContext& c) {
            sqlite3* const own = c.server().handle();
            const bool write = !c.isNull(0), fail = c.integer(1) != 0;
            std::latch written(1);
            qint64 counted[kTasks] = {};
            bool elsewhere[kTasks] = {};
            const auto count = [&](db::ProcContext& here, int task) {
                if (task > 0) written.wait();
                if (fail && task == kTasks - 1) throw db::Error("task failed");
                counted[task] = here.query("SELECT count(*) FROM amostra").rows[0][0].toLongLong();
                elsewhere[task] = here.server().handle() != own;
            };
            std::vector<db::ProcContext::Task> tasks;
            tasks.push_back([&](db::ProcContext& here) {
                if (write) insertElsewhere(c.text(0));
                written.count_down();
                count(here, 0);
            });
            for (int t = 1; t < kTasks; ++t) tasks.push_back([&count, t](db::ProcContext& here) { count(here, t); });
            c.together(tasks);
            db::ResultRows rows;
            for (int t = 0; t < kTasks; ++t) rows.push_back({counted[t], elsewhere[t] ? 1 : 0});
            return rows;
        });
}

}  // namespace

class ParallelReadsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { addCounter(); }

    void everyTaskReadsTheCallsState_data() {
        QTest::addColumn<bool>("inClientTransaction");
        QTest::newRow("a call of its own") << false;
        QTest::newRow("inside a client transaction") << true;
    }
    // A write another seat commits while the tasks run is seen by none of them; inside a client
    // transaction (which holds the write lock) the tasks read on its connection.
    void everyTaskReadsTheCallsState() {
        QFETCH(bool, inClientTransaction);
        TempDatabase t;
        t.sql("CREATE TABLE amostra (x)");
        t.sql("INSERT INTO amostra VALUES (1), (2)");
        auto server = db::EmbeddedServer::open(t.file());
        if (inClientTransaction) server->beginTransaction();
        const QVariant writer = inClientTransaction ? QVariant() : QVariant(t.file());
        for (int call = 0; call < 2; ++call) {  // the connections kept serve the next call alike
            const qint64 before = t.scalar("SELECT count(*) FROM amostra").toLongLong();
            const db::ResultSet rs = server->callProcedure("test_parallel_reads_count", {writer, 0});
            QCOMPARE(rs.rows.size(), kTasks);
            for (int task = 0; task < kTasks; ++task) {
                QCOMPARE(rs.rows[task][0].toLongLong(), before);
                QCOMPARE(rs.rows[task][1].toInt(), task > 0 && !inClientTransaction ? 1 : 0);
            }
            QCOMPARE(t.scalar("SELECT count(*) FROM amostra").toLongLong(), before + (inClientTransaction ? 0 : 1));
        }
        if (inClientTransaction) server->rollback();
    }

    // A task's error ends the call with it; the next call reads elsewhere again.
    void aFailedTaskFailsTheCall() {
        TempDatabase t;
        t.sql("CREATE TABLE amostra (x)");
        auto server = db::EmbeddedServer::open(t.file());
        QVERIFY_THROWS_EXCEPTION(db::Error, server->callProcedure("test_parallel_reads_count", {QVariant(), 1}));
        QVERIFY(!server->inTransaction());
        const db::ResultSet rs = server->callProcedure("test_parallel_reads_count", {QVariant(), 0});
        QCOMPARE(rs.rows[kTasks - 1][1].toInt(), 1);
    }

    // Rows made in parts over texts kept in the result read back as rows made in it, and can
    // still be rewritten.
    void partsJoinAsOneResult() {
        const QDateTime moment(QDate(2009, 3, 1), QTime(10, 0));
        db::ResultRows joined, alone;
        const qsizetype street = joined.keepUtf8("RUA T-25");
        alone.keepUtf8("RUA T-25");
        std::vector<db::ResultRows> parts;
        for (int p = 0; p < 3; ++p) {
            parts.push_back(joined.partOver());
            for (db::ResultRows* rows : {&parts.back(), &alone}) {
                for (int r = 0; r < 2; ++r) {
                    rows->beginRow();
                    rows->addKeptUtf8(street, 8);
                    rows->addUtf8(QByteArray::number(p * 10 + r).repeated(p + 1));
                    rows->addMomentUtf8("2009-03-01 10:00:00");
                    rows->addString(QString("ZÉ %1").arg(p));
                    rows->addValue(QVariant(moment.addDays(p)));
                    rows->addNull();
                    rows->addLongLong(p);
                }
            }
        }
        joined.append(std::move(parts));
        QCOMPARE(joined.toVectors(), alone.toVectors());
        QVERIFY(joined == alone);
        QCOMPARE(joined[4][1].toString(), QString("202020"));
        QCOMPARE(joined.utf8(5, 0).toByteArray(), QByteArray("RUA T-25"));
        joined.set(3, 1, QString("NOVO"));
        alone.set(3, 1, QString("NOVO"));
        joined.resizeRows(8);
        alone.resizeRows(8);
        QCOMPARE(joined.toVectors(), alone.toVectors());
    }
};

MOTOTAXI_TEST(ParallelReadsTest)
#include "test_parallel_reads.moc"
