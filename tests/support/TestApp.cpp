/*
 * Builds the surroundings of a GUI test and drives the login through real widgets. The constructor
 * picks the database, fixes the clock and then creates the data modules, unless the settings leave
 * those to the login. openMainWindow queues a script for the login dialog before the window asks
 * for it, and loggedIn first adds the operator it logs in. Clock and session user are shared by
 * the whole process, so the destructor resets them and two TestApp objects should not overlap.
 */
#include "tests/support/TestApp.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/ufrmPrincipal.h"
#include "data/Clock.h"
#include "data/Connection.h"
#include "data/OperatorLogin.h"
#include "data/Passwords.h"
#include "data/SessionUser.h"
#include "data/modules/DataModules.h"
#include "dispatch/CallerLookup.h"
#include "ui/Accelerators.h"

void testsupport::typeText(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            // The character travels as the event's text, since there is no key code for it; a line
            // edit inserts that text on the press.
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

TestApp::TestApp(const QDateTime& now) : TestApp(QString(), now) {}

TestApp::TestApp(const QString& settingsFile, const QDateTime& now) {
    if (settingsFile.isEmpty()) database_ = std::make_unique<TempDatabase>();
    settingsFile_ = settingsFile.isEmpty() ? database_->settingsFile() : settingsFile;
    ui::installAcceleratorRule();  // as the program's application does
    // The time is captured by value because the function outlives the constructor's parameter.
    appclock::set([now] { return now; });
    // With operators' own logins the modules are created by the login, as the program's start-up.
    if (!operatorlogin::requested(settingsFile_)) modules_ = std::make_unique<DataModules>(settingsFile_);
    messages_ = std::make_unique<ui::ScriptedMessages>();
    modals_ = std::make_unique<ui::ScriptedModalRunner>();
}

TestApp::~TestApp() {
    modals_.reset();
    messages_.reset();
    // The modules go before the database they work on, which is a member and is destroyed only
    // after this body.
    modules_.reset();
    operatorlogin::clear();
    setSessionUser({});
    appclock::set({});
}

void TestApp::ensureModules() {
    if (!modules_) modules_ = std::make_unique<DataModules>(settingsFile_);
}

int TestApp::addUser(const QString& name, const QString& password, const QString& acesso) {
    // Uses a connection of its own, so operators can be added before the data modules exist. The
    // id is read back by name, and is 0 if no row is found.
    Connection db(settingsFile_);
    db.run("insert into usuario (usuario, senha, acesso) values (:u, :s, :a)",
           {name, hashPassword(upperAsciiLetters(password)), acesso});
    return db.run("select id_usuario from usuario where usuario = :u", {name}).rows.value(0).value(0).toInt();
}

void TestApp::typeLogin(QDialog& login, const QString& name, const QString& password) {
    auto* user = login.findChild<QLineEdit*>("edtusuario");
    auto* secret = login.findChild<QLineEdit*>("edtsenha");
    // Clearing first keeps text already in the boxes out of what is typed.
    user->clear();
    secret->clear();
    testsupport::typeText(user, name);
    testsupport::typeText(secret, password);
    login.findChild<QPushButton*>("btnOk")->click();
}

std::unique_ptr<TfrmPrincipal> TestApp::openMainWindow(const QString& name, const QString& password) {
    // This has to be queued before FormCreate, which runs the login. The strings are copied into
    // the script because it runs later.
    modals_->push([name, password](QDialog& login) { typeLogin(login, name, password); });
    auto window = std::make_unique<TfrmPrincipal>([this] { ensureModules(); });
    if (!window->FormCreate()) return nullptr;
    return window;
}

std::unique_ptr<TfrmPrincipal> TestApp::loggedIn(int level, const QString& name) {
    addUser(name, QStringLiteral("SENHA"), QString::number(level));
    return openMainWindow(name, QStringLiteral("SENHA"));
}

bool testsupport::awaitCaller(TfrmPrincipal& window) {
    if (!window.callerLookup()) return true;
    QSignalSpy answers(window.callerLookup(), &dispatch::CallerLookup::answered);
    // An answer that leaves the window still waiting starts another wait, so the 10 seconds limit
    // each wait and not the whole call.
    while (window.awaitsCaller())
        if (!answers.wait(10000)) return false;
    // A window the answer opened (the registration of a caller nobody knows) took the activation
    // with it, and the events run here let the platform hear of it: the desktop gives it back.
    if (window.isVisible()) QApplication::setActiveWindow(&window);
    return true;
}
