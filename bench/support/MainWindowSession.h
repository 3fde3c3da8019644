#pragma once
// The main window as an operator has it: the data modules on a database, the login typed and
// accepted, the window shown maximised and painted. Message boxes are answered at once and any
// other modal window is closed as soon as it opens, so a benchmark never blocks.
#include <QTemporaryDir>
#include <memory>

#include "ui/Messages.h"
#include "ui/ShowModalForm.h"

class DataModules;
class QLineEdit;
class QWidget;
class TfrmPrincipal;

namespace bench {

class LoginRunner : public ui::ModalRunner {
  public:
    LoginRunner(QString user, QString password) : user_(std::move(user)), password_(std::move(password)) {}
    int run(QDialog& window) override;  // types the login into Tfrmlog; rejects any other window
    QStringList opened;

  private:
    QString user_, password_;
};

class MainWindowSession {
  public:
    // database: the embedded file, or a settings file (*.ini) naming a server. Exits the program
    // when the login is refused.
    explicit MainWindowSession(const QString& database, const QString& user = QStringLiteral("ADMIN"),
                               const QString& password = QStringLiteral("admin123"));
    ~MainWindowSession();

    TfrmPrincipal& window() { return *window_; }
    QLineEdit* box(const char* name) const;
    ui::ScriptedMessages& messages() { return messages_; }

    // Types one key into the box (as the keyboard sends it) and lets the window repaint.
    static void type(QWidget* box, QChar key);
    static void sendKey(QWidget* box, QChar key);  // the key alone, nothing repainted yet
    static void settle();                          // runs every pending event: layouts and repaints

  private:
    QTemporaryDir dir_;
    ui::ScriptedMessages messages_;
    LoginRunner login_;
    std::unique_ptr<DataModules> modules_;
    std::unique_ptr<TfrmPrincipal> window_;
};

}  // namespace bench
