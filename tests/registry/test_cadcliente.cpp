// Customer registration: opened in its three ways, the lookup at opening, the street choice,
// the required check, the insert that hands the number back, and the update.
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/ufrmPrincipal.h"
#include "tests/dispatch/test_call_fixture.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"

using namespace callfixture;

namespace {

// Runs customer registration from the main window and checks what the dialog shows and says, what
// reaches the cliente table and what returns to the call area. Each test builds its own Desk,
// which seeds the data, logs in and empties the recorders. The dialog is modal, so a test hands
// over a function beforehand that works on the open dialog and copies values into locals. The
// comparisons follow once the dialog is done, since a failing QCOMPARE inside that function would
// leave only it and not the test.
QLineEdit* box(QDialog& d, const char* name) {
    return d.findChild<QLineEdit*>(name);
}

// Everything a registration needs, set directly as the lookups would.
void fillCustomer(QDialog& d) {
    // Names and keys have to agree with the seeded rows: street 3 is AVENIDA PAULO VI, in
    // neighbourhood 1, PITUBA; category 2 is COMERCIAL. The telephone and the complement are left
    // out, so the number stays the one the test gave.
    const std::pair<const char*, const char*> values[] = {
        {"edtNome", "ANA SOUZA"},   {"edtNome_logradouro", "AVENIDA PAULO VI"},
        {"edtNumero", "45"},        {"edtBairro", "PITUBA"},
        {"edtCidade", "SALVADOR"},  {"edtUF", "BA"},
        {"edtCep", "41810-001"},    {"edt_ct_telefone", "COMERCIAL"},
        {"edt_id_logradouro", "3"}, {"edt_id_bairro", "1"},
        {"edt_idCidade", "1"},      {"edt_id_ct_telefone", "2"},
    };
    for (const auto& [name, value] : values) box(d, name)->setText(QString::fromUtf8(value));
}

// The order of the members matters: they are destroyed in reverse, so the main window goes before
// the application and its database.
struct Desk {
    TestApp app;
    std::unique_ptr<TfrmPrincipal> window;
    explicit Desk(const std::function<void(TempDatabase&)>& moreData = {}) {
        seed(app.database());
        // Runs after seed, so it can refer to seeded rows, and before the login, so that the main
        // window is created with the added rows already stored.
        if (moreData) moreData(app.database());
        window = app.loggedIn(1);
        window->show();
        // Keyboard focus belongs to the active window, and several tests read
        // QApplication::focusWidget().
        QApplication::setActiveWindow(window.get());
        app.messages().clear();
        // The login leaves its own traces; opensInThreeWays compares the whole list of opened
        // dialogs with a single name.
        app.modals().opened.clear();
    }
    QLineEdit* mainBox(const char* name) const { return window->findChild<QLineEdit*>(name); }
    // Opens the registration window from the menu with the call area's telephone as given.
    void openFromMenu(const QString& telephone, ui::ScriptedModalRunner::Drive drive) {
        // Set in one go and not typed: opensInThreeWays shows that typing an unregistered number
        // opens the registration by itself, before the menu is used.
        mainBox("edtTelefone")->setText(telephone);
        app.messages().clear();
        // Has to be queued before the trigger, which does not return until the modal dialog has
        // been worked through.
        app.modals().push(std::move(drive));
        window->action("Ac_cadCliente")->trigger();
    }
    // Seeding leaves one customer; tests that add another expect 2.
    int customers() { return app.database().scalar("select count(*) from cliente").toInt(); }
};

}  // namespace

class CadClienteTest : public QObject {
    Q_OBJECT
  private slots:
    void opensInThreeWays_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("telephone");
        QTest::newRow("menu") << "menu"
                              << "3234567";
        QTest::newRow("Alterar") << "Alterar" << QString::number(kCustomer);
        QTest::newRow("unregistered number") << "lookup"
                                             << "33334444";
    }
    void opensInThreeWays() {
        QFETCH(QString, way);
        QFETCH(QString, telephone);
        Desk desk;
        QString taken;
        QString title;
        // Queued before the typing, because in the lookup case the last digit typed already opens
        // the dialog.
        desk.app.modals().push([&](QDialog& d) {
            taken = box(d, "edtTelefone")->text();
            title = d.windowTitle();
        });
        testsupport::typeText(desk.mainBox("edtTelefone"), telephone);
        // The lookup row matches neither condition: nothing but the typed number opens its dialog.
        if (way == "menu") desk.window->action("Ac_cadCliente")->trigger();
        if (way == "Alterar") desk.window->findChild<QPushButton*>("BitBtn2")->click();
        // The whole list is compared, so a second opening, say by the typing and then by the
        // button, would fail.
        QCOMPARE(desk.app.modals().opened, QStringList{"TfrmCadCliente"});
        QCOMPARE(taken, telephone);
        QCOMPARE(title, QString("Cadastro de Cliente"));
    }

    // A customer loaded at opening leaves the lists without a selection: the street must be
    // edited before leaving it resolves anything.
    void lookupAtOpeningThenStreetChoice() {
        Desk desk;
        QStringList loaded, afterEdit;
        QString selectedAtOpening;
        bool focusCameBack = false;
        QStringList warnings;
        desk.openFromMenu(QString::number(kCustomer), [&](QDialog& d) {
            for (const char* name :
                 {"edtNome", "edtNome_logradouro", "edtNumero", "edtComplemento", "edtBairro", "edtCidade",
                  "edtUF", "edtCep", "edt_ct_telefone", "edt_id_logradouro", "edt_id_bairro", "edt_idCidade",
                  "edt_id_ct_telefone"})
                loaded << box(d, name)->text();
            // Read before anything is edited: the boxes are filled, yet the street list has no
            // entry selected.
            selectedAtOpening = selectedEntry(d.findChild<QListWidget*>("lstlogradouro"));
            QLineEdit* street = box(d, "edtNome_logradouro");
            leave(street);
            // Lets events still pending run, so that a focus change posted while leaving the box
            // is counted.
            QApplication::processEvents();
            focusCameBack = QApplication::focusWidget() == street;
            // Copied now, so that a message from the second part cannot mix with the warning of
            // the first.
            warnings = desk.app.messages().texts();

            // The typing has to replace RUA DAS FLORES; added to it, "aven" would begin no
            // street's name.
            street->selectAll();
            testsupport::typeText(street, "aven");
            leave(street);
            for (const char* name : {"edtNome_logradouro", "edt_id_logradouro", "edtBairro", "edt_id_bairro",
                                     "edtCep", "edtCidade", "edt_idCidade", "edtUF"})
                afterEdit << box(d, name)->text();
        });
        // In the order of the names read above: the last four are the keys of street 2,
        // neighbourhood 1, city 1 and category 1.
        QCOMPARE(loaded, QStringList({"MARIA DA SILVA", "RUA DAS FLORES", "120", "APTO 101", "PITUBA",
                                      "SALVADOR", "BA", "41810-000", "RESIDENCIAL", "2", "1", "1", "1"}));
        QCOMPARE(selectedAtOpening, QString());
        QCOMPARE(warnings, QStringList{"Nome do logradouro invalido"});
        QCOMPARE(desk.app.messages().said[0].kind, ui::BoxKind::Warning);
        QCOMPARE(desk.app.messages().said[0].buttons, ui::BoxButtons::Yes);
        QVERIFY(focusCameBack);
        // The street brings its whole address along: its key goes from 2 to 3 and the postal code
        // from 41810-000 to 41810-001, while neighbourhood and city are the same for both streets.
        QCOMPARE(afterEdit,
                 QStringList({"AVENIDA PAULO VI", "3", "PITUBA", "1", "41810-001", "SALVADOR", "1", "BA"}));
    }

    void otherLookupsWithoutSelection_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("keyAfter");
        // No neighbourhood begins with XYZ, so the list has nothing selected; its index -1 shows
        // up in the message, and the key box stays empty.
        QTest::newRow("neighbourhood not in the list") << "edtBairro"
                                                       << "XYZ"
                                                       << "List index out of bounds (-1)"
                                                       << "edt_id_bairro"
                                                       << "";
        // Three letters are enough: the list selects the entry that begins with them, and leaving
        // the box takes its key, 3.
        QTest::newRow("neighbourhood") << "edtBairro"
                                       << "ond"
                                       << ""
                                       << "edt_id_bairro"
                                       << "3";
        QTest::newRow("city") << "edtCidade"
                              << "cam"
                              << ""
                              << "edt_idCidade"
                              << "2";
        QTest::newRow("category not in the list") << "edt_ct_telefone"
                                                  << "Q"
                                                  << "List index out of bounds (-1)"
                                                  << "edt_id_ct_telefone"
                                                  << "";
        QTest::newRow("category") << "edt_ct_telefone"
                                  << "com"
                                  << ""
                                  << "edt_id_ct_telefone"
                                  << "2";
    }
    void otherLookupsWithoutSelection() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, said);
        QFETCH(QString, key);
        QFETCH(QString, keyAfter);
        Desk desk;
        QString keyText;
        // Opened without a number, so no customer is loaded and a key can only come from the
        // lookup under test.
        desk.openFromMenu("", [&](QDialog& d) {
            QLineEdit* edit = box(d, qPrintable(field));
            edit->setFocus();
            testsupport::typeText(edit, typed);
            leave(edit);
            keyText = box(d, qPrintable(key))->text();
        });
        // An empty text in the data stands for no message at all; a list holding one empty text
        // would not equal an empty list.
        QCOMPARE(desk.app.messages().texts(), said.isEmpty() ? QStringList() : QStringList{said});
        QCOMPARE(keyText, keyAfter);
    }

    // Names that begin other names: leaving each lookup field takes exactly the entry its list
    // selected, with that entry's key.
    void prefixNamesResolveTheSelectedEntry_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("keyBox");
        QTest::addColumn<QString>("key");
        // The text typed also begins RUA DAS FLORES DO CAMPO, key 5. The entry equal to the text
        // has to win, which gives key 2.
        QTest::newRow("street, the shorter name") << "edtNome_logradouro"
                                                  << "lstlogradouro"
                                                  << "RUA DAS FLORES"
                                                  << "RUA DAS FLORES"
                                                  << "edt_id_logradouro"
                                                  << "2";
        // One letter beyond the shorter name decides: "rua das flores d" fits only the longer one,
        // key 5. A search that settled for the shorter name would give 2.
        QTest::newRow("street, the longer name") << "edtNome_logradouro"
                                                 << "lstlogradouro"
                                                 << "rua das flores d"
                                                 << "RUA DAS FLORES DO CAMPO"
                                                 << "edt_id_logradouro"
                                                 << "5";
        // BARRA, key 2, begins BARRA AVENIDA; the A after the blank has to move the selection on
        // to key 4.
        QTest::newRow("neighbourhood, the longer name") << "edtBairro"
                                                        << "lstBairro"
                                                        << "BARRA A"
                                                        << "BARRA AVENIDA"
                                                        << "edt_id_bairro"
                                                        << "4";
        QTest::newRow("neighbourhood") << "edtBairro"
                                       << "lstBairro"
                                       << "ondina"
                                       << "ONDINA"
                                       << "edt_id_bairro"
                                       << "3";
        QTest::newRow("city, the shorter name") << "edtCidade"
                                                << "lstcidade"
                                                << "SALVADOR"
                                                << "SALVADOR"
                                                << "edt_idCidade"
                                                << "1";
        // As with the streets: SALVADOR is key 1, and the D typed after it leads to key 3.
        QTest::newRow("city, the longer name") << "edtCidade"
                                               << "lstcidade"
                                               << "SALVADOR D"
                                               << "SALVADOR DA BAHIA"
                                               << "edt_idCidade"
                                               << "3";
        QTest::newRow("category, the shorter name") << "edt_ct_telefone"
                                                    << "lstCATEGORIATELEFONE"
                                                    << "RESIDENCIAL"
                                                    << "RESIDENCIAL"
                                                    << "edt_id_ct_telefone"
                                                    << "1";
        QTest::newRow("category, the longer name") << "edt_ct_telefone"
                                                   << "lstCATEGORIATELEFONE"
                                                   << "residencial r"
                                                   << "RESIDENCIAL RURAL"
                                                   << "edt_id_ct_telefone"
                                                   << "3";
    }
    void prefixNamesResolveTheSelectedEntry() {
        QFETCH(QString, field);
        QFETCH(QString, list);
        QFETCH(QString, typed);
        QFETCH(QString, selected);
        QFETCH(QString, keyBox);
        QFETCH(QString, key);
        // prefixNames adds the longer names that begin like seeded ones; without them the shorter
        // names would have no rival.
        Desk desk(prefixNames);
        QString selectedThen, keyThen, keyAgain;
        QStringList said;
        desk.openFromMenu("", [&](QDialog& d) {
            QLineEdit* edit = box(d, qPrintable(field));
            edit->setFocus();
            testsupport::typeText(edit, typed);
            // Read before the box is left, so that the key found afterwards can be held against
            // the entry selected at that moment.
            selectedThen = selectedEntry(d.findChild<QListWidget*>(list));
            leave(edit);
            said = desk.app.messages().texts();
            keyThen = box(d, qPrintable(keyBox))->text();
            // The first leaving may have rewritten the box; a second one must not resolve the name
            // again to another entry or empty the key.
            leave(edit);  // left again without a change
            keyAgain = box(d, qPrintable(keyBox))->text();
        });
        QCOMPARE(said, QStringList());
        QCOMPARE(selectedThen, selected);
        QCOMPARE(keyThen, key);
        QCOMPARE(keyAgain, key);
    }

    // Boxes the program fills (from the chosen street, or from the customer found) select their
    // own entries, not the first one that begins the same way: walking over them keeps the keys.
    void filledAddressKeepsItsKeys_data() {
        QTest::addColumn<bool>("byTelephone");
        QTest::newRow("street chosen") << false;
        QTest::newRow("customer found") << true;
    }
    void filledAddressKeepsItsKeys() {
        QFETCH(bool, byTelephone);
        Desk desk([](TempDatabase& db) {
            // First the names, then the customer, whose street and neighbourhood are among them.
            prefixNames(db);
            addCustomer(db, 33330002, "JOSE DO CAMPO", kFloresDoCampo, kBarra);
        });
        QStringList keys;
        QString neighbourhoodSelected;
        desk.openFromMenu("", [&](QDialog& d) {
            if (byTelephone) {
                // The number typed in the dialog's own box finds the customer and fills the
                // address; in the other case, leaving the chosen street does it.
                testsupport::typeText(box(d, "edtTelefone"), "33330002");
            } else {
                QLineEdit* street = box(d, "edtNome_logradouro");
                street->setFocus();
                testsupport::typeText(street, "RUA DAS FLORES D");
                leave(street);
            }
            // Read before the walk over the boxes, so it shows the entry selected by the filling
            // itself: BARRA, not BARRA AVENIDA.
            neighbourhoodSelected = selectedEntry(d.findChild<QListWidget*>("lstBairro"));
            // Each box is left without being edited. Had the filling selected the wrong entry,
            // leaving the box would put that entry's key in place of the right one.
            for (const char* name : {"edtBairro", "edtCidade", "edt_ct_telefone"}) leave(box(d, name));
            for (const char* name : {"edt_id_logradouro", "edt_id_bairro", "edt_idCidade"})
                keys << box(d, name)->text();
        });
        QCOMPARE(neighbourhoodSelected, QString("BARRA"));
        // Street 5 is RUA DAS FLORES DO CAMPO, neighbourhood 2 is BARRA, city 1 is SALVADOR; both
        // ways of filling have to end in the same keys.
        QCOMPARE(keys, QStringList({"5", "2", "1"}));
    }

    void requiredFields_data() {
        QTest::addColumn<QStringList>("emptied");
        QTest::addColumn<QString>("said");
        // Emptied in the order number, name, postal code, but reported as name, postal code,
        // number: the message keeps the dialog's own order. Each name is followed by a carriage
        // return, the last one too.
        QTest::newRow("three empty, in component order")
            << QStringList({"edtNumero", "edtNome", "edtCep"})
            << QString("Os Seguintes campos são requeridos para conclusão do pedido : \rNome\rCep\rNº\r");
        // Nine boxes emptied and nine names reported. The complement is not among them: it may
        // stay empty.
        QTest::newRow("every required one")
            << QStringList({"edtTelefone", "edtNome", "edtNome_logradouro", "edtNumero", "edtBairro",
                            "edtCidade", "edtUF", "edtCep", "edt_ct_telefone"})
            << QString(
                   "Os Seguintes campos são requeridos para conclusão do pedido : \rNome do "
                   "logradouro\rNome\r"
                   "Telefone\rBairro\rCidade\rCep\rCategoria Telefone\rUf\rNº\r");
    }
    void requiredFields() {
        QFETCH(QStringList, emptied);
        QFETCH(QString, said);
        Desk desk;
        bool stayedOpen = false;
        // No customer has this number, so the emptied boxes are the only reason for a refusal.
        desk.openFromMenu("33334444", [&](QDialog& d) {
            fillCustomer(d);
            // Filled first and emptied after, so that exactly the boxes of this row are missing.
            for (const QString& name : emptied) box(d, qPrintable(name))->clear();
            d.findChild<QPushButton*>("btnCadastrar")->click();
            stayedOpen = d.isVisible();
        });
        QCOMPARE(desk.app.messages().texts(), QStringList{said});
        QVERIFY(stayedOpen);
        // Still just the seeded customer: the check stops the insert before anything is written.
        QCOMPARE(desk.customers(), 1);
    }

    // Blanks pass the check; then a key holder that is not a number stops the insert, and
    // the number still goes back to the call area before the error is reported.
    void failedInsertStillHandsTheNumberBack() {
        Desk desk;
        bool closed = false;
        desk.openFromMenu("33334444", [&](QDialog& d) {
            fillCustomer(d);
            // A blank is not an empty text, so the required check lets it pass, but it converts to
            // no integer.
            box(d, "edt_id_ct_telefone")->setText(" ");
            d.findChild<QPushButton*>("btnCadastrar")->click();
            // Unlike a failed required check, which keeps the dialog open, a failure at the insert
            // closes it.
            closed = !d.isVisible();
        });
        QVERIFY(closed);
        // The general message comes first, then the conversion error, which quotes the blank as it
        // stood in the box.
        QCOMPARE(desk.app.messages().texts(),
                 QStringList({"Cliente Não cadastrado !", "' ' is not a valid integer value"}));
        QCOMPARE(desk.customers(), 1);
        QCOMPARE(desk.mainBox("edtTelefone")->text(), QString("33334444"));
    }

    void registrationStoresTheOperator() {
        Desk desk;
        desk.openFromMenu("33334444", [&](QDialog& d) {
            fillCustomer(d);
            // Apostrophe, accent and double quotes have to arrive as typed; an apostrophe put
            // unescaped into an SQL text would end the string early.
            box(d, "edtComplemento")->setText("D'ÁVILA \"FUNDOS\"");
            d.findChild<QPushButton*>("btnCadastrar")->click();
        });
        // The join returns the customer only if ID_USUARIO names an existing operator, so the row
        // count checks that as well.
        const auto rs = desk.app.database().sql(
            "select NOME, ID_LOGRADOURO, NUMERO, COMPLEMENTO, ID_BAIRRO, ID_CIDADE, UF, CEP, ID_CATEGORIA, "
            "u.usuario from cliente c join usuario u on u.id_usuario = c.ID_USUARIO where TELEFONE = "
            "33334444");
        QCOMPARE(rs.rows.size(), 1);
        // Keys 3, 1, 1 and 2 are the ones fillCustomer put in the key boxes; OPERADOR is the
        // operator logged in, not a value from the dialog.
        QCOMPARE(rs.rows[0], QVector<QVariant>({"ANA SOUZA", 3, "45", "D'ÁVILA \"FUNDOS\"", 1, 1, "BA",
                                                "41810-001", 2, "OPERADOR"}));
        QCOMPARE(desk.app.messages().texts(), QStringList{"Cadastro realizado com sucesso !"});
        // The call area receives the new customer's name, so the call can go on without another
        // lookup.
        QCOMPARE(desk.mainBox("edtNome")->text(), QString("ANA SOUZA"));
    }

    // An update for a number nobody is registered under says so and writes nothing.
    void atualizar_data() {
        QTest::addColumn<QString>("telephone");
        QTest::addColumn<QString>("said");
        // Also tells atualizar which outcome to check: with Error the table has to be unchanged.
        QTest::addColumn<int>("kind");
        QTest::newRow("registered") << QString::number(kCustomer) << "Cliente atualizado com sucesso !"
                                    << int(ui::BoxKind::Information);
        QTest::newRow("no customer") << "33334444"
                                     << "Não há cliente cadastrado com o telefone 33334444 !"
                                     << int(ui::BoxKind::Error);
    }
    void atualizar() {
        QFETCH(QString, telephone);
        QFETCH(QString, said);
        QFETCH(int, kind);
        Desk desk;
        // All columns of all customers, taken before the dialog opens, so that a change to any
        // other row or column shows too.
        const auto before = desk.app.database().sql("select * from cliente order by TELEFONE");
        bool stayedOpen = false;
        desk.openFromMenu("", [&](QDialog& d) {
            // The number goes in before the rest: finding a customer fills the boxes, which would
            // overwrite the new values if they were already there.
            testsupport::typeText(box(d, "edtTelefone"), telephone);
            fillCustomer(d);
            d.findChild<QPushButton*>("btnAtualizar")->click();
            stayedOpen = d.isVisible();
        });
        QCOMPARE(desk.app.messages().said.size(), 1);
        QCOMPARE(desk.app.messages().said[0].text, said);
        QCOMPARE(int(desk.app.messages().said[0].kind), kind);
        QVERIFY(stayedOpen);
        const auto after = desk.app.database().sql("select * from cliente order by TELEFONE");
        // Holds in both cases: an update never turns into an insert, not even for an unknown
        // number.
        QCOMPARE(after.rows.size(), before.rows.size());
        if (kind == int(ui::BoxKind::Error)) {
            QCOMPARE(after.rows, before.rows);
            return;
        }
        const auto row = desk.app.database().sql(
            "select NOME, ID_LOGRADOURO, NUMERO, ID_CATEGORIA, ID_USUARIO from cliente where TELEFONE = ?",
            {kCustomer});
        // The operator who registered the customer stays.
        QCOMPARE(row.rows[0], QVector<QVariant>({"ANA SOUZA", 3, "45", 2, fixtureUser(desk.app.database())}));
    }

    // A number no call would reach, or an older mobile's today's form whose customer is already
    // registered: refused with the window open to correct it; nothing written, nothing handed back.
    void refusesNumbersNoCallReaches_data() {
        QTest::addColumn<QString>("telephone");
        QTest::addColumn<QString>("said");
        // Nine digits beginning with 3: too long for a landline and no mobile.
        QTest::newRow("9 digits not beginning with 9")
            << "320856761"
            << "Telefone inválido: um número de 9 dígitos é de celular e começa com 9.";
        // Eight digits beginning with 9. It differs in the last digit from the customer added
        // below, 90019893, so the refusal is about the form of the number and not about a customer
        // found.
        QTest::newRow("mobile without its ninth digit")
            << "90019894"
            << "Telefone incompleto: o celular começa com 9 e tem 9 dígitos.";
        // Without its first 9, 990019893 is 90019893, the number the added customer is stored
        // under. A new registration would give the same telephone two customers.
        QTest::newRow("older form registered") << "990019893"
                                               << "Cliente já cadastrado no telefone 90019893, o mesmo "
                                                  "celular sem o 9 da frente: use \"Atualizar\".";
    }
    void refusesNumbersNoCallReaches() {
        QFETCH(QString, telephone);
        QFETCH(QString, said);
        Desk desk([](TempDatabase& db) { addCustomer(db, 90019893, "CLIENTE ANTIGO", kPauloVI, kPituba); });
        bool stayedOpen = false;
        desk.openFromMenu(telephone, [&](QDialog& d) {
            // All required boxes are filled, so that the number alone can be the reason for the
            // refusal.
            fillCustomer(d);
            d.findChild<QPushButton*>("btnCadastrar")->click();
            stayedOpen = d.isVisible();
        });
        QCOMPARE(desk.app.messages().texts(), QStringList{said});
        QCOMPARE(desk.app.messages().said[0].kind, ui::BoxKind::Error);
        QVERIFY(stayedOpen);
        // The seeded customer and CLIENTE ANTIGO, with no third one.
        QCOMPARE(desk.customers(), 2);
        QCOMPARE(desk.mainBox("edtTelefone")->text(), telephone);
    }

    // The box takes a ninth digit only after a first 9.
    void telephoneBoxTyping_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Ten digits typed, eight kept: after a first 3 the ninth and tenth keys have no effect.
        QTest::newRow("landline") << "3208567610"
                                  << "32085676";
        // After a first 9 one digit more fits, and only the tenth is dropped.
        QTest::newRow("mobile") << "9876543210"
                                << "987654321";
    }
    void telephoneBoxTyping() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        Desk desk;
        QString held;
        desk.openFromMenu("", [&](QDialog& d) {
            // Sent key by key, because how many digits fit depends on the first one already in the
            // box.
            QTest::keyClicks(box(d, "edtTelefone"), typed);
            held = box(d, "edtTelefone")->text();
        });
        QCOMPARE(held, kept);
    }

    // The customer found under an older mobile's 8 digits is the one rewritten.
    void atualizarOlderMobileInTodaysForm() {
        Desk desk([](TempDatabase& db) { addCustomer(db, 90019893, "CLIENTE ANTIGO", kPauloVI, kPituba); });
        QString loaded;
        desk.openFromMenu("", [&](QDialog& d) {
            // Typed in nine digits, while the row is stored under the eight of 90019893; the
            // lookup has to try the number without its first 9.
            testsupport::typeText(box(d, "edtTelefone"), "990019893");
            // Read before fillCustomer writes the new name over it; it proves that the old
            // customer was the one found.
            loaded = box(d, "edtNome")->text();
            fillCustomer(d);
            d.findChild<QPushButton*>("btnAtualizar")->click();
        });
        QCOMPARE(loaded, QString("CLIENTE ANTIGO"));
        QCOMPARE(desk.app.messages().texts(), QStringList{"Cliente atualizado com sucesso !"});
        // Searched by the eight digits: the row keeps its old number as the key and only its data
        // change.
        QCOMPARE(desk.app.database().scalar("select NOME from cliente where TELEFONE = 90019893").toString(),
                 QString("ANA SOUZA"));
        // Still two, so no second row was written under the nine-digit form.
        QCOMPARE(desk.customers(), 2);
    }

    // Opened with the caller's number, the typing begins with the name; without one, with the
    // number. The read-only state box is out of the Tab and Enter chain.
    void focusAtOpeningAndTheChain_data() {
        QTest::addColumn<QString>("telephone");
        QTest::addColumn<QString>("focused");
        QTest::newRow("with a number") << "33334444"
                                       << "edtNome";
        QTest::newRow("with a mobile") << "987654321"
                                       << "edtNome";
        QTest::newRow("without") << ""
                                 << "edtTelefone";
    }
    void focusAtOpeningAndTheChain() {
        QFETCH(QString, telephone);
        QFETCH(QString, focused);
        Desk desk;
        QString atOpening, afterCityByEnter, afterCityByTab, typed;
        desk.openFromMenu(telephone, [&](QDialog& d) {
            // Read before anything else, since the next lines move the focus themselves.
            atOpening = QApplication::focusWidget()->objectName();
            box(d, "edtCidade")->setFocus();
            QTest::keyClick(box(d, "edtCidade"), Qt::Key_Return);
            afterCityByEnter = QApplication::focusWidget()->objectName();
            // Put back on the city, so that the walk by Tab starts where the one by Enter did and
            // the two results can be compared.
            box(d, "edtCidade")->setFocus();
            QTest::keyClick(box(d, "edtCidade"), Qt::Key_Tab);
            afterCityByTab = QApplication::focusWidget()->objectName();
            // Emptied first, because the dialog may have opened with a number, and its digits
            // would count towards the nine.
            box(d, "edtTelefone")->clear();
            QTest::keyClicks(box(d, "edtTelefone"), "9876543210");
            typed = box(d, "edtTelefone")->text();
        });
        QCOMPARE(atOpening, focused);
        // Enter and Tab have to agree: from the city both go straight to the postal code, past the
        // state box, which is filled with the address.
        QCOMPARE(afterCityByEnter, QString("edtCep"));
        QCOMPARE(afterCityByTab, QString("edtCep"));
        QCOMPARE(typed, QString("987654321"));  // up to nine digits
    }
};

MOTOTAXI_TEST(CadClienteTest)
#include "test_cadcliente.moc"
