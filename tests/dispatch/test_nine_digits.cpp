// Mobiles of nine digits beside landlines and older mobiles of eight, typed digit by digit into
// the main window: where the caller shows up, where the registration opens, where the digits go,
// and the older mobile called in today's form taken for its own customer, orders and all.
#include <QAbstractItemModel>
#include <QTableView>
#include <QTest>

#include "data/Telephone.h"
#include "tests/dispatch/Switchboard.h"
#include "tests/support/TestRegistry.h"

using namespace callfixture;

namespace {

constexpr int kOlderMobile = 90019893;  // registered before the ninth digit

// Types as the operator's keyboard does: each key goes where the focus is.
void typeWhereTheFocusIs(const QString& digits) {
    for (QChar digit : digits) QTest::keyClick(QApplication::focusWidget(), digit.toLatin1());
}

}  // namespace

class NineDigitsTest : public QObject {
    Q_OBJECT
  private slots:
    void typedNumber_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");          // CLIENTE CELULAR's number, 0 for none
        QTest::addColumn<int>("other");           // OUTRO CLIENTE's, who must never show; 0 for none
        QTest::addColumn<int>("foundAt");         // digits typed when CLIENTE CELULAR shows, 0 never
        QTest::addColumn<int>("registrationAt");  // digits typed when the registration opens, 0 never
        QTest::addColumn<QString>("kept");        // what the telephone box holds at the end
        QTest::newRow("landline to register") << "33334444" << 0 << 0 << 0 << 8 << "33334444";
        QTest::newRow("no ninth digit after a 3") << "333344445" << 0 << 0 << 0 << 8 << "33334444";
        QTest::newRow("mobile to register at its ninth digit")
            << "987654321" << 0 << 0 << 0 << 9 << "987654321";
        QTest::newRow("mobile") << "987654321" << 987654321 << 0 << 9 << 0 << "987654321";
        QTest::newRow("first eight digits an older mobile's")
            << "900198931" << 900198931 << kOlderMobile << 9 << 0 << "900198931";
        QTest::newRow("first eight digits an older mobile's, to register")
            << "900198931" << 0 << kOlderMobile << 0 << 9 << "900198931";
        QTest::newRow("older mobile in today's form")
            << "990019893" << kOlderMobile << 0 << 9 << 0 << "990019893";
        QTest::newRow("today's form registered as well")
            << "990019893" << 990019893 << kOlderMobile << 9 << 0 << "990019893";
        QTest::newRow("older mobile beginning with 8, as stored")
            << "88887777" << 88887777 << 0 << 8 << 0 << "88887777";
        QTest::newRow("older mobile beginning with 8, today's form")
            << "988887777" << 88887777 << 0 << 9 << 0 << "988887777";
        QTest::newRow("no tenth digit") << "9876543210" << 987654321 << 0 << 9 << 0 << "987654321";
    }
    void typedNumber() {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        QFETCH(int, other);
        QFETCH(int, foundAt);
        QFETCH(int, registrationAt);
        QFETCH(QString, kept);
        Switchboard s([&](TempDatabase& db) {
            if (stored) addCustomer(db, stored, "CLIENTE CELULAR", kFlores, kPituba);
            if (other) addCustomer(db, other, "OUTRO CLIENTE", kPauloVI, kBarra);
        });
        QCOMPARE(QApplication::focusWidget(), s.widget("edtTelefone"));
        int shownAt = 0, openedAt = 0;
        bool otherShown = false;
        for (int i = 0; i < typed.size(); ++i) {
            // A digit past the ninth is pressed on the telephone box itself: the caller found at
            // the ninth took the focus to the requester box.
            if (i < telephone::kMobileDigits || !shownAt)
                typeWhereTheFocusIs(typed.mid(i, 1));
            else
                s.typeTelephone(typed.mid(i, 1));
            otherShown = otherShown || s.box("edtNome")->text() == "OUTRO CLIENTE";
            if (!shownAt && s.box("edtNome")->text() == "CLIENTE CELULAR") shownAt = i + 1;
            if (!openedAt && !s.app.modals().opened.isEmpty()) openedAt = i + 1;
        }
        QVERIFY(!otherShown);
        QCOMPARE(shownAt, foundAt);
        QCOMPARE(openedAt, registrationAt);
        QCOMPARE(s.app.messages().texts(),
                 registrationAt ? QStringList{"Cliente Não cadastrado !"} : QStringList());
        QCOMPARE(s.box("edtTelefone")->text(), kept);
        QCOMPARE(s.box("edtSolicitante")->text(), QString());
    }

    // Called in today's form, the older mobile is its customer's call: the grid shows that
    // customer's orders, the order is stored under the customer's number and counted there.
    void olderMobileCallIsItsCustomers() {
        Switchboard s([](TempDatabase& db) {
            addCustomer(db, kOlderMobile, "CLIENTE ANTIGO", kPauloVI, kPituba);
            addOrder(db, kOlderMobile, "PRIMEIRO", 7);
            addOrder(db, kOlderMobile, "SEGUNDO", 10);
        });
        typeWhereTheFocusIs("990019893");
        QCOMPARE(s.box("edtNome")->text(), QString("CLIENTE ANTIGO"));
        QCOMPARE(s.box("edtTelefone")->text(), QString("990019893"));
        QCOMPARE(s.box("edtTotalChamadas")->text(), QString("2"));
        auto* grid = s.window->findChild<QTableView*>("grdPedido");
        QVERIFY(grid->isVisible());
        QCOMPARE(grid->model()->rowCount(), 2);

        const std::pair<const char*, const char*> panel[] = {{"edtSolicitante", "CLIENTE ANTIGO"},
                                                             {"edtnumeropd", "120"},
                                                             {"edtDestino", "BARRA"},
                                                             {"edtTrajeto", "PITUBA/BARRA"},
                                                             {"edtValorDia", "8"},
                                                             {"edtValornoite", "10"},
                                                             {"Edtnome_logradouroPD", "AVENIDA PAULO VI"},
                                                             {"edt_id_logradouroPd", "3"},
                                                             {"edt_id_destinoPd", "2"},
                                                             {"edt_idTrajeto", "2"},
                                                             {"EdtMotoPD", "12"}};
        for (const auto& [name, value] : panel) s.box(name)->setText(QString::fromUtf8(value));
        s.app.messages().answer(false);  // the panel stays for another order of the same caller
        s.button("btnRegistraPD")->click();
        QCOMPARE(s.lastOrder()[0].toLongLong(), qint64(kOlderMobile));
        QCOMPARE(s.app.database().scalar("select count(*) from pedido where telefone = 990019893").toInt(),
                 0);
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(s.box("edtTotalChamadas")->text(), QString("3"));
    }

    // A customer handed back by the customer list under an older mobile's 8 digits beginning
    // with 9 goes into the box in today's form, which the lookup finds.
    void olderMobileHandedBack() {
        Switchboard s(
            [](TempDatabase& db) { addCustomer(db, kOlderMobile, "CLIENTE ANTIGO", kPauloVI, kPituba); });
        s.window->handBackTelephone(QString::number(kOlderMobile));
        QCOMPARE(s.box("edtTelefone")->text(), QString("990019893"));
        QCOMPARE(s.box("edtNome")->text(), QString("CLIENTE ANTIGO"));
        s.window->handBackTelephone(QString::number(kCustomer));
        QCOMPARE(s.box("edtTelefone")->text(), QString::number(kCustomer));
        QCOMPARE(s.box("edtNome")->text(), QString("MARIA DA SILVA"));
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

    // "&Alterar" takes a complete number only: a mobile's eight digits are not one yet.
    void alterarWantsACompleteNumber_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        QTest::newRow("landline") << "32345678" << true;
        QTest::newRow("landline, 7 digits") << "3234567" << false;
        QTest::newRow("mobile, 8 digits so far") << "90019893" << false;
        QTest::newRow("older mobile in today's form") << "990019893" << true;
    }
    void alterarWantsACompleteNumber() {
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        Switchboard s(
            [](TempDatabase& db) { addCustomer(db, kOlderMobile, "CLIENTE ANTIGO", kPauloVI, kPituba); });
        s.typeTelephone(typed);
        s.app.messages().clear();
        s.app.modals().opened.clear();
        s.button("BitBtn2")->click();
        QCOMPARE(s.app.modals().opened, opens ? QStringList{"TfrmCadCliente"} : QStringList());
        QCOMPARE(s.app.messages().texts(),
                 opens ? QStringList() : QStringList{"Informe o telefone do cliente para atualização !"});
    }
};

MOTOTAXI_TEST(NineDigitsTest)
#include "test_nine_digits.moc"
