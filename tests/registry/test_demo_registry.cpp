// The order follow-up and registry server objects on the demonstration company, called with
// the program's own texts.
#include <QTest>

#include "data/Passwords.h"
#include "db/DemoData.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"

namespace {

// A fixed clock for the seeded orders, so that the day searched below is the last one seeded,
// whenever the tests run.
const QDateTime kNow(QDate(2009, 3, 2), QTime(14, 30));

QStringList names(const db::ResultSet& rs) {
    QStringList out;
    for (const auto& c : rs.columns) out << c.name;
    return out;
}

}  // namespace

// The demonstration data is seeded once and shared by all tests here, so a test that adds rows has
// to delete them again. Statements given to server().run are the program's own texts; those given
// to db_.sql or count go to the tables directly and supply the expected values.
class RegistryDemoTest : public QObject {
    Q_OBJECT
    TempDatabase db_;

    qint64 count(const QString& sql) { return db_.scalar(sql).toLongLong(); }

  private slots:
    void initTestCase() {
        db::DemoOptions o;
        o.customers = 300;
        o.orders = 3000;
        o.days = 15;
        o.streets = 200;
        o.now = kNow;
        o.passwordHasher = [](const QString& typed) { return hashPassword(upperAsciiLetters(typed)); };
        db::seedDemo(db_.server(), o);
    }

    void movementListIsOneRowPerOrder() {
        const auto rs =
            db_.server().run("select top 100 * from VW_Consulta_Pedido order by id_pedido desc ", {});
        // Names are compared with their exact case, and the positions matter too: the checks below
        // reach the columns by index.
        QCOMPARE(names(rs), (QStringList{"ID_PEDIDO", "TELEFONE", "SOLICITANTE", "Endereco", "ANTIGA",
                                         "BAIRRO", "TRAJETO", "VALOR", "CATEGORIA_TELEFONE", "USUARIO",
                                         "Data", "OBS", "ID_MOTOQUEIRO", "CANCELADO"}));
        using T = db::ColumnType;
        QCOMPARE(rs.columns[0].type, T::Integer);
        QCOMPARE(rs.columns[7].type, T::Money);
        QCOMPARE(rs.columns[10].type, T::DateTime);
        QCOMPARE(rs.columns[12].type, T::Text);
        QCOMPARE(rs.rows.size(), 100);
        QCOMPARE(rs.rows[0][0].toLongLong(), count("select max(id_pedido) from pedido"));
        // Strictly falling numbers also prove that no order appears twice among the hundred rows.
        for (int r = 1; r < rs.rows.size(); ++r)
            QVERIFY(rs.rows[r][0].toLongLong() < rs.rows[r - 1][0].toLongLong());
        for (const auto& row : rs.rows) QVERIFY(!row[3].toString().isEmpty());
        // Equal counts over the whole view show that its joins neither drop an order nor repeat
        // one.
        QCOMPARE(count("select count(*) from VW_Consulta_Pedido"), count("select count(*) from pedido"));
    }

    void searchOfADayHoldsItsOrders() {
        // The bounds are written year/day/month: 2009/02/03 means 2 March 2009, the day of kNow,
        // and so matches the 2009-03-02 prefix in the count. Read as year/month/day it would be 3
        // February, before the 15 seeded days.
        const auto rs = db_.server().run("exec proc_consulta_Pedido :dataI, :dataF",
                                         {"2009/02/03 00:00:00", "2009/02/03 23:59:59"});
        QCOMPARE(rs.rows.size(), count("select count(*) from pedido where datacad like '2009-03-02%'"));
        QVERIFY(!rs.rows.isEmpty());
        QCOMPARE(names(rs).value(12), "DAtacad");
        QCOMPARE(names(rs).last(), "CANCELADO");
    }

    void everyCustomerWithCalls() {
        const auto rs = db_.server().run("proc_consulta_DadosCliente", {});
        QCOMPARE(rs.rows.size(), count("select count(*) from cliente"));
        const int chamadas = names(rs).indexOf("CHAMADAS");
        qint64 calls = 0;
        for (const auto& row : rs.rows) calls += row[chamadas].toLongLong();
        // Orders from telephones that belong to no customer are left out of the expected sum,
        // since the list has no row to count them on.
        QCOMPARE(calls,
                 count("select count(*) from pedido where telefone in (select TELEFONE from cliente)"));
    }

    // The list is made row by row from the registry; it must give what one joined statement gives,
    // names compared as SQLite compares them (accents and characters past U+FFFF included),
    // blanks trimmed as SQLite trims them, streets without a name or with a blank one, and keys
    // far past the tables' row numbers.
    void customerListAsTheJoinedStatement() {
        // These streets cover outer and inner blanks, a name of blanks only, a NULL name and a
        // name stored as a blob instead of text.
        db_.sql(
            "INSERT INTO logradouro (ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO) VALUES "
            "(1000, 'PÇA', '  PRAÇA  X  '), (900001, NULL, '   '), (900002, 'RUA', NULL), "
            "(900003, 'AV', X'415620')");
        db_.sql("INSERT INTO bairro (ID_BAIRRO, BAIRRO, PONTO) VALUES (5000000, 'LONGE ', NULL)");
        struct Odd {
            const char* phone;
            const char* name;
            const char* number;
            int street;
            int neighbourhood;
        };
        // Several names differ only in accent, case or trailing blanks, and the two BETO rows can
        // be ordered only by telephone. The ZÉ pair tests the character order: in UTF-8 bytes
        // U+FFFD comes before U+1F600, but in UTF-16 units the emoji's surrogate D83D comes before
        // FFFD, so a plain QString comparison would swap them. The number with a tab keeps it,
        // because SQLite's trim removes only spaces.
        const Odd odd[] = {
            {"33990001", "ÁLVARO  ", " 12 ", 1, 1},    {"33990002", "ALVARO", "", 1, 1},
            {"33990003", "álvaro", "7\t", 1, 1},       {"33990004", "ZÉ \U0001F600", "1", 1, 1},
            {"33990005", "ZÉ \uFFFD", "2", 1, 1},      {"33990006", "ZÉ", " ", 1, 1},
            {"33990007", "BETO", "", 900001, 5000000}, {"33990008", "BETO", "3", 900002, 1},
            {"33990009", "CAIO", " ", 900003, 1},      {"33990010", "DUDA", "10 ", 1000, 5000000},
        };
        for (const Odd& o : odd)
            db_.sql(
                "INSERT INTO cliente (TELEFONE, NOME, ID_LOGRADOURO, NUMERO, ID_BAIRRO, ID_CIDADE, "
                "ID_CATEGORIA, "
                "DATACAD) VALUES (?, ?, ?, ?, ?, 1, 1, '2009-03-01 10:00:00')",
                {QString::fromLatin1(o.phone).toLongLong(), QString::fromUtf8(o.name), o.street,
                 QString::fromUtf8(o.number), o.neighbourhood});
        // The selected columns must stand in the procedure's order, as the comparison goes by
        // position. For the address, street 1000 with number '10 ' gives 'PRAÇA  X, 10', the inner
        // blanks kept; a NULL street name with number 3 gives ', 3'; a blank number becomes NULL
        // and takes its comma with it. Customers without orders get a NULL telephone from pc and 0
        // calls.
        const auto joined = db_.sql(
            "SELECT c.DATACAD, c.TELEFONE, c.NOME, l.LOGRADOURO, "
            "trim(coalesce(rtrim(l.NOME_LOGRADOURO), '') || coalesce(', ' || nullif(rtrim(c.NUMERO), ''), "
            "'')), "
            "c.COMPLEMENTO, c.ANTIGA, b.BAIRRO, cd.cidade, c.CEP, ct.categoria_telefone, u.usuario, "
            "c.REFERENCIA, "
            "pc.telefone, coalesce(pc.chamadas, 0), b.PONTO, c.UF FROM cliente c "
            "LEFT JOIN logradouro l ON l.ID_LOGRADOURO = c.ID_LOGRADOURO "
            "LEFT JOIN bairro b ON b.ID_BAIRRO = c.ID_BAIRRO LEFT JOIN cidade cd ON cd.id_cidade = "
            "c.ID_CIDADE "
            "LEFT JOIN categoria_telefone ct ON ct.id_categoria = c.ID_CATEGORIA "
            "LEFT JOIN usuario u ON u.id_usuario = c.ID_USUARIO "
            "LEFT JOIN (SELECT telefone, count(*) AS chamadas FROM pedido GROUP BY telefone) pc "
            "ON pc.telefone = c.TELEFONE ORDER BY c.NOME, c.TELEFONE");
        const auto listed = db_.server().run("proc_consulta_DadosCliente", {});
        QCOMPARE(listed.rows.size(), joined.rows.size());
        for (int r = 0; r < joined.rows.size(); ++r) {
            for (int c = 0; c < joined.rows[r].size(); ++c) {
                const QVariant& want = joined.rows[r][c];
                const QVariant& got = listed.rows[r][c];
                // Nullness is compared separately because a null QVariant converts to an empty
                // string, which would make NULL and '' look equal.
                QVERIFY2(got.isNull() == want.isNull() && got.toString() == want.toString(),
                         qPrintable(QString("row %1, %2: %3 instead of %4")
                                        .arg(r)
                                        .arg(listed.columns[c].name, got.toString(), want.toString())));
            }
        }
        // Later tests count the shared tables, so the added rows are removed, the customers before
        // the streets and neighbourhoods they refer to.
        db_.sql("DELETE FROM cliente WHERE TELEFONE BETWEEN 33990001 AND 33990010");
        db_.sql("DELETE FROM logradouro WHERE ID_LOGRADOURO IN (1000, 900001, 900002, 900003)");
        db_.sql("DELETE FROM bairro WHERE ID_BAIRRO = 5000000");
    }

    void streetsAndOldStreets() {
        QCOMPARE(db_.server().run("PROC_CONSULTA_LOGRADOURO :ENDERECO", {"%"}).rows.size(),
                 count("select count(*) from logradouro"));
        // LIKE '%' matches any text but not NULL, so a row with both names NULL is not returned;
        // the expected count leaves out the same rows.
        QCOMPARE(
            db_.server()
                .run("select * from RUA_ANTIGA where antiga like :Antiga or nome like :nome ", {"%", "%"})
                .rows.size(),
            count("select count(*) from RUA_ANTIGA where ANTIGA is not null or NOME is not null"));
    }

    void absentCouriersAreAtWorkWithoutARadio() {
        qint64 all = 0;
        // Each shift is asked for on its own and its rows are added up, to be compared below with
        // the call for shift 5, which returns the couriers of all four.
        for (int turno = 1; turno <= 4; ++turno) {
            const auto rs = db_.server().run("exec PRC_MOTOQUEIRO_AUSENTE :turno", {turno});
            all += rs.rows.size();
            for (const auto& row : rs.rows) {
                const QVariant m = row[0];
                QCOMPARE(row[2].toInt(), turno);
                // Exactly one record without a leaving date: the courier still works here.
                QCOMPARE(
                    count(
                        QString(
                            "select count(*) from tb_motoqueiro where Nr_Matricula = %1 and Dt_Saida is null")
                            .arg(m.toLongLong())),
                    1);
                // No radio rental in status 2 may exist for a courier who is listed as absent.
                QCOMPARE(count(QString("select count(*) from tb_locacao_radio where Nr_Matricula = %1 and "
                                       "Id_Status_Radio = 2")
                                   .arg(m.toLongLong())),
                         0);
            }
        }
        QCOMPARE(db_.server().run("exec PRC_MOTOQUEIRO_AUSENTE :turno", {5}).rows.size(), all);
        // Without this, empty results would pass every check above, since the loop over the rows
        // would never run.
        QVERIFY(all > 0);
    }
};

MOTOTAXI_TEST(RegistryDemoTest)
#include "test_demo_registry.moc"
