// The telephone rule every part of the program uses: when a number is complete, when it is
// looked up, the older 8-digit form a mobile may be registered under, the numbers registration
// refuses, and the customer found for a number through the customer view.
#include <QTest>

#include "data/Connection.h"
#include "data/CustomerByTelephone.h"
#include "data/DataSet.h"
#include "data/Telephone.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"

// Table-driven checks of the telephone functions, first on plain strings and then against a
// database. rule() runs them side by side on each number and also holds them to one another: what
// is complete is what registration accepts, and today's form must lead back to the older one.
// refusals() fixes the exact words a refused number gets. customerFound() fills a new database for
// each row and looks the number up through a query on it.
class TelephoneRuleTest : public QObject {
    Q_OBJECT
  private slots:
    // lookedUp and fits do not follow from complete: an empty number is looked up and fits, though
    // it is incomplete.
    void rule_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("lookedUp");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<QString>("older");
        QTest::addColumn<QString>("todays");
        QTest::newRow("nothing yet") << "" << false << true << true << ""
                                     << "";
        QTest::newRow("landline, 7 digits") << "3333444" << false << true << true << ""
                                            << "3333444";
        QTest::newRow("landline") << "33334444" << true << true << true << ""
                                  << "33334444";
        // Nine digits fit only after a leading 9, so this number does not; it is still looked up,
        // as is the one with a letter below.
        QTest::newRow("no ninth digit after a 3") << "333344445" << false << true << false << ""
                                                  << "333344445";
        QTest::newRow("mobile, 7 digits so far") << "9876543" << false << false << true << ""
                                                 << "9876543";
        // Eight digits beginning with 9 may be a mobile still missing its last digit, so there is
        // no lookup yet; todaysForm() puts a 9 in front all the same, giving 998765432.
        QTest::newRow("mobile, 8 digits so far") << "98765432" << false << false << true << ""
                                                 << "998765432";
        QTest::newRow("mobile") << "987654321" << true << true << true << "87654321"
                                << "987654321";
        QTest::newRow("older mobile in today's form") << "990019893" << true << true << true << "90019893"
                                                      << "990019893";
        // Dropping the 9 leaves 23456789, which begins with 2 and so is no older mobile; for
        // 987654321 it leaves 87654321, which is one.
        QTest::newRow("mobile whose last 8 are a landline") << "923456789" << true << true << true << ""
                                                            << "923456789";
        // With a leading 8, eight digits are already complete, unlike with a leading 9.
        QTest::newRow("older mobile beginning with 8") << "88887777" << true << true << true << ""
                                                       << "988887777";
        QTest::newRow("older mobile beginning with 6") << "61234567" << true << true << true << ""
                                                       << "961234567";
        QTest::newRow("ten digits") << "9876543210" << false << false << false << ""
                                    << "9876543210";
        QTest::newRow("not digits") << "3333444A" << false << true << false << ""
                                    << "3333444A";
    }
    void rule() {
        QFETCH(QString, number);
        QFETCH(bool, complete);
        QFETCH(bool, lookedUp);
        QFETCH(bool, fits);
        QFETCH(QString, older);
        QFETCH(QString, todays);
        QCOMPARE(telephone::isComplete(number), complete);
        QCOMPARE(telephone::isLookedUp(number), lookedUp);
        QCOMPARE(telephone::fits(number), fits);
        QCOMPARE(telephone::olderForm(number), older);
        QCOMPARE(telephone::todaysForm(number), todays);
        // Registration takes exactly the complete numbers: an empty refusal means accepted.
        QCOMPARE(telephone::registrationRefusal(number).isEmpty(), complete);
        QCOMPARE(telephone::isUnregisteredCall(number, false), complete);
        // With true as the second argument, even a complete number does not count.
        QVERIFY(!telephone::isUnregisteredCall(number, true));
        // Today's form of an older mobile leads back to it.
        if (todays != number) QCOMPARE(telephone::olderForm(todays), number);
    }

    void refusals_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("said");
        QTest::newRow("9 digits not beginning with 9")
            << "320856761"
            << "Telefone inválido: um número de 9 dígitos é de celular e começa com 9.";
        // Refused for registration, yet the same number finds ANTIGO in customerFound(), who is
        // already stored under it.
        QTest::newRow("mobile without its ninth digit")
            << "90019893"
            << "Telefone incompleto: o celular começa com 9 e tem 9 dígitos.";
        QTest::newRow("short landline") << "3333444"
                                        << "Telefone incompleto: o telefone fixo tem 8 dígitos.";
        QTest::newRow("ten digits") << "9876543210"
                                    << "Telefone inválido: no máximo 9 dígitos, o celular começando com 9.";
        QTest::newRow("letters") << "3333444A"
                                 << "Telefone inválido: digite só os números.";
    }
    void refusals() {
        QFETCH(QString, number);
        QFETCH(QString, said);
        // Compared whole, so a change of wording in registrationRefusal() has to be made in the
        // table too.
        QCOMPARE(telephone::registrationRefusal(number), said);
    }

    // Through the customer view: the number itself first, then an older mobile's 8 digits.
    void customerFound_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("registered");
        QTest::addColumn<QString>("name");
        QTest::newRow("older mobile called in today's form") << "990019893"
                                                             << "90019893"
                                                             << "ANTIGO";
        QTest::newRow("older mobile by its own key") << "90019893"
                                                     << "90019893"
                                                     << "ANTIGO";
        // Without its first 9 this is 98765432, stored as OITO; the exact number wins, so NOVE is
        // expected.
        QTest::newRow("today's form registered too: that one") << "998765432"
                                                               << "998765432"
                                                               << "NOVE";
        // The first eight digits, 90019893, are ANTIGO's number, but only the leading 9 may be
        // dropped, which leaves 00198931, so nobody is found.
        QTest::newRow("first eight digits are not its older form") << "900198931"
                                                                   << ""
                                                                   << "";
        QTest::newRow("landline") << "32345678"
                                  << "32345678"
                                  << "FIXO";
        QTest::newRow("nobody") << "33339999"
                                << ""
                                << "";
    }
    void customerFound() {
        QFETCH(QString, number);
        QFETCH(QString, registered);
        QFETCH(QString, name);
        TempDatabase db;
        // The customers below point at id 1 in each of these tables, so those rows go in first.
        db.sql("insert into cidade (id_cidade, cidade, Uf) values (1, 'SALVADOR', 'BA')");
        db.sql("insert into bairro (ID_BAIRRO, BAIRRO) values (1, 'PITUBA')");
        db.sql("insert into categoria_telefone (id_categoria, categoria_telefone) values (1, 'CELULAR')");
        db.sql(
            "insert into logradouro (ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO) values (1, "
            "'RUA', "
            "'A', 1)");
        // ANTIGO is stored with 8 digits only, while 98765432 and 998765432 are both there, so
        // that a lookup shows which of the two is preferred.
        const std::pair<qint64, const char*> customers[] = {
            {90019893, "ANTIGO"}, {98765432, "OITO"}, {998765432, "NOVE"}, {32345678, "FIXO"}};
        for (const auto& [telefone, nome] : customers)
            db.sql(
                "insert into cliente (TELEFONE, NOME, ID_LOGRADOURO, NUMERO, ID_BAIRRO, ID_CIDADE, UF, CEP, "
                "ID_CATEGORIA) values (?, ?, 1, '1', 1, 1, 'BA', '40000-000', 1)",
                {telefone, nome});
        Connection connection(db.settingsFile());
        FreeQuery query(connection, QStringLiteral("QryConsultaCliente"));
        // findCustomer() returns the number the customer is stored under, not the one asked for
        // (990019893 gives 90019893), and leaves the query holding that customer, or empty when
        // nobody is found.
        QCOMPARE(telephone::findCustomer(query, number), registered);
        QCOMPARE(query.isEmpty(), registered.isEmpty());
        if (!registered.isEmpty()) QCOMPARE(query.text(QStringLiteral("nome")), name);
    }
};

MOTOTAXI_TEST(TelephoneRuleTest)
#include "test_telephone.moc"
