// Reads sent together (Connection::runTogether, one round trip on PostgreSQL) answer as each
// would alone, on every engine; the first that fails throws, and the seat goes on working.
#include <QTest>

#include "data/Errors.h"
#include "tests/contract/EngineSeats.h"
#include "tests/support/TestRegistry.h"

using contractfixture::EngineSeats;

namespace {

// Runs several reads through one seat as a batch and holds each answer to what the same statement
// gives when run alone, on each engine the fixture names. EngineSeats writes the rows, a second
// seat taken from it does the reading, and compareResults checks column names, types, row counts
// and cells. The other test puts a failing statement after a good one, expects DatabaseError, and
// then uses the same seat for a single read and another batch.
void compareResults(const db::ResultSet& together, const db::ResultSet& alone) {
    // A failed QCOMPARE returns from this helper only, so the calling test has to ask
    // currentTestFailed() itself. Sizes are compared before any indexing, which keeps the loops
    // inside both results.
    QCOMPARE(together.columns.size(), alone.columns.size());
    for (qsizetype c = 0; c < alone.columns.size(); ++c) {
        QCOMPARE(together.columns[c].name, alone.columns[c].name);
        QCOMPARE(int(together.columns[c].type), int(alone.columns[c].type));
    }
    QCOMPARE(together.rows.size(), alone.rows.size());
    for (qsizetype r = 0; r < alone.rows.size(); ++r)
        for (qsizetype c = 0; c < alone.columns.size(); ++c) QCOMPARE(together.rows[r][c], alone.rows[r][c]);
}

}  // namespace

class RunTogetherTest : public QObject {
    Q_OBJECT

  private slots:
    void readsAnswerAsEachAlone_data() {
        QTest::addColumn<QString>("engine");
        for (const QString& engine : contractfixture::engineNames()) QTest::newRow(qPrintable(engine)) << engine;
    }
    void readsAnswerAsEachAlone() {
        QFETCH(QString, engine);
        EngineSeats db(engine);
        db.sql("insert into cidade (id_cidade, cidade, Uf) values (1, 'SALVADOR', 'BA')");
        // BARRA's NULL in PONTO sends a null cell through both ways of reading.
        db.sql("insert into bairro (ID_BAIRRO, BAIRRO, PONTO) values (1, 'PITUBA', 'P1'), (2, 'BARRA', NULL)");
        const std::unique_ptr<Connection> seatOwned = db.anotherSeat();
        Connection& seat = *seatOwned;
        const QVector<Statement> reads = {
            {"select * from bairro where BAIRRO like :b order by ID_BAIRRO", {QStringLiteral("%BA%")}},
            {"select top 5 cidade, Uf from cidade where id_cidade = :c", {1}},
            {"select * from bairro where ID_BAIRRO = :i", {99}},  // no rows
        };
        const QVector<db::ResultSet> together = seat.runTogether(reads);
        QCOMPARE(together.size(), reads.size());
        for (qsizetype i = 0; i < reads.size(); ++i) {
            compareResults(together[i], seat.run(reads[i].text, reads[i].values));
            if (QTest::currentTestFailed()) return;
        }
        // PITUBA and BARRA both contain BA, and no row has key 99. The fixed counts keep two
        // equally wrong results from passing as equal.
        QCOMPARE(together[0].rows.size(), 2);
        QCOMPARE(together[2].rows.size(), 0);
    }

    void theFirstFailureThrowsAndTheSeatGoesOn_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QVariant>("value");
        for (const QString& engine : contractfixture::engineNames()) {
            QTest::newRow(qPrintable(engine + ": no such table"))
                << engine << "select * from nenhuma_tabela where id = :i" << QVariant(1);
            QTest::newRow(qPrintable(engine + ": a text holding U+0000"))
                << engine << "select * from bairro where BAIRRO = :b" << QVariant(QString("PI") + QChar(0));
        }
    }
    void theFirstFailureThrowsAndTheSeatGoesOn() {
        QFETCH(QString, engine);
        QFETCH(QString, failing);
        QFETCH(QVariant, value);
        EngineSeats db(engine);
        db.sql("insert into bairro (ID_BAIRRO, BAIRRO, PONTO) values (1, 'PITUBA', 'P1')");
        const std::unique_ptr<Connection> seatOwned = db.anotherSeat();
        Connection& seat = *seatOwned;
        // The good read stands first, so the batch fails at its second statement, when one answer
        // is already due.
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 seat.runTogether({{"select * from bairro", {}}, {failing, {value}}}));
        // value(0).value(0) yields an empty value when no row comes back, so a lost row fails the
        // comparison instead of indexing out of range.
        QCOMPARE(seat.run("select BAIRRO from bairro where ID_BAIRRO = :i", {1}).rows.value(0).value(0).toString(),
                 QString("PITUBA"));
        QCOMPARE(seat.runTogether({{"select * from bairro", {}}, {"select * from bairro", {}}}).size(), 2);
    }
};

MOTOTAXI_TEST(RunTogetherTest)
#include "test_run_together.moc"
