#pragma once
// A GUI test's world: a fresh database with its settings, the data modules on it, scripted
// message boxes and modal windows, a fixed clock, and operators to log in with.
#include <QDateTime>
#include <memory>

#include "tests/support/TempDatabase.h"
#include "ui/Messages.h"
#include "ui/ShowModalForm.h"

class DataModules;
class TfrmPrincipal;
class QDialog;
class QWidget;

namespace testsupport {
// Types text into widget key by key, accented letters included (QTest::keyClicks takes ASCII only).
void typeText(QWidget* widget, const QString& text);
// Runs events until the main window shows what the lookup of the number in its telephone box
// found: a server seat reads it off the window's thread; the embedded file's is there already.
// False when no answer came. The window is active again afterwards.
bool awaitCaller(TfrmPrincipal& window);
}  // namespace testsupport

class TestApp {
  public:
    explicit TestApp(const QDateTime& now = QDateTime(QDate(2009, 3, 2), QTime(10, 0)));
    // The same world on the database a settings file names (a server's), not on a fresh file.
    TestApp(const QString& settingsFile, const QDateTime& now);
    ~TestApp();

    // The fresh embedded file; only for a TestApp made without a settings file.
    TempDatabase& database() { return *database_; }
    const QString& settingsFile() const { return settingsFile_; }
    ui::ScriptedMessages& messages() { return *messages_; }
    ui::ScriptedModalRunner& modals() { return *modals_; }

    // The data modules, created now if the settings ask for operators' own logins (the login
    // creates them, as the program's start-up leaves it to the login).
    void ensureModules();

    // Adds an operator (the password stored as the login verifies it); returns id_usuario.
    int addUser(const QString& name, const QString& password, const QString& acesso = QStringLiteral("1"));

    // Types name and password into the login dialog and presses "&Ok".
    static void typeLogin(QDialog& login, const QString& name, const QString& password);

    // The main window created through its login, typed as given; nullptr when the login
    // did not succeed (the messages tell why).
    std::unique_ptr<TfrmPrincipal> openMainWindow(const QString& name, const QString& password);
    // A new operator of the given level and the main window logged in as that operator.
    std::unique_ptr<TfrmPrincipal> loggedIn(int level = 3, const QString& name = QStringLiteral("OPERADOR"));

  private:
    std::unique_ptr<TempDatabase> database_;
    QString settingsFile_;
    std::unique_ptr<DataModules> modules_;
    std::unique_ptr<ui::ScriptedMessages> messages_;
    std::unique_ptr<ui::ScriptedModalRunner> modals_;
};
