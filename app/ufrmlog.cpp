#include "app/ufrmlog.h"

#include <QKeyEvent>
#include <QScreen>

#include "data/OperatorLogin.h"
#include "data/OperatorRules.h"
#include "data/Passwords.h"
#include "data/Regional.h"
#include "data/SessionUser.h"
#include "data/modules/UDMBUSCA.h"
#include "data/modules/UDMPRINCIPAL.h"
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

// An error thrown during the attempt, by the preparation step or the query, goes to ui::guarded
// instead of escaping into Qt's event loop.
void Tfrmlog::btnOkClick() {
    ui::guarded([this] { login(); });
}

void Tfrmlog::btnCancelaClick() {
    reject();
}

void Tfrmlog::login() {
    const QString user = upperAsciiLetters(ui->edtusuario->text());
    const QString password = upperAsciiLetters(ui->edtsenha->text());
    // Used only where the settings ask for operators' own server logins.
    operatorlogin::set(user, password);
    try {
        if (beforeLogin_) beforeLogin_();
        if (!checkOperator(user, password)) {
            forgetOperator();
            return;
        }
    } catch (const OperatorLoginRefused&) {
        forgetOperator();
        ui::messages().information(QStringLiteral("Usuario ou senhas invalidos !"));
        return;
    } catch (...) {
        forgetOperator();
        throw;
    }
    if (onAccepted_) onAccepted_();
    ui::messages().information(QStringLiteral("Seja bem vindo"));
    accept();
}

bool Tfrmlog::checkOperator(const QString& user, const QString& password) {
    Connection& connection = TDMPRINCIPAL::get().sqlconnection;
    connection.open();
    // With their own logins the server has checked the password as the connection opened.
    const bool ownLogins = connection.usesOperatorLogins();
    TDMBUSCA& busca = TDMBUSCA::get();
    CommandDataSet& operators = ownLogins ? *busca.cdsVerificaOperador : *busca.cdsVerificaUsuario;
    operators.close();
    operators.setParam(0, user);
    operators.open();
    if (operators.isEmpty() || (!ownLogins && !verifyPassword(operators.text("senha"), password))) {
        ui::messages().information(QStringLiteral("Usuario ou senhas invalidos !"));
        return false;
    }
    // Told only to whoever knows the password: a stranger learns nothing of the account.
    if (!operators.value("fl_ativo").toBool()) {
        ui::messages().warning(operators::inactiveRefusal());
        return false;
    }
    SessionUserData who;
    who.id = operators.integer("id_usuario");
    who.level = regional::toInt(operators.text("acesso"));
    who.name = operators.text("usuario");
    setSessionUser(who);
    return true;
}

// A refused attempt leaves no operator's login behind: the next name typed connects anew.
void Tfrmlog::forgetOperator() {
    operatorlogin::clear();
    if (TDMPRINCIPAL::exists() && TDMPRINCIPAL::get().sqlconnection.usesOperatorLogins())
        TDMPRINCIPAL::get().sqlconnection.close();
}

void Tfrmlog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centres the dialog on the free area of its screen. For an area of 1920x1080 at the origin
    // and a 400x200 dialog: (959,539) - (199,99) puts the corner at (760,440).
    if (const QScreen* desktop = screen()) move(desktop->availableGeometry().center() - rect().center());
}

void Tfrmlog::keyPressEvent(QKeyEvent* event) {
    // Only Cancel or the title-bar button end the dialog; a stray Esc must not end the program.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}
