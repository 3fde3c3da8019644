// Mobiles with their ninth digit beside every 8-digit number: the lookup at each keystroke, the
// registration once a number is complete, and the 9-digit number stored with the customer and the
// order.
#include <QTest>

#include "dispatch/CallTaking.h"
#include "registry/ufrmCadCliente.h"
#include "tests/dispatch/Switchboard.h"
#include "tests/support/TestRegistry.h"

using namespace callfixture;

// Checks when a typed telephone counts as complete, first as a plain rule and then through the
// switchboard one digit at a time. In these cases a number is complete at eight digits, or at nine
// when it begins with 9; a complete number without a customer opens the registration, and a known
// one fills in the caller. The last test follows one nine-digit number through the registration
// dialog and the order panel into the database. Each switchboard case builds its own Switchboard,
// so customers stored by one case are absent from the next.
class NineDigitsTest : public QObject {
    Q_OBJECT
  private slots:
    void completeNumber_data() {
        QTest::addColumn<QString>("telephone");
        QTest::addColumn<bool>("found");
        QTest::addColumn<bool>("toRegister");
        QTest::newRow("landline, 7 digits") << "3333444" << false << false;
        QTest::newRow("landline, 8 digits") << "33334444" << false << true;
        // Eight digits beginning with 9 may still be waiting for the ninth, so this one must not
        // be offered for registration, unlike 88887777 below.
        QTest::newRow("mobile, 8 digits so far") << "98765432" << false << false;
        QTest::newRow("mobile, 9 digits") << "987654321" << false << true;
        QTest::newRow("old mobile of 8 digits beginning with 8") << "88887777" << false << true;
        // A customer already found rules out the registration, whatever the length of the number.
        QTest::newRow("found at 8") << "33334444" << true << false;
        QTest::newRow("found at 9") << "987654321" << true << false;
    }
    void completeNumber() {
        QFETCH(QString, telephone);
        QFETCH(bool, found);
        QFETCH(bool, toRegister);
        QCOMPARE(dispatch::isUnregisteredCall(telephone, found), toRegister);
    }

    // Typed digit by digit: where the caller shows up, and where the registration opens.
    void typedNumber_data() {
        QTest::addColumn<QString>("typed");
        // An int is wide enough here: nine digits reach at most 999,999,999, below the limit of
        // 2,147,483,647.
        QTest::addColumn<int>("stored");          // a customer's number, 0 for none
        QTest::addColumn<int>("foundAt");         // digits typed when the caller shows, 0 never
        QTest::addColumn<int>("registrationAt");  // digits typed when the registration opens, 0 never
        QTest::newRow("landline to register") << "33334444" << 0 << 0 << 8;
        QTest::newRow("mobile to register at its ninth digit") << "987654321" << 0 << 0 << 9;
        // The lookup does not wait for a ninth digit, so a mobile stored with eight is still found
        // at its eighth.
        QTest::newRow("mobile stored with 8 digits, found at its 8th") << "98765432" << 98765432 << 8 << 0;
        QTest::newRow("mobile stored with 9 digits") << "987654321" << 987654321 << 9 << 0;
        QTest::newRow("no tenth digit") << "9876543210" << 987654321 << 9 << 0;
    }
    void typedNumber() {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        QFETCH(int, foundAt);
        QFETCH(int, registrationAt);
        // The customer is added while the Switchboard is being built, before any digit is typed; 0
        // leaves the number unknown.
        Switchboard s([stored](TempDatabase& db) {
            if (stored) addCustomer(db, stored, "CLIENTE CELULAR", kFlores, kPituba);
        });
        int shownAt = 0, openedAt = 0;
        // Records the first keystroke at which each event is seen, counted from 1. For 987654321
        // without a customer the dialog appears at i = 8, so openedAt becomes 9 and shownAt stays
        // 0.
        for (int i = 0; i < typed.size(); ++i) {
            s.typeTelephone(typed.mid(i, 1));
            if (!shownAt && s.box("edtNome")->text() == "CLIENTE CELULAR") shownAt = i + 1;
            if (!openedAt && !s.app.modals().opened.isEmpty()) openedAt = i + 1;
        }
        QCOMPARE(shownAt, foundAt);
        QCOMPARE(openedAt, registrationAt);
        QCOMPARE(s.app.messages().texts(),
                 registrationAt ? QStringList{"Cliente Não cadastrado !"} : QStringList());
        // Typing 9876543210 must leave 987654321 in the box: the tenth digit is not taken.
        QCOMPARE(s.box("edtTelefone")->text(), typed.left(9));
    }

    // Registered and called with nine digits: the customer and the order keep all nine.
    void nineDigitsAreStored() {
        Switchboard s;
        // Has to be queued before the number is typed, since the ninth digit opens the dialog from
        // within typeTelephone.
        s.app.modals().push([](QDialog& d) {
            QCOMPARE(d.findChild<QLineEdit*>("edtTelefone")->text(), QString("987654321"));
            // The dialog takes the names and the ids in separate boxes, so both are filled in.
            const std::pair<const char*, const char*> boxes[] = {
                {"edtNome", "ANA"},         {"edtNome_logradouro", "AVENIDA PAULO VI"},
                {"edtNumero", "45"},        {"edtBairro", "PITUBA"},
                {"edtCidade", "SALVADOR"},  {"edtUF", "BA"},
                {"edtCep", "41810-001"},    {"edt_ct_telefone", "RESIDENCIAL"},
                {"edt_id_logradouro", "3"}, {"edt_id_bairro", "1"},
                {"edt_idCidade", "1"},      {"edt_id_ct_telefone", "1"},
            };
            for (const auto& [name, value] : boxes) d.findChild<QLineEdit*>(name)->setText(value);
            d.findChild<QPushButton*>("btnCadastrar")->click();
        });
        s.typeTelephone("987654321");
        // Searches by all nine digits, so a number cut short on its way to the table would find no
        // customer.
        QCOMPARE(s.app.database().scalar("select NOME from cliente where TELEFONE = 987654321").toString(),
                 QString("ANA"));
        // Once registered, the caller is shown on the switchboard without typing the number again.
        QCOMPARE(s.box("edtNome")->text(), QString("ANA"));

        const std::pair<const char*, const char*> panel[] = {{"edtSolicitante", "ANA"},
                                                             {"edtnumeropd", "45"},
                                                             {"edtDestino", "BARRA"},
                                                             {"edtTrajeto", "PITUBA/BARRA"},
                                                             {"edtValorDia", "8"},
                                                             {"edtValornoite", "10"},
                                                             {"Edtnome_logradouroPD", "AVENIDA PAULO VI"},
                                                             {"edt_id_logradouroPd", "3"},
                                                             {"edt_id_destinoPd", "2"},
                                                             {"edt_idTrajeto", "2"},
                                                             {"EdtMotoPD", "7"}};
        for (const auto& [name, value] : panel) s.box(name)->setText(QString::fromUtf8(value));
        // The answer is queued ahead of the click, ready for the question asked while the order is
        // being registered.
        s.app.messages().answer(true);
        s.button("btnRegistraPD")->click();
        // The first value of the last order is its telephone, compared with all nine digits.
        QCOMPARE(s.lastOrder()[0].toLongLong(), 987654321LL);
    }
};

MOTOTAXI_TEST(NineDigitsTest)
#include "test_nine_digits.moc"
