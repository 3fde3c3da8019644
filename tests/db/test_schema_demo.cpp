// The demonstration company and the operators' password verifiers.
#include <QTest>

#include "data/Passwords.h"
#include "db/DemoData.h"
#include "db/Error.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"

namespace {

// The clock handed to every demo load, fixed so that a load can be repeated and the dates expected
// below can be written out. With 12 days of history the first is 19 February 2009: 2 March itself
// and the eleven days before it.
const QDateTime kNow(QDate(2009, 3, 2), QTime(14, 30));

// A fresh set of options for each call, so a test may change one field without touching another
// test. The sizes are repeated as literals in the tests (150, 900, 120) and must change together
// with them.
db::DemoOptions smallCompany(quint64 seed = 7) {
    db::DemoOptions o;
    o.customers = 150;
    o.orders = 900;
    o.days = 12;
    o.streets = 120;
    o.seed = seed;
    o.now = kNow;
    // Upper-cased before hashing because the verifier is checked against the typed password
    // upper-cased the same way; hashed as it stands, "admin123" would never match "ADMIN123".
    o.passwordHasher = [](const QString& typed) { return hashPassword(upperAsciiLetters(typed)); };
    return o;
}

// Every row of every table but the salted verifiers, in key order.
QStringList dump(TempDatabase& t) {
    QStringList out;
    // usuario is left out here because its salted verifier differs between two loads of the same
    // seed; its other columns are added further down. Sorting by name keeps the dump independent
    // of the order in which tables were made.
    const auto tables = t.sql(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
        "AND name NOT IN ('schema_version', 'usuario') ORDER BY name");
    for (const auto& table : tables.rows) {
        // Without an order SQLite may return rows as it likes, and two equal companies could dump
        // differently. A table made WITHOUT ROWID would make this query fail.
        const auto rs = t.sql("SELECT * FROM " + table[0].toString() + " ORDER BY rowid");
        for (const auto& row : rs.rows) {
            QStringList cells;
            // NULL is spelled out, as toString() would give the same empty text for a NULL and for
            // an empty string.
            for (const QVariant& v : row) cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            out << table[0].toString() + ": " + cells.join('|');
        }
    }
    for (const auto& row : t.sql("SELECT id_usuario, usuario, acesso, id_funcionario FROM usuario").rows)
        out << QString("usuario: %1|%2|%3|%4")
                   .arg(row[0].toString(), row[1].toString(), row[2].toString(), row[3].toString());
    return out;
}

qint64 count(TempDatabase& t, const QString& sql) {
    return t.scalar(sql).toLongLong();
}

}  // namespace

// Each test loads into a TempDatabase of its own, which already holds the schema, so the tests
// depend on no order among themselves.
class DemoDataTest : public QObject {
    Q_OBJECT

  private slots:
    void sizesFollowTheOptions() {
        TempDatabase t;
        db::seedDemo(t.server(), smallCompany());
        QCOMPARE(count(t, "SELECT count(*) FROM cliente"), 150);
        QCOMPARE(count(t, "SELECT count(*) FROM pedido"), 900);
        QCOMPARE(count(t, "SELECT count(*) FROM logradouro"), 120);
        // Beside the schema's own neighbourhood and route of the destination not given (key 0).
        QCOMPARE(count(t, "SELECT count(*) FROM bairro WHERE ID_BAIRRO <> 0"), 40);
        // 1600 routes, as many as there are ordered pairs of the 40 neighbourhoods, a
        // neighbourhood paired with itself included.
        QCOMPARE(count(t, "SELECT count(*) FROM trajeto2009 WHERE id_trajeto <> 0"), 40 * 40);
        QCOMPARE(count(t, "SELECT count(*) FROM tb_motoqueiro"), 60);
        QCOMPARE(count(t, "SELECT count(*) FROM tb_radio"), 80);
        QCOMPARE(count(t, "SELECT count(*) FROM tb_Radio_Parceiro"), 80);
        QCOMPARE(count(t, "SELECT count(*) FROM usuario"), 2);
        // Only their presence is checked, as no option set here fixes how many there are.
        QVERIFY(count(t, "SELECT count(*) FROM tb_caixa_movimento") > 0);
        QVERIFY(count(t, "SELECT count(*) FROM RUA_ANTIGA") > 0);
        // The check yields one row per broken reference. It examines the stored rows themselves,
        // so it also finds those written while enforcement was off.
        QCOMPARE(count(t, "SELECT count(*) FROM pragma_foreign_key_check"), 0);
    }

    // Orders run up to "now" in key order; couriers who left take no orders afterwards; the
    // couriers of the running shift hold their radios.
    void historyIsConsistent() {
        TempDatabase t;
        db::seedDemo(t.server(), smallCompany());
        const QString now = kNow.toString("yyyy-MM-dd HH:mm:ss");
        // Moments are compared as text, which follows time only because year, month, day and hour
        // stand in that order with fixed widths.
        QVERIFY(t.scalar("SELECT max(datacad) FROM pedido").toString() < now);
        QVERIFY(t.scalar("SELECT min(datacad) FROM pedido").toString() >= "2009-02-19 00:00:00");
        // Pairs each order with the one of the next key; equal moments are allowed, and a gap in
        // the keys leaves its pair unchecked.
        QCOMPARE(count(t,
                       "SELECT count(*) FROM pedido a JOIN pedido b ON b.id_pedido = a.id_pedido + 1 "
                       "WHERE b.datacad < a.datacad"),
                 0);
        // Some courier must have left, or the zero asked for next would hold without testing
        // anything.
        QVERIFY(count(t, "SELECT count(*) FROM tb_motoqueiro WHERE Dt_Saida IS NOT NULL") > 0);
        // For a courier still working Dt_Saida is NULL, the comparison is NULL too, and the row
        // drops out.
        QCOMPARE(
            count(t,
                  "SELECT count(*) FROM pedido p JOIN tb_motoqueiro m ON m.Nr_Matricula = p.ID_MOTOQUEIRO "
                  "WHERE p.datacad > m.Dt_Saida"),
            0);
        QVERIFY(count(t, "SELECT count(*) FROM tb_locacao_radio WHERE Id_Status_Radio = 2") > 0);
        QCOMPARE(count(t,
                       "SELECT count(*) FROM tb_locacao_radio l JOIN tb_motoqueiro m USING (Nr_Matricula) "
                       "WHERE l.Id_Status_Radio = 2 AND m.Dt_Saida IS NOT NULL"),
                 0);
        // Every route named after a caller's neighbourhood and a destination exists.
        QCOMPARE(count(t,
                       "SELECT count(*) FROM pedido p JOIN trajeto2009 r ON r.id_trajeto = p.id_trajeto "
                       "WHERE r.id_bairro_origem <> p.id_bairro OR r.id_bairro_destino <> p.id_destino"),
                 0);
    }

    // The reports of the start-up modules find the demo's history of the period.
    void startupReportsReadTheHistory_data() {
        // Each call names its two parameters differently; the values are given as a list, start
        // first, so one pair serves all the rows.
        QTest::addColumn<QString>("call");
        QTest::newRow("calls") << "proc_chamadasbairro_periodo :dataI ,:dataF";
        QTest::newRow("advances") << "proc_vale_funcionario :dataI ,:dataF";
        QTest::newRow("left") << "proc_saida_motoqueiro :datainicio ,:Datafim";
        QTest::newRow("cash") << "PRS_CONSULTA_CAIXA_RELATORIO :datainicial ,:datafinal";
    }
    void startupReportsReadTheHistory() {
        QFETCH(QString, call);
        TempDatabase t;
        db::DemoOptions o = smallCompany();
        // Sixty days back from 2 March 2009 begin in early January, so the history starts inside
        // the period asked for.
        o.days = 60;
        db::seedDemo(t.server(), o);
        const db::ResultSet rs = t.server().run(call, {"2009/01/01 00:00:00", "2009/02/03 23:59:59"});
        QVERIFY(!rs.rows.isEmpty());
        for (const auto& row : rs.rows) QCOMPARE(row.size(), rs.columns.size());
    }

    void sameSeedSameCompany() {
        TempDatabase a, b, c;
        db::seedDemo(a.server(), smallCompany(7));
        db::seedDemo(b.server(), smallCompany(7));
        db::seedDemo(c.server(), smallCompany(8));
        const QStringList first = dump(a);
        // Keeps two nearly empty dumps from passing as equal companies; the orders and routes
        // alone make 2500 lines.
        QVERIFY(first.size() > 1000);
        QCOMPARE(dump(b), first);
        // Shows that the seed reaches the data; if it were ignored, the comparison above would
        // still pass.
        QVERIFY(dump(c) != first);
    }

    void refusesADatabaseWithData() {
        TempDatabase t;
        db::seedDemo(t.server(), smallCompany());
        // The refusal must come before any row is written: a second load let through would leave
        // 1800 orders and four users.
        QVERIFY_THROWS_EXCEPTION(db::Error, db::seedDemo(t.server(), smallCompany()));
        QCOMPARE(count(t, "SELECT count(*) FROM pedido"), 900);
        QCOMPARE(count(t, "SELECT count(*) FROM usuario"), 2);
    }

    // The load sets the orders' indexes and triggers aside and the file's settings too: all of
    // them are back afterwards, the calls counted, and a load that fails leaves nothing behind.
    void loadLeavesTheFileAsTheSchemaMadeIt() {
        TempDatabase t;
        // Joins name and SQL text of each object into one string. The inner sort matters because
        // objects dropped and made again move within sqlite_master; indexes SQLite makes by itself
        // have no SQL and are skipped.
        const QString objects =
            "SELECT group_concat(name || ':' || sql, ' ') FROM (SELECT name, sql FROM sqlite_master "
            "WHERE sql IS NOT NULL ORDER BY name)";
        const QString before = t.scalar(objects).toString();
        const qint64 cache = count(t, "PRAGMA cache_size");
        db::DemoOptions broken = smallCompany();
        broken.passwordHasher = nullptr;  // fails after the first rows went in
        QVERIFY_THROWS_EXCEPTION(db::Error, db::seedDemo(t.server(), broken));
        QCOMPARE(count(t, "SELECT count(*) FROM tb_funcionario"), 0);
        QCOMPARE(t.scalar(objects).toString(), before);

        // The same file now takes a full load, which would be refused had the failed one left data
        // behind.
        db::seedDemo(t.server(), smallCompany());
        QCOMPARE(t.scalar(objects).toString(), before);
        QCOMPARE(t.scalar("PRAGMA journal_mode").toString(), QString("wal"));
        QCOMPARE(count(t, "PRAGMA foreign_keys"), 1);
        // 2 is SQLite's FULL, the setting that waits for the disk at each commit.
        QCOMPARE(count(t, "PRAGMA synchronous"), 2);
        QCOMPARE(count(t, "PRAGMA cache_size"), cache);
        // The full join keeps telephones found on one side only, and IS NOT counts NULL against a
        // number as a difference. Three orders without a counter row give NULL IS NOT 3, which is
        // true; with <> the row would be lost.
        QCOMPARE(count(t,
                       "SELECT count(*) FROM (SELECT telefone, count(*) AS n FROM pedido GROUP BY telefone) p "
                       "FULL JOIN tb_chamadas_telefone c USING (telefone) WHERE c.chamadas IS NOT p.n"),
                 0);
        // Two empty tables would also show no difference.
        QVERIFY(count(t, "SELECT count(*) FROM tb_chamadas_telefone") > 10);
        const qint64 caller = count(t, "SELECT telefone FROM pedido LIMIT 1");
        // One more order for a known caller: if n were counted, both sides must now give n + 1.
        // Should the counting not be back in force, the counter would stay at n.
        t.sql("INSERT INTO pedido (telefone, VALOR) VALUES (?, 8)", {caller});  // counted from here on
        QCOMPARE(count(t, QString("SELECT chamadas FROM tb_chamadas_telefone WHERE telefone = %1").arg(caller)),
                 count(t, QString("SELECT count(*) FROM pedido WHERE telefone = %1").arg(caller)));
    }

    // The file fills up while the orders go in: the thread making them stops, however far ahead
    // of the writing it is, and nothing of the load stays.
    void failureWhileTheOrdersGoInUndoesTheLoad() {
        // Size of the same company without orders, measured in a database of its own. It places
        // the limit so that everything else fits and the file fills up only among the orders.
        qint64 pages = 0;
        {
            TempDatabase room;
            db::DemoOptions noOrders = smallCompany();
            noOrders.orders = 0;
            db::seedDemo(room.server(), noOrders);
            pages = count(room, "PRAGMA page_count");
        }
        TempDatabase t;
        const QString objects = "SELECT group_concat(name || ':' || sql, ' ') FROM sqlite_master";
        const QString before = t.scalar(objects).toString();
        db::DemoOptions o = smallCompany();
        o.orders = 100000;
        // SQLite keeps this limit per connection, not in the file. Forty pages of 4096 bytes are
        // 160 KB, under two bytes for each of the 100000 orders, so the load cannot finish.
        t.sql(QString("PRAGMA max_page_count = %1").arg(pages + 40));
        QVERIFY_THROWS_EXCEPTION(db::Error, db::seedDemo(t.server(), o));
        // Tables besides pedido are checked because the load must be undone as a whole, including
        // rows that went in before the orders.
        for (const char* table : {"pedido", "cliente", "logradouro", "usuario"})
            QCOMPARE(count(t, QString("SELECT count(*) FROM %1").arg(table)), 0);
        QCOMPARE(t.scalar(objects).toString(), before);
    }

    void demoUsersLogInWithTheirPasswords() {
        TempDatabase t;
        db::seedDemo(t.server(), smallCompany());
        const auto rs = t.sql("SELECT usuario, senha, acesso FROM usuario ORDER BY id_usuario");
        QCOMPARE(rs.rows.size(), 2);
        QCOMPARE(rs.rows[0][0].toString(), QString("ADMIN"));
        QCOMPARE(rs.rows[0][2].toString(), QString("3"));
        QVERIFY(verifyPassword(rs.rows[0][1].toString(), upperAsciiLetters("admin123")));
        // The other user's password must fail, which a verifier accepting everything would not
        // show.
        QVERIFY(!verifyPassword(rs.rows[0][1].toString(), upperAsciiLetters("operador123")));
        QCOMPARE(rs.rows[1][0].toString(), QString("OPERADOR"));
        QCOMPARE(rs.rows[1][2].toString(), QString("1"));
        QVERIFY(verifyPassword(rs.rows[1][1].toString(), upperAsciiLetters("OPERADOR123")));
    }
};

class PasswordsTest : public QObject {
    Q_OBJECT

  private slots:
    void upperCasesOnlyAsciiLetters_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("upper");
        QTest::newRow("plain") << "admin123"
                               << "ADMIN123";
        QTest::newRow("mixed") << "OpErAdOr"
                               << "OPERADOR";
        // Only the plain letters change: "ação é" becomes "AçãO é". QString::toUpper() would raise
        // ç, ã and é as well, and verifiers made with one rule would not match passwords typed
        // under the other.
        QTest::newRow("accents kept") << "ação é"
                                      << "AçãO é";
        QTest::newRow("upper accents kept") << "ÁGUA"
                                            << "ÁGUA";
        // These signs lie just outside the letter ranges: '{' follows 'z', and '_' stands between
        // 'Z' and 'a'. A range one too wide would turn '{' into '['.
        QTest::newRow("signs") << "a-z_{}"
                               << "A-Z_{}";
        QTest::newRow("empty") << ""
                               << "";
    }
    void upperCasesOnlyAsciiLetters() {
        QFETCH(QString, typed);
        QFETCH(QString, upper);
        QCOMPARE(upperAsciiLetters(typed), upper);
    }

    // The verifier is made from the password as set and checked against the password as typed
    // at login, both upper-cased the same way.
    void verifiesIgnoringAsciiCaseOnly_data() {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("same") << "admin123"
                              << "admin123" << true;
        QTest::newRow("capitals") << "admin123"
                                  << "ADMIN123" << true;
        QTest::newRow("mixed") << "Senha"
                               << "sEnHa" << true;
        QTest::newRow("wrong") << "admin123"
                               << "admin124" << false;
        // "Ação" becomes "AçãO" but "aÇão" becomes "AÇãO"; ç and Ç stay different, so the login is
        // refused.
        QTest::newRow("accent as stored") << "Ação"
                                          << "aÇão" << false;
        QTest::newRow("accent same") << "ação"
                                     << "AçãO" << true;
        QTest::newRow("empty typed") << "admin123"
                                     << "" << false;
    }
    void verifiesIgnoringAsciiCaseOnly() {
        QFETCH(QString, set);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        const QString hash = hashPassword(upperAsciiLetters(set));
        // The password must not be readable inside its own verifier.
        QVERIFY(!hash.contains(upperAsciiLetters(set)));
        QCOMPARE(verifyPassword(hash, upperAsciiLetters(typed)), accepted);
    }

    // Equal passwords give different verifiers because each gets its own salt, so a login is
    // checked through verifyPassword() and never by comparing two hashes.
    void verifierIsSaltedAndToleratesPadding() {
        const QString a = hashPassword("ADMIN123");
        const QString b = hashPassword("ADMIN123");
        QVERIFY(a != b);
        QVERIFY(a.startsWith("$argon2id$"));
        QVERIFY(verifyPassword(b, "ADMIN123"));
        QVERIFY(verifyPassword(a + "      ", "ADMIN123"));  // as a char column may return it
    }

    void malformedVerifiersNeverMatch_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << "";
        QTest::newRow("clear text") << "ADMIN123";
        // Thirty characters keep the "$argon2id$" start but lose the hash at the end, so a correct
        // prefix alone must not be enough.
        QTest::newRow("truncated") << hashPassword("ADMIN123").left(30);
    }
    // A stored value that cannot be read as a verifier has to give a plain false; clear text equal
    // to the typed password is refused too.
    void malformedVerifiersNeverMatch() {
        QFETCH(QString, stored);
        QVERIFY(!verifyPassword(stored, "ADMIN123"));
    }
};

MOTOTAXI_TEST(DemoDataTest)
MOTOTAXI_TEST(PasswordsTest)
#include "test_schema_demo.moc"
