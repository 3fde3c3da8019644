// Taking a call in the main window: the caller lookup, the order panel with its pick lists,
// the courier choice, registration, and the radio list.
#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "app/ufrmPrincipal.h"
#include "tests/dispatch/Switchboard.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"
#include "ui/EditBoxes.h"

using namespace callfixture;

namespace {

const QString kRequiredHeading =
    QStringLiteral("Os Seguintes campos são requeridos para conclusão do pedido : ");

}  // namespace

// Drives the main window as an operator does, by typing, pressing Enter and clicking, then checks
// the boxes, the messages and the rows in the database. Each test builds its own Switchboard, so
// no window, message or order carries over to the next test or data row. Answers to questions and
// handlers for modal windows are queued before the action that opens them, because that action
// does not return until they are dealt with. The numbers used to index lastOrder() follow the
// column order spelled out in the first test.
class CallTakingTest : public QObject {
    Q_OBJECT
  private slots:
    // From the first digit of a registered number to the stored order, walking the panel with Enter.
    void callFromFirstDigitToStoredOrder() {
        // Seven digits must not start a lookup, so the panel and the grid are still hidden here.
        // The eighth digit alone triggers it, without Enter or leaving the box.
        Switchboard s;
        s.typeTelephone("3234567");
        QVERIFY(!s.widget("pnPedido")->isVisible());
        QVERIFY(!s.widget("grdPedido")->isVisible());
        s.typeTelephone("8");

        // The last three entries are keys, not texts. They have to arrive with the caller, because
        // the order is later built from keys: street 2 and neighbourhood 1 here come back in the
        // stored row.
        const std::pair<const char*, const char*> caller[] = {
            {"edtNome", "MARIA DA SILVA"},
            {"EdtLogradouro", "RUA"},
            {"edtNome_logradouro", "RUA DAS FLORES"},
            {"edtNumero", "120"},
            {"edtAntiga", ""},
            {"edtComplemento", "APTO 101"},
            {"edtBairro", "PITUBA"},
            {"edtCidade", "SALVADOR"},
            {"edtUF", "BA"},
            {"edtCep", "41810-000"},
            {"edt_ct_telefone", "RESIDENCIAL"},
            {"edtTotalChamadas", "7"},
            {"edtPonto", "PONTO 01"},
            {"edt_id_logradouro", "2"},
            {"edt_id_bairro", "1"},
            {"edt_id_ct_telefone", "1"},
        };
        for (const auto& [name, value] : caller) {
            QCOMPARE(s.box(name)->text(), QString::fromUtf8(value));
            QCOMPARE(s.box(name)->cursorPosition(), 0);  // narrow boxes show a text's beginning
        }
        // The caller has seven orders, as edtTotalChamadas shows, but the grid holds only the
        // newest five. Row 0 is therefore PEDIDO 7, and the last row has index 4.
        QVERIFY(s.widget("pnPedido")->isVisible());
        auto* grid = s.window->findChild<QTableView*>("grdPedido");
        QVERIFY(grid->isVisible());
        QCOMPARE(grid->model()->rowCount(), 5);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QString("Moto"));
        QCOMPARE(grid->model()->index(0, 1).data().toString(), QString("PEDIDO 7"));
        QCOMPARE(grid->model()->index(4, 0).data().toString(), QString("3"));
        // The lookup itself moves the focus to the requester, so the rest of the call can go on
        // from the keyboard.
        QCOMPARE(QApplication::focusWidget(), s.widget("edtSolicitante"));

        // Typed in lower case on purpose: the stored row below expects JOÃO, so the accented
        // letter has to be raised along with the others.
        testsupport::typeText(s.box("edtSolicitante"), "joão");
        QTest::keyClick(s.box("edtSolicitante"), Qt::Key_Return);
        // The street left empty takes the caller's street, number and complement.
        QTest::keyClick(s.box("Edtnome_logradouroPD"), Qt::Key_Return);
        QCOMPARE(s.box("Edtnome_logradouroPD")->text(), QString("RUA DAS FLORES"));
        QCOMPARE(s.box("edt_id_logradouroPd")->text(), QString::number(kFlores));
        QCOMPARE(s.box("edtnumeropd")->text(), QString("120"));
        QCOMPARE(s.box("edtComplementoPD")->text(), QString("APTO 101"));
        // Enter accepts each box as it stands and moves on. edtAntigaPd stays empty, which is why
        // the stored row has an empty text in column 5, and the walk has to end on the
        // destination.
        for (const char* name : {"edtnumeropd", "edtComplementoPD", "edtAntigaPd"})
            QTest::keyClick(s.box(name), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), s.widget("edtDestino"));
        // Three letters are enough to select BARRA. Taking it also writes the route box, composed
        // as origin/destination, with the origin coming from the caller's neighbourhood PITUBA.
        testsupport::typeText(s.box("edtDestino"), "bar");
        QTest::keyClick(s.box("edtDestino"), Qt::Key_Return);
        QCOMPARE(s.box("edtDestino")->text(), QString("BARRA"));
        QCOMPARE(s.box("edtTrajeto")->text(), QString("PITUBA/BARRA"));
        // Left unchanged, the route box still takes the route the destination selected.
        QTest::keyClick(s.box("edtTrajeto"), Qt::Key_Return);
        // Leaving the route box is what resolves the route's key and brings in both fares, 8 by
        // day and 10 by night. Until then the box holds only a name.
        QCOMPARE(s.box("edt_idTrajeto")->text(), QString::number(kRoutePitubaBarra));
        QCOMPARE(s.box("edtValorDia")->text(), QString("8"));
        QCOMPARE(s.box("edtValornoite")->text(), QString("10"));
        QTest::keyClick(s.box("edtValorDia"), Qt::Key_Return);
        QTest::keyClick(s.box("edtValornoite"), Qt::Key_Return);
        // The courier list is sorted as text: 10, 12, 7. The search leaves the first entry for
        // last, so "1" finds 12 before 10, and Enter replaces the typed digit with the full
        // number.
        testsupport::typeText(s.box("EdtMotoPD"), "1");
        QTest::keyClick(s.box("EdtMotoPD"), Qt::Key_Return);
        QCOMPARE(s.box("EdtMotoPD")->text(), QString("12"));
        testsupport::typeText(s.box("edtOBSpd"), "levar troco");
        QTest::keyClick(s.box("edtOBSpd"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), s.widget("btnRegistraPD"));

        // The question is asked while the key press below is being handled, so its answer must
        // already be waiting.
        s.app.messages().answer(true);
        QTest::keyClick(s.widget("btnRegistraPD"), Qt::Key_Return);
        QCOMPARE(s.app.messages().said.size(), 1);
        QCOMPARE(s.app.messages().said[0].text, QString("Fechar pedido ?"));
        QCOMPARE(s.app.messages().said[0].title, QString("Pedido"));
        // The database starts with the caller's seven orders, so eight means exactly one was
        // added.
        QCOMPARE(s.orders(), 8);
        // Column order of lastOrder(), counted from 0: 1 is the requester, 2 the street, 4 the
        // complement, 7 the destination, 8 the route, 10 the courier and 13 the remarks. Other
        // tests index the row by these positions, so a column added in the middle shifts them all.
        // Column 9 holds 8, the day fare, and not the night fare of 10.
        const QVector<QVariant> expected = {
            kCustomer,         "JOÃO", kFlores, "120", "APTO 101",   "",           kPituba, kBarra,
            kRoutePitubaBarra, 8,      12,      1,     s.operatorId, "LEVAR TROCO"};
        const QVector<QVariant> stored = s.lastOrder();
        // Compared as text, so that an integer in the expected list matches whatever numeric type
        // the database driver returns.
        for (int i = 0; i < expected.size(); ++i) QCOMPARE(stored[i].toString(), expected[i].toString());

        // Ready for the next call.
        for (QLineEdit* box : ui::editBoxes(s.window.get()))
            QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
        // Answering yes also puts the window back to its state before the call, with the focus on
        // the telephone, so the next number can be typed at once.
        QVERIFY(!s.widget("pnPedido")->isVisible());
        QVERIFY(!grid->isVisible());
        QCOMPARE(QApplication::focusWidget(), s.widget("edtTelefone"));
    }

    // The number typed again over itself finds the same caller: the grid, read again to the same
    // orders, is not reset nor told of any change (nor laid out and painted anew). A new order of
    // the caller is shown at the next lookup: five orders again, so only the cells are replaced.
    void theSameCallerAgainTouchesNothing() {
        Switchboard s;
        s.call();
        auto* grid = s.window->findChild<QTableView*>("grdPedido");
        // The spies are attached after the first lookup, so they count only what the repeated
        // lookups cause.
        QSignalSpy gridReset(grid->model(), &QAbstractItemModel::modelReset);
        QSignalSpy cellsChanged(grid->model(), &QAbstractItemModel::dataChanged);
        // With the old number selected, the typed digits replace it instead of being added to it.
        s.box("edtTelefone")->selectAll();
        s.call();
        QCOMPARE(gridReset.count(), 0);
        QCOMPARE(cellsChanged.count(), 0);
        QCOMPARE(grid->model()->index(0, 1).data().toString(), QString("PEDIDO 7"));

        // Written straight to the database, behind the window's back, so only a new lookup can
        // bring it into the grid.
        addOrder(s.app.database(), kCustomer, "PEDIDO 8", 4);
        s.box("edtTelefone")->selectAll();
        s.call();
        // The sum accepts either signal but demands exactly one notification. Two of them, such as
        // a reset followed by a cell change, would make the view do its work twice.
        QCOMPARE(gridReset.count() + cellsChanged.count(), 1);
        QCOMPARE(grid->model()->index(0, 1).data().toString(), QString("PEDIDO 8"));
        // The total is read again as well, and it goes on counting past the five orders the grid
        // can show.
        QCOMPARE(s.box("edtTotalChamadas")->text(), QString("8"));
    }

    // The next caller typed over the previous one: the grid shows his own orders, newest first
    // and chosen (wherever the operator had moved to), in columns fitted to his texts, whether
    // he has as many orders as the previous caller (only the cells change), fewer or none; and
    // the previous caller typed again has all of his back.
    void nextCallerReplacesTheOrders_data() {
        // Qt Test runs this function first and then calls the test once for each row. "orders" is
        // what the database holds and "shown" what the grid may display, so six orders give five
        // rows.
        QTest::addColumn<int>("orders");
        QTest::addColumn<int>("shown");
        QTest::newRow("as many orders") << 6 << 5;
        QTest::newRow("fewer orders") << 2 << 2;
        QTest::newRow("no orders") << 0 << 0;
    }
    void nextCallerReplacesTheOrders() {
        QFETCH(int, orders);
        QFETCH(int, shown);
        constexpr int kNext = 33221100;
        // The wide text goes to the newest order, which lands in row 0, so the column passes the
        // width check only if it was fitted again for this caller.
        const QString longest = "ANTONIO CARLOS DE OLIVEIRA";
        Switchboard s([&](TempDatabase& db) {
            addCustomer(db, kNext, "JOANA", kPalmeiras, kBarra);
            // Orders are added oldest first. With six of them, orders 1 to 5 are named JOANA 1 to
            // JOANA 5, and the sixth carries the long text.
            for (int i = 1; i <= orders; ++i)
                addOrder(db, kNext, i == orders ? longest : QString("JOANA %1").arg(i), i);
        });
        s.call();
        auto* grid = s.window->findChild<QTableView*>("grdPedido");
        // Down pressed in the requester box moves the grid's current row while the focus stays in
        // the box. Starting from row 1 makes the later check for row 0 meaningful, since a
        // selection left alone would still be at 1.
        QTest::keyClick(s.box("edtSolicitante"), Qt::Key_Down);  // another of MARIA's orders chosen
        QCOMPARE(grid->currentIndex().row(), 1);

        // The lookup took the focus away from the telephone, so it has to be given back before the
        // next number is typed.
        s.box("edtTelefone")->setFocus();
        s.box("edtTelefone")->selectAll();
        s.typeTelephone(QString::number(kNext));
        // Views put off part of their layout until events are processed. Without this the header
        // counts and column widths below could still be those of the previous caller.
        QApplication::processEvents();
        QCOMPARE(s.box("edtNome")->text(), QString("JOANA"));
        QAbstractItemModel* model = grid->model();
        QCOMPARE(model->rowCount(), shown);
        QCOMPARE(grid->verticalHeader()->count(), shown);  // the grid was told of every row
        // Row 0 has the long text and row r has order number orders - r. With six orders, rows 1
        // to 4 read JOANA 5 down to JOANA 2, and JOANA 1 falls outside the five.
        for (int row = 0; row < shown; ++row)
            QCOMPARE(model->index(row, 1).data().toString(),
                     row == 0 ? longest : QString("JOANA %1").arg(orders - row));
        // No row may be left over from the previous caller, who had five.
        QVERIFY(!model->index(shown, 1).isValid());
        // Without orders there is no current row and no text to fit a column to.
        if (shown > 0) {
            QCOMPARE(grid->currentIndex().row(), 0);
            QVERIFY(grid->columnWidth(1) >= grid->fontMetrics().horizontalAdvance(longest));
        }

        // Going back checks the opposite change too: after a caller with two orders or none, the
        // grid has to grow to five rows again.
        s.box("edtTelefone")->setFocus();
        s.box("edtTelefone")->selectAll();
        s.call();
        QApplication::processEvents();
        QCOMPARE(model->rowCount(), 5);
        QCOMPARE(grid->verticalHeader()->count(), 5);
        for (int row = 0; row < 5; ++row)
            QCOMPARE(model->index(row, 1).data().toString(), QString("PEDIDO %1").arg(7 - row));
        QCOMPARE(grid->currentIndex().row(), 0);
    }

    void unregisteredNumberIsRegisteredAndTheCallGoesOn() {
        Switchboard s;
        QString numberInWindow;
        // The registration window opens from inside the typing of the eighth digit below, so the
        // handler that plays the operator has to be queued first.
        s.app.modals().push([&](QDialog& d) {
            numberInWindow = d.findChild<QLineEdit*>("edtTelefone")->text();
            testsupport::typeText(d.findChild<QLineEdit*>("edtNome"), "ANA SOUZA");
            auto* street = d.findChild<QLineEdit*>("edtNome_logradouro");
            // The street is resolved when its box is left. "AVENIDA" becomes AVENIDA PAULO VI,
            // which also supplies the neighbourhood, so neither has to be typed in full. The
            // category below works the same way from "RES".
            street->setFocus();
            testsupport::typeText(street, "AVENIDA");
            leave(street);
            testsupport::typeText(d.findChild<QLineEdit*>("edtNumero"), "45");
            auto* category = d.findChild<QLineEdit*>("edt_ct_telefone");
            category->setFocus();
            testsupport::typeText(category, "RES");
            leave(category);
            d.findChild<QPushButton*>("btnCadastrar")->click();
        });
        s.typeTelephone("33334444");

        QCOMPARE(s.app.modals().opened, QStringList{"TfrmCadCliente"});
        QCOMPARE(numberInWindow, QString("33334444"));
        // The order matters: the first message comes from the lookup that found nobody, the second
        // from the registration that followed.
        QCOMPARE(s.app.messages().texts(),
                 QStringList({"Cliente Não cadastrado !", "Cadastro realizado com sucesso !"}));
        const auto row = s.app.database().sql(
            "select NOME, ID_LOGRADOURO, ID_BAIRRO, ID_CATEGORIA, ID_USUARIO from cliente where TELEFONE = "
            "33334444");
        QCOMPARE(row.rows.size(), 1);
        // The row holds keys, though the operator typed only the beginnings of names. The
        // neighbourhood was not typed at all: it came with the street. The operator's own key is
        // stored with the customer.
        QCOMPARE(row.rows[0], QVector<QVariant>({"ANA SOUZA", kPauloVI, kPituba, 1, s.operatorId}));
        // Handed back: the lookup found the new customer without any retyping.
        QCOMPARE(s.box("edtTelefone")->text(), QString("33334444"));
        QCOMPARE(s.box("edtNome")->text(), QString("ANA SOUZA"));
        QCOMPARE(s.box("edtNome_logradouro")->text(), QString("AVENIDA PAULO VI"));
        QVERIFY(s.widget("pnPedido")->isVisible());
        // Asks the window for its focus widget, not the application. A window remembers which
        // child has its focus even while it is not the active one, and it may not be active again
        // yet just after a modal window closes.
        QCOMPARE(s.window->focusWidget(), s.widget("edtSolicitante"));
    }

    // The number comes back after a failed insert while the registration window is still open.
    void failedRegistrationDoesNotOpenItsWindowAgain() {
        Switchboard s;
        // Only one handler is queued, and the check on the opened windows further down expects a
        // single entry.
        s.app.modals().push([&](QDialog& d) {
            const std::pair<const char*, const char*> boxes[] = {
                {"edtNome", "ANA"},          {"edtNome_logradouro", "AVENIDA PAULO VI"},
                {"edtNumero", "45"},         {"edtBairro", "PITUBA"},
                {"edtCidade", "SALVADOR"},   {"edtUF", "BA"},
                {"edtCep", "41810-001"},     {"edt_ct_telefone", "RESIDENCIAL"},
                {"edt_id_logradouro", "3"},  {"edt_id_bairro", "1"},
                {"edt_idCidade", "99"},  // no such city: the server refuses the row
                {"edt_id_ct_telefone", "1"},
            };
            // setText fills the key boxes directly, without going through the pick lists, so a
            // city key that exists nowhere can get as far as the insert.
            for (const auto& [name, value] : boxes) d.findChild<QLineEdit*>(name)->setText(value);
            d.findChild<QPushButton*>("btnCadastrar")->click();
        });
        s.typeTelephone("33334444");

        QCOMPARE(s.app.modals().opened, QStringList{"TfrmCadCliente"});
        const auto& said = s.app.messages().said;
        // The same text appears twice: once for the typed number, and once when the number is
        // handed back after the failed insert and looked up again. That second lookup reports the
        // missing customer but must not open another window. The server's error comes last.
        QCOMPARE(said.size(), 3);
        QCOMPARE(said[0].text, QString("Cliente Não cadastrado !"));
        QCOMPARE(said[1].text, QString("Cliente Não cadastrado !"));
        QCOMPARE(said[2].kind, ui::BoxKind::Error);
        QVERIFY2(said[2].text.contains("FOREIGN KEY"), qPrintable(said[2].text));
        // The one customer counted is the one registered from the start, so the refused row left
        // nothing behind.
        QCOMPARE(s.app.database().scalar("select count(*) from cliente").toInt(), 1);
        QCOMPARE(s.box("edtTelefone")->text(), QString("33334444"));
    }

    void requiredBoxes_data() {
        QTest::addColumn<QStringList>("filled");  // boxes given a blank; the others stay empty
        QTest::addColumn<QString>("missing");
        // The captions come in a fixed order that is not the order in which Enter walks the boxes:
        // Número is second and Endereço sixth. Each ends with a carriage return, the last one
        // included, and the comparison is exact.
        QTest::newRow("every box empty")
            << QStringList() << "Solicitante\rNúmero\rDestino\rTrajeto\rValor Noite\rEndereço\rValor Dia\r";
        // Only an empty box counts as missing. Blanks in five of the seven required boxes leave
        // two captions, in the same relative order as before.
        QTest::newRow("blanks count as filled") << QStringList({"edtnumeropd", "edtDestino", "edtValornoite",
                                                                "Edtnome_logradouroPD", "edtValorDia"})
                                                << "Solicitante\rTrajeto\r";
    }
    void requiredBoxes() {
        QFETCH(QStringList, filled);
        QFETCH(QString, missing);
        Switchboard s;
        s.call();
        // The blank is set directly and the box is not left afterwards, so nothing resolves or
        // replaces it before the button is pressed.
        for (const QString& name : filled) s.box(qPrintable(name))->setText(" ");
        s.button("btnRegistraPD")->click();
        // A single message means the check stops the registration before "Fechar pedido ?" is
        // asked, which is why no answer is queued here.
        QCOMPARE(s.app.messages().said.size(), 1);
        QCOMPARE(s.app.messages().said[0].kind, ui::BoxKind::Error);
        QCOMPARE(s.app.messages().said[0].text, kRequiredHeading + "\r" + missing);
        QCOMPARE(s.orders(), 7);
        QVERIFY(s.widget("pnPedido")->isVisible());
    }

    void closeOrderNoThenYes() {
        Switchboard s;
        s.fillPanel();
        // Answering no does not cancel the order: it is stored all the same, and the count goes
        // from 7 to 8. The answer decides only whether the panel is emptied and closed, and other
        // tests use false to store an order while keeping their boxes.
        s.app.messages().answer(false);
        s.button("btnRegistraPD")->click();
        QCOMPARE(s.orders(), 8);
        const QVector<QVariant> first = s.lastOrder();
        QCOMPARE(first[10].toInt(), 0);  // no courier
        QCOMPARE(s.box("edtSolicitante")->text(), QString("JOAO"));
        QCOMPARE(s.box("edt_idTrajeto")->text(), QString("2"));
        QVERIFY(s.widget("pnPedido")->isVisible());

        s.app.messages().answer(true);
        // The panel still holds everything, so pressing again stores a second, identical order.
        // The two rows can compare equal only because lastOrder() returns nothing that differs
        // between them.
        s.button("btnRegistraPD")->click();
        QCOMPARE(s.orders(), 9);
        QCOMPARE(s.lastOrder(), first);
        QCOMPARE(s.app.messages().texts(), QStringList({"Fechar pedido ?", "Fechar pedido ?"}));
        QVERIFY(s.box("edtTelefone")->text().isEmpty());
        QVERIFY(s.box("edtSolicitante")->text().isEmpty());
        QVERIFY(!s.widget("pnPedido")->isVisible());
    }

    void courierChoice_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("returnedAfterStartUp");  // courier 12 gives his radio back
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("listShown");
        // The list reads 10, 12, 7. The search starts at the second entry and tries the first one
        // last, so "1" gives 12 although 10 also begins with it. Typing "10" in full still reaches
        // the first entry.
        QTest::newRow("1 selects 12, 10 is compared last") << "1" << false << "12"
                                                           << "12" << false;
        QTest::newRow("10") << "10" << false << "10"
                            << "10" << false;
        QTest::newRow("7") << "7" << false << "7"
                           << "7" << false;
        // Leaving the box empty writes 0, the number that stands for no courier. This differs from
        // a box that was not left at all, which stays empty and cannot be registered.
        QTest::newRow("empty is no courier") << "" << false << ""
                                             << "0" << false;
        // Courier 12 is still listed and selected, but Enter does not accept him once his radio is
        // back. The typed digits stay as they are and the list stays open for another choice.
        QTest::newRow("returned radio keeps the digits") << "1" << true << "12"
                                                         << "1" << true;
        QTest::newRow("returned radio, full number") << "12" << true << "12"
                                                     << "12" << true;
        QTest::newRow("unknown courier") << "9" << false << ""
                                         << "9" << true;
        // "1" selects 12, and "19" matches nobody, so the selection stays on 12. Enter must not
        // take it, because 12 does not begin with the digits typed. The street box behaves
        // differently here and does take the entry left selected.
        QTest::newRow("selection left from the first digit") << "19" << false << "12"
                                                             << "19" << true;
    }
    void courierChoice() {
        QFETCH(QString, typed);
        QFETCH(bool, returnedAfterStartUp);
        QFETCH(QString, selected);
        QFETCH(QString, box);
        QFETCH(bool, listShown);
        Switchboard s;
        QCOMPARE(listEntries(s.list("lstMotoqueiro")), QStringList({"10", "12", "7"}));
        // Done after the window has filled its list, so the list still offers 12 while the
        // database no longer has him on duty.
        if (returnedAfterStartUp) returnRadio(s.app.database(), 12);
        s.call();
        s.box("EdtMotoPD")->setFocus();
        testsupport::typeText(s.box("EdtMotoPD"), typed);
        QCOMPARE(selectedEntry(s.list("lstMotoqueiro")), selected);
        // Any text opens the list, even digits that match nobody, while an empty box leaves it
        // hidden.
        QCOMPARE(s.list("lstMotoqueiro")->isVisible(), !typed.isEmpty());
        QTest::keyClick(s.box("EdtMotoPD"), Qt::Key_Return);
        QCOMPARE(s.box("EdtMotoPD")->text(), box);
        QCOMPARE(s.list("lstMotoqueiro")->isVisible(), listShown);
        // Choosing or refusing a courier does not refill the list, so 12 is still there after his
        // radio was returned.
        QCOMPARE(listEntries(s.list("lstMotoqueiro")), QStringList({"10", "12", "7"}));
    }

    void streetChoice_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("key");
        // Newest first: PALMEIRAS, PAULO VI, FLORES, MANGUEIRAS.
        QTest::newRow("two matches: the one nearer the top") << "RUA DAS"
                                                             << "RUA DAS FLORES"
                                                             << "2";
        // "RUA DAS" fits FLORES, MANGUEIRAS and also PALMEIRAS, but PALMEIRAS is the top entry and
        // is tried last. It is reached only when the text rules out the other two, as "rua das p"
        // does. Matching ignores case.
        QTest::newRow("the first entry only when alone") << "rua das p"
                                                         << "RUA DAS PALMEIRAS"
                                                         << "4";
        QTest::newRow("the other match") << "RUA DAS M"
                                         << "RUA DAS MANGUEIRAS"
                                         << "1";
        // FLORES was selected by the letters before the X, and a text that matches nothing leaves
        // that selection alone. Enter then takes it, replacing what was typed.
        QTest::newRow("no match keeps the selection") << "RUA DASX"
                                                      << "RUA DAS FLORES"
                                                      << "2";
        QTest::newRow("nothing ever selected") << "BECO"
                                               << ""
                                               << "";
    }
    void streetChoice() {
        QFETCH(QString, typed);
        QFETCH(QString, selected);
        QFETCH(QString, key);
        Switchboard s;
        s.call();
        QLineEdit* street = s.box("Edtnome_logradouroPD");
        street->setFocus();
        testsupport::typeText(street, typed);
        QVERIFY(s.list("lstlogradouropd")->isVisible());
        QCOMPARE(selectedEntry(s.list("lstlogradouropd")), selected);
        QTest::keyClick(street, Qt::Key_Return);
        // With nothing selected, the typed text stays, in capitals, and the key box stays empty.
        // Such an order is refused later, when the empty key has to become an integer.
        QCOMPARE(street->text(), selected.isEmpty() ? typed.toUpper() : selected);
        QCOMPARE(s.box("edt_id_logradouroPd")->text(), key);
        QVERIFY(!s.list("lstlogradouropd")->isVisible());
        QCOMPARE(s.box("edtnumeropd")->text(), QString("120"));  // the caller's, whatever the street
    }

    // The destination not given is a neighbourhood and a route of every database (key 0), or the
    // company's own neighbourhood of that name; a database without one leaves the box as set.
    void destinationLeftEmpty_data() {
        // The number doubles as a switch for the setup: 0 keeps the rows as they are, -1 removes
        // them, and a positive number removes them and registers the neighbourhood again under
        // that key.
        QTest::addColumn<int>("notGiven");  // the neighbourhood's key; -1: none registered
        QTest::addColumn<QString>("destination");
        QTest::newRow("the database's own") << 0 << "NÃO INFORMADO";
        QTest::newRow("registered by the company") << 9 << "NÃO INFORMADO";
        QTest::newRow("none registered") << -1 << "Não Informado";
    }
    void destinationLeftEmpty() {
        QFETCH(int, notGiven);
        QFETCH(QString, destination);
        // The rows are changed through the Switchboard's setup function, ahead of the call, so the
        // pick lists hold the altered neighbourhoods.
        Switchboard s([&](TempDatabase& db) {
            if (notGiven == 0) return;
            db.sql("delete from trajeto2009 where id_trajeto = 0");
            db.sql("delete from bairro where ID_BAIRRO = 0");
            if (notGiven > 0)
                db.sql("insert into bairro (ID_BAIRRO, BAIRRO) values (?, 'NÃO INFORMADO')", {notGiven});
        });
        s.call();
        // A fare is put in first, so that the 0 expected below proves the box was overwritten and
        // not merely left at a default.
        s.box("edtValorDia")->setText("12");
        leave(s.box("edtDestino"));
        // The spelling shows where the text came from. Capitals mean that a registered entry was
        // found and taken; "Não Informado" is the text the program set itself, with no entry
        // behind it and so no key.
        QCOMPARE(s.box("edtDestino")->text(), destination);
        QCOMPARE(s.box("edt_id_destinoPd")->text(), notGiven < 0 ? QString() : QString::number(notGiven));
        QCOMPARE(s.box("edtTrajeto")->text(),
                 QString("não informado"));  // whatever the caller's neighbourhood
        QCOMPARE(s.box("edtValorDia")->text(), QString("0"));
        QCOMPARE(s.box("edtValornoite")->text(), QString("0"));
    }

    // Each tick shows what the previous one fetched: a new rental shows at the second tick, in
    // the radio list and among the couriers on duty. Lists that did not change are not refilled.
    void radioCountFollowsANewRental() {
        Switchboard s;
        auto* count = s.window->findChild<QLabel*>("lbltotalradio");
        // The timer's handler is called directly, so each call is one tick and the test does not
        // depend on elapsed time.
        s.window->timerTimer();
        QCOMPARE(count->text(), QString("3"));
        // Refilling a list would create new items, so finding the same item pointers after another
        // tick shows that the list was left alone.
        const QListWidgetItem* firstCourier = s.list("lstMotoqueiro")->item(0);
        const QListWidgetItem* firstRadio = s.list("lstMotoqueiroRadio")->item(0);
        s.window->timerTimer();
        QCOMPARE(s.list("lstMotoqueiro")->item(0), firstCourier);
        QCOMPARE(s.list("lstMotoqueiroRadio")->item(0), firstRadio);

        addCourier(s.app.database(), 20, "RAIMUNDO");
        rentRadio(s.app.database(), 120, 20);
        s.window->timerTimer();
        // The first tick after the rental still shows 3: it displays the earlier fetch and only
        // then asks for a new one. The second tick displays that result.
        QCOMPARE(count->text(), QString("3"));
        s.window->timerTimer();
        QCOMPARE(count->text(), QString("4"));
        QCOMPARE(listEntries(s.list("lstMotoqueiroRadio")),
                 QStringList({"Rádio 107 - 7 JOSE", "Rádio 110 - 10 PEDRO", "Rádio 112 - 12 PAULO",
                              "Rádio 120 - 20 RAIMUNDO"}));
        // Numbers are sorted as text, so 20 comes between 12 and 7.
        QCOMPARE(listEntries(s.list("lstMotoqueiro")), QStringList({"10", "12", "20", "7"}));
    }

    // A courier who rents after the window opened is offered at the second tick and dispatched.
    // Digits typed before he was listed left the earlier selection in place; it never books.
    void courierWhoRentsLaterIsDispatched() {
        Switchboard s;
        s.fillPanel();
        QLineEdit* courier = s.box("EdtMotoPD");
        // The panel was already filled, so the box is emptied before digits are typed.
        courier->clear();
        courier->setFocus();
        testsupport::typeText(courier, "19");
        QCOMPARE(selectedEntry(s.list("lstMotoqueiro")), QString("12"));  // from the "1"

        // The new number begins with the two digits already in the box, so once listed it fits
        // them, while the selected 12 does not.
        addCourier(s.app.database(), 1925, "RAIMUNDO");
        rentRadio(s.app.database(), 125, 1925);
        s.window->timerTimer();
        s.window->timerTimer();
        QCOMPARE(listEntries(s.list("lstMotoqueiro")), QStringList({"10", "12", "1925", "7"}));
        // The refresh chooses again when the selected entry no longer fits the text: "19" rules
        // out 12 and finds 1925, without a key being pressed.
        QCOMPARE(selectedEntry(s.list("lstMotoqueiro")), QString("1925"));
        QVERIFY(s.list("lstMotoqueiro")->isVisible());  // the refresh leaves the list as it was
        // These digits are added to the "19" already there, so the refresh must not have touched
        // the text, the cursor or the focus.
        testsupport::typeText(courier, "25");
        QTest::keyClick(courier, Qt::Key_Return);
        QCOMPARE(courier->text(), QString("1925"));

        s.app.messages().answer(false);
        s.button("btnRegistraPD")->click();
        // Column 10 holds the courier, and it has to be the one who rented later, not the 12
        // selected before.
        QCOMPARE(s.lastOrder()[10].toInt(), 1925);
    }

    // A refresh keeps the entry the operator sees selected while it still fits the digits.
    void refreshKeepsTheSelection() {
        Switchboard s;
        s.call();
        QLineEdit* courier = s.box("EdtMotoPD");
        courier->setFocus();
        testsupport::typeText(courier, "1");
        QCOMPARE(selectedEntry(s.list("lstMotoqueiro")), QString("12"));
        // Courier 11 also begins with "1". In the new list 10, 11, 12, 7 a fresh search would
        // start at the second entry and give 11, so finding 12 still selected shows that the
        // refresh did not search again.
        addCourier(s.app.database(), 11, "RAIMUNDO");
        rentRadio(s.app.database(), 111, 11);
        s.window->timerTimer();
        s.window->timerTimer();
        QCOMPARE(listEntries(s.list("lstMotoqueiro")), QStringList({"10", "11", "12", "7"}));
        QCOMPARE(selectedEntry(s.list("lstMotoqueiro")), QString("12"));
        QTest::keyClick(courier, Qt::Key_Return);
        QCOMPARE(courier->text(), QString("12"));
    }

    // Boxes the program fills name an entry of their own: the caller's street (the newest, so
    // typed it would select the longer name below it) and the route named after the ride.
    void filledBoxesTakeTheEntryTheyName() {
        Switchboard s([](TempDatabase& db) {
            // Key 7 is the newer street, so RUA CHILE heads the list and the search tries it last.
            // Typed, "RUA CHILE" would find RUA CHILE DE BAIXO first and store key 6.
            db.sql(
                "insert into logradouro (ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO, "
                "BAIRRO_INICIO, "
                "CIDADE, UF, CEP, id_cidade) values (6, 'RUA', 'RUA CHILE DE BAIXO', 2, 'BARRA', 'SALVADOR', "
                "'BA', '40140-040', 1), (7, 'RUA', 'RUA CHILE', 2, 'BARRA', 'SALVADOR', 'BA', '40140-050', "
                "1)");
            // The extra route joins the same two neighbourhoods and its name begins with the name
            // the program composes, so a comparison by beginning alone could pick key 5 instead of
            // 1.
            db.sql(
                "insert into trajeto2009 (id_trajeto, trajeto, id_categoria_Valor, id_bairro_origem, "
                "id_bairro_destino) values (5, 'BARRA/PITUBA NOVA', 2, 2, 1)");
            addCustomer(db, 33330002, "JOSE", 7, kBarra);
        });
        // The caller lives in BARRA, so the composed route runs from there: taking PITUBA as
        // destination gives BARRA/PITUBA.
        s.typeTelephone("33330002");
        // The box is left without typing, so the street set by the program has to be matched by
        // its whole name.
        leave(s.box("Edtnome_logradouroPD"));
        QCOMPARE(s.box("Edtnome_logradouroPD")->text(), QString("RUA CHILE"));
        QCOMPARE(s.box("edt_id_logradouroPd")->text(), QString("7"));
        QLineEdit* destination = s.box("edtDestino");
        destination->setFocus();
        testsupport::typeText(destination, "pit");
        QTest::keyClick(destination, Qt::Key_Return);
        QCOMPARE(s.box("edtTrajeto")->text(), QString("BARRA/PITUBA"));
        leave(s.box("edtTrajeto"));
        QCOMPARE(s.box("edtTrajeto")->text(), QString("BARRA/PITUBA"));
        QCOMPARE(s.box("edt_idTrajeto")->text(), QString("1"));
        QCOMPARE(s.box("edtValorDia")->text(), QString("8"));
        QCOMPARE(s.box("edtValornoite")->text(), QString("10"));
    }

    // Names that begin other names: leaving each box takes exactly the entry its list selected,
    // and that entry's key is what the order stores.
    void prefixNamesResolveTheSelectedEntry_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("keyBox");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("stored");  // column of the order
        QTest::newRow("street, the shorter name") << "Edtnome_logradouroPD"
                                                  << "lstlogradouropd"
                                                  << "RUA DAS FLORES"
                                                  << "RUA DAS FLORES"
                                                  << "edt_id_logradouroPd" << kFlores << 2;
        QTest::newRow("street, the longer name") << "Edtnome_logradouroPD"
                                                 << "lstlogradouropd"
                                                 << "rua das flores d"
                                                 << "RUA DAS FLORES DO CAMPO"
                                                 << "edt_id_logradouroPd" << kFloresDoCampo << 2;
        QTest::newRow("destination, the longer name") << "edtDestino"
                                                      << "lstdestino"
                                                      << "BARRA A"
                                                      << "BARRA AVENIDA"
                                                      << "edt_id_destinoPd" << kBarraAvenida << 7;
        // BARRA heads its list and is tried last, so even its full name selects BARRA AVENIDA. The
        // test holds the program to consistency: the box, the key and the stored order must all
        // follow the entry the operator sees selected.
        QTest::newRow("destination, the first entry compared last")
            << "edtDestino"
            << "lstdestino"
            << "BARRA"
            << "BARRA AVENIDA"
            << "edt_id_destinoPd" << kBarraAvenida << 7;
        QTest::newRow("destination") << "edtDestino"
                                     << "lstdestino"
                                     << "ondina"
                                     << "ONDINA"
                                     << "edt_id_destinoPd" << kOndina << 7;
        QTest::newRow("route, the shorter name") << "edtTrajeto"
                                                 << "lsttrajeto"
                                                 << "PITUBA/BARRA"
                                                 << "PITUBA/BARRA"
                                                 << "edt_idTrajeto" << kRoutePitubaBarra << 8;
        QTest::newRow("route, the longer name") << "edtTrajeto"
                                                << "lsttrajeto"
                                                << "PITUBA/BARRA A"
                                                << "PITUBA/BARRA AVENIDA"
                                                << "edt_idTrajeto" << kRoutePitubaBarraAvenida << 8;
        // The courier box has no separate key box. Its own text is the key, so box and keyBox name
        // the same widget here.
        QTest::newRow("courier 12 beside 123") << "EdtMotoPD"
                                               << "lstMotoqueiro"
                                               << "12"
                                               << "12"
                                               << "EdtMotoPD" << 12 << 10;
        QTest::newRow("courier 123") << "EdtMotoPD"
                                     << "lstMotoqueiro"
                                     << "123"
                                     << "123"
                                     << "EdtMotoPD" << 123 << 10;
    }
    void prefixNamesResolveTheSelectedEntry() {
        QFETCH(QString, box);
        QFETCH(QString, list);
        QFETCH(QString, typed);
        QFETCH(QString, selected);
        QFETCH(QString, keyBox);
        QFETCH(int, key);
        QFETCH(int, stored);
        Switchboard s(prefixNames);
        // Everything else is filled in, so the registration at the end can fail only because of
        // the box under test.
        s.fillPanel();
        QLineEdit* edit = s.box(qPrintable(box));
        edit->clear();
        edit->setFocus();
        testsupport::typeText(edit, typed);
        QCOMPARE(selectedEntry(s.list(qPrintable(list))), selected);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->text(), selected);
        QCOMPARE(s.box(qPrintable(keyBox))->text(), QString::number(key));
        // Left again without a change, the box stays on the same entry.
        leave(edit);
        // Leaving a box a second time resolves it again, this time from its full text. For BARRA
        // AVENIDA or RUA DAS FLORES that must not slide to a neighbouring name.
        QCOMPARE(edit->text(), selected);
        QCOMPARE(selectedEntry(s.list(qPrintable(list))), selected);
        QCOMPARE(s.box(qPrintable(keyBox))->text(), QString::number(key));
        // A destination names the route anew: it is taken on the way on, as the operator goes.
        if (box == "edtDestino") leave(s.box("edtTrajeto"));

        // Answering no still stores the order, which is all that is needed to read the key back
        // from its column.
        s.app.messages().answer(false);
        s.button("btnRegistraPD")->click();
        // The question alone, with no error after it, shows that every key was accepted.
        QCOMPARE(s.app.messages().texts(), QStringList{"Fechar pedido ?"});
        QCOMPARE(s.lastOrder()[stored].toInt(), key);
    }

    void alterar_data() {
        QTest::addColumn<QString>("telephone");
        QTest::addColumn<int>("windows");
        QTest::addColumn<QStringList>("said");
        // The button needs a complete number. With seven digits it only shows the message and
        // opens nothing.
        QTest::newRow("seven digits")
            << "3234567" << 0 << QStringList{"Informe o telefone do cliente para atualização !"};
        QTest::newRow("registered number") << QString::number(kCustomer) << 1 << QStringList();
        // The window opens twice: once from the lookup, when the eighth digit finds nobody, and
        // once from the button. The message belongs to the lookup, so it appears only once.
        QTest::newRow("unregistered number") << "33334444" << 2 << QStringList{"Cliente Não cadastrado !"};
    }
    void alterar() {
        QFETCH(QString, telephone);
        QFETCH(int, windows);
        QFETCH(QStringList, said);
        Switchboard s;
        s.typeTelephone(telephone);
        s.button("BitBtn2")->click();
        // Builds a list of as many copies of the name as windows are expected, which is an empty
        // list for 0.
        QCOMPARE(s.app.modals().opened, QStringList(windows, "TfrmCadCliente"));
        QCOMPARE(s.app.messages().texts(), said);
    }

    void limparEmptiesTheCallArea() {
        Switchboard s;
        s.fillPanel();
        s.box("EdtMotoPD")->setFocus();
        // Typing a digit opens the courier list, so the button has a visible list to close.
        testsupport::typeText(s.box("EdtMotoPD"), "1");
        s.button("BitBtn4")->click();
        for (QLineEdit* box : ui::editBoxes(s.window.get()))
            QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
        QVERIFY(!s.widget("pnPedido")->isVisible());
        QVERIFY(!s.widget("grdPedido")->isVisible());
        for (const char* list : {"lstlogradouropd", "lstdestino", "lsttrajeto", "lstMotoqueiro"})
            QVERIFY2(!s.list(list)->isVisible(), list);
        QCOMPARE(QApplication::focusWidget(), s.widget("edtTelefone"));
    }

    // ---------------------------------------------------------------- bad input

    void lettersAreDiscarded_data() {
        QTest::addColumn<QString>("box");
        for (const char* box :
             {"edtTelefone", "edtNumero", "edtnumeropd", "edtValorDia", "edtValornoite", "EdtMotoPD"})
            QTest::newRow(box) << box;
    }
    void lettersAreDiscarded() {
        QFETCH(QString, box);
        Switchboard s;
        QLineEdit* edit = s.box(qPrintable(box));
        edit->setFocus();
        // Only digits get through: the letter, comma, hyphen, accented letter and space are
        // dropped one by one, leaving 123. This holds for the fare boxes too, where a comma cannot
        // be typed.
        testsupport::typeText(edit, "1a,2-é 3");
        QCOMPARE(edit->text(), QString("123"));
        // Backspace is not a digit either, so a filter that dropped everything else would make
        // typing errors impossible to correct.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QString("12"));
    }

    void notANumberWritesNothing_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("street never resolved") << "edt_id_logradouroPd"
                                               << ""
                                               << "'' is not a valid integer value";
        QTest::newRow("route key") << "edt_idTrajeto"
                                   << "X1"
                                   << "'X1' is not a valid integer value";
        // Such texts cannot be typed, as the box discards commas, but a box can also be filled by
        // the program, and the conversion has to catch what arrives that way.
        QTest::newRow("fare") << "edtValorDia"
                              << "8,5,0"
                              << "'8,5,0' is not a valid floating point value";
        // The courier is read as a floating point number, like the fares, so its error text
        // differs from that of the keys. A box that was left would hold 0 and pass.
        QTest::newRow("courier box never left") << "EdtMotoPD"
                                                << ""
                                                << "'' is not a valid floating point value";
        QTest::newRow("telephone category") << "edt_id_ct_telefone"
                                            << ""
                                            << "'' is not a valid integer value";
    }
    void notANumberWritesNothing() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, error);
        Switchboard s;
        s.fillPanel();
        s.box(qPrintable(box))->setText(text);
        s.app.messages().answer(true);
        s.button("btnRegistraPD")->click();
        // The question comes before the conversions, so the error follows the answer. Although the
        // answer was yes, the panel is not closed, because a failure comes before any clearing.
        QCOMPARE(s.app.messages().texts(), QStringList({"Fechar pedido ?", error}));
        QCOMPARE(s.orders(), 7);
        QVERIFY(s.widget("pnPedido")->isVisible());
        QCOMPARE(s.box("edtSolicitante")->text(), QString("JOAO"));
    }

    void serverErrorKeepsThePanel() {
        Switchboard s;
        s.fillPanel();
        // 999 is a valid integer, so it passes the conversion and is refused only by the database.
        // This covers the failure that comes one step later than in the test above.
        s.box("edt_idTrajeto")->setText("999");  // no such route
        s.app.messages().answer(true);
        s.button("btnRegistraPD")->click();
        QCOMPARE(s.app.messages().said.size(), 2);
        QCOMPARE(s.app.messages().said[1].kind, ui::BoxKind::Error);
        QVERIFY2(s.app.messages().said[1].text.contains("FOREIGN KEY"),
                 qPrintable(s.app.messages().said[1].text));
        QCOMPARE(s.orders(), 7);
        QVERIFY(s.widget("pnPedido")->isVisible());
        // After the refusal the boxes keep their contents, the bad key included, so the operator
        // can correct one of them without taking the call again.
        QCOMPARE(s.box("edtTelefone")->text(), QString::number(kCustomer));
        QCOMPARE(s.box("edt_idTrajeto")->text(), QString("999"));
    }

    void textsAreStoredAsTyped_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Quotes, a semicolon and a comment mark have to end up in the column as plain characters.
        // The text is already in capitals, so the expected value is the same string.
        const QString quotes = QStringLiteral("D'ÁVILA \"ZÉ\"; DROP TABLE PEDIDO; --");
        QTest::newRow("requester with quotes") << "edtSolicitante" << quotes << quotes;
        QTest::newRow("complement with accents") << "edtComplementoPD"
                                                 << "AÇÃO ÊÔÜ Ñ"
                                                 << "AÇÃO ÊÔÜ Ñ";
        QTest::newRow("remarks of 200") << "edtOBSpd" << QString(200, u'Ç') << QString(200, u'Ç');
        // Two rows bracket the limit: 200 characters are kept whole, and 205 lose the last five
        // without any message.
        QTest::newRow("remarks beyond 200") << "edtOBSpd" << QString(205, u'X') << QString(200, u'X');
        // The limits count characters, not bytes: É takes two bytes in UTF-8, yet fifty of them
        // are kept.
        QTest::newRow("requester beyond 50") << "edtSolicitante" << QString(60, u'É') << QString(50, u'É');
        QTest::newRow("typed in lower case") << "edtOBSpd"
                                             << "são joão d'el-rei"
                                             << "SÃO JOÃO D'EL-REI";
    }
    void textsAreStoredAsTyped() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Switchboard s;
        s.fillPanel();
        QLineEdit* edit = s.box(qPrintable(box));
        edit->clear();
        edit->setFocus();
        testsupport::typeText(edit, typed);
        s.app.messages().answer(false);
        s.button("btnRegistraPD")->click();
        QCOMPARE(s.orders(), 8);
        // Maps the box to its column in lastOrder(): 1 for the requester, 4 for the complement.
        // Any other name falls through to 13, the remarks, so a data row for another box needs a
        // case of its own here.
        const int column = box == "edtSolicitante" ? 1 : box == "edtComplementoPD" ? 4 : 13;
        QCOMPARE(s.lastOrder()[column].toString(), stored);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the .moc file included below must stay at the
// end, after the class: its generated code needs the full definition, and Qt Test finds the slots
// through it.
MOTOTAXI_TEST(CallTakingTest)
#include "test_call_window.moc"
