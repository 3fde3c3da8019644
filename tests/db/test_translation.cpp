// The program's T-SQL texts run unchanged on the embedded server.
#include <QTest>

#include "db/Error.h"
#include "db/Functions.h"
#include "db/Procedures.h"
#include "db/Translate.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"

namespace {

// init() runs before every test function and data row, while the registry is one shared instance,
// so the flag lets the two procedures be added on the first call only.
void addTestProcedures() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = db::ProcedureRegistry::instance();
    using Kind = db::ServerObject::Kind;
    // Hands its two arguments back as a single row, so a test sees exactly what argument matching
    // and type conversion made of them.
    r.add({"test_echo",
           Kind::Procedure,
           {{"@a", db::ColumnType::Integer}, {"@b", db::ColumnType::Text}},
           {{"a", db::ColumnType::Integer}, {"b", db::ColumnType::Text}},
           false},
          [](db::ProcContext& c) { return QVector<QVector<QVariant>>{{c.arg(0), c.arg(1)}}; });
    // Writes a row and then throws, which gives failingProcedureLeavesNothing() a write that has
    // to be undone. It declares no result columns.
    r.add({"test_fails_after_write", Kind::Procedure, {{"@v", db::ColumnType::Integer}}, {}, true},
          [](db::ProcContext& c) -> QVector<QVector<QVariant>> {
              c.execute("insert into t_scratch (v) values (?)", {c.arg(0)});
              throw db::Error("refused by the procedure");
          });
}

}  // namespace

// Runs T-SQL texts through a real embedded server and also checks db::translate() and the helper
// functions directly. QtTest calls init() and cleanup() around each test function and each data
// row, so a test may delete or add rows without disturbing the next one.
class TranslationTest : public QObject {
    Q_OBJECT
    TempDatabase* tdb = nullptr;

private slots:
    void init() {
        addTestProcedures();
        tdb = new TempDatabase;
        tdb->sql("create table t_scratch (id integer primary key autoincrement, v int, nome varchar(50), "
                 "valor money, quando datetime)");
        // integerLikeIsAnIndexedEquality() looks for this index by name in the query plan.
        tdb->sql("create index ix_scratch_v on t_scratch (v)");
        // The table is new, so the ids are 1 to 10. i % 3 puts v = 1 on ids 1, 4, 7 and 10, v = 2
        // on 2, 5 and 8, and v = 0 on 3, 6 and 9; quando runs from 1 to 10 March 2009 at noon. The
        // counts expected below rest on these values.
        for (int i = 1; i <= 10; ++i)
            tdb->sql("insert into t_scratch (v, nome, valor, quando) values (?, ?, ?, ?)",
                     {i % 3, QString("NOME %1").arg(i), 0.10, QString("2009-03-%1 12:00:00").arg(i, 2, 10, QChar('0'))});
    }
    void cleanup() { delete tdb; }

    void topBecomesLimit() {
        // The limit has to take effect after the sort: ids 10, 9 and 8 come back, not the first
        // three rows written.
        const auto rs = tdb->server().run("select top 3 * from t_scratch order by id desc ", {});
        QCOMPARE(rs.rows.size(), 3);
        QCOMPARE(rs.rows[0][0].toInt(), 10);
        QCOMPARE(rs.rows[2][0].toInt(), 8);
    }

    void procedureCallForms_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("exec") << "exec test_echo :a,:b";
        QTest::newRow("EXEC spaced") << "EXEC test_echo :a ,:b ";
        // Without "exec" and in capitals, the text is known as a call only by its first word,
        // compared with the registered names without regard to case.
        QTest::newRow("bare") << "TEST_ECHO :a, :b";
        QTest::newRow("dbo prefix") << "exec dbo.test_echo :a,:b";
        // Here the parameter names stand before the markers, and the values still have to reach @a
        // and @b.
        QTest::newRow("named") << "exec test_echo @a = :a, @b = :b";
    }
    void procedureCallForms() {
        QFETCH(QString, text);
        const auto rs = tdb->server().run(text, {QString("42"), QString("x")});
        QCOMPARE(rs.rows.size(), 1);
        QCOMPARE(rs.rows[0][0].toLongLong(), 42);  // converted to the declared integer
        QCOMPARE(rs.rows[0][1].toString(), QString("x"));
        // The column name comes from the result columns declared at registration, since no select
        // names it.
        QCOMPARE(rs.columns[1].name, QString("b"));
    }

    // The procedure still runs when fewer values come than it declares: arg(0) and arg(1) both
    // exist and are null.
    void missingTrailingArgumentsAreNull() {
        const auto rs = tdb->server().run("exec test_echo", {});
        QVERIFY(rs.rows[0][0].isNull());
        QVERIFY(rs.rows[0][1].isNull());
    }

    // Three refusals: a name that is not registered, three arguments for two parameters, and a
    // text that cannot become the declared integer.
    void procedureErrors() {
        QVERIFY_THROWS_EXCEPTION(db::Error, tdb->server().run("exec no_such_proc :a", {1}));
        QVERIFY_THROWS_EXCEPTION(db::Error, tdb->server().run("exec test_echo :a,:b,:c", {1, 2, 3}));
        QVERIFY_THROWS_EXCEPTION(db::Error, tdb->server().run("exec test_echo :a", {QString("abc")}));
    }

    void failingProcedureLeavesNothing() {
        // No client transaction is open here, so the server itself has to take back the insert
        // made before the throw.
        QVERIFY_THROWS_EXCEPTION(db::Error, tdb->server().run("exec test_fails_after_write :v", {99}));
        QCOMPARE(tdb->scalar("select count(*) from t_scratch where v = 99").toInt(), 0);
        // Inside a client transaction the procedure's savepoint undoes only its own work.
        tdb->server().beginTransaction();
        tdb->server().run("insert into t_scratch (v) values (:v)", {77});
        // The row with 77 was written before this call in the same transaction. The failure must
        // leave that transaction open, so that commit() still stores 77 while 99 is gone.
        QVERIFY_THROWS_EXCEPTION(db::Error, tdb->server().run("exec test_fails_after_write :v", {99}));
        tdb->server().commit();
        QCOMPARE(tdb->scalar("select count(*) from t_scratch where v = 77").toInt(), 1);
        QCOMPARE(tdb->scalar("select count(*) from t_scratch where v = 99").toInt(), 0);
    }

    void schemaPrefixAndSemicolon() {
        // No nome equals 'dbo.x', so the rows come from v = 0 alone. The text also carries a space
        // and a semicolon after its last marker.
        const auto rs = tdb->server().run("Select * from dbo.t_scratch where nome = 'dbo.x' or v = :v ;", {0});
        QCOMPARE(rs.rows.size(), 3);  // 3, 6, 9; the literal is left alone
    }

    void markersInsideLiteralsAreText() {
        // Only one value is passed for two words that begin with a colon; counting the quoted one
        // as a marker would upset the binding of 5.
        const auto rs = tdb->server().run("select ':naoemarcador' as t, :v as v", {5});
        QCOMPARE(rs.rows[0][0].toString(), QString(":naoemarcador"));
        QCOMPARE(rs.rows[0][1].toInt(), 5);
    }

    void integerLikeIsAnIndexedEquality() {
        // The operator is chosen when the text is written, not when it is translated: the same
        // translation gives "v = ?" for the integer 1 and "like ?" for the text "1%".
        const auto t = db::translate("select top 5 * from t_scratch where v like :p order by id desc", [](auto&) { return false; });
        QVERIFY(t.sqliteText({QVariant(1)}).contains("v = ?"));
        QVERIFY(t.sqliteText({QVariant("1%")}).contains("like ?"));
        // SQLite puts the readable description of a plan step in the last column, and it names the
        // index when one is used. A plain "like" on an integer column could not use it.
        const auto plan = tdb->sql("explain query plan " + t.sqliteText({QVariant(1)}), {1});
        QVERIFY(plan.rows[0].last().toString().contains("ix_scratch_v"));
        const auto rs = tdb->server().run("select top 5 * from t_scratch where v like :p order by id desc", {1});
        QCOMPARE(rs.rows.size(), 4);  // 1, 4, 7, 10
        QCOMPARE(rs.rows[0][0].toInt(), 10);
    }

    // The same pieces written for PostgreSQL: numbered markers, "like" ignoring case with the
    // backslash a plain character, and the integer "like" still an equality.
    void postgresTexts_data() {
        QTest::addColumn<QString>("tsql");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("postgres");
        // An integer value turns "like" into "=". The "dbo." prefix goes, and "top 5" moves behind
        // the order by as "limit 5".
        QTest::newRow("integer like") << "select top 5 * from dbo.VW_PEDIDO_NEW where telefone like :pTelefone "
                                         "order by id_pedido desc"
                                      << QVariant(71234567)
                                      << "select * from VW_PEDIDO_NEW where telefone = $1 order by id_pedido desc "
                                         "limit 5";
        QTest::newRow("text like") << "SELECT * FROM VW_TRAJETO WHERE TRAJETO LIKE :pTRAJETO" << QVariant("ba%")
                                   << "SELECT * FROM VW_TRAJETO WHERE TRAJETO ilike $1 ESCAPE ''";
        // Only the operator changes: the quoted 'like' stays, and "not like" becomes "not ilike".
        QTest::newRow("like in a literal kept") << "select * from t where a = 'like' or b not like :p"
                                                << QVariant("x") << "select * from t where a = 'like' or b not ilike $1 ESCAPE ''";
        // "like" counts only as a whole word, so column names that contain it are kept.
        QTest::newRow("name with like in it") << "select likes, unlike from t where id = :id" << QVariant(1)
                                              << "select likes, unlike from t where id = $1";
    }
    void postgresTexts() {
        QFETCH(QString, tsql);
        QFETCH(QVariant, value);
        QFETCH(QString, postgres);
        // postgresText() takes the values as well, because their type decides between "=" and
        // "ilike".
        QCOMPARE(db::translate(tsql, [](auto&) { return false; }).postgresText({value}), postgres);
    }

    void postgresProcedureCall() {
        // The constant 1 takes a place of its own between the two markers, so the call text has $1
        // to $3 for three arguments. The word "exec" is enough to make it a procedure, even though
        // the predicate passed here answers false.
        const auto t = db::translate("exec dbo.pri_locacao :a, 1, :b", [](auto&) { return false; });
        QVERIFY(t.isProcedure);
        QCOMPARE(db::postgresCallText(t.call.name, int(t.call.markerIndex.size())),
                 QString("SELECT * FROM pri_locacao($1, $2, $3)"));
        // With no arguments the brackets are still written, and the name keeps its mixed case.
        QCOMPARE(db::postgresCallText("PROC_lista_Radio_locado", 0), QString("SELECT * FROM PROC_lista_Radio_locado()"));
    }

    void caseAndAccentsIgnored_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("accented lower vs upper") << "CONCEIÇÃO" << "conceição%" << true;
        QTest::newRow("prefix") << "São Marcos" << "SÃO%" << true;
        QTest::newRow("underscore") << "RUA A" << "RUA _" << true;
        QTest::newRow("quote literal") << "D'AVILA" << "d'a%" << true;
        QTest::newRow("middle wildcard") << "AVENIDA SETE" << "%SETE" << true;
        // "_" stands for exactly one character, so "CE_" fits three letters and not the six of
        // CENTRO.
        QTest::newRow("no match") << "CENTRO" << "CE_" << false;
        // Case is folded for accented letters too, but the accent itself still counts: A and Ã are
        // different letters.
        QTest::newRow("different accent") << "SAO" << "SÃO" << false;
    }
    void caseAndAccentsIgnored() {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        // The pattern comes first here, the reverse of the SQL "text like pattern". The next line
        // asks the same through the server, so the function and the operator have to agree.
        QCOMPARE(db::likeMatch(pattern, text), matches);
        QCOMPARE(tdb->server().run("select :t like :p", {text, pattern}).rows[0][0].toInt(), matches ? 1 : 0);
    }

    void upperHandlesAccents() {
        // SQLite's built-in upper() changes only ASCII letters by default, so this needs an
        // upper() that knows the accented ones.
        QCOMPARE(tdb->server().run("select upper(:t)", {QString("conceição à ü")}).rows[0][0].toString(),
                 QString("CONCEIÇÃO À Ü"));
    }

    void moneySumIsExact() {
        // The ten rows of init() hold 0.10 each and would add 1.00 to the total. With them gone,
        // 1000 rows of 0.10 make 100.
        tdb->sql("delete from t_scratch");
        // One transaction around the loop saves a commit for each of the thousand inserts.
        tdb->server().beginTransaction();
        for (int i = 0; i < 1000; ++i) tdb->sql("insert into t_scratch (valor) values (0.10)");
        tdb->server().commit();
        QCOMPARE(tdb->scalar("select money_sum(valor) from t_scratch").toDouble(), 100.0);
        // "where 0" selects no row, and the sum of no rows is null rather than 0, as with SQL's
        // own sum.
        QVERIFY(tdb->scalar("select money_sum(valor) from t_scratch where 0").isNull());
    }

    void yearDayMonthTextsCompareAsMoments() {
        // 1 to 3 March 2009 as the program sends it.
        const auto rs = tdb->server().run("select count(*) from t_scratch where quando between ydm(:a) and ydm(:b)",
                                          {QString("2009/01/03 00:00:00"), QString("2009/03/03 23:59:59")});
        // The middle number is the day: the range runs from 1 March 00:00:00 to 3 March 23:59:59,
        // which takes in the noon rows of 1, 2 and 3 March.
        QCOMPARE(rs.rows[0][0].toInt(), 3);
        QCOMPARE(db::storedMomentFromYdm("2008/25/11 19:30:00"), QString("2008-11-25 19:30:00"));
        QVERIFY(db::storedMomentFromYdm("2008/11/25 19:30:00").isEmpty());  // month 25 does not exist
    }

    void declaredTypesReachTheClient() {
        const auto rs = tdb->server().run("select top 1 id, nome, valor, quando from t_scratch", {});
        // The types follow the column declarations in init(): integer, varchar, money and
        // datetime.
        QCOMPARE(rs.columns[0].type, db::ColumnType::Integer);
        QCOMPARE(rs.columns[1].type, db::ColumnType::Text);
        QCOMPARE(rs.columns[2].type, db::ColumnType::Money);
        QCOMPARE(rs.columns[3].type, db::ColumnType::DateTime);
        QCOMPARE(rs.rows[0][3].toDateTime(), QDateTime(QDate(2009, 3, 1), QTime(12, 0)));
    }

    void engineErrorsCarryTheirText() {
        try {
            tdb->server().run("select * from no_such_table", {});
            // Reached only when run() does not throw; without it a missing error would pass
            // unnoticed.
            QFAIL("no error");
        } catch (const db::Error& e) {
            QVERIFY(e.text().contains("no such table: no_such_table"));
        }
    }
};

MOTOTAXI_TEST(TranslationTest)
#include "test_translation.moc"
