// The menu entries of the order follow-up and registry windows, and the level they need.
#include <QAction>
#include <QTableView>
#include <QTest>

#include "app/ufrmPrincipal.h"
#include "tests/registry/RegistryFixture.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"

// Drives menu actions on a logged-in main window and compares the windows they open, as recorded
// in the modals() log, with the ones expected for the user's level. One test walks a table of
// actions once per level; the other seeds orders and reads the grid of the window that opens.
// Windows are modal, so a handler has to be pushed before the action is triggered. Each test
// builds its own TestApp, so no data passes between them.
class RegistryMenuTest : public QObject {
    Q_OBJECT

  private slots:
    void entriesOpenTheirWindow_data() {
        QTest::addColumn<int>("level");
        QTest::newRow("operator") << 1;
        QTest::newRow("administrator") << 3;
    }
    void entriesOpenTheirWindow() {
        QFETCH(int, level);
        // Several entries may lead to one window, as the first two do. The flag belongs to the
        // entry: at level 1 "ac_cad_bairro" expects an empty list, at level 3 it expects
        // {"TfrmCadBairro"}.
        const struct {
            const char* entry;
            const char* window;
            bool administrative;
        } routes[] = {
            {"ac_McorridasDia", "TfrmMovimentoPedido", false},
            {"ac_consultaPedido", "TfrmMovimentoPedido", false},
            {"ac_MCorridasConsulta", "TfrmconsultaPedido", true},
            {"ac_consultaCliente", "TfrmCliente", false},
            {"ac_consultaLogradouro", "TfrmConsultaLogradouro", false},
            {"ac_ConsultaAntigas", "TfrmConsultaRuasAntigas", false},
            {"ac_consultaMotoqueiro", "TfrmMotoqueiro", false},
            {"ac_RelMotoqueiroNTrabalhando", "TfrmMotoqueiroAusente", false},
            {"ac_consultaTrajeto", "TfrmConsultaTrajeto", false},
            {"ac_cad_bairro", "TfrmCadBairro", true},
            {"ac_cadFun", "TfrmCadfuncionario", true},
            {"Ac_cadLogradouro", "TfrmCadLogradouro", true},
            {"ac_cadMotoqueiro", "TfrmCadMotoqueiro", true},
            {"ac_RadioCadastro", "TfrmCadRadio", true},
            {"ac_cadUsuario", "TfrmCadUsuario", true},
            {"ac_Cadtrajeto", "TfrmCadTrajeto", true},
            {"ac_cadCategoriaValor", "TfrmCadCategoriaValor", true},
            {"ac_cadCidade", "TfrmCadCidade", true},
            {"ac_cadCategoriaTelefone", "TfrmCadCategoriaTelefone", true},
            {"ac_cadVeiculo", "TfrmCadVeiculo", true},
            {"ac_CXTiposLancamento", "TfrmCadTipoLancamento", true},
        };
        TestApp app;
        auto main = app.loggedIn(level);
        QVERIFY(main);
        // Cleared once, after the login, so that any message found in the loop comes from a menu
        // entry.
        app.messages().clear();
        for (const auto& route : routes) {
            // The log is emptied for each route; otherwise the windows of earlier routes would be
            // compared too.
            app.modals().opened.clear();
            app.modals().push([](QDialog&) {});
            main->action(QString::fromLatin1(route.entry))->trigger();
            // Entries of level 3 do nothing, silently, for the others.
            const QStringList expected = route.administrative && level != 3
                                             ? QStringList{}
                                             : QStringList{QString::fromLatin1(route.window)};
            // The whole list is compared, so a missing window fails as surely as a second one. The
            // entry's name tells which route failed.
            QVERIFY2(app.modals().opened == expected, route.entry);
            QVERIFY2(app.messages().said.isEmpty(), qPrintable(app.messages().last()));
        }
    }

    void f2ShowsTheLatestOrdersNumbered() {
        TestApp app;
        const int user = registryfixture::references(app.database());
        // One order a minute, from 08:00 to 09:59, which gives 120 distinct times and 20 orders
        // more than the grid is expected to show.
        for (int i = 0; i < 120; ++i)
            registryfixture::order(app.database(), QDateTime(QDate(2009, 3, 1), QTime(8, 0)).addSecs(60 * i),
                                   1, 7, user);
        auto main = app.loggedIn(1);
        QVERIFY(main);
        QStringList numbers;
        // The handler runs while trigger() is under way and only collects the first column; the
        // comparisons wait until the window is done, where a failure ends the test itself.
        app.modals().push([&](QDialog& w) {
            w.show();
            auto* grid = w.findChild<QTableView*>("grdMovimento")->model();
            for (int row = 0; row < grid->rowCount(); ++row) numbers << grid->index(row, 0).data().toString();
        });
        main->action("ac_McorridasDia")->trigger();
        QCOMPARE(numbers.size(), 100);
        QCOMPARE(numbers.first(), "1");
        QCOMPARE(numbers.last(), "100");
    }
};

MOTOTAXI_TEST(RegistryMenuTest)
#include "test_menu_registry.moc"
