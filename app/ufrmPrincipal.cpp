#include "app/ufrmPrincipal.h"

#include <QCloseEvent>
#include <QMenu>
#include <QTimer>

#include "app/ufrmlog.h"
#include "data/SessionUser.h"
#include "data/modules/UDMBUSCA.h"
#include "data/modules/UDMPRINCIPAL.h"
#include "ui/ErrorHandler.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"
#include "ui/ShowModalForm.h"
#include "ui_ufrmPrincipal.h"

const QString TfrmPrincipal::kBaseCaption = QStringLiteral("Zelvora Moto Táxi 24 hs:");

QString TfrmPrincipal::captionFor(const QString& userName) {
    // The blanks push the name to the right-hand end of the maximised window's title bar.
    return kBaseCaption + QString(118, u' ') + userName;
}

TfrmPrincipal::TfrmPrincipal(std::function<void()> beforeLogin, QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TfrmPrincipal>()), beforeLogin_(std::move(beforeLogin)) {
    ui->setupUi(this);
    ActionMainMenuBar1 = ui->ActionMainMenuBar1;
    setWindowState(Qt::WindowMaximized);
    buildActionManager();
    wireMenu();
    installOpeners();
    new ui::KeyPreview(this,
                       [this](QWidget* receiver, QKeyEvent* key) { return FormKeyPress(receiver, key); });

    // Runs from creation on, also while the login dialog and other modal windows are open.
    timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("timer"));
    timer->setInterval(1000);
    connect(timer, &QTimer::timeout, this, [this] {
        if (TDMBUSCA::exists()) ui::guarded([this] { timerTimer(); });
    });
    timer->start();
}

TfrmPrincipal::~TfrmPrincipal() = default;

bool TfrmPrincipal::FormCreate() {
    auto login = std::make_unique<Tfrmlog>(this);
    login->setBeforeLogin(beforeLogin_);
    const bool accepted = ui::modalRunner().run(*login) == QDialog::Accepted;
    setWindowTitle(captionFor(SessionUser().name));
    if (!accepted) return false;
    login.reset();
    ui::guarded([this] { loadWorkingLists(); });
    return true;
}

void TfrmPrincipal::loadWorkingLists() {
    // The call-taking panels fill their pick lists here.
}

void TfrmPrincipal::timerTimer() {
    // The radio list refresh runs here.
}

void TfrmPrincipal::buildActionManager() {
    // Every menu action lives in the action manager; its category is its menu's name.
    ActionManager1 = new QObject(this);
    ActionManager1->setObjectName(QStringLiteral("ActionManager1"));
    for (QAction* menuAction : ActionMainMenuBar1->actions()) {
        QMenu* menu = menuAction->menu();
        if (!menu) continue;
        const QString category = menu->title().remove(u'&');
        for (QAction* entry : menu->actions()) {
            entry->setParent(ActionManager1);
            entry->setProperty("category", category);
        }
    }
}

QAction* TfrmPrincipal::action(const QString& name) const {
    return ActionManager1->findChild<QAction*>(name);
}

void TfrmPrincipal::setOpener(const QString& operation, Opener open) {
    openers_.insert(operation, std::move(open));
}

void TfrmPrincipal::runMenuEntry(const QString& operation, bool administrative) {
    if (administrative && !SessionUser().isAdministrator()) return;  // refused silently
    const auto opener = openers_.constFind(operation);
    if (opener == openers_.constEnd()) return;
    ui::guarded(*opener);
}

void TfrmPrincipal::ac_sairExecute() {
    if (ui::messages().question(QStringLiteral("Deseja sair do sistema ?"), QStringLiteral("Sair "),
                                ui::QuestionIcon::Confirmation))
        close();
}

bool TfrmPrincipal::FormKeyPress(QWidget* receiver, QKeyEvent* key) {
    return ui::moveFocusOnEnter(receiver, key);
}

void TfrmPrincipal::closeEvent(QCloseEvent* event) {
    FormClose();
    QMainWindow::closeEvent(event);
}

void TfrmPrincipal::FormClose() {
    timer->stop();  // a later tick would open the connection again
    ui::guarded([] {
        if (TDMPRINCIPAL::exists()) TDMPRINCIPAL::get().sqlconnection.close();
    });
}
