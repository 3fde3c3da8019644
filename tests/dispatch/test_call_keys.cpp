// The keys of a call, counted from the first digit to the stored order: every key goes to the
// control that has the focus, as on the switchboard, and every message box shown costs the one
// key that answers it (Enter on its default button, "Sim" for "Fechar pedido ?").
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include "dispatch/CallTaking.h"
#include "tests/dispatch/Switchboard.h"
#include "tests/support/TestRegistry.h"

using namespace callfixture;

namespace {

struct KeyCounter {
    ui::ScriptedMessages& messages;
    int keys = 0;

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key(key), modifiers);
        ++keys;
    }
    void type(const QString& text) {
        for (QChar c : text) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            QTest::keyClick(focus, c.toLatin1());
            ++keys;
        }
    }
    int total() const { return keys + int(messages.said.size()); }
};

QString focused() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

}  // namespace

class CallKeysTest : public QObject {
    Q_OBJECT
  private slots:
    // The newest order of the caller again, with another courier, in few keys.
    void repeatCaller_data() {
        QTest::addColumn<bool>("altR");
        QTest::addColumn<int>("keysAfterNumber");
        QTest::newRow("Enter to Registra") << false << 6;  // F5, 1, Enter, Enter, Enter, Sim
        QTest::newRow("Alt+R") << true << 4;               // F5, 1, Alt+R, Sim
    }
    void repeatCaller() {
        QFETCH(bool, altR);
        QFETCH(int, keysAfterNumber);
        Switchboard s;
        KeyCounter k{s.app.messages()};
        s.box("edtTelefone")->setFocus();
        k.type(QString::number(kCustomer));
        QCOMPARE(k.total(), 8);
        QCOMPARE(focused(), QString("edtSolicitante"));

        k.press(Qt::Key_F5);
        // The newest order (PEDIDO 7): its requester, pickup, destination, route and fares.
        QCOMPARE(s.box("edtSolicitante")->text(), QString("PEDIDO 7"));
        QCOMPARE(s.box("Edtnome_logradouroPD")->text(), QString("RUA DAS FLORES"));
        QCOMPARE(s.box("edtDestino")->text(), QString("BARRA"));
        QCOMPARE(s.box("edtTrajeto")->text(), QString("PITUBA/BARRA"));
        QCOMPARE(s.box("edtValorDia")->text(), QString("8"));
        QCOMPARE(s.box("edtValornoite")->text(), QString("10"));
        QCOMPARE(focused(), QString("EdtMotoPD"));
        k.type("1");  // courier 12: the type-ahead takes 10 only when nothing else matches
        s.app.messages().answer(true);
        if (altR) {
            k.press(Qt::Key_R, Qt::AltModifier);
        } else {
            k.press(Qt::Key_Return);
            k.press(Qt::Key_Return);
            QCOMPARE(focused(), QString("btnRegistraPD"));
            k.press(Qt::Key_Return);
        }
        QCOMPARE(s.app.messages().texts(), QStringList{"Fechar pedido ?"});
        QCOMPARE(k.total() - 8, keysAfterNumber);
        QVERIFY(k.total() - 8 <= 8);

        QCOMPARE(s.orders(), 8);
        const QVector<QVariant> expected = {kCustomer,    "PEDIDO 7", kFlores,           "120", "", "",
                                            kPituba,      kBarra,     kRoutePitubaBarra, 8,     12, 1,
                                            s.operatorId, ""};
        const QVector<QVariant> stored = s.lastOrder();
        for (int i = 0; i < expected.size(); ++i) QCOMPARE(stored[i].toString(), expected[i].toString());
        QCOMPARE(focused(), QString("edtTelefone"));
    }

    // A new caller: registered, then the first order from the caller's own address.
    void newCaller() {
        Switchboard s;
        KeyCounter k{s.app.messages()};
        QString focusAtOpening;
        s.app.modals().push([&](QDialog&) {
            focusAtOpening = focused();
            k.type("ANA SOUZA");
            k.press(Qt::Key_Return);
            QCOMPARE(focused(), QString("edtNome_logradouro"));
            k.type("A");  // AVENIDA PAULO VI: the only street beginning with A
            k.press(Qt::Key_Return);
            QCOMPARE(focused(), QString("edtNumero"));
            k.type("45");
            for (const char* next :
                 {"edtAntiga", "edtComplemento", "edtBairro", "edtCidade", "edtCep", "edt_ct_telefone"}) {
                k.press(Qt::Key_Return);
                QCOMPARE(focused(), QString(next));  // the read-only UF is passed by
            }
            k.type("R");  // RESIDENCIAL
            k.press(Qt::Key_Return);
            QCOMPARE(focused(), QString("btnCadastrar"));
            k.press(Qt::Key_Return);
        });
        s.box("edtTelefone")->setFocus();
        k.type("33334444");
        QCOMPARE(focusAtOpening, QString("edtNome"));
        QCOMPARE(s.app.messages().texts(),
                 QStringList({"Cliente Não cadastrado !", "Cadastro realizado com sucesso !"}));
        QCOMPARE(focused(), QString("edtSolicitante"));

        k.press(Qt::Key_F5);  // no order yet: the caller's own address
        QCOMPARE(s.box("edtSolicitante")->text(), QString("ANA SOUZA"));
        QCOMPARE(s.box("Edtnome_logradouroPD")->text(), QString("AVENIDA PAULO VI"));
        QCOMPARE(s.box("edtnumeropd")->text(), QString("45"));
        QCOMPARE(focused(), QString("edtDestino"));
        k.type("B");
        k.press(Qt::Key_Return);  // BARRA, and the route PITUBA/BARRA selected
        k.press(Qt::Key_Return);  // the route's fares
        QCOMPARE(s.box("edtValorDia")->text(), QString("8"));
        k.press(Qt::Key_Return);
        k.press(Qt::Key_Return);
        QCOMPARE(focused(), QString("EdtMotoPD"));
        k.type("7");
        s.app.messages().answer(true);
        k.press(Qt::Key_R, Qt::AltModifier);

        // 8 digits; 25 for the registration (its 23 keys and its two messages); 9 for the order
        // (F5, B, four Enter, 7, Alt+R, Sim).
        QCOMPARE(k.total(), 8 + 25 + 9);
        const auto row = s.app.database().sql(
            "select telefone, solicitante, id_logradouro, numero, id_destino, id_trajeto, VALOR, "
            "ID_MOTOQUEIRO "
            "from pedido order by id_pedido desc limit 1");
        QCOMPARE(row.rows[0],
                 QVector<QVariant>({33334444, "ANA SOUZA", kPauloVI, "45", kBarra, kRoutePitubaBarra, 8, 7}));
    }

    // Up and Down in the requester box choose another order of the grid to repeat.
    void anotherOrderOfTheGrid() {
        Switchboard s([](TempDatabase& db) {
            db.sql(
                "insert into pedido (telefone, solicitante, id_logradouro, numero, complemento, id_bairro, "
                "id_destino, id_trajeto, VALOR, ID_MOTOQUEIRO, ID_CATEGORIA, ID_USUARIO) values (?, 'JOANA', "
                "3, '77', 'FUNDOS', 1, 3, 3, 12.5, 7, 1, ?)",
                {kCustomer, fixtureUser(db)});
            addOrder(db, kCustomer, "PEDIDO 9", 10);
        });
        s.call();
        auto* grid = s.window->findChild<QTableView*>("grdPedido");
        QCOMPARE(grid->currentIndex().row(), 0);
        QTest::keyClick(s.box("edtSolicitante"), Qt::Key_Down);
        QCOMPARE(grid->currentIndex().row(), 1);
        QTest::keyClick(s.box("edtSolicitante"), Qt::Key_F5);
        QCOMPARE(s.box("edtSolicitante")->text(), QString("JOANA"));
        QCOMPARE(s.box("Edtnome_logradouroPD")->text(), QString("AVENIDA PAULO VI"));
        QCOMPARE(s.box("edt_id_logradouroPd")->text(), QString::number(kPauloVI));
        QCOMPARE(s.box("edtnumeropd")->text(), QString("77"));
        QCOMPARE(s.box("edtComplementoPD")->text(), QString("FUNDOS"));
        QCOMPARE(s.box("edtDestino")->text(), QString("ONDINA"));
        QCOMPARE(s.box("edtTrajeto")->text(), QString("PITUBA/ONDINA"));
        QCOMPARE(s.box("edt_idTrajeto")->text(), QString("3"));
        QCOMPARE(s.box("edtValorDia")->text(), QString("12,5"));  // the route's fare of today
        QCOMPARE(s.box("edtValornoite")->text(), QString("15"));
        QVERIFY(s.box("EdtMotoPD")->text().isEmpty());
        QTest::keyClick(s.box("EdtMotoPD"), Qt::Key_Up);  // only the requester box moves the grid
        QCOMPARE(grid->currentIndex().row(), 1);
    }

    // A street taken out of the list since the earlier order: its box is left to the operator.
    void repeatWithAStreetNoLongerListed() {
        Switchboard s;
        // Registered after the list was read at start-up: the list does not offer it.
        s.app.database().sql(
            "insert into logradouro (ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO, CIDADE, UF, CEP, "
            "id_cidade) values (9, 'RUA', 'RUA NOVA', 1, 'SALVADOR', 'BA', '41810-009', 1)");
        s.app.database().sql("update pedido set id_logradouro = 9 where solicitante = 'PEDIDO 7'");
        s.call();
        s.box("Edtnome_logradouroPD")->setText("RUA VELHA");
        QTest::keyClick(s.box("edtSolicitante"), Qt::Key_F5);
        QVERIFY(s.box("Edtnome_logradouroPD")->text().isEmpty());
        QVERIFY(s.box("edt_id_logradouroPd")->text().isEmpty());
        QCOMPARE(s.box("edtDestino")->text(), QString("BARRA"));
        QCOMPARE(focused(), QString("Edtnome_logradouroPD"));
    }

    // After "Sim" the status bar names the order written by this seat, until the next call.
    void confirmationNamesTheOrder() {
        Switchboard s;
        s.fillPanel();
        s.box("EdtMotoPD")->setText("12");
        s.box("edtValorDia")->setText("12,5");
        s.app.messages().answer(true);
        s.button("btnRegistraPD")->click();
        const int number =
            s.app.database().scalar("select id_pedido from pedido where solicitante = 'JOAO'").toInt();
        QVERIFY(number > 7);
        QCOMPARE(s.window->statusBar()->currentMessage(),
                 QString("Pedido nº %1 registrado — moto 12 — R$ 12,50").arg(number));
        s.typeTelephone("3");
        QVERIFY(s.window->statusBar()->currentMessage().isEmpty());
    }

    void confirmationWithoutCourier() {
        QCOMPARE(dispatch::registeredOrderText(58, "0", "8"),
                 QString("Pedido nº 58 registrado — sem moto — R$ 8,00"));
        QCOMPARE(dispatch::registeredOrderText({}, "7", "10"),
                 QString("Pedido registrado — moto 7 — R$ 10,00"));
    }

    // After "Não" the panel stays filled and the grid and the count show the order just written.
    void noRefreshesTheGridAndTheCount() {
        Switchboard s;
        s.fillPanel();
        QCOMPARE(s.box("edtTotalChamadas")->text(), QString("7"));
        s.app.messages().answer(false);
        s.button("btnRegistraPD")->click();
        auto* grid = s.window->findChild<QTableView*>("grdPedido");
        QCOMPARE(grid->model()->index(0, 1).data().toString(), QString("JOAO"));
        QCOMPARE(grid->currentIndex().row(), 0);
        QCOMPARE(s.box("edtTotalChamadas")->text(), QString("8"));
        QCOMPARE(s.box("edtSolicitante")->text(), QString("JOAO"));
        QVERIFY(s.window->statusBar()->currentMessage().startsWith("Pedido nº "));
    }
};

MOTOTAXI_TEST(CallKeysTest)
#include "test_call_keys.moc"
