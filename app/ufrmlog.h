#pragma once
// The login dialog: the operator's name and password, checked against the table of operators,
// or, with operators' own logins (OperatorLogins=True), by the server as the connection opens.
#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class Tfrmlog;
}

class Tfrmlog : public QDialog {
    Q_OBJECT
  public:
    explicit Tfrmlog(QWidget* parent = nullptr);
    ~Tfrmlog() override;

    // Runs before each attempt; start-up uses it to retry a database that could not be reached.
    void setBeforeLogin(std::function<void()> prepare) { beforeLogin_ = std::move(prepare); }
    // Runs once the password is right, before the welcome: the main window reads its working
    // lists while the operator reads "Seja bem vindo", not after he answers it.
    void setOnAccepted(std::function<void()> ready) { onAccepted_ = std::move(ready); }

    void btnOkClick();
    void btnCancelaClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void login();
    // Whether the operator may come in; sets the session's operator when he may.
    bool checkOperator(const QString& user, const QString& password);
    void forgetOperator();

    std::unique_ptr<Ui::Tfrmlog> ui;
    std::function<void()> beforeLogin_;
    std::function<void()> onAccepted_;
};
