#include "app/ufrmlog.h"

#include <QKeyEvent>
#include <QScreen>

#include "data/OperatorRules.h"
#include "data/Passwords.h"
#include "data/Regional.h"
#include "data/SessionUser.h"
#include "data/modules/UDMBUSCA.h"
#include "ui/ErrorHandler.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"
#include "ui_ufrmlog.h"

Tfrmlog::Tfrmlog(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::Tfrmlog>()) {
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // No default button: Enter in a box does not confirm, Enter on a button presses it.
    ui::enterPressesButtons(this);
    connect(ui->btnOk, &QPushButton::clicked, this, &Tfrmlog::btnOkClick);
    connect(ui->btnCancela, &QPushButton::clicked, this, &Tfrmlog::btnCancelaClick);
}

Tfrmlog::~Tfrmlog() = default;

void Tfrmlog::btnOkClick() {
    ui::guarded([this] { login(); });
}

void Tfrmlog::btnCancelaClick() {
    reject();
}

void Tfrmlog::login() {
    if (beforeLogin_) beforeLogin_();
    const QString user = upperAsciiLetters(ui->edtusuario->text());
    const QString password = upperAsciiLetters(ui->edtsenha->text());

    CommandDataSet& operators = *TDMBUSCA::get().cdsVerificaUsuario;
    operators.close();
    operators.setParam(0, user);
    operators.open();
    if (operators.isEmpty() || !verifyPassword(operators.text("senha"), password)) {
        ui::messages().information(QStringLiteral("Usuario ou senhas invalidos !"));
        return;
    }
    // Told only to whoever knows the password: a stranger learns nothing of the account.
    if (!operators.value("fl_ativo").toBool()) {
        ui::messages().warning(operators::inactiveRefusal());
        return;
    }
    SessionUserData who;
    who.id = operators.integer("id_usuario");
    who.level = regional::toInt(operators.text("acesso"));
    who.name = operators.text("usuario");
    setSessionUser(who);
    if (onAccepted_) onAccepted_();
    ui::messages().information(QStringLiteral("Seja bem vindo"));
    accept();
}

void Tfrmlog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* desktop = screen()) move(desktop->availableGeometry().center() - rect().center());
}

void Tfrmlog::keyPressEvent(QKeyEvent* event) {
    // Only Cancel or the title-bar button end the dialog; a stray Esc must not end the program.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}
