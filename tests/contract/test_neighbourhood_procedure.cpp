// proc_cad_bairro held to one rule on every engine the suite runs (SQL Server's twin by the
// syntax check and test_tsql_scripts.cpp): the name is stored without the blanks around it, and a
// name already registered is refused, compared without those blanks, accents and case aside.
#include <libpq-fe.h>

#include <QTest>

#include "data/Errors.h"
#include "data/PgBackend.h"
#include "db/Functions.h"
#include "tests/contract/EngineSeats.h"
#include "tests/support/TestRegistry.h"

namespace {

using namespace contractfixture;

// Checks the rule for neighbourhood names at two levels: the key function in C++ on its own,
// without a database, and proc_cad_bairro on each engine that engineNames() gives. The procedure
// tests build a new EngineSeats per row, call the procedure and read the table back through
// names(), so that a refusal can be shown to leave the list as it was. names() skips row 0, keeps
// the order of the ids and cuts blanks at the end only, so a leading blank that got stored would
// still show. The last test needs a PostgreSQL server and looks at a query plan instead of rows.
QStringList names(EngineSeats& db) {
    QStringList out;
    for (const auto& row : db.sql("select BAIRRO from bairro where ID_BAIRRO <> 0 order by ID_BAIRRO").rows) {
        QString name = row[0].toString();
        while (name.endsWith(u' ')) name.chop(1);  // char(50) comes back padded
        out << name;
    }
    return out;
}

}  // namespace

class NeighbourhoodProcedureTest : public QObject {
    Q_OBJECT
  private slots:
    void theKeyFoldsBlanksAccentsAndCase_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::newRow("accents and case") << QString("São Jorge") << QString("SAO JORGE");
        QTest::newRow("blanks around, not inside") << QString("  campo  grande ") << QString("CAMPO  GRANDE");
        // One key letter comes out per letter given, in the same order. The last one, ÿ, has its
        // capital outside Latin-1, so upper-casing alone does not bring it to Y.
        QTest::newRow("every Latin-1 accent")
            << QString("ÀÁÂÃÄÅàáâãäåÈÉÊËèéêëÌÍÎÏìíîïÒÓÔÕÖòóôõöÙÚÛÜùúûüÇçÑñÝýÿ")
            << QString("AAAAAAAAAAAAEEEEEEEEIIIIIIIIOOOOOOOOOOUUUUUUUUCCNNYYY");
        // QString::trimmed() would cut this tab, so the key must cut blanks only.
        QTest::newRow("tabs are no blanks") << QString("\tBARRA") << QString("\tBARRA");
    }
    void theKeyFoldsBlanksAccentsAndCase() {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QCOMPARE(db::neighbourhoodKey(name), key);
    }

    void oneRuleOnEveryEngine_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("registered");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");  // empty: registered as typed, blanks around cut
        // %1 is the name as typed but without the blanks around it: "  pitubá  " is refused as
        // "pitubá", not as the registered PITUBA.
        const QString again = QString::fromUtf8("proc_cad_bairro: o bairro %1 já está cadastrado.");
        for (const QString& e : engineNames()) {
            const auto row = [&](const char* name, const QString& registered, const QString& typed,
                                 const QString& refusal) {
                QTest::addRow("%s, %s", qPrintable(e), name) << e << registered << typed << refusal;
            };
            row("case", "SÃO JORGE", "São Jorge", again.arg("São Jorge"));
            row("accents", "SÃO JORGE", "SAO JORGE", again.arg("SAO JORGE"));
            row("cedilla and tilde", "AÇÕES", "acoes", again.arg("acoes"));
            row("blanks around", "PITUBA", "  pitubá  ", again.arg("pitubá"));
            row("another name", "SÃO JORGE", "SÃO JORGE II", {});
            row("blanks inside count", "CAMPO GRANDE", "CAMPO  GRANDE", {});
            row("stored without blanks", "BARRA", "   STIEP   ", {});
        }
    }
    void oneRuleOnEveryEngine() {
        QFETCH(QString, engine);
        QFETCH(QString, registered);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        EngineSeats db(engine);
        const Args cadastra{{"@ponto", QString("P1")}};
        // Outside the try on purpose: a refusal of the first name is a failure, never the expected
        // one.
        db.call("proc_cad_bairro", with(cadastra, {{"@bairro", registered}}));
        const QStringList before = names(db);
        QCOMPARE(before, QStringList{registered});
        try {
            db.call("proc_cad_bairro", with(cadastra, {{"@bairro", typed}}));
            QVERIFY2(refusal.isEmpty(), qPrintable("taken: " + typed));
            // The new name is expected last because names() sorts by id; "   STIEP   " must come
            // back as "STIEP".
            QCOMPARE(names(db), before + QStringList{typed.trimmed()});
        } catch (const DatabaseError& e) {
            QCOMPARE(e.message(), refusal);
            QCOMPARE(names(db), before);
        }
    }

    // Of a name's blanks only those around it are cut: 50 letters with blanks around are a name
    // that fits, 51 are not.
    void theWidthIsTheTrimmedName_data() {
        QTest::addColumn<QString>("engine");
        for (const QString& e : engineNames()) QTest::newRow(qPrintable(e)) << e;
    }
    void theWidthIsTheTrimmedName() {
        QFETCH(QString, engine);
        EngineSeats db(engine);
        // 54 characters are sent, 2 + 50 + 2, so a width check made before trimming would refuse
        // them.
        db.call("proc_cad_bairro", {{"@bairro", "  " + QString(50, u'A') + "  "}});
        QCOMPARE(names(db), QStringList{QString(50, u'A')});
        // The letter differs from the name above, so a refusal cannot come from the name being
        // taken.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.call("proc_cad_bairro", {{"@bairro", QString(51, u'B')}}));
    }

    // The server's check finds the key in its index instead of reading every name.
    void theServerSeeksTheKey() {
        if (!testserver::available()) QSKIP(qPrintable(testserver::unavailableReason()));
        TempServerDatabase server;
        // Declared after the database, so the session is closed before the database object is
        // destroyed.
        const std::unique_ptr<PGconn, void (*)(PGconn*)> c(pg::connectSession(server.settings()), PQfinish);
        // On a nearly empty table the planner would prefer a sequential scan even with a fitting
        // index. The setting only makes such scans look costly: without a usable index the plan
        // would still show one.
        PQclear(PQexec(c.get(), "SET enable_seqscan = off"));
        PGresult* r = PQexec(
            c.get(), "EXPLAIN SELECT 1 FROM dbo.bairro b WHERE dbo.chave_bairro(b.BAIRRO) = 'SAO JORGE'");
        QString plan;
        for (int i = 0; i < PQntuples(r); ++i) plan += QString::fromUtf8(PQgetvalue(r, i, 0)) + "\n";
        // Freed before the check, since a failing QVERIFY2 leaves the function at once.
        PQclear(r);
        QVERIFY2(plan.contains("ix_bairro_chave"), qPrintable(plan));
    }
};

MOTOTAXI_TEST(NeighbourhoodProcedureTest)
#include "test_neighbourhood_procedure.moc"
