#pragma once
// The main window: the login at creation, the title with the operator's name, the menu through
// which every other window is opened, and the one-second refresh timer.
#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QKeyEvent;
class QMenuBar;
class QTimer;

namespace Ui {
class TfrmPrincipal;
}

class TfrmPrincipal : public QMainWindow {
    Q_OBJECT
  public:
    static const QString kBaseCaption;  // "Zelvora Moto Táxi 24 hs:"
    static QString captionFor(const QString& userName);

    // beforeLogin runs before each login attempt (start-up passes its database retry).
    explicit TfrmPrincipal(std::function<void()> beforeLogin = {}, QWidget* parent = nullptr);
    ~TfrmPrincipal() override;

    // Runs the login and prepares the working lists. False when the login was cancelled: the
    // program ends and the window is never shown.
    bool FormCreate();

    QTimer* timer = nullptr;
    QObject* ActionManager1 = nullptr;
    QMenuBar* ActionMainMenuBar1 = nullptr;
    QAction* action(const QString& name) const;

    // The operation a menu entry runs, named after the window it opens (see MenuWiring.cpp).
    using Opener = std::function<void()>;
    void setOpener(const QString& operation, Opener open);
    bool hasOpener(const QString& operation) const { return openers_.contains(operation); }

    void timerTimer();
    void ac_sairExecute();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool FormKeyPress(QWidget* receiver, QKeyEvent* key);
    void FormClose();

  private:
    void buildActionManager();
    void wireMenu();        // MenuWiring.cpp
    void installOpeners();  // MenuWiring.cpp
    void loadWorkingLists();
    void runMenuEntry(const QString& operation, bool administrative);

    std::unique_ptr<Ui::TfrmPrincipal> ui;
    std::function<void()> beforeLogin_;
    QHash<QString, Opener> openers_;
};
