// The server objects the call area reads: the customer view, the last orders, the route list
// with its fares and the radios on rent; and that the per-keystroke reads stay index lookups.
#include <QTest>

#include "db/Procedures.h"
#include "db/Translate.h"
#include "tests/dispatch/test_call_fixture.h"
#include "tests/support/TestRegistry.h"

using namespace callfixture;

// Runs the reads behind a call against temporary databases and compares the rows, column types and
// query plans that come back. Every test builds its own TempDatabase, so none depends on another's
// changes or on the order they run in. The tests that look at rows fill it with seed(), change
// what the case needs, read through db.sql or db.server().run, and pick cells by column name with
// field(). The last test seeds nothing: it passes the statements through sqliteText() and examines
// how SQLite would execute them.
class CallServerObjectsTest : public QObject {
    Q_OBJECT

    static QVariant field(const db::ResultSet& rs, int row, const char* column) {
        const int c = rs.columnIndex(QString::fromUtf8(column));
        // A column the result lacks, or a row past its end, gives a null QVariant, the same as a
        // null cell. A test that expects null must therefore check that the column exists first.
        return c < 0 || row >= rs.rows.size() ? QVariant() : rs.rows[row][c];
    }

    // The statement as the embedded server runs it for these values.
    static QString sqliteText(const QString& tsql, const QVector<QVariant>& values) {
        // The translator is handed this test to tell whether a name belongs to a registered
        // procedure; find() gives nullptr for one that doesn't.
        const auto isProc = [](const QString& n) {
            return db::ProcedureRegistry::instance().find(n) != nullptr;
        };
        return db::translate(tsql, isProc).sqliteText(values);
    }

  private slots:
    void customerView_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QVariant>("telephone");
        QTest::addColumn<bool>("found");
        // The same number is asked as text and as an integer, since both kinds of value must find
        // the one customer.
        QTest::newRow("fone as typed text") << "fone" << QVariant(QString::number(kCustomer)) << true;
        QTest::newRow("telefone as text") << "telefone" << QVariant(QString::number(kCustomer)) << true;
        QTest::newRow("telefone as integer") << "telefone" << QVariant(kCustomer) << true;
        QTest::newRow("unknown number") << "fone" << QVariant(QString("32345679")) << false;
        // Seven digits must find nobody: the view is asked with =, so a prefix is no match while
        // the number is still being typed.
        QTest::newRow("partial number") << "fone" << QVariant(QString("3234567")) << false;
        QTest::newRow("empty box") << "fone" << QVariant(QString()) << false;
    }
    void customerView() {
        QFETCH(QString, where);
        QFETCH(QVariant, telephone);
        QFETCH(bool, found);
        TempDatabase db;
        seed(db);
        // A column name can't be a bound parameter, so it is joined into the text; only the
        // telephone is bound.
        const auto rs = db.sql("select * from VW_CONSULTA_CLIENTE_TEL where " + where + " = ?", {telephone});
        // Exactly one row also shows that the view's joins don't repeat the customer.
        QCOMPARE(rs.rows.size(), found ? 1 : 0);
        if (!found) return;
        const std::pair<const char*, QVariant> expected[] = {
            {"nome", "MARIA DA SILVA"},
            {"logradouro", "RUA"},
            {"nome_logradouro", "RUA DAS FLORES"},
            {"numero", "120"},
            {"antiga", QVariant()},
            {"complemento", "APTO 101"},
            {"bairro", "PITUBA"},
            {"cidade", "SALVADOR"},
            {"uf", "BA"},
            {"cep", "41810-000"},
            {"CATEGORIA_TELEFONE", "RESIDENCIAL"},
            {"CHAMADAS", 7},
            {"PONTO", "PONTO 01"},
            {"id_logradouro", kFlores},
            {"id_bairro", kPituba},
            {"id_cidade", 1},
            {"id_categoria", 1},
            {"USUARIO", "CADASTRO"},
        };
        for (const auto& [column, value] : expected) {
            // Checked before the value: field() gives null for an absent column, and "antiga",
            // expected null, would pass without it.
            QVERIFY2(rs.columnIndex(column) >= 0, column);
            QCOMPARE(field(rs, 0, column).toString(), value.toString());
            // Text alone can't tell null from an empty string, as both read as "".
            QCOMPARE(field(rs, 0, column).isNull(), value.isNull());
        }
    }

    // char columns of a server come back padded; the view gives names that compare as typed.
    void customerViewTrimsPaddedTexts() {
        TempDatabase db;
        seed(db);
        // The padding is stored in the tables themselves, so the trimmed names below can't come
        // from the seeded data.
        db.sql("update bairro set BAIRRO = 'PITUBA    ' where ID_BAIRRO = 1");
        db.sql("update cliente set NOME = 'MARIA DA SILVA   ' where TELEFONE = ?", {kCustomer});
        const auto rs =
            db.sql("select nome, bairro from VW_CONSULTA_CLIENTE_TEL where fone = ?", {kCustomer});
        QCOMPARE(field(rs, 0, "nome").toString(), QString("MARIA DA SILVA"));
        QCOMPARE(field(rs, 0, "bairro").toString(), QString("PITUBA"));
    }

    void lastOrdersAreTheFiveNewest() {
        TempDatabase db;
        seed(db);
        // Another telephone's order, added after the customer's own; were the filter lost, it
        // would take a place among the newest.
        addOrder(db, 33330000, "OUTRO CLIENTE", 7);
        const auto rs = db.server().run(
            "select top 5 * from VW_PEDIDO_NEW where telefone like :pTelefone order by id_pedido desc",
            {kCustomer});
        QCOMPARE(rs.rows.size(), 5);
        for (int i = 0; i < 5; ++i) {
            // Newest first: row 0 is PEDIDO 7 with courier 7, row 4 is PEDIDO 3 with courier 3,
            // and orders 2 and 1 are left out.
            QCOMPARE(field(rs, i, "SOLICITANTE").toString(), QString("PEDIDO %1").arg(7 - i));
            QCOMPARE(field(rs, i, "ID_MOTOQUEIRO").toString(), QString::number(7 - i));
        }
        // RUA stands twice because the street's type is put before a name that already begins with
        // it.
        QCOMPARE(field(rs, 0, "ENDEREÇO").toString(), QString("RUA RUA DAS FLORES, 120"));
        QCOMPARE(field(rs, 0, "BAIRRO").toString(), QString("PITUBA"));
        QCOMPARE(field(rs, 0, "TRAJETO").toString(), QString("PITUBA/BARRA"));
        QCOMPARE(field(rs, 0, "USUARIO").toString(), QString("CADASTRO"));
        QCOMPARE(field(rs, 0, "CATEGORIA_TELEFONE").toString(), QString("RESIDENCIAL"));
        QCOMPARE(rs.columns[rs.columnIndex("VALOR")].type, db::ColumnType::Money);
        QCOMPARE(rs.columns[rs.columnIndex("Data")].type, db::ColumnType::DateTime);
        QVERIFY(field(rs, 0, "Data").toDateTime().isValid());
        for (const char* column : {"ID_PEDIDO", "TELEFONE", "ANTIGA", "OBS"})
            QVERIFY2(rs.columnIndex(column) >= 0, column);
    }

    void routeListHasBothFaresOfItsCategory() {
        TempDatabase db;
        seed(db);
        const auto rs = db.sql("select * from vw_trajeto order by TRAJETO");
        QStringList names;
        for (int i = 0; i < rs.rows.size(); ++i) names << field(rs, i, "trajeto").toString();
        // With the route of the destination not given, which every database holds, at fare 0.
        QCOMPARE(names, QStringList({"BARRA/PITUBA", "NÃO INFORMADO", "PITUBA/BARRA", "PITUBA/ONDINA"}));
        QCOMPARE(field(rs, 1, "id_trajeto").toInt(), 0);
        QCOMPARE(field(rs, 1, "valorDia").toDouble(), 0.0);
        QCOMPARE(field(rs, 1, "valorNoite").toDouble(), 0.0);
        // Row 3 is PITUBA/ONDINA, last in the order by name; its fares, 12.5 by day and 15 by
        // night, come from category 2.
        QCOMPARE(field(rs, 3, "id_trajeto").toInt(), 3);
        QCOMPARE(field(rs, 3, "valorDia").toDouble(), 12.5);
        QCOMPARE(field(rs, 3, "valorNoite").toDouble(), 15.0);
        QCOMPARE(field(rs, 3, "DESCRICAO").toString(), QString("CATEGORIA 2"));
        QCOMPARE(field(rs, 3, "id_categoria_valor").toInt(), 2);
        QCOMPARE(rs.columns[rs.columnIndex("VALORDIA")].type, db::ColumnType::Money);
        QCOMPARE(rs.columns[rs.columnIndex("VALORNOITE")].type, db::ColumnType::Money);
        // The fare table selects it under its capitalised name.
        QCOMPARE(db.sql("SELECT * FROM VW_TRAJETO WHERE TRAJETO LIKE ?", {"pituba%"}).rows.size(), 2);
    }

    void radiosOnRentOnly() {
        TempDatabase db;
        seed(db);
        returnRadio(db, 10);
        const auto rs = db.server().run("exec prs_radio_locado", {});
        QCOMPARE(rs.rows.size(), 2);
        // 7 comes before 12; sorted as text, these numbers would stand the other way round.
        QCOMPARE(field(rs, 0, "nr_matricula").toString(), QString("7"));
        QCOMPARE(field(rs, 1, "Nr_Matricula").toString(), QString("12"));
        QCOMPARE(field(rs, 0, "radiomoto").toString(), QString("Rádio 107 - 7 JOSE"));
        QCOMPARE(field(rs, 1, "RADIOMOTO").toString(), QString("Rádio 112 - 12 PAULO"));
    }

    // Run on every keystroke: each must be a key lookup, never a scan, on a million orders.
    void keystrokeReadsUseIndexes_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("customer by the typed text")
            << "select * from VW_CONSULTA_CLIENTE_TEL where fone= :Pfone" << QVariant(QString("32345678"));
        QTest::newRow("five newest orders")
            << "select top 5 * from VW_PEDIDO_NEW where telefone like :pTelefone order by id_pedido desc"
            << QVariant(32345678);
        QTest::newRow("customer for the receipt")
            << "select * from VW_CONSULTA_CLIENTE_TEL  where telefone= :Ptelefone"
            << QVariant(QString("32345678"));
    }
    void keystrokeReadsUseIndexes() {
        QFETCH(QString, statement);
        QFETCH(QVariant, value);
        TempDatabase db;
        // EXPLAIN goes before the finished SQLite text, and the value that shaped the text is also
        // the one bound to it. The query itself isn't run, so empty tables are enough.
        const auto plan = db.sql("EXPLAIN QUERY PLAN " + sqliteText(statement, {value}), {value});
        QStringList steps;
        // The last column of a plan row holds the step's description.
        for (const auto& row : plan.rows) steps << row.last().toString();
        const QString text = steps.join(" | ");
        // SQLite writes SEARCH for a step that goes in by key and SCAN for one that walks a whole
        // table or index.
        QVERIFY2(!text.contains("SCAN"), qPrintable(text));
        // A temporary B-tree here would mean a separate sort: all of the caller's orders would be
        // read before the five newest were known.
        QVERIFY2(!text.contains("TEMP B-TREE"), qPrintable(text));
    }
};

MOTOTAXI_TEST(CallServerObjectsTest)
#include "test_call_server.moc"
