// The demonstration company copied into an installed database, as mototaxi-admin demo does for a
// server: on the embedded engine (multi-row inserts, the SQL Server path's batches) and on
// PostgreSQL (COPY), every table as the seeder writes it, the install's reference rows kept, a
// database in use refused, a load that fails leaving nothing behind.
#include <QTest>

#include "data/Connection.h"
#include "data/DemoCopy.h"
#include "data/Errors.h"
#include "data/PgServer.h"
#include "db/DemoData.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestServer.h"

namespace {

db::DemoOptions company() {
    db::DemoOptions o;
    o.customers = 120;
    o.orders = 700;
    o.days = 10;
    o.streets = 90;
    o.couriers = 12;
    o.radios = 15;
    o.seed = 11;
    o.now = QDateTime(QDate(2009, 3, 2), QTime(9, 0));
    o.passwordHasher = [](const QString& typed) { return "verifier of " + typed; };
    return o;
}

// Copies through the data layer into another embedded file, in statements small enough that
// every table of some size takes several.
class EmbeddedTarget : public democopy::Target {
  public:
    explicit EmbeddedTarget(const QString& settingsFile)
        : db_(makeBackend(ConnectionSettings::fromFile(settingsFile))) {
        db_->open();
    }
    QString failAt;  // this table's load writes its rows, then fails

    QString scalar(const QString& sql) override { return db_->run(sql, {}).rows.value(0).value(0).toString(); }
    void execute(const QString& sql) override { db_->run(sql, {}); }
    void begin() override {
        db_->beginTransaction();
        // The file's call counts and history are copied with it; the servers' targets turn their
        // triggers off for the load, and SQLite has no such switch.
        for (const char* trigger : {"tc_pedido_insert", "tc_pedido_delete", "tc_pedido_telefone", "th_pedido_insert",
                                    "th_pedido_motoqueiro", "th_caixa_movimento", "th_motoqueiro_movimento",
                                    "th_locacao_radio", "th_devolucao_radio"})
            db_->run(QStringLiteral("DROP TRIGGER %1").arg(QLatin1String(trigger)), {});
    }
    void commit() override { db_->commit(); }
    void rollback() override { db_->rollback(); }
    void load(democopy::TableRows& rows) override {
        democopy::insertInBatches(*db_, rows, {50, 400}, democopy::MomentForm::Stored);
        if (rows.table() == failAt) throw DatabaseError("database or disk is full");
    }

  private:
    std::unique_ptr<Backend> db_;
};

// Every row of every table, each table's rows sorted; amounts to the four decimals of money
// (the generator's sums may carry a trace of binary rounding beyond them).
QStringList dump(TempDatabase& t, const QStringList& tables) {
    QStringList out;
    for (const QString& table : tables) {
        QStringList rows;
        for (const auto& row : t.sql("SELECT * FROM " + table).rows) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << (v.isNull() ? QStringLiteral("<null>")
                          : v.typeId() == QMetaType::Double
                              ? QString::number(v.toDouble(), 'f', 4) + ":double"
                              : v.toString() + ":" + v.typeName());
            rows << table + ": " + cells.join('|');
        }
        rows.sort();
        out << rows;
    }
    return out;
}

}  // namespace

class DemoCopyTest : public QObject {
    Q_OBJECT
    TempDatabase reference_;  // the company as the seeder writes it into a file of its own
    QStringList tables_;

    QStringList counts(Connection& c) {
        QStringList out;
        for (const QString& t : tables_)
            out << t + " " + c.run("select count(*) from dbo." + t, {}).rows.value(0).value(0).toString();
        return out;
    }

  private slots:
    void initTestCase() {
        db::seedDemo(reference_.server(), company());
        for (const auto& row : reference_
                                   .sql("SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                                        "NOT LIKE 'sqlite_%' AND name <> 'schema_version' ORDER BY name")
                                   .rows)
            tables_ << row[0].toString();
    }

    void everyTableAsTheSeederWritesIt_data() {
        QTest::addColumn<QString>("engine");
        QTest::newRow("embedded") << "embedded";
        QTest::newRow("postgresql") << "postgresql";
    }
    void everyTableAsTheSeederWritesIt() {
        QFETCH(QString, engine);
        std::unique_ptr<TempDatabase> file;
        std::unique_ptr<TempServerDatabase> server;
        std::function<void()> seed;
        QString ini;
        if (engine == "embedded") {
            file = std::make_unique<TempDatabase>();
            ini = file->settingsFile();
            seed = [&] {
                EmbeddedTarget target(ini);
                democopy::copyDemo(target, company());
            };
        } else {
            if (!testserver::available()) QSKIP(qPrintable(testserver::unavailableReason()));
            server = std::make_unique<TempServerDatabase>();
            ini = server->adminSettingsFile();
            seed = [&] { pg::seedDemo(server->settings(), company()); };
        }
        Connection copy(ini);
        QVERIFY(copy.run("select count(*) from dbo.tb_status_radio", {}).rows[0][0].toInt() > 0);
        seed();
        Connection seeded(reference_.settingsFile());
        QCOMPARE(counts(copy), counts(seeded));

        // The server's next key follows the copied ones.
        const qint64 highest = seeded.run("select max(ID_BAIRRO) from bairro", {}).rows[0][0].toLongLong();
        copy.run("insert into dbo.bairro (BAIRRO, PONTO) values ('BAIRRO NOVO', 'P')", {});
        QCOMPARE(copy.run("select ID_BAIRRO from dbo.bairro where BAIRRO = 'BAIRRO NOVO'", {})
                     .rows.value(0)
                     .value(0)
                     .toLongLong(),
                 highest + 1);

        const QStringList before = counts(copy);
        try {
            seed();
            QFAIL("a second demo went into a database holding one");
        } catch (const DatabaseError& e) {
            QVERIFY2(e.message().contains("already holds data"), qPrintable(e.message()));
        }
        QCOMPARE(counts(copy), before);
    }

    // Through the multi-row inserts: every value as generated, of the same type, the install's
    // reference rows once (also in a table the company adds to, as the neighbourhoods), the
    // tables in an order the foreign keys accept; a table of nothing but the install's is not sent.
    void insertsCarryEveryValue() {
        TempDatabase copy;
        QStringList added;  // the tables where the company has rows beside the install's
        for (const QString& t : tables_)
            if (reference_.scalar("SELECT count(*) FROM " + t).toInt() >
                copy.scalar("SELECT count(*) FROM " + t).toInt())
                added << t;
        QVERIFY(!added.contains("tb_status_radio"));
        QVERIFY(copy.scalar("SELECT count(*) FROM bairro").toInt() > 0 && added.contains("bairro"));
        EmbeddedTarget target(copy.settingsFile());
        const QStringList loaded = democopy::copyDemo(target, company());
        for (const QString& t : tables_) QCOMPARE(loaded.contains(t), added.contains(t));
        QCOMPARE(dump(copy, tables_), dump(reference_, tables_));
    }

    void failureMidwayLeavesTheDatabaseAsInstalled() {
        TempDatabase copy, installed;
        EmbeddedTarget target(copy.settingsFile());
        target.failAt = "pedido";
        QVERIFY_THROWS_EXCEPTION(DatabaseError, democopy::copyDemo(target, company()));
        QCOMPARE(dump(copy, tables_), dump(installed, tables_));
    }
};

MOTOTAXI_TEST(DemoCopyTest)
#include "test_demo_copy.moc"
