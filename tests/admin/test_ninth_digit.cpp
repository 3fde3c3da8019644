// mototaxi-admin ninth-digit: the preview changes nothing, the conversion puts a 9 before every
// stored 8-digit mobile of the customers and the orders in one transaction, and a number that
// would become another customer's refuses it all. It follows the caller lookup's telephone rule:
// a call finds the same customer before the conversion and after it.
#include <QTest>
#include <algorithm>

#include "data/Connection.h"
#include "data/CustomerByTelephone.h"
#include "data/DataSet.h"
#include "data/Telephone.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"
#include "tools/admin/Cli.h"
#include "tools/admin/NinthDigit.h"

namespace {

// The ids of 1 point at the street, neighbourhood, city and category that Company inserts first,
// so this is meant for a Company's database. Only the number and the name vary, as the conversion
// is judged by them.
void addCustomer(TempDatabase& db, qint64 telefone, const QString& nome) {
    db.sql(
        "insert into cliente (TELEFONE, NOME, ID_LOGRADOURO, NUMERO, ID_BAIRRO, ID_CIDADE, UF, CEP, "
        "ID_CATEGORIA) "
        "values (?, ?, 1, '1', 1, 1, 'BA', '40000-000', 1)",
        {telefone, nome});
}

// An order carries its own copy of the number and names no customer id, so it can hold a number no
// customer has.
void addOrder(TempDatabase& db, qint64 telefone) {
    db.sql("insert into pedido (telefone, solicitante, VALOR, ID_MOTOQUEIRO) values (?, 'X', 8, 0)",
           {telefone});
}

// Mobiles of 8 digits beginning with 9, 8, 7 and 6, a landline, a mobile of 9 digits already,
// and orders of each (one of a number no customer has).
struct Company {
    TempDatabase db;
    Company() {
        db.sql("insert into cidade (id_cidade, cidade, Uf) values (1, 'SALVADOR', 'BA')");
        db.sql("insert into bairro (ID_BAIRRO, BAIRRO) values (1, 'PITUBA')");
        db.sql("insert into categoria_telefone (id_categoria, categoria_telefone) values (1, 'CELULAR')");
        db.sql(
            "insert into logradouro (ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO) values (1, "
            "'RUA', 'A', 1)");
        const std::pair<qint64, const char*> customers[] = {{99887766, "NOVE"}, {81234567, "OITO"},
                                                            {71234567, "SETE"}, {61234567, "SEIS"},
                                                            {32345678, "FIXO"}, {987654321, "JA NOVE"}};
        for (const auto& [telefone, nome] : customers) {
            addCustomer(db, telefone, nome);
            addOrder(db, telefone);
        }
        addOrder(db, 81234567);
        addOrder(db, 88889999);  // an order of a number never registered
    }
    // Opens the same file the way the tool does, apart from db. The tests read results back
    // through db, so they see what the file holds and not what this backend believes.
    std::unique_ptr<Backend> open() { return admin::openTarget(db.file()); }
    QVector<qint64> column(const char* sql) {
        QVector<qint64> values;
        for (const auto& row : db.sql(sql).rows) values << row[0].toLongLong();
        return values;
    }
};

}  // namespace

class NinthDigitTest : public QObject {
    Q_OBJECT
  private slots:
    void previewCountsAndSamplesAndChangesNothing() {
        Company c;
        auto db = c.open();
        const admin::NinthDigitPlan plan = admin::planNinthDigit(*db);
        // Of the six customers, 32345678 (a landline) and 987654321 (nine digits already) stay
        // out, which leaves 4. Of the eight orders the same two numbers stay out, which leaves 6:
        // one for each of the four mobiles, the second of 81234567 and the one of 88889999.
        QCOMPARE(plan.customers, 4);
        QCOMPARE(plan.orders, 6);
        QCOMPARE(plan.sample.size(), 4);
        // The sample begins with the lowest number, although SEIS was inserted fourth. A 9 in
        // front of eight digits adds 900000000: 61234567 becomes 961234567.
        QCOMPARE(plan.sample[0].from, 61234567);
        QCOMPARE(plan.sample[0].to, 961234567);
        QCOMPARE(plan.sample[0].name, QString("SEIS"));
        QVERIFY(plan.collisions.isEmpty());
        const QString text = admin::describe(plan);
        QVERIFY2(text.contains("customers 4") && text.contains("orders    6"), qPrintable(text));
        QVERIFY2(text.contains("81234567 -> 981234567  OITO"), qPrintable(text));

        // Without --apply the command is a preview as well: it returns 0 and the stored numbers
        // stay as they were.
        QCOMPARE(admin::cmdNinthDigit({c.db.file()}), 0);
        QCOMPARE(c.column("select TELEFONE from cliente order by TELEFONE"),
                 QVector<qint64>({32345678, 61234567, 71234567, 81234567, 99887766, 987654321}));
    }

    void applyConvertsCustomersAndOrders() {
        Company c;
        QCOMPARE(admin::cmdNinthDigit({c.db.file(), "--apply"}), 0);
        // The 9 changes the order too: 99887766 stood before 987654321 and, as 999887766, now
        // comes after it.
        QCOMPARE(c.column("select TELEFONE from cliente order by TELEFONE"),
                 QVector<qint64>({32345678, 961234567, 971234567, 981234567, 987654321, 999887766}));
        // 981234567 appears twice, for the two orders of 81234567, and 988889999 shows that an
        // order is converted even when no customer has its number.
        QCOMPARE(c.column("select telefone from pedido order by telefone"),
                 QVector<qint64>({32345678, 961234567, 971234567, 981234567, 981234567, 987654321, 988889999,
                                  999887766}));
        // The customer and the orders still meet under the new number.
        QCOMPARE(c.db.scalar("select CHAMADAS from VW_CONSULTA_CLIENTE_TEL where fone = 981234567").toInt(),
                 2);
        // Once converted, nothing is left to convert.
        auto db = c.open();
        // Converted numbers have nine digits and no longer qualify, so a second run cannot put
        // another 9 in front.
        const admin::NinthDigitPlan again = admin::planNinthDigit(*db);
        QCOMPARE(again.customers + again.orders, 0);
    }

    // A new number that is already another customer's: listed, and the whole conversion refused.
    void collisionRefusesEverything() {
        Company c;
        // This is the very number that 81234567 (OITO) would turn into.
        addCustomer(c.db, 981234567, "OUTRO");
        auto db = c.open();
        const admin::NinthDigitPlan plan = admin::planNinthDigit(*db);
        QCOMPARE(plan.collisions.size(), 1);
        QCOMPARE(plan.collisions[0].from, 81234567);
        // A collision names the customer who already holds the new number, OUTRO, and not OITO,
        // whose number was to change.
        QCOMPARE(plan.collisions[0].name, QString("OUTRO"));
        QVERIFY(admin::describe(plan).contains("81234567 -> 981234567  already OUTRO"));
        // The preview reports a collision through its exit code, 1 instead of 0, and does not
        // throw.
        QCOMPARE(admin::cmdNinthDigit({c.db.file()}), 1);
        // Whole rows are kept, in key order, so a change in any column of either table would show,
        // not just one in the numbers.
        const auto customersBefore = c.db.sql("select * from cliente order by TELEFONE").rows;
        const auto ordersBefore = c.db.sql("select * from pedido order by id_pedido").rows;
        // applyNinthDigit receives the connection and not the plan, so it has to find the
        // collision by itself before it can refuse.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, admin::applyNinthDigit(*db));
        QCOMPARE(c.db.sql("select * from cliente order by TELEFONE").rows, customersBefore);
        QCOMPARE(c.db.sql("select * from pedido order by id_pedido").rows, ordersBefore);
    }

    // Each customer is found by the number a call brings today, under its older form before the
    // conversion and directly after it; a number no call reaches is listed and left alone.
    void callsFindTheSameCustomersBeforeAndAfter() {
        Company c;
        addCustomer(c.db, 320856761, "SEM ALCANCE");
        const auto customers = c.db.sql("select TELEFONE, NOME from cliente order by TELEFONE").rows;
        const auto calledAs = [](const QVariant& stored) { return telephone::todaysForm(stored.toString()); };
        const auto nameFound = [&c](const QString& number) {
            Connection connection(c.db.settingsFile());
            FreeQuery query(connection, QStringLiteral("QryConsultaCliente"));
            return telephone::findCustomer(query, number).isEmpty() ? QString() : query.text("nome");
        };
        const auto everyCallFindsItsCustomer = [&] {
            for (const auto& row : customers) {
                if (!telephone::isComplete(calledAs(row[0]))) continue;  // no call brings it
                QCOMPARE(nameFound(calledAs(row[0])), row[1].toString());
            }
        };
        everyCallFindsItsCustomer();
        if (QTest::currentTestFailed()) return;

        auto db = c.open();
        const admin::NinthDigitPlan plan = admin::planNinthDigit(*db);
        for (const auto& n : plan.sample) QCOMPARE(QString::number(n.to), calledAs(n.from));
        QCOMPARE(plan.unreachable.size(), 1);
        QCOMPARE(plan.unreachable[0].number, 320856761);
        QVERIFY2(admin::describe(plan).contains("  320856761  SEM ALCANCE"),
                 qPrintable(admin::describe(plan)));
        db.reset();

        QCOMPARE(admin::cmdNinthDigit({c.db.file(), "--apply"}), 0);
        everyCallFindsItsCustomer();
        QVector<qint64> converted;
        for (const auto& row : customers) converted << calledAs(row[0]).toLongLong();
        std::sort(converted.begin(), converted.end());
        QCOMPARE(c.column("select TELEFONE from cliente order by TELEFONE"), converted);
    }

    void commandLine_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no database") << QStringList();
        QTest::newRow("unknown option") << QStringList({"x.db", "--yes"});
        // The option itself is valid here; it is the surplus argument that must be refused.
        QTest::newRow("too many") << QStringList({"x.db", "--apply", "--apply"});
    }
    void commandLine() {
        QFETCH(QStringList, args);
        QVERIFY_THROWS_EXCEPTION(admin::UsageError, admin::cmdNinthDigit(args));
    }
};

MOTOTAXI_TEST(NinthDigitTest)
#include "test_ninth_digit.moc"
