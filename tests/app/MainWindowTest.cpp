/*
 * Drives the main window through its start, menus, gates, timer and closing, with dialogs and
 * message boxes scripted instead of answered by a person. A TestApp holds the database, the queued
 * dialog handlers and the messages said. Its loggedIn() gives a window already past the login,
 * while the start-up cases build TfrmPrincipal themselves and call FormCreate(), which runs the
 * login dialog. Whatever must answer a dialog or question is queued before the call that opens it.
 * Menu cases look at a freshly constructed window, and gate cases replace the opening of a window
 * with a counter.
 */
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "app/ufrmPrincipal.h"
#include "data/SessionUser.h"
#include "data/DataSet.h"
#include "data/modules/UDMBUSCA.h"
#include "data/modules/UDMPRINCIPAL.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"

// Qt Test runs each private slot as a case, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. A new case has to stay under "private
// slots" to be found.
class MainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    // The login leaves three traces checked here: the operator's name in the caption, the
    // maximized state, and one entry in the list of opened dialogs.
    void captionCarriesTheOperator() {
        TestApp app;
        auto window = app.loggedIn(1, "CARLOS");
        QVERIFY(window);
        // The name stands after exactly 118 blanks, so a change to the fixed title or to the
        // padding has to be made here too.
        QCOMPARE(window->windowTitle(),
                 QStringLiteral("Zelvora Moto Táxi 24 hs:") + QString(118, ' ') + "CARLOS");
        QVERIFY(window->windowState() & Qt::WindowMaximized);
        QCOMPARE(app.modals().opened, QStringList{"Tfrmlog"});
    }

    // The login dialog blocks FormCreate(), so the timer's state during the login can be seen only
    // from inside the dialog's handler. Checking after FormCreate() would also pass if the timer
    // were started once the operator was in.
    void timerRunsAlreadyDuringTheLogin() {
        TestApp app;
        app.addUser("CARLOS", "x");
        bool activeDuringLogin = false;
        // Captured by reference: the handler is queued while this is still null and reads it when
        // the dialog opens. It must be set between the window's construction and FormCreate().
        TfrmPrincipal* created = nullptr;
        app.modals().push([&](QDialog& login) {
            activeDuringLogin = created->timer->isActive() && created->timer->interval() == 1000;
            // The user is stored as CARLOS and typed in lower case; the login still has to
            // succeed, as FormCreate() is checked to return true.
            TestApp::typeLogin(login, "carlos", "x");
        });
        TfrmPrincipal window;
        created = &window;
        QVERIFY(window.FormCreate());
        QVERIFY(activeDuringLogin);
    }

    // The operator reads "Seja bem vindo" while the window reads its working lists: answered, the
    // window is ready at once.
    void workingListsReadBeforeTheWelcome() {
        // Takes its snapshot at the moment the message is said. Looking at the lists after
        // FormCreate() could not tell whether they were opened before the welcome or after it.
        struct Welcome : ui::ScriptedMessages {
            QStringList openAtWelcome;
            void information(const QString& text, const QString& title) override {
                TDMBUSCA& busca = TDMBUSCA::get();
                // The casts give the braced list a single element type, without which the loop
                // could not deduce one.
                for (const DataSet* list : {static_cast<DataSet*>(busca.cdsListalogradouro),
                                            static_cast<DataSet*>(busca.cdsListatrajeto)})
                    if (list->isOpen()) openAtWelcome << list->name();
                // Passing the call on keeps the text recorded, which is what texts() is compared
                // with below.
                ScriptedMessages::information(text, title);
            }
        };
        TestApp app;
        app.addUser("CARLOS", "x");
        // Declared after the TestApp and before FormCreate(), so that the welcome reaches this
        // object and not the application's own message script.
        Welcome welcome;
        app.modals().push([](QDialog& login) { TestApp::typeLogin(login, "carlos", "x"); });
        TfrmPrincipal window;
        QVERIFY(window.FormCreate());
        QCOMPARE(welcome.texts(), QStringList{"Seja bem vindo"});
        // The order follows the loop in Welcome, streets and then routes. A list still closed at
        // the welcome is missing here, and a second information box would add the names again.
        QCOMPARE(welcome.openAtWelcome, (QStringList{TDMBUSCA::get().cdsListalogradouro->name(),
                                                     TDMBUSCA::get().cdsListatrajeto->name()}));
    }

    // A cancelled login makes FormCreate() return false, and the window is left unshown for the
    // caller to drop.
    void cancelledLoginEndsBeforeTheWindowShows() {
        TestApp app;
        app.addUser("CARLOS", "x");
        app.modals().push([](QDialog& login) { login.findChild<QPushButton*>("btnCancela")->click(); });
        TfrmPrincipal window;
        QVERIFY(!window.FormCreate());
        QVERIFY(!window.isVisible());
        QCOMPARE(SessionUser().id, 0);
    }

    // One row per menu entry, 50 in all, the same number menusInOrder() counts; a new entry needs
    // a row here and both counts there raised. The category is the menu's name without the "&"
    // that its title carries.
    void menuEntries_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("hint");
        // Captions, categories and hints go through fromUtf8 because they hold accented letters;
        // names and shortcuts are plain ASCII.
        auto row = [](const char* name, const char* caption, const char* category, const char* shortcut,
                      bool enabled, const char* hint = "") {
            QTest::newRow(name) << name << QString::fromUtf8(caption) << QString::fromUtf8(category)
                                << shortcut << enabled << QString::fromUtf8(hint);
        };
        row("Ac_cadCliente", "&Cliente", "Cadastro", "", true);
        row("ac_cadFun", "&Funcionário", "Cadastro", "", true);
        row("Ac_cadLogradouro", "&Logradouro", "Cadastro", "", true);
        row("ac_cad_bairro", "&Bairro", "Cadastro", "", true);
        row("ac_cadCidade", "C&idade", "Cadastro", "", true);
        row("ac_Cadtrajeto", "&Trajeto", "Cadastro", "", true);
        row("ac_cadCategoriaValor", "Categorias de &valor", "Cadastro", "", true);
        row("ac_cadMotoqueiro", "&Motoqueiro", "Cadastro", "", true);
        row("ac_cadUsuario", "&Operadores", "Cadastro", "", true);
        row("ac_cadCategoriaTelefone", "Cate&goria de telefone", "Cadastro", "", true);
        row("ac_cadVeiculo", "Listas de veíc&ulo", "Cadastro", "", true);
        row("ac_sair", "&Sair", "Cadastro", "", true);
        row("ac_McorridasDia", "&Corridas dia", "Corridas", "F2", true);
        row("ac_MCorridasData", "C&orridas Data", "Corridas", "", true);
        row("ac_MCorridasConsulta", "Co&nsulta Turno e data", "Corridas", "", true);
        row("ac_MCorridasTotalMes", "&Total Mês", "Corridas", "", true);
        row("ac_mListatotalMes", "&Lista total Mês", "Corridas", "", true);
        row("ac_cCorridasBairro", "&Bairro", "Corridas", "", true);
        // The rows with false hold entries that are in the menu but greyed out, here before anyone
        // has logged in.
        row("ac_consultaFuncionario", "&Funcionário", "Consulta", "", false);
        row("ac_consultaPedido", "&Pedido", "Consulta", "", true);
        row("Ac_consultaLocacao", "&Locações", "Consulta", "", false);
        row("ac_consultaTrajeto", "&Trajeto", "Consulta", "F11", true, "Consulta Tabela de Trajetos");
        row("ac_consultaMotoqueiro", "&Motoqueiro", "Consulta", "", true);
        row("ac_consultaCliente", "&Cliente", "Consulta", "", true);
        row("ac_consultaLogradouro", "L&ogradouro", "Consulta", "", true);
        row("ac_ConsultaAntigas", "&Antigas", "Consulta", "", true);
        row("ac_Relcliente", "&Cliente", "Relatório", "", false);
        row("ac_RelMotoqueiro", "&Motoqueiro", "Relatório", "", false);
        row("ac_relPedido", "&Pedido", "Relatório", "", false);
        row("ac_Relradio", "&Rádio", "Relatório", "", false);
        row("ac_Relestatisticas", "&Estatisticas", "Relatório", "", true);
        row("ac_RelstartisticasFinanceiras", "Re&latório Financeiro", "Relatório", "", false);
        row("ac_RelMotoqueiroNTrabalhando", "M&otoqueiro Não Trabalhando", "Relatório", "", true);
        row("ac_RelMotoqueiroExtrato", "E&xtrato Motoqueiro", "Relatório", "", true);
        row("ac_RadioLocar", "&Locar", "Rádio", "Ctrl+L", true);
        row("ac_radioReceber", "&Receber", "Rádio", "Ctrl+R", true);
        row("ac_radioDevolver", "&Devolver", "Rádio", "Ctrl+D", true);
        row("ac_RadioCadastro", "&Cadastro", "Rádio", "", true);
        row("ac_cxDia", "&Dia", "Caixa", "", true);
        row("ac_CXConsultadata", "D&ata", "Caixa", "", true);
        row("ac_CXreceber", "&Receber", "Caixa", "", true);
        // The blank at the end is part of the caption, since the texts are compared exactly.
        row("ac_CXSaidas", "&Saídas ", "Caixa", "", false);
        row("ac_CXContasapagar", "&Contas a pagar", "Caixa", "", false);
        row("ac_CXTiposLancamento", "&Tipos de lançamento", "Caixa", "", true);
        row("ac_Uagenda", "&Agenda", "Utilitários", "", true);
        row("ac_Urecibo", "&Recibo", "Utilitários", "", true);
        row("Action14", "A&gendar Corrida", "Utilitários", "", true);
        row("ac_ParceiroRadio", "&Parceiros de Rádio", "Utilitários", "", true);
        row("ac_manualOperador", "&Manual do operador", "Ajuda", "", true);
        row("ac_teclas", "&Teclas", "Ajuda", "F1", true);
    }
    void menuEntries() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, category);
        QFETCH(QString, shortcut);
        QFETCH(bool, enabled);
        QFETCH(QString, hint);
        // Neither a login nor FormCreate() comes first, so the constructor alone must have set up
        // all the values compared here.
        TfrmPrincipal window;
        QAction* entry = window.action(name);
        QVERIFY(entry);
        QCOMPARE(entry->text(), caption);
        QCOMPARE(entry->property("category").toString(), category);
        // An empty string gives an empty QKeySequence, so rows without a shortcut also check that
        // none was assigned.
        QCOMPARE(entry->shortcut(), QKeySequence(shortcut));
        QCOMPARE(entry->isEnabled(), enabled);
        // The hint shows as the entry's tooltip (Qt gives every action its caption as one).
        if (!hint.isEmpty()) QCOMPARE(entry->toolTip(), hint);
        // Checked for rows without a hint as well: unlike the tooltip, the status tip has no
        // fallback to the caption and must be empty.
        QCOMPARE(entry->statusTip(), hint);
    }

    // Counts the entries twice, through the menus and through the action manager. An action
    // created but put in no menu lowers the first count and leaves the second.
    void menusInOrder() {
        TfrmPrincipal window;
        QStringList titles;
        int entries = 0;
        for (QAction* menu : window.ActionMainMenuBar1->actions()) {
            titles << menu->text();
            // A separator is a QAction too and would be counted, so adding one to a menu breaks
            // the 50.
            entries += int(menu->menu()->actions().size());
        }
        QCOMPARE(titles, QStringList({"&Cadastro", "C&orridas", "Co&nsulta", "&Relatório", "Rá&dio", "C&aixa",
                                      "&Utilitários", "A&juda"}));
        QCOMPARE(entries, 50);
        QCOMPARE(window.ActionManager1->findChildren<QAction*>().size(), 50);
    }

    // Each row pairs an entry with the name its window opens under, which is not always close to
    // the entry's own: ac_CXreceber opens TfrmLancamentosAvulso, and both ac_McorridasDia and
    // ac_consultaPedido open TfrmMovimentoPedido.
    void levelGates_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("runs");
        QTest::newRow("employee at level 3") << 3 << "ac_cadFun"
                                             << "TfrmCadfuncionario" << true;
        QTest::newRow("employee at level 1") << 1 << "ac_cadFun"
                                             << "TfrmCadfuncionario" << false;
        QTest::newRow("Logradouro opens the street registry") << 3 << "Ac_cadLogradouro"
                                                              << "TfrmCadLogradouro" << true;
        QTest::newRow("Logradouro at level 2") << 2 << "Ac_cadLogradouro"
                                               << "TfrmCadLogradouro" << false;
        QTest::newRow("cities at level 1") << 1 << "ac_cadCidade"
                                           << "TfrmCadCidade" << false;
        QTest::newRow("receipt at level 1") << 1 << "ac_Urecibo"
                                            << "TfrmRecibo" << false;
        QTest::newRow("cash by date at level 3") << 3 << "ac_CXConsultadata"
                                                 << "TfrmconsultaCaixaData" << true;
        QTest::newRow("open entry at level 1") << 1 << "ac_McorridasDia"
                                               << "TfrmMovimentoPedido" << true;
        QTest::newRow("same window from Consulta") << 1 << "ac_consultaPedido"
                                                   << "TfrmMovimentoPedido" << true;
        QTest::newRow("Caixa receives as Radio") << 1 << "ac_CXreceber"
                                                 << "TfrmLancamentosAvulso" << true;
        QTest::newRow("booking a ride at level 1") << 1 << "Action14"
                                                   << "TfrmAgendarCorrida" << true;
        QTest::newRow("agenda at level 1") << 1 << "ac_Uagenda"
                                           << "TfrmAgenda" << true;
    }
    void levelGates() {
        QFETCH(int, level);
        QFETCH(QString, entry);
        QFETCH(QString, operation);
        QFETCH(bool, runs);
        TestApp app;
        auto window = app.loggedIn(level);
        QVERIFY(window);
        // The login has already said its welcome; without clearing it, the check for silence at
        // the end would fail on every row.
        app.messages().clear();
        int opened = 0;
        // The counter stands in for the real window. For ac_cadFun it ends at 1 with level 3 and
        // stays at 0 with level 1. A misspelt operation would also leave it at 0, so a refusing
        // row is worth most beside a running one of the same name.
        window->setOpener(operation, [&] { ++opened; });
        window->action(entry)->trigger();
        QCOMPARE(opened, runs ? 1 : 0);
        QVERIFY(app.messages().said.isEmpty());  // a refusal says nothing
    }

    void shortcutsRunTheirEntries() {
        TestApp app;
        auto window = app.loggedIn(1);
        window->show();
        // Qt fires a window's shortcuts only while that window is active, so it is shown and
        // activated before the keys are sent.
        QApplication::setActiveWindow(window.get());
        QStringList opened;
        window->setOpener("TfrmMovimentoPedido", [&] { opened << "F2"; });
        window->setOpener("TfrmRadioLocar", [&] { opened << "Ctrl+L"; });
        QTest::keyClick(window.get(), Qt::Key_F2);
        QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(opened, QStringList({"F2", "Ctrl+L"}));
    }

    // A window that exists opens through ShowModalForm, once per choice.
    void entryOpensItsWindow() {
        TestApp app;
        auto window = app.loggedIn(3);
        // Level 3 is needed, since levelGates() has the receipt refused at level 1. No opener is
        // set, so the choice takes the real path, and the second trigger shows that the entry
        // still works after the first.
        window->action("ac_Urecibo")->trigger();
        window->action("ac_Urecibo")->trigger();
        QCOMPARE(app.modals().opened, QStringList({"Tfrmlog", "TfrmRecibo", "TfrmRecibo"}));
    }

    // The answer decides everything that follows: with No the window stays visible and the
    // connection open, with Yes both are closed.
    void sairAsksFirst_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    void sairAsksFirst() {
        QFETCH(bool, yes);
        TestApp app;
        auto window = app.loggedIn(1);
        window->show();
        app.messages().clear();
        // Queued before the trigger, because the question is asked and answered inside it.
        app.messages().answer(yes);
        window->action("ac_sair")->trigger();
        QCOMPARE(app.messages().said.size(), 1);
        QCOMPARE(app.messages().said[0].kind, ui::BoxKind::Question);
        QCOMPARE(app.messages().said[0].text, QStringLiteral("Deseja sair do sistema ?"));
        QCOMPARE(app.messages().said[0].title, QStringLiteral("Sair "));
        QCOMPARE(window->isVisible(), !yes);
        QCOMPARE(TDMPRINCIPAL::get().sqlconnection.isOpen(), !yes);
    }

    // Unlike ac_sair, closing the window directly asks nothing, yet it must still close the
    // connection and stop the timer, whose ticks read the database.
    void titleBarCloseClosesTheConnectionWithoutAsking() {
        TestApp app;
        auto window = app.loggedIn(1);
        window->show();
        app.messages().clear();
        window->close();
        QVERIFY(app.messages().said.isEmpty());
        QVERIFY(!TDMPRINCIPAL::get().sqlconnection.isOpen());
        QVERIFY(!window->timer->isActive());
    }

    // The count of messages follows the changes of state, not the ticks: three failures give 1, a
    // working refresh leaves it at 1, and the next failure makes it 2. Without this the operator
    // would get a box every second while the database is away.
    void aFailingRefreshSaysSoOnceUntilItWorksAgain() {
        TestApp app;
        auto window = app.loggedIn(1);
        app.messages().clear();
        const QString file = app.database().file();
        // Moving the file away makes the refresh fail with SQLite's own text, checked below;
        // moving it back repairs it without a new login.
        QVERIFY(QFile::rename(file, file + ".fora"));
        // The ticks are called directly, so the case neither waits for the one-second timer nor
        // depends on its pace.
        for (int i = 0; i < 3; ++i) window->timerTick();
        QCOMPARE(app.messages().said.size(), 1);
        QVERIFY(app.messages().last().contains("unable to open database file"));
        QVERIFY(QFile::rename(file + ".fora", file));
        window->timerTick();
        QCOMPARE(app.messages().said.size(), 1);
        QVERIFY(QFile::rename(file, file + ".fora"));
        window->timerTick();
        QCOMPARE(app.messages().said.size(), 2);  // a new failure after a working refresh is told again
        QVERIFY(QFile::rename(file + ".fora", file));
    }

    // Return in a field acts as Tab would. The second field follows the first in the tab order
    // because it is created after it.
    void enterMovesFocus() {
        TestApp app;
        auto window = app.loggedIn(1);
        // Owned by the central widget, so the box and its two fields go with the window.
        auto* box = new QWidget(window->centralWidget());
        auto* first = new QLineEdit(box);
        auto* second = new QLineEdit(box);
        auto* layout = new QVBoxLayout(box);
        layout->addWidget(first);
        layout->addWidget(second);
        window->show();
        // Keyboard focus exists only in an active window; without this, focusWidget() could be
        // null whatever Return did.
        QApplication::setActiveWindow(window.get());
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), second);
    }
};

// The moc file is included after the class because Q_OBJECT is used in a .cpp, and the generated
// code needs the full definition above it.
MOTOTAXI_TEST(MainWindowTest)
#include "MainWindowTest.moc"
