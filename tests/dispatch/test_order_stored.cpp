// The order panel stores only the order the operator meant: nothing carried over from the call
// before, no courier put in place of the number typed, no courier who is not at work, a
// confirmation that says what will be written, and an order stored is never told as failed.
#include <QFile>
#include <QStatusBar>
#include <QTest>

#include "app/ufrmPrincipal.h"
#include "data/Connection.h"
#include "data/DataSet.h"
#include "dispatch/CallTaking.h"
#include "dispatch/OrderConfirmation.h"
#include "tests/dispatch/Switchboard.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestServer.h"

using namespace callfixture;

namespace {

constexpr int kNotGiven = 0;  // the neighbourhood, route and fare category of a destination not given

// The destination walked as the operator does it: typed (or left empty), then the route box
// left as the destination filled it.
void takeDestination(Switchboard& s, const QString& typed) {
    QLineEdit* destination = s.box("edtDestino");
    destination->clear();
    destination->setFocus();
    testsupport::typeText(destination, typed);
    QTest::keyClick(destination, Qt::Key_Return);
    QTest::keyClick(s.box("edtTrajeto"), Qt::Key_Return);
}

// Types the courier's digits and leaves the box with Enter.
void typeCourier(Switchboard& s, const QString& digits) {
    QLineEdit* courier = s.box("EdtMotoPD");
    courier->clear();
    courier->setFocus();
    testsupport::typeText(courier, digits);
    QTest::keyClick(courier, Qt::Key_Return);
}

}  // namespace

class OrderStoredTest : public QObject {
    Q_OBJECT
  private slots:
    // The call before went to ONDINA; this caller's destination is left empty: the order goes
    // to the destination not given, on its route, at fare 0, and no list keeps a selection.
    void emptyDestinationDoesNotTakeThePreviousCalls() {
        Switchboard s;
        s.fillPanel();
        takeDestination(s, "ondina");
        QCOMPARE(s.box("edtValorDia")->text(), QString("12,5"));
        typeCourier(s, "7");
        s.app.messages().answer(true);
        s.button("btnRegistraPD")->click();
        QCOMPARE(s.lastOrder()[7].toInt(), kOndina);
        for (const char* list : {"lstlogradouropd", "lstdestino", "lsttrajeto", "lstMotoqueiro"})
            QVERIFY2(selectedEntry(s.list(list)).isEmpty(), list);

        s.call();
        const std::pair<const char*, const char*> allButTheDestination[] = {
            {"edtSolicitante", "JOAO"},
            {"Edtnome_logradouroPD", "RUA DAS FLORES"},
            {"edtnumeropd", "120"},
            {"edt_id_logradouroPd", "2"},
            {"EdtMotoPD", "0"}};
        for (const auto& [name, value] : allButTheDestination) s.box(name)->setText(QString::fromUtf8(value));
        takeDestination(s, "");
        QCOMPARE(s.box("edtDestino")->text(), QString("NÃO INFORMADO"));
        QCOMPARE(s.box("edt_id_destinoPd")->text(), QString::number(kNotGiven));
        QCOMPARE(s.box("edtTrajeto")->text(), QString("NÃO INFORMADO"));
        QCOMPARE(s.box("edt_idTrajeto")->text(), QString::number(kNotGiven));
        QCOMPARE(s.box("edtValorDia")->text(), QString("0"));
        QCOMPARE(s.box("edtValornoite")->text(), QString("0"));
        s.app.messages().answer(true);
        s.button("btnRegistraPD")->click();
        const QVector<QVariant> stored = s.lastOrder();
        QCOMPARE(s.orders(), 9);
        QCOMPARE(stored[7].toInt(), kNotGiven);  // id_destino
        QCOMPARE(stored[8].toInt(), kNotGiven);  // id_trajeto
        QCOMPARE(stored[9].toDouble(), 0.0);     // VALOR
    }

    // A destination with no route of its name goes on the route not given, at fare 0, as the
    // confirmation then shows: no route chosen earlier in the call stays behind the route box.
    void destinationWithoutItsRouteTakesTheRouteNotGiven() {
        Switchboard s([](TempDatabase& db) { addCustomer(db, 33330002, "JOSE", kPalmeiras, kBarra); });
        s.typeTelephone("33330002");
        takeDestination(s, "pituba");
        QCOMPARE(s.box("edt_idTrajeto")->text(), QString("1"));  // BARRA/PITUBA
        takeDestination(s, "ondina");                            // no route BARRA/ONDINA
        QCOMPARE(s.box("edt_id_destinoPd")->text(), QString::number(kOndina));
        QCOMPARE(s.box("edtTrajeto")->text(), QString("NÃO INFORMADO"));
        QCOMPARE(s.box("edt_idTrajeto")->text(), QString::number(kNotGiven));
        QCOMPARE(s.box("edtValorDia")->text(), QString("0"));
    }

    // A database without the rows of the destination not given: a destination left empty in a
    // call that went to BARRA first is not taken as BARRA, nor its route and fare; the order is
    // refused for want of a destination key rather than stored where the panel does not say.
    void emptyDestinationNeverTakesAnEarlierOne() {
        Switchboard s([](TempDatabase& db) {
            db.sql("delete from trajeto2009 where id_trajeto = 0");
            db.sql("delete from bairro where ID_BAIRRO = 0");
        });
        s.fillPanel();
        takeDestination(s, "barra");
        QCOMPARE(s.box("edt_id_destinoPd")->text(), QString::number(kBarra));
        QCOMPARE(s.box("edt_idTrajeto")->text(), QString::number(kRoutePitubaBarra));
        takeDestination(s, "");
        QCOMPARE(s.box("edtDestino")->text(), QString("Não Informado"));
        QCOMPARE(s.box("edtTrajeto")->text(), QString("não informado"));
        for (const char* key : {"edt_id_destinoPd", "edt_idTrajeto"})
            QVERIFY2(s.box(key)->text().isEmpty(), key);
        QCOMPARE(s.box("edtValorDia")->text(), QString("0"));
        QVERIFY(selectedEntry(s.list("lstdestino")).isEmpty());
        s.app.messages().answer(true);
        s.button("btnRegistraPD")->click();
        QCOMPARE(s.app.messages().texts().last(), QString("'' is not a valid integer value"));
        QCOMPARE(s.orders(), 7);
    }

    // Another caller's number typed over the last one without "&Limpar": his call starts with an
    // empty panel, no key, no fare and no list choice of the call before, and a column he has
    // not got (no complement) is empty rather than the previous caller's. The same caller found
    // again keeps what the operator had typed.
    void anotherCallerTypedOverTheLastStartsAfresh() {
        constexpr int kNext = 33221100;
        Switchboard s([](TempDatabase& db) { addCustomer(db, kNext, "JOANA", kPalmeiras, kBarra); });
        s.fillPanel();
        takeDestination(s, "ondina");
        QVERIFY(!selectedEntry(s.list("lstdestino")).isEmpty());
        QLineEdit* telephone = s.box("edtTelefone");
        telephone->setFocus();
        QTest::keyClick(telephone, Qt::Key_Backspace);
        s.typeTelephone(QString::number(kCustomer).right(1));  // the same caller again
        QCOMPARE(s.box("edtSolicitante")->text(), QString("JOAO"));
        QCOMPARE(s.box("edt_id_destinoPd")->text(), QString::number(kOndina));

        telephone->setFocus();
        telephone->selectAll();
        s.typeTelephone(QString::number(kNext));
        QCOMPARE(s.box("edtNome")->text(), QString("JOANA"));
        QVERIFY(s.box("edtComplemento")->text().isEmpty());
        for (const char* name : {"edtSolicitante", "Edtnome_logradouroPD", "edtnumeropd", "edtComplementoPD",
                                 "edtDestino", "edtTrajeto", "edtValorDia", "edtValornoite", "EdtMotoPD",
                                 "edtOBSpd", "edt_id_logradouroPd", "edt_id_destinoPd", "edt_idTrajeto"})
            QVERIFY2(s.box(name)->text().isEmpty(), name);
        for (const char* list : {"lstlogradouropd", "lstdestino", "lsttrajeto", "lstMotoqueiro"})
            QVERIFY2(selectedEntry(s.list(list)).isEmpty(), list);
        QCOMPARE(s.box("edt_id_bairro")->text(), QString::number(kBarra));
    }

    // The typed digits are a courier's own number: no other courier is put in his place, even
    // one whose number begins with them. Digits that are nobody's number take the courier the
    // list selected, while he holds a radio.
    void typedNumberIsNotReplacedByAPrefixNeighbour_data() {
        QTest::addColumn<int>("returned");  // the courier who gave his radio back after start-up
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("listShown");
        const QStringList all{"10", "12", "123", "7"};
        QTest::newRow("12 on duty beside 123") << 0 << all << "12"
                                               << "12"
                                               << "12" << false;
        QTest::newRow("12 off duty, 123 on duty") << 12 << QStringList{"10", "123", "7"} << "12"
                                                  << "123"
                                                  << "12" << true;
        // The list's first entry is compared last: the type-ahead shows 123 for the digits of 12.
        QTest::newRow("12 first in the list, 123 beside it") << 10 << QStringList{"12", "123", "7"} << "12"
                                                             << "123"
                                                             << "12" << false;
        QTest::newRow("123 itself") << 12 << QStringList{"10", "123", "7"} << "123"
                                    << "123"
                                    << "123" << false;
        QTest::newRow("a beginning that is nobody's number") << 12 << QStringList{"10", "123", "7"} << "1"
                                                             << "123"
                                                             << "123" << false;
    }
    void typedNumberIsNotReplacedByAPrefixNeighbour() {
        QFETCH(int, returned);
        QFETCH(QStringList, listed);
        QFETCH(QString, typed);
        QFETCH(QString, selected);
        QFETCH(QString, box);
        QFETCH(bool, listShown);
        Switchboard s(prefixNames);
        if (returned) {
            returnRadio(s.app.database(), returned);
            s.window->timerTimer();
            s.window->timerTimer();
        }
        QCOMPARE(listEntries(s.list("lstMotoqueiro")), listed);
        s.fillPanel();
        QLineEdit* courier = s.box("EdtMotoPD");
        courier->clear();
        courier->setFocus();
        testsupport::typeText(courier, typed);
        QCOMPARE(selectedEntry(s.list("lstMotoqueiro")), selected);
        QTest::keyClick(courier, Qt::Key_Return);
        QCOMPARE(courier->text(), box);
        QCOMPARE(s.list("lstMotoqueiro")->isVisible(), listShown);

        s.app.messages().answer(false);
        s.button("btnRegistraPD")->click();
        QCOMPARE(s.lastOrder()[10].toInt(), box.toInt());
    }

    // A number that is no courier at work is refused before anything is asked or written; a
    // courier at work without a radio is named in the confirmation, and the operator decides.
    void courierNotAtWorkIsRefused_data() {
        QTest::addColumn<QString>("courier");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("warning");  // the confirmation's last line
        QTest::newRow("no such courier") << "99" << true << "";
        QTest::newRow("left the company") << "1264" << true << "";
        QTest::newRow("at work without a radio")
            << "1263" << false << "Atenção: o motoqueiro 1263 não está com rádio.";
        QTest::newRow("holding a radio") << "12" << false << "Moto: 12";
        QTest::newRow("none") << "0" << false << "Moto: sem moto";
    }
    void courierNotAtWorkIsRefused() {
        QFETCH(QString, courier);
        QFETCH(bool, refused);
        QFETCH(QString, warning);
        Switchboard s([](TempDatabase& db) {
            addCourier(db, 1263, "SEM RADIO");
            addCourier(db, 1264, "JA SAIU");
            db.sql("update tb_motoqueiro set Dt_Saida = '2008-06-01 00:00:00' where Nr_Matricula = 1264");
        });
        s.fillPanel();
        s.box("EdtMotoPD")->setText(courier);
        s.app.messages().answer(true);
        s.button("btnRegistraPD")->click();
        if (refused) {
            QCOMPARE(s.app.messages().texts(),
                     QStringList{dispatch::unregisteredCourierText(courier.toInt())});
            QCOMPARE(s.app.messages().said[0].kind, ui::BoxKind::Error);
            QCOMPARE(s.orders(), 7);
            QCOMPARE(s.box("EdtMotoPD")->text(), courier);
            QVERIFY(s.widget("pnPedido")->isVisible());
            return;
        }
        QCOMPARE(s.app.messages().texts(), QStringList{"Fechar pedido ?"});
        QCOMPARE(s.app.messages().said[0].detail.split(u'\n').last(), warning);
        QCOMPARE(s.orders(), 8);
        QCOMPARE(s.lastOrder()[10].toInt(), courier.toInt());
    }

    // Which numbers are couriers at work, asked as a seat asks it (on a server, with the login of
    // the operators' role): the courier table, without those who left.
    void courierAtWorkOnEveryEngine_data() {
        QTest::addColumn<bool>("onServer");
        QTest::newRow("embedded") << false;
        QTest::newRow("postgresql") << true;
    }
    void courierAtWorkOnEveryEngine() {
        QFETCH(bool, onServer);
        std::unique_ptr<TempDatabase> file;
        std::unique_ptr<TempServerDatabase> server;
        if (onServer) {
            if (!testserver::available()) QSKIP(qPrintable(testserver::unavailableReason()));
            server = std::make_unique<TempServerDatabase>();
        } else {
            file = std::make_unique<TempDatabase>();
        }
        Connection admin(server ? server->adminSettingsFile() : file->settingsFile());
        admin.run("insert into usuario (usuario, senha, acesso) values ('ADMIN', 'x', '3')", {});
        const int user = admin.run("select id_usuario from usuario", {}).rows[0][0].toInt();
        admin.run(
            "insert into tb_categoria_motoqueiro (Id_Categoria, Diaria, Vl_Categoria) values (1, 'DIA', 15)",
            {});
        const QDateTime hired(QDate(2008, 1, 1), QTime(9, 0));
        for (const auto& [matricula, left] : {std::pair{1263, false}, {1264, true}})
            admin.run(
                "insert into tb_motoqueiro (Nr_Matricula, Nm_Motoqueiro, Cd_Turno, Nr_CEP, Nr_Telefone, "
                "Nr_CPF, "
                "Ds_Identidade, Dt_Nascimento, Nm_Pai, Nm_Mae, Cd_Categoria_CNH, Cd_Usuario, Dt_Cadastro, "
                "Vl_Limite_Debito, Nr_CNH, Dt_Validade_CNH, Qt_Colete, Cd_Estado_Civil, Id_Categoria, "
                "Dt_Saida) "
                "values (:m, 'JOSE', 1, 40000000, '3333-0000', '1', '1', :n, 'P', 'M', 'A', :u, :c, 50, '1', "
                ":v, "
                "'1', 1, 1, :s)",
                {matricula, hired.addYears(-28), user, hired, hired.addYears(5),
                 left ? QVariant(hired.addMonths(6)) : QVariant()});
        Connection seat(server ? server->settingsFile() : file->settingsFile());
        FreeQuery atWork(seat, QStringLiteral("QryMotoqueiroTrabalhando"));
        QVERIFY(dispatch::isCourierAtWork(atWork, 1263));
        QVERIFY(!dispatch::isCourierAtWork(atWork, 1264));
        QVERIFY(!dispatch::isCourierAtWork(atWork, 99));
    }

    // The question keeps its words and title, and shows beneath them what will be stored.
    void confirmationSaysWhatWillBeStored() {
        Switchboard s;
        s.fillPanel();
        s.box("EdtMotoPD")->setText("12");
        s.box("edtValorDia")->setText("12,5");
        s.app.messages().answer(true);
        s.button("btnRegistraPD")->click();
        QCOMPARE(s.app.messages().said.size(), 1);
        const ui::ScriptedMessages::Said asked = s.app.messages().said[0];
        QCOMPARE(asked.kind, ui::BoxKind::Question);
        QCOMPARE(asked.text, QString("Fechar pedido ?"));
        QCOMPARE(asked.title, QString("Pedido"));
        QCOMPARE(asked.detail, QString("Endereço: RUA DAS FLORES, 120\n"
                                       "Destino: BARRA\n"
                                       "Trajeto: PITUBA/BARRA — R$ 12,50\n"
                                       "Moto: 12"));
        QCOMPARE(s.orders(), 8);
    }

    // What the confirmation shows, wherever it has nothing yet to show or something to warn.
    void summaryOfTheOrder_data() {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("fare");
        QTest::addColumn<QString>("courier");
        QTest::addColumn<int>("standing");
        QTest::addColumn<QString>("summary");
        using dispatch::CourierStanding;
        QTest::newRow("no number, no courier")
            << ""
            << "0"
            << "0" << int(CourierStanding::NoCourier)
            << "Endereço: RUA CHILE\nDestino: BARRA\nTrajeto: PITUBA/BARRA — R$ 0,00\nMoto: sem moto";
        QTest::newRow("courier without a radio")
            << "7"
            << "8"
            << "1263" << int(CourierStanding::WithoutRadio)
            << "Endereço: RUA CHILE, 7\nDestino: BARRA\nTrajeto: PITUBA/BARRA — R$ 8,00\nMoto: 1263\n"
               "Atenção: o motoqueiro 1263 não está com rádio.";
        QTest::newRow("a fare that is no amount, shown as typed")
            << "7"
            << "8,5,0"
            << "12" << int(CourierStanding::OnDuty)
            << "Endereço: RUA CHILE, 7\nDestino: BARRA\nTrajeto: PITUBA/BARRA — 8,5,0\nMoto: 12";
    }
    void summaryOfTheOrder() {
        QFETCH(QString, numero);
        QFETCH(QString, fare);
        QFETCH(QString, courier);
        QFETCH(int, standing);
        QFETCH(QString, summary);
        dispatch::OrderBoxes order;
        order.logradouro = "RUA CHILE";
        order.numero = numero;
        order.destino = "BARRA";
        order.trajeto = "PITUBA/BARRA";
        order.valorDia = fare;
        order.motoqueiro = courier;
        QCOMPARE(dispatch::orderSummary(order, dispatch::CourierStanding(standing)), summary);
    }

    // Cancel (Esc) on the confirmation writes nothing and leaves the panel as it was.
    void cancelWritesNothing() {
        Switchboard s;
        s.fillPanel();
        s.app.messages().answerCancel();
        s.button("btnRegistraPD")->click();
        QCOMPARE(s.app.messages().texts(), QStringList{"Fechar pedido ?"});
        QCOMPARE(s.orders(), 7);
        QCOMPARE(s.box("edtSolicitante")->text(), QString("JOAO"));
        QVERIFY(s.window->statusBar()->currentMessage().isEmpty());
    }

    // The database goes away right after the insert: the refresh that follows fails, and the
    // operator reads that the order was registered, with its number, then that the window could
    // not be refreshed; not an error that invites typing the order again.
    void storedOrderIsNotToldAsFailed_data() {
        QTest::addColumn<bool>("closing");
        QTest::newRow("Sim: the call form is cleared") << true;
        QTest::newRow("Não: the history is read again") << false;
    }
    void storedOrderIsNotToldAsFailed() {
        QFETCH(bool, closing);
        Switchboard s;
        const QString file = s.app.database().file();
        const QString elsewhere = file + ".fora";
        s.fillPanel();
        QObject::connect(s.window->statusBar(), &QStatusBar::messageChanged, s.window.get(),
                         [&](const QString& message) {
                             if (message.startsWith("Pedido nº")) QVERIFY(QFile::rename(file, elsewhere));
                         });
        s.app.messages().answer(closing);
        s.button("btnRegistraPD")->click();
        const QString told = s.window->statusBar()->currentMessage();
        QVERIFY(QFile::exists(elsewhere));
        QVERIFY(QFile::rename(elsewhere, file));

        const int number = s.app.database().scalar("select max(id_pedido) from pedido").toInt();
        QCOMPARE(s.orders(), 8);
        QCOMPARE(told, dispatch::registeredOrderText(number, "0", "8"));
        QCOMPARE(s.app.messages().said.size(), 2);
        const ui::ScriptedMessages::Said& warning = s.app.messages().said[1];
        QCOMPARE(warning.kind, ui::BoxKind::Warning);
        const QString heading = told + u'\n' + QString::fromUtf8(dispatch::kOrderStoredNotRefreshed) + u'\n';
        QVERIFY2(warning.text.startsWith(heading), qPrintable(warning.text));
        QVERIFY2(warning.text.contains("unable to open database file"), qPrintable(warning.text));
        QCOMPARE(s.box("edtSolicitante")->text(), closing ? QString() : QString("JOAO"));
    }
};

MOTOTAXI_TEST(OrderStoredTest)
#include "test_order_stored.moc"
