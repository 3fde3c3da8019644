// Every window of the program: each Alt letter it shows does one thing with one press, the
// controls that lose their letter stay reachable, its key shortcuts are not given twice, and it
// fits a 1024×700 screen.
#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QLayout>
#include <QMenu>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include "app/ufrmManual.h"
#include "app/ufrmPrincipal.h"
#include "app/ufrmTeclas.h"
#include "app/ufrmlog.h"
#include "dispatch/ufrmAgenda.h"
#include "dispatch/ufrmAgendarCorrida.h"
#include "dispatch/ufrmAtualizaPedido.h"
#include "dispatch/ufrmMovimentoPedido.h"
#include "dispatch/ufrmconsultaPedido.h"
#include "finance/ufrmLancamentosAvulso.h"
#include "finance/ufrmRecibo.h"
#include "finance/ufrmconsultaCaixaData.h"
#include "finance/ufrmextratoMotoqueiro.h"
#include "radio/ufrmCadRadio.h"
#include "radio/ufrmParceirosRadio.h"
#include "radio/ufrmRadioDevolucao.h"
#include "radio/ufrmRadioLocar.h"
#include "registry/ufrmCadBairro.h"
#include "registry/ufrmCadCategoriaMotoqueiro.h"
#include "registry/ufrmCadCategoriaValor.h"
#include "registry/ufrmCadTrajeto.h"
#include "registry/ufrmCadCategoriaTelefone.h"
#include "registry/ufrmCadCidade.h"
#include "registry/ufrmCadTipoLancamento.h"
#include "registry/ufrmCadVeiculo.h"
#include "registry/ufrmCadLogradouro.h"
#include "registry/ufrmCadMotoqueiro.h"
#include "registry/ufrmCadUsuario.h"
#include "registry/ufrmCadCliente.h"
#include "registry/ufrmCadfuncionario.h"
#include "registry/ufrmCliente.h"
#include "ui/InstalledData.h"
#include "registry/ufrmConsultaLogradouro.h"
#include "registry/ufrmConsultaRuasAntigas.h"
#include "registry/ufrmConsultaTrajeto.h"
#include "registry/ufrmMotoqueiro.h"
#include "registry/ufrmMotoqueiroAusente.h"
#include "reports/engine/ReportRunner.h"
#include "reports/ufrmConsultaPedidoData.h"
#include "reports/ufrmRelBairroTurno.h"
#include "reports/ufrmRelestatisticas.h"
#include "reports/ufrmTotalPedidoMes.h"
#include "reports/ufrmtotalPedidodiames.h"
#include "tests/dispatch/test_call_fixture.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"
#include "ui/Accelerators.h"

using namespace callfixture;

namespace {

using Make = std::function<std::unique_ptr<QWidget>(TestApp&)>;

// One row of the window test: the name labels the row and its failure messages, and make builds a
// new window on each call.
struct WindowCase {
    const char* name;
    Make make;
};

// Turns a window type into a factory. W needs a constructor without arguments; the TestApp is
// ignored, since only the main window is opened through it.
template <typename W>
WindowCase dialog(const char* name) {
    return {name, [](TestApp&) -> std::unique_ptr<QWidget> { return std::make_unique<W>(); }};
}

// Logs in as the user that Desk adds, so a Desk must exist first. Gives null if the main window
// did not open, which callers have to check.
std::unique_ptr<QWidget> mainWindow(TestApp& app, bool inACall) {
    std::unique_ptr<TfrmPrincipal> window = app.openMainWindow("TECLAS", "x");
    if (!window) return nullptr;
    window->show();
    // A customer's number is typed after the window is shown, so that it goes through the
    // telephone box as an operator's typing would.
    if (inACall)
        testsupport::typeText(window->findChild<QLineEdit*>("edtTelefone"), QString::number(kCustomer));
    return window;
}

// The list is built anew on each call, always in the same order, so an index stays valid between
// calls. Entry 1 must remain the main window in a call: the F1, F10 and manual tests open it by
// that index.
QVector<WindowCase> everyWindow() {
    return {
        {"TfrmPrincipal idle", [](TestApp& app) { return mainWindow(app, false); }},
        {"TfrmPrincipal in a call", [](TestApp& app) { return mainWindow(app, true); }},
        dialog<Tfrmlog>("Tfrmlog"),
        dialog<TfrmTeclas>("TfrmTeclas"),
        dialog<TfrmManual>("TfrmManual"),
        dialog<TfrmAtualizaPedido>("TfrmAtualizaPedido"),
        dialog<TfrmAgendarCorrida>("TfrmAgendarCorrida"),
        dialog<TfrmAgenda>("TfrmAgenda"),
        dialog<TfrmMovimentoPedido>("TfrmMovimentoPedido"),
        dialog<TfrmconsultaPedido>("TfrmconsultaPedido"),
        dialog<TfrmLancamentosAvulso>("TfrmLancamentosAvulso"),
        dialog<TfrmRecibo>("TfrmRecibo"),
        dialog<TfrmconsultaCaixaData>("TfrmconsultaCaixaData"),
        dialog<TfrmextratoMotoqueiro>("TfrmextratoMotoqueiro"),
        dialog<TfrmParceirosRadio>("TfrmParceirosRadio"),
        dialog<TfrmRadioDevolucao>("TfrmRadioDevolucao"),
        dialog<TfrmRadioLocar>("TfrmRadioLocar"),
        dialog<TfrmCadRadio>("TfrmCadRadio"),
        dialog<TfrmCadBairro>("TfrmCadBairro"),
        dialog<TfrmCadCliente>("TfrmCadCliente"),
        dialog<TfrmCadfuncionario>("TfrmCadfuncionario"),
        dialog<TfrmCadMotoqueiro>("TfrmCadMotoqueiro"),
        dialog<TfrmCadUsuario>("TfrmCadUsuario"),
        dialog<TfrmCadCategoriaMotoqueiro>("TfrmCadCategoriaMotoqueiro"),
        dialog<TfrmCadTrajeto>("TfrmCadTrajeto"),
        dialog<TfrmCadCategoriaValor>("TfrmCadCategoriaValor"),
        dialog<TfrmCadLogradouro>("TfrmCadLogradouro"),
        dialog<TfrmCadCidade>("TfrmCadCidade"),
        dialog<TfrmCadCategoriaTelefone>("TfrmCadCategoriaTelefone"),
        dialog<TfrmCadTipoLancamento>("TfrmCadTipoLancamento"),
        dialog<TfrmCadVeiculo>("TfrmCadVeiculo"),
        dialog<TfrmCliente>("TfrmCliente"),
        dialog<TfrmConsultaLogradouro>("TfrmConsultaLogradouro"),
        dialog<TfrmConsultaRuasAntigas>("TfrmConsultaRuasAntigas"),
        dialog<TfrmConsultaTrajeto>("TfrmConsultaTrajeto"),
        dialog<TfrmMotoqueiro>("TfrmMotoqueiro"),
        dialog<TfrmMotoqueiroAusente>("TfrmMotoqueiroAusente"),
        dialog<TfrmConsultaPedidoData>("TfrmConsultaPedidoData"),
        dialog<TfrmRelBairroTurno>("TfrmRelBairroTurno"),
        dialog<TfrmRelestatisticas>("TfrmRelestatisticas"),
        dialog<TfrmTotalPedidoMes>("TfrmTotalPedidoMes"),
        dialog<TfrmtotalPedidodiames>("TfrmtotalPedidodiames"),
    };
}

// The world every window opens in: the call fixture, an operator to log in, reports previewed
// nowhere.
struct Desk {
    TestApp app;
    reports::PreviewHandler previous;
    // The user must be in the database before mainWindow() logs in with the same name and
    // password. The preview handler is global, so the one in place before is kept and the
    // destructor puts it back for later tests.
    Desk() {
        seed(app.database());
        app.addUser("TECLAS", "x", "3");
        previous = reports::setPreviewHandler([](const reports::LaidOutReport&, const ReportProjectInfo&) {});
    }
    ~Desk() { reports::setPreviewHandler(previous); }

    // Builds, shows and activates a window, then forgets the messages and dialogs that opening it
    // caused. What a test reads afterwards, such as modals().opened, therefore comes from its own
    // key presses only.
    std::unique_ptr<QWidget> open(const WindowCase& c) {
        std::unique_ptr<QWidget> w = c.make(app);
        if (!w) return nullptr;
        w->show();
        // Focus and keyboard shortcuts depend on the active window, so it is set directly instead
        // of waiting for a window manager. The call is deprecated in newer Qt, hence the silenced
        // warning.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(w.get());
        QT_WARNING_POP
        app.messages().clear();
        app.modals().opened.clear();
        return w;
    }
};

// findChildren() also goes down into child windows, so buttons whose top-level window is another
// one are left out.
QList<QAbstractButton*> buttonsOf(QWidget* window) {
    QList<QAbstractButton*> own;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->window() == window) own << b;
    return own;
}

}  // namespace

class WindowKeysTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test pairs this with window() by name and runs that test once for each row. A row carries
    // only an index into everyWindow(), because a WindowCase is not a type that Qt Test can store
    // in a column.
    void window_data() {
        QTest::addColumn<int>("which");
        const QVector<WindowCase> windows = everyWindow();
        for (int i = 0; i < windows.size(); ++i) QTest::newRow(windows[i].name) << i;
    }

    // One press of Alt and a shown letter does that letter's one thing: presses the one button,
    // or moves to the one box, or opens the one menu; nothing else.
    void window() {
        QFETCH(int, which);
        const WindowCase c = everyWindow()[which];
        Desk desk;
        // This window gets no key press: it supplies the letters, and after the loop it is still
        // as opened for the shortcut and size checks.
        const std::unique_ptr<QWidget> first = desk.open(c);
        QVERIFY(first);
        const QString letters = ui::acceleratorLetters(first.get());

        for (QChar letter : letters) {
            const std::unique_ptr<QWidget> w = desk.open(c);  // each press on a window as opened
            const QVector<ui::AcceleratorHolder> holders = ui::acceleratorHolders(w.get(), letter);
            QVERIFY(!holders.isEmpty());
            // Several controls may claim the same letter. The first holder is the one expected to
            // act on it; the others are checked further down for another way to reach them.
            const ui::AcceleratorHolder winner = holders.first();
            const QString what = QString("%1: Alt+%2").arg(c.name).arg(letter);

            QList<QAbstractButton*> buttons = buttonsOf(w.get());
            // Every button is watched, not only the winner, so that a stray press elsewhere is
            // counted too. The spies are held by pointer because a QSignalSpy cannot be copied or
            // moved.
            std::vector<std::unique_ptr<QSignalSpy>> clicks;
            for (QAbstractButton* b : buttons)
                clicks.push_back(std::make_unique<QSignalSpy>(b, &QAbstractButton::clicked));
            // A window may open with nothing focused; the key then goes to the window itself.
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : w.get();
            QTest::keyClick(focus, letter.toLatin1(), Qt::AltModifier);

            int pressed = 0;
            for (int i = 0; i < buttons.size(); ++i) {
                pressed += int(clicks[i]->count());
                if (winner.kind == ui::AcceleratorHolder::Button && buttons[i] == winner.target)
                    QVERIFY2(clicks[i]->count() == 1, qPrintable(what));
            }
            // The total rules out a second button. With a button as winner, one click on it and
            // none elsewhere gives 1; with a box or a menu as winner, any click at all makes the
            // total differ from 0.
            QVERIFY2(pressed == (winner.kind == ui::AcceleratorHolder::Button ? 1 : 0), qPrintable(what));
            if (winner.kind == ui::AcceleratorHolder::Box)
                QVERIFY2(QApplication::focusWidget() == winner.target, qPrintable(what));
            // A menu letter must open exactly that menu, and any other letter must open none.
            QWidget* popup = QApplication::activePopupWidget();
            if (winner.kind == ui::AcceleratorHolder::Menu)
                QVERIFY2(popup == winner.menu->menu(), qPrintable(what));
            else
                QVERIFY2(!popup, qPrintable(what));
            // An open popup takes the keyboard, so it is closed before the next letter is tried on
            // a new window.
            if (popup) popup->close();

            // What lost the letter is still in reach: the boxes and buttons by Tab and Enter (a
            // display box, out of the chain by design, by a click), the menus by F10.
            for (int i = 1; i < holders.size(); ++i) {
                // Index 0 is the winner, so the losers start at 1. With a single holder this loop
                // does nothing.
                const ui::AcceleratorHolder& loser = holders[i];
                if (loser.kind == ui::AcceleratorHolder::Menu) {
                    auto* f10 = w->findChild<QAction*>("ac_menu");
                    QVERIFY2(f10 && f10->shortcut() == QKeySequence(Qt::Key_F10), qPrintable(what));
                } else {
                    // Qt::StrongFocus contains the Tab bit and passes the first test; plain
                    // Qt::ClickFocus passes the second; Qt::NoFocus fails both. A disabled control
                    // fails whatever its policy.
                    const Qt::FocusPolicy policy = loser.target->focusPolicy();
                    QVERIFY2(
                        ((policy & Qt::TabFocus) || policy == Qt::ClickFocus) && loser.target->isEnabled(),
                        qPrintable(what + " " + loser.target->objectName()));
                }
            }
        }

        // No key sequence is given to two actions of the window, nor to an action and a letter
        // (a grid's own keys, working only while it has the focus, are the grid's).
        QHash<QKeySequence, QString> shortcuts;
        // Maps each shortcut to the name of the action that has it, so a clash can name both.
        // Disabled actions, those without a shortcut and those limited to a widget are passed
        // over, as they cannot compete across the window.
        for (QAction* a : first->findChildren<QAction*>()) {
            const bool windowWide =
                a->shortcutContext() == Qt::WindowShortcut || a->shortcutContext() == Qt::ApplicationShortcut;
            if (!a->isEnabled() || a->shortcut().isEmpty() || !windowWide) continue;
            QVERIFY2(!shortcuts.contains(a->shortcut()),
                     qPrintable(a->objectName() + " and " + shortcuts.value(a->shortcut())));
            shortcuts.insert(a->shortcut(), a->objectName());
            // Qt's key code for a letter is the code of its capital, so 'P' here stands for Alt+P.
            for (QChar letter : letters)
                QVERIFY(a->shortcut() != QKeySequence(Qt::ALT | Qt::Key(letter.unicode())));
        }

        // It fits a 1024×700 screen with the window manager's frame: a fixed-size window as it
        // is, any other at its smallest.
        const bool fixed = first->minimumSize() == first->maximumSize() ||
                           (first->layout() && first->layout()->sizeConstraint() == QLayout::SetFixedSize);
        const QSize needs = fixed ? first->size() : first->minimumSizeHint();
        // The frame is allowed 16 pixels in width and 48 in height, which leaves 1008×652. A
        // window needing 1000×660 fits in width but fails on height.
        QVERIFY2(needs.width() <= 1024 - 16 && needs.height() <= 700 - 48,
                 qPrintable(QString("%1 needs %2x%3").arg(c.name).arg(needs.width()).arg(needs.height())));
    }

    // F1 lists the keys, and the operator's guide lists the same.
    void f1ListsTheKeysAsTheGuideDoes() {
        Desk desk;
        const std::unique_ptr<QWidget> w = desk.open(everyWindow()[1]);
        QStringList listed;
        // Runs while the key list is open and copies each row as "keys | what it does", the form
        // in which the expected list is built below.
        desk.app.modals().push([&listed](QDialog& keys) {
            auto* grid = keys.findChild<QTableWidget*>("grdTeclas");
            for (int row = 0; row < grid->rowCount(); ++row)
                listed << grid->item(row, 0)->text() + " | " + grid->item(row, 1)->text();
        });
        // The key goes to the focused control, not to the main window, so F1 has to work from
        // where the operator is typing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QCOMPARE(desk.app.modals().opened, QStringList{"TfrmTeclas"});
        QStringList expected;
        for (const CallKey& key : callKeys()) expected << key.keys + " | " + key.does;
        // Comparing whole lists also checks the order and number of the rows.
        QCOMPARE(listed, expected);

        QFile guide(QFINDTESTDATA("../../docs/operador.md"));
        QVERIFY(guide.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(guide.readAll());
        // The guide must hold each key as a table row with the same words, so changing a text in
        // callKeys() means changing docs/operador.md too.
        for (const CallKey& key : callKeys())
            QVERIFY2(text.contains("| " + key.keys + " | " + key.does + " |"), qPrintable(key.keys));
    }

    // Ajuda / Manual do operador shows the guide the package installs; without it, where it looked.
    void manualShowsTheInstalledGuide() {
        QTemporaryDir installed;
        // A copy is used because the test later deletes the file to see what happens without it.
        QVERIFY(QFile::copy(QFINDTESTDATA("../../docs/operador.md"), installed.filePath("operador.md")));
        ui::setInstalledDataFolder(installed.path());
        // The folder is a global setting. A failing QVERIFY returns at once, so the guard is what
        // restores it on every way out.
        const auto restore = qScopeGuard([] { ui::setInstalledDataFolder({}); });
        Desk desk;
        const std::unique_ptr<QWidget> w = desk.open(everyWindow()[1]);
        auto* main = qobject_cast<TfrmPrincipal*>(w.get());
        QVERIFY(main);
        QString shown;
        desk.app.modals().push([&shown](QDialog& manual) {
            shown = manual.findChild<QTextBrowser*>("txtManual")->toPlainText();
            QTest::keyClick(&manual, Qt::Key_Escape);
        });
        main->action("ac_manualOperador")->trigger();
        QCOMPARE(desk.app.modals().opened, QStringList{"TfrmManual"});
        // The text for a missing guide begins with the same words, so the next check, for a phrase
        // from the guide's body, tells the two apart.
        QVERIFY2(shown.startsWith("Manual do operador"), qPrintable(shown.left(80)));
        QVERIFY(shown.contains("Fechar pedido ?"));

        // The same main window is used again after the file is gone, so the guide has to be looked
        // for at each opening.
        QVERIFY(QFile::remove(installed.filePath("operador.md")));
        desk.app.modals().push([&shown](QDialog& manual) {
            shown = manual.findChild<QTextBrowser*>("txtManual")->toPlainText();
        });
        main->action("ac_manualOperador")->trigger();
        QVERIFY2(shown.startsWith("Manual do operador não encontrado"), qPrintable(shown));
        QVERIFY(shown.contains(installed.filePath("operador.md")));
    }

    // F10 opens the menu bar whatever letters the order panel has taken.
    void f10OpensTheMenus() {
        Desk desk;
        const std::unique_ptr<QWidget> w = desk.open(everyWindow()[1]);
        // Sent to the focused control during a call, when the order panel is open and holds its
        // letters.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
        QWidget* popup = QApplication::activePopupWidget();
        QVERIFY(popup);
        QCOMPARE(popup->objectName(), QString("mnuCadastro"));
        popup->close();
    }
};

// Registers the class with the test program. Since the class is declared in a .cpp file, its moc
// output has to be included as well.
MOTOTAXI_TEST(WindowKeysTest)
#include "WindowKeysTest.moc"
