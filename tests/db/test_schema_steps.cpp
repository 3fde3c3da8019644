// Schema steps: an old file gains what a later step adds, a file of an earlier release
// upgrades, and a file newer than the program is refused.
#include <sqlite3.h>

#include <QTest>

#include "db/Error.h"
#include "db/Schema.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"

namespace {

bool hasColumn(db::EmbeddedServer& s, const QString& table, const QString& column) {
    for (const auto& row : s.exec("PRAGMA table_info(" + table + ")", {}).rows)
        if (row.value(1).toString() == column) return true;
    return false;
}

db::SchemaScripts withStep(int number, const char* sql) {
    db::SchemaScripts scripts = db::SchemaScripts::shipped();
    scripts.steps.push_back({number, QString("%1_test.sql").arg(number, 3, 10, QChar('0')), sql});
    return scripts;
}

// A file as the releases before numbered steps left it: every script applied and one row
// holding their hash.
void writeEarlierReleaseFile(const QString& file) {
    sqlite3* h = nullptr;
    QCOMPARE(sqlite3_open(file.toUtf8().constData(), &h), SQLITE_OK);
    const auto run = [h](const QByteArray& sql) {
        char* err = nullptr;
        const int rc = sqlite3_exec(h, sql.constData(), nullptr, nullptr, &err);
        if (rc != SQLITE_OK) qWarning("%s", err);
        sqlite3_free(err);
        return rc;
    };
    const db::SchemaScripts& shipped = db::SchemaScripts::shipped();
    QCOMPARE(run(shipped.steps.value(0).sql), SQLITE_OK);
    // Today's objects stand in for that release's; those on a later step's table cannot be made
    // on this file and are left out (the upgrade makes every object again).
    for (const auto& [name, sql] : shipped.objects)
        if (!sql.contains("pedido_alteracao")) QCOMPARE(run(sql), SQLITE_OK);
    QCOMPARE(run("CREATE TABLE schema_version (version TEXT NOT NULL);"
                 "INSERT INTO schema_version VALUES ('5e0c1d93a7');"
                 "INSERT INTO bairro (BAIRRO, PONTO) VALUES ('BARRA', 'PONTO 01');"),
             SQLITE_OK);
    sqlite3_close(h);
}

// A file as the release of that step left it, holding the company's rows of sql.
void writeStepFile(const QString& file, int step, const QByteArray& sql) {
    sqlite3* h = nullptr;
    QCOMPARE(sqlite3_open(file.toUtf8().constData(), &h), SQLITE_OK);
    const auto run = [h](const QByteArray& text) {
        char* err = nullptr;
        const int rc = sqlite3_exec(h, text.constData(), nullptr, nullptr, &err);
        if (rc != SQLITE_OK) qWarning("%s", err);
        sqlite3_free(err);
        return rc;
    };
    const db::SchemaScripts& shipped = db::SchemaScripts::shipped();
    for (const auto& s : shipped.steps)
        if (s.number <= step) QCOMPARE(run(s.sql), SQLITE_OK);
    QCOMPARE(run("CREATE TABLE schema_version (step INTEGER NOT NULL, objects TEXT NOT NULL);"
                 "INSERT INTO schema_version VALUES (" + QByteArray::number(step) + ", 'of an earlier step');" +
                 sql),
             SQLITE_OK);
    sqlite3_close(h);
}

}  // namespace

class SchemaStepsTest : public QObject {
    Q_OBJECT

  private slots:
    void laterStepAddsAColumnToAnOldFile() {
        TempDatabase t;
        t.sql("INSERT INTO bairro (BAIRRO) VALUES ('BARRA')");
        const int shippedStep = db::schemaStep(t.server());
        db::ensureSchema(t.server(),
                         withStep(shippedStep + 1, "ALTER TABLE pedido ADD COLUMN Nr_Teste INT;"));
        QVERIFY(hasColumn(t.server(), "pedido", "Nr_Teste"));
        QCOMPARE(db::schemaStep(t.server()), shippedStep + 1);
        QCOMPARE(t.scalar("SELECT count(*) FROM bairro WHERE ID_BAIRRO <> 0").toInt(), 1);
        // Run once: applying the same scripts again adds nothing (the ALTER would fail).
        db::ensureSchema(t.server(),
                         withStep(shippedStep + 1, "ALTER TABLE pedido ADD COLUMN Nr_Teste INT;"));
        // The program that knows only the shipped steps refuses the newer file.
        QVERIFY_THROWS_EXCEPTION(db::Error, db::ensureSchema(t.server()));
    }

    void failingStepLeavesTheFileAsItWas() {
        TempDatabase t;
        const int shippedStep = db::schemaStep(t.server());
        QVERIFY_THROWS_EXCEPTION(
            db::Error,
            db::ensureSchema(t.server(), withStep(shippedStep + 1,
                                                  "ALTER TABLE pedido ADD COLUMN Nr_Teste INT;"
                                                  "ALTER TABLE tabela_que_nao_existe ADD COLUMN x INT;")));
        QVERIFY(!hasColumn(t.server(), "pedido", "Nr_Teste"));
        QCOMPARE(db::schemaStep(t.server()), shippedStep);
    }

    void fileOfAnEarlierReleaseUpgrades() {
        QTemporaryDir dir;
        const QString file = dir.filePath("antigo.db");
        writeEarlierReleaseFile(file);
        auto server = db::EmbeddedServer::open(file);
        QCOMPARE(db::schemaStep(*server), db::SchemaScripts::shipped().steps.back().number);
        QCOMPARE(server->exec("SELECT rtrim(BAIRRO) FROM bairro", {}).rows.value(0).value(0).toString(),
                 QString("BARRA"));
        QCOMPARE(server->exec("SELECT objects FROM schema_version", {}).rows.value(0).value(0).toString(),
                 db::SchemaScripts::shipped().objectsHash());
        // And it opens again without redoing anything.
        server.reset();
        server = db::EmbeddedServer::open(file);
        QVERIFY(!server->exec("SELECT * FROM VW_CAD_MOTOQUEIRO", {}).columns.isEmpty());
    }

    // Step 4 gives a file of step 3 the neighbourhood, fare category and route of the destination
    // not given (key 0, fare 0), unless the company registered them under those names itself.
    void destinationNotGivenComesWithStepFour_data() {
        QTest::addColumn<QByteArray>("companyRows");
        QTest::addColumn<QString>("neighbourhoods");  // key and name of each "não informado"
        QTest::addColumn<QString>("routes");
        QTest::newRow("a company without them")
            << QByteArray("INSERT INTO bairro (BAIRRO) VALUES ('BARRA');") << "0 NÃO INFORMADO"
            << "0 NÃO INFORMADO 0,0";
        QTest::newRow("a company with its own")
            << QByteArray(
                   "INSERT INTO bairro (ID_BAIRRO, BAIRRO) VALUES (7, 'Não Informado');"
                   "INSERT INTO categoria_valor VALUES (3, 5, 6, 'X');"
                   "INSERT INTO trajeto2009 VALUES (9, 'NÃO INFORMADO  ', 3, NULL, 7);")
            << "7 Não Informado"
            << "9 NÃO INFORMADO 5,6";
    }
    void destinationNotGivenComesWithStepFour() {
        QFETCH(QByteArray, companyRows);
        QFETCH(QString, neighbourhoods);
        QFETCH(QString, routes);
        QTemporaryDir dir;
        const QString file = dir.filePath("passo3.db");
        writeStepFile(file, 3, companyRows);
        auto server = db::EmbeddedServer::open(file);
        QVERIFY(db::schemaStep(*server) >= 4);
        const auto joined = [&](const QString& sql) {
            QStringList out;
            for (const auto& row : server->exec(sql, {}).rows) out << row[0].toString();
            return out.join(" / ");
        };
        QCOMPARE(joined("SELECT ID_BAIRRO || ' ' || rtrim(BAIRRO) FROM bairro WHERE upper(BAIRRO) LIKE 'N_O "
                        "INFORMADO'"),
                 neighbourhoods);
        QCOMPARE(joined("SELECT id_trajeto || ' ' || TRAJETO || ' ' || valorDia || ',' || valorNoite FROM "
                        "vw_trajeto WHERE upper(TRAJETO) LIKE 'N_O INFORMADO'"),
                 routes);
        QCOMPARE(server->exec("SELECT count(*) FROM pragma_foreign_key_check", {}).rows[0][0].toInt(), 0);
    }

    // Step 8 indexes the names of a file's streets and routes as they stand, a pair the console
    // let in twice included, and the registry's check finds them through the index.
    void nameKeysComeWithStepEight() {
        QTemporaryDir dir;
        const QString file = dir.filePath("passo7.db");
        writeStepFile(file, 7,
                           "INSERT INTO cidade (id_cidade, cidade, Uf) VALUES (1, 'SALVADOR', 'BA');"
                           "INSERT INTO bairro (ID_BAIRRO, BAIRRO) VALUES (1, 'BARRA');"
                           "INSERT INTO logradouro (ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO) VALUES "
                           "(1, 'RUA', 'CHILE', 1), (2, ' rua', 'chile  ', 1);");
        auto server = db::EmbeddedServer::open(file);
        QVERIFY(db::schemaStep(*server) >= 8);
        const auto plan = [&](const QString& sql) {
            QStringList out;
            for (const auto& row : server->exec("EXPLAIN QUERY PLAN " + sql, {}).rows) out << row.last().toString();
            return out.join(" / ");
        };
        const QString street = plan(
            "SELECT 1 FROM logradouro WHERE ID_BAIRRO = 1 AND upper(ltrim(rtrim(NOME_LOGRADOURO))) = upper('x') "
            "AND upper(ltrim(rtrim(LOGRADOURO))) = upper('y') AND ID_LOGRADOURO <> -1");
        QVERIFY2(street.contains("USING INDEX ix_logradouro_chave"), qPrintable(street));
        QVERIFY2(plan("SELECT 1 FROM trajeto2009 WHERE upper(rtrim(trajeto)) = upper('x')")
                     .contains("USING INDEX ix_trajeto2009_chave"),
                 "route by name");
        QVERIFY_THROWS_EXCEPTION(db::Error, server->callProcedure("proc_cad_logradouro",
                                                                  {QVariant(), "Rua", "Chile", 1, QVariant(),
                                                                   QVariant(), 1, QVariant()}));
        QCOMPARE(server->exec("PRAGMA integrity_check", {}).rows[0][0].toString(), QString("ok"));
    }

    // Step 13 gives a file of step 7 that holds orders the booked rides' table; a ride names the
    // order it became, one ride per order at most.
    void bookedRidesComeWithStepThirteen() {
        QTemporaryDir dir;
        const QString file = dir.filePath("passo7.db");
        writeStepFile(file, 7,
                      "INSERT INTO usuario (usuario, senha) VALUES ('ANA', 'x');"
                      "INSERT INTO pedido (telefone, VALOR, ID_USUARIO) VALUES (32001234, 8, 1);");
        auto server = db::EmbeddedServer::open(file);
        QVERIFY(db::schemaStep(*server) >= 13);
        QCOMPARE(server->exec("SELECT count(*) FROM pedido", {}).rows[0][0].toInt(), 1);
        const QString ride =
            "INSERT INTO agenda_corrida (id_serie, dt_corrida, telefone, solicitante, VALOR, ID_USUARIO, "
            "id_pedido) "
            "VALUES (1, '2009-03-02 10:00:00', 32001234, 'ANA', 8, 1, 1)";
        server->exec(ride, {});
        QCOMPARE(server->exec("SELECT fl_cancelada || ' ' || (datacad IS NOT NULL) FROM agenda_corrida", {})
                     .rows[0][0]
                     .toString(),
                 QString("0 1"));
        QVERIFY_THROWS_EXCEPTION(db::Error, server->exec(ride, {}));
        QCOMPARE(server->exec("SELECT count(*) FROM pragma_foreign_key_check", {}).rows[0][0].toInt(), 0);
    }

    // Step 12 upgrades a file that holds orders: each stays in force and counted, the statistics'
    // index gains the mark of a cancelled order, and no change is recorded yet.
    void ordersStayInForceThroughStepTwelve() {
        QTemporaryDir dir;
        const QString file = dir.filePath("passo3.db");
        writeStepFile(file, 3,
                           "INSERT INTO bairro (ID_BAIRRO, BAIRRO) VALUES (1, 'BARRA');"
                           "INSERT INTO pedido (telefone, solicitante, id_bairro, VALOR, datacad) "
                           "VALUES (33330001, 'ANA', 1, 8, '2009-03-05 08:00:00');");
        auto server = db::EmbeddedServer::open(file);
        QVERIFY(db::schemaStep(*server) >= 12);
        const auto scalar = [&](const QString& sql) { return server->exec(sql, {}).rows.value(0).value(0); };
        QCOMPARE(scalar("SELECT count(*) FROM pedido WHERE dt_cancelamento IS NULL").toInt(), 1);
        QCOMPARE(scalar("SELECT count(*) FROM pedido_alteracao").toInt(), 0);
        QCOMPARE(
            scalar("SELECT name FROM pragma_index_info('ix_pedido_estatistica') ORDER BY seqno DESC LIMIT 1")
                .toString(),
            QString("dt_cancelamento"));
        const db::ResultSet counted =
            server->run("exec PROC_CHAMAS_BAIRRO :a, :b",
                        {QString("2009/05/03 00:00:00"), QString("2009/05/03 23:59:59")});
        QCOMPARE(counted.rows.size(), 1);
        QCOMPARE(counted.rows[0].value(1).toInt(), 1);
    }
};

MOTOTAXI_TEST(SchemaStepsTest)
#include "test_schema_steps.moc"
