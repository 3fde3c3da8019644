// A new company, its database made by the real schema path and holding only its administrator:
// through the windows opened from the main menu the administrator registers a courier category,
// a courier and a radio and rents the radio to the courier; then a neighbourhood, a city, a
// telephone category, a street, a fare category and a route. The first caller is registered
// from the main window and his order stored for that street, destination, route, fare and
// courier, with no SQL typed and no main window opened again. On PostgreSQL the seat logs in as
// the operators' role, as every seat does.
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <memory>

#include "app/ufrmPrincipal.h"
#include "data/Passwords.h"
#include "tests/registry/CourierForm.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestServer.h"

using namespace courierform;

namespace {

QStringList entries(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

}  // namespace

class BackOfficeTest : public QObject {
    Q_OBJECT

  private slots:
    void newCompanyTakesItsFirstOrder_data() {
        QTest::addColumn<bool>("server");
        QTest::newRow("embedded") << false;
        if (testserver::available())
            QTest::newRow("postgresql") << true;
        else
            std::printf("back office: postgresql skipped (%s)\n",
                        qPrintable(testserver::unavailableReason()));
    }
    void newCompanyTakesItsFirstOrder() {
        QFETCH(bool, server);
        const QDateTime now(QDate(2009, 3, 2), QTime(10, 0));
        std::unique_ptr<TempServerDatabase> pg = server ? std::make_unique<TempServerDatabase>() : nullptr;
        auto owned = pg ? std::make_unique<TestApp>(pg->settingsFile(), now) : std::make_unique<TestApp>(now);
        TestApp& app = *owned;
        const auto count = [&](const QString& sql) {
            return (pg ? pg->scalar(sql) : app.database().scalar(sql)).toInt();
        };
        // The administrator, as `mototaxi-admin user add` makes him.
        const QString addAdmin = "insert into usuario (usuario, senha, acesso) values ('ADMIN', :s, '3')";
        const QVector<QVariant> hash{hashPassword(upperAsciiLetters(QStringLiteral("SENHA")))};
        if (pg)
            pg->sql(addAdmin, hash);
        else
            app.database().sql(QString(addAdmin).replace(":s", "?"), hash);
        auto main = app.openMainWindow(QStringLiteral("ADMIN"), QStringLiteral("SENHA"));
        QVERIFY(main);
        main->show();
        QApplication::setActiveWindow(main.get());
        for (const char* table : {"tb_motoqueiro", "tb_categoria_motoqueiro", "tb_radio", "tb_locacao_radio"})
            QCOMPARE(count(QString("select count(*) from %1").arg(table)), 0);
        QCOMPARE(count("select count(*) from usuario"), 1);
        app.messages().clear();
        app.modals().opened.clear();

        // "&Cadastro" / "&Motoqueiro": a category first, then the courier under the next free number.
        app.modals().push([&app](QDialog& courier) {
            show(courier);
            alt(&courier, 'T');
            QApplication::setActiveWindow(&courier);
            control(&courier, "edtMatricula")->setFocus();
            typeAndEnter({});
            QCOMPARE(text(&courier, "edtMatricula"), "1000");
            typeNewCourier(QString::fromUtf8("antônio primeiro"));
            typeAndEnter({});  // "&Gravar"
            QCOMPARE(app.messages().last(), "Cadastro realizado com sucesso !");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        app.modals().push([](QDialog& categories) {
            show(categories);
            typeAndEnter(QString::fromUtf8("diária dia"));
            typeAndEnter("15");
            typeAndEnter("5");
            typeAndEnter({});  // "&Gravar"
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        main->action("ac_cadMotoqueiro")->trigger();

        // "Rá&dio" / "&Cadastro": radio 101.
        app.modals().push([&app](QDialog& radios) {
            show(radios);
            typeAndEnter("101");
            typeAndEnter("101tkm0101");
            typeAndEnter("motorola ep450");
            typeAndEnter({});  // "&Incluir"
            QCOMPARE(app.messages().last(), QString::fromUtf8("Rádio 101 cadastrado com sucesso !"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        main->action("ac_RadioCadastro")->trigger();

        // "Rá&dio" / "&Locar": the radio to the courier, the day's price paid.
        app.modals().push([&app](QDialog& rental) {
            show(rental);
            QTest::keyClicks(control(&rental, "edtMatricula"), "1000");
            QCOMPARE(text(&rental, "edtMotoqueiro"), QString::fromUtf8("ANTÔNIO PRIMEIRO"));
            QCOMPARE(text(&rental, "edtvalorlocacao"), "15");
            QTest::keyClicks(control(&rental, "edtRadio"), "101");
            QCOMPARE(text(&rental, "edtSerialradio"), "101TKM0101");
            QTest::keyClicks(control(&rental, "edtvalorpagamento"), "15");
            app.messages().answer(true);
            alt(&rental, 'L');
        });
        main->action("ac_RadioLocar")->trigger();

        QCOMPARE(app.modals().opened, QStringList({"TfrmCadMotoqueiro", "TfrmCadCategoriaMotoqueiro",
                                                   "TfrmCadRadio", "TfrmRadioLocar"}));
        for (const auto& said : app.messages().said)
            QVERIFY2(said.kind != ui::BoxKind::Error && said.kind != ui::BoxKind::Warning,
                     qPrintable(said.text));
        QVERIFY(app.messages().texts().contains(QString::fromUtf8("locacão realizada com sucesso !")));
        QCOMPARE(
            count("select count(*) from tb_locacao_radio where Nr_Matricula = 1000 and Cd_Radio = 101 and "
                  "Id_Status_Radio = 2"),
            1);

        // The main window's next tick lists him with his radio, and dispatching offers his number.
        main->timerTimer();
        const QStringList onDuty = entries(main->findChild<QListWidget*>("lstMotoqueiroRadio"));
        QCOMPARE(onDuty.size(), 1);
        QVERIFY2(onDuty[0].contains("101") && onDuty[0].contains(QString::fromUtf8("ANTÔNIO")),
                 qPrintable(onDuty[0]));
        QCOMPARE(entries(main->findChild<QListWidget*>("lstMotoqueiro")), QStringList{"1000"});

        // "&Cadastro" / "&Bairro": the company's neighbourhood, typed as the operator types it.
        app.modals().opened.clear();
        app.modals().push([&app](QDialog& neighbourhoods) {
            show(neighbourhoods);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(focused(), "edtBairro");
            testsupport::typeText(QApplication::focusWidget(), QString::fromUtf8("centro"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            testsupport::typeText(QApplication::focusWidget(), "p1");
            alt(&neighbourhoods, 'C');
            QCOMPARE(app.messages().last(), "Cadastrado com sucesso !");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        main->action("ac_cad_bairro")->trigger();
        // A city and a telephone category, then a street of that neighbourhood in that city.
        app.modals().push([&app](QDialog& cities) {
            show(cities);
            typeAndEnter(QString::fromUtf8("goiânia"));
            typeAndEnter("go");
            typeAndEnter({});  // "&Gravar"
            QCOMPARE(app.messages().last(), "Cidade gravada !");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        main->action("ac_cadCidade")->trigger();
        app.modals().push([&app](QDialog& categories) {
            show(categories);
            typeAndEnter("residencial");
            typeAndEnter({});  // "&Gravar"
            QCOMPARE(app.messages().last(), "Categoria gravada !");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        main->action("ac_cadCategoriaTelefone")->trigger();
        app.modals().push([&app](QDialog& streets) {
            show(streets);
            for (const QString& typed : {QString("rua"), QString("das flores"), QString("CENTRO"), QString(),
                                         QString(), QString("G"), QString("74000-000")})
                typeAndEnter(typed);
            typeAndEnter({});  // "&Gravar"
            QCOMPARE(app.messages().last(), "Logradouro gravado !");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        main->action("Ac_cadLogradouro")->trigger();
        // A fare category and the route within the neighbourhood at its fares.
        app.modals().push([&app](QDialog& fares) {
            show(fares);
            typeAndEnter("curta");
            typeAndEnter("7,35");
            typeAndEnter("9,05");
            typeAndEnter({});  // "&Gravar"
            QCOMPARE(app.messages().last(), "Categoria gravada !");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        main->action("ac_cadCategoriaValor")->trigger();
        app.modals().push([&app](QDialog& routes) {
            show(routes);
            typeAndEnter("CENTRO");
            typeAndEnter("CENTRO");
            typeAndEnter("CURTA");
            alt(&routes, 'G');
            QCOMPARE(app.messages().last(), "Trajeto gravado !");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        main->action("ac_Cadtrajeto")->trigger();
        QCOMPARE(app.modals().opened,
                 QStringList({"TfrmCadBairro", "TfrmCadCidade", "TfrmCadCategoriaTelefone", "TfrmCadLogradouro",
                              "TfrmCadCategoriaValor", "TfrmCadTrajeto"}));

        // The first caller: an unregistered number opens the customer registry on the street.
        app.modals().opened.clear();
        app.messages().clear();
        app.modals().push([](QDialog& customer) {
            show(customer);
            control(&customer, "edtNome")->setFocus();
            typeAndEnter(QString::fromUtf8("joão cliente"));
            QCOMPARE(focused(), "edtNome_logradouro");
            typeAndEnter("das fl");
            QCOMPARE(text(&customer, "edtNome_logradouro"), "DAS FLORES");
            QCOMPARE(focused(), "edtNumero");
            typeAndEnter("12");
            control(&customer, "edt_ct_telefone")->setFocus();
            typeAndEnter("res");
            alt(&customer, 'C');
        });
        QLineEdit* telephone = control(main.get(), "edtTelefone");
        telephone->setFocus();
        testsupport::typeText(telephone, "32221111");
        QVERIFY(testsupport::awaitCaller(*main));
        QCOMPARE(app.modals().opened, QStringList{"TfrmCadCliente"});
        QCOMPARE(app.messages().texts(),
                 QStringList({"Cliente Não cadastrado !", "Cadastro realizado com sucesso !"}));

        // The call: the requester, the caller's street as registered, the destination and its
        // route, the courier on duty, "&Registra".
        QCOMPARE(focused(), "edtSolicitante");
        typeAndEnter(QString::fromUtf8("joão"));
        while (focused() != "edtDestino" && focused() != "btnRegistraPD") typeAndEnter({});
        QCOMPARE(focused(), "edtDestino");
        typeAndEnter("cen");
        QCOMPARE(text(main.get(), "edtTrajeto"), "CENTRO/CENTRO");
        QCOMPARE(focused(), "edtTrajeto");
        typeAndEnter({});
        QCOMPARE(text(main.get(), "edtValorDia"), "7,35");
        QCOMPARE(text(main.get(), "edtValornoite"), "9,05");
        while (focused() != "EdtMotoPD") typeAndEnter({});
        typeAndEnter("1000");
        app.messages().clear();
        app.messages().answer(true);
        while (focused() != "btnRegistraPD") typeAndEnter({});
        typeAndEnter({});
        for (const auto& said : app.messages().said)
            QVERIFY2(said.kind != ui::BoxKind::Error && said.kind != ui::BoxKind::Warning,
                     qPrintable(said.text));
        const QString order = QString::fromUtf8(
            "select count(*) from pedido p join cliente c on c.TELEFONE = p.telefone "
            "join logradouro l on l.ID_LOGRADOURO = p.id_logradouro join bairro d on d.ID_BAIRRO = p.id_destino "
            "join trajeto2009 t on t.id_trajeto = p.id_trajeto where p.telefone = 32221111 and "
            "p.solicitante = 'JOÃO' and l.NOME_LOGRADOURO = 'DAS FLORES' and p.numero = '12' and "
            "d.BAIRRO = 'CENTRO' and t.trajeto = 'CENTRO/CENTRO' and p.VALOR = 7.35 and "
            "p.ID_MOTOQUEIRO = 1000 and c.NOME = 'JOÃO CLIENTE'");
        QCOMPARE(count(order), 1);
        QCOMPARE(count("select count(*) from pedido"), 1);
    }
};

MOTOTAXI_TEST(BackOfficeTest)
#include "test_back_office.moc"
