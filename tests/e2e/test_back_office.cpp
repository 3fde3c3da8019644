// A new company, its database made by the real schema path and holding only its administrator:
// through the windows the administrator registers a courier category, a courier and a radio,
// rents the radio to the courier, and the main window lists him among the couriers on duty. On
// PostgreSQL the seat logs in as the operators' role, as every seat does.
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
    void newCompanyRentsItsFirstRadio_data() {
        QTest::addColumn<bool>("server");
        QTest::newRow("embedded") << false;
        if (testserver::available())
            QTest::newRow("postgresql") << true;
        else
            std::printf("back office: postgresql skipped (%s)\n",
                        qPrintable(testserver::unavailableReason()));
    }
    void newCompanyRentsItsFirstRadio() {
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
    }
};

MOTOTAXI_TEST(BackOfficeTest)
#include "test_back_office.moc"
