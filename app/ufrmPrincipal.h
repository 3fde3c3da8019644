#pragma once
// The main window: the login at creation, the title with the operator's name, the menu through
// which every other window is opened, and the switchboard's call area: the caller lookup by
// telephone, the order panel with its pick lists, the courier choice and the order insert, and
// the list of radios on rent refreshed every second.
#include <QHash>
#include <QKeySequence>
#include <QMainWindow>
#include <functional>
#include <memory>

#include "callerid/CallDesk.h"
#include "data/FareRaises.h"
#include "ui/CallAreaLink.h"

class FreeQuery;
class QAction;
class QKeyEvent;
class QMenuBar;
class QTimer;

namespace dispatch {
class CallerLookup;
struct CallerAnswer;
struct OrderBoxes;
struct OrderTrip;
}
namespace ui {
class FailureNotices;
class TypeAhead;
}  // namespace ui
namespace Ui {
class TfrmPrincipal;
}

class TfrmPrincipal : public QMainWindow, public ui::CallAreaLink, public callerid::CallDesk {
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
    void timerTick();  // what the timer runs: timerTimer, its error shown once while it repeats
    void ac_sairExecute();

    // Call area (the handlers run guarded when the controls fire them).
    bool LookupCaller();  // true when the number is a registered customer
    // A seat on a server reads the caller off the window's thread (dispatch/CallerLookup.h);
    // null on the embedded file, whose read is far inside a frame: looked up at once.
    dispatch::CallerLookup* callerLookup() const { return callerLookup_.get(); }
    // Whether the caller of the number now in the telephone box is still being read.
    bool awaitsCaller() const { return !awaited_.isEmpty(); }
    void ClearCallForm();
    void ClearOrderPanel();  // the panel's boxes, keys and list choices, for another caller
    void LoadRadioCourierList();
    void LoadCourierList();  // the couriers on duty of lstMotoqueiro, refilled when they changed
    void LoadDestinationList();
    // The pick lists and the couriers on duty read again after a registry changed them, the
    // call in progress left as it is.
    void ReloadWorkingLists();
    QVariant InsertOrder();  // the new order's number, null when the database cannot tell
    void btnRegistraPDClick();
    void BitBtn2Click();
    // F5: the order chosen in the last-orders grid (the newest unless another row was chosen)
    // again, its courier left to the operator; with no order yet, the caller's own address.
    void RepeatOrder();
    // The grid and "Chamadas" read again, after an order that keeps the panel filled.
    void RefreshCallHistory();
    // The number the call is for: the one the caller is registered under once found (an older
    // mobile's 8 digits for a call in today's form), otherwise the telephone box's.
    QString callerTelephone() const;
    void ShowKeys();  // F1

    // Rides booked ahead (AgendaDesk.cpp): those due within [Agenda] Advance minutes, missed ones
    // marked, listed beside the radios; Enter on one (F6 reaches the list) fills the order panel
    // as F5 does, and "&Registra" then dispatches that ride as its order.
    void LoadAgendaList();
    void TakeBookedRide();
    QVariant bookedRide() const { return bookedRide_; }  // the ride the panel holds; null: none
    int agendaAdvance() const { return agendaAdvance_; }

    // ui::CallAreaLink
    QString telephoneText() const override;
    void handBackTelephone(const QString& telephone) override;
    void focusRequester() override;

    // callerid::CallDesk: what caller ID sees of the call area.
    bool isIdle() const override;
    int telephoneCapacity() const override;
    void typeTelephone(const QString& telephone) override;
    QString lookupName(const QString& telephone) override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool FormKeyPress(QWidget* receiver, QKeyEvent* key);
    void FormClose();

  private:
    void buildActionManager();
    void wireMenu();        // MenuWiring.cpp
    void installOpeners();  // MenuWiring.cpp
    void setUpCallArea();
    void loadWorkingLists();
    void applyDueRaises();  // the fare raises whose day has come, before the lists are read
    void runMenuEntry(const QString& operation, bool administrative);

    void edtTelefoneChange();
    void callerAnswered(const dispatch::CallerAnswer& answer);
    // What follows a lookup of typed, done by lookup (true: a registered caller); byKey as
    // telephoneTyped_.
    void lookedUp(const QString& typed, bool byKey, const std::function<bool()>& lookup);
    // The caller's boxes and, read by readOrders, his last orders; false when nobody is registered.
    bool showCaller(const QString& registered, const std::function<void()>& readOrders);
    void startCallerLookup();
    void edtSolicitanteExit();
    void Edtnome_logradouroPDExit();
    void edtDestinoExit();
    void edtTrajetoExit();
    void EdtMotoPDExit();
    dispatch::OrderBoxes orderBoxes() const;
    FreeQuery& couriersAtWork();  // whether a courier number is one at work
    QAction* addWindowKey(const char* name, const QKeySequence& key, void (TfrmPrincipal::*run)());
    void openMenuBar();  // F10: the menus, whatever letters the panel's controls have taken
    QVariant chosenOrderNumber() const;
    void chooseOrder(int step);  // Up and Down in the requester box move through the grid
    void startFromCallerAddress();
    void focusFirstEmptyBoxOr(QWidget* fallback);
    void fillPanel(const dispatch::OrderTrip& trip);  // the panel from a trip, its fares today's
    void focusAgendaList();                            // F6
    QVariant DispatchBookedRide();                     // the ride's order; its number

    std::unique_ptr<Ui::TfrmPrincipal> ui;
    std::function<void()> beforeLogin_;
    QHash<QString, Opener> openers_;
    ui::FailureNotices* failures_ = nullptr;  // the lookup's and the refresh's, each told once
    QString panelCaller_;          // the registered number the order panel was opened for; empty: idle
    QString foundUnder_;           // the caller's registered number for the box's text; empty: not found
    bool telephoneTyped_ = false;  // the telephone box's change now handled comes from a key
    FreeQuery* QryRepetePedido = nullptr;           // created on the first repeat: the modules come later
    FreeQuery* QryMotoqueiroTrabalhando = nullptr;  // created on the first courier checked, likewise
    bool fillingPanel_ = false;                     // the panel is filled by the program: no exit rules
    ui::TypeAhead* streets_ = nullptr;
    ui::TypeAhead* destinations_ = nullptr;
    ui::TypeAhead* routes_ = nullptr;
    ui::TypeAhead* couriers_ = nullptr;
    QVariant bookedRide_;     // the booked ride the order panel was filled from
    int agendaAdvance_ = 15;  // read from the settings file at login
    int agendaTicks_ = 0;     // the due list is read again every few ticks, not every second
    fareraises::DayWatch raisesDay_;
    QString awaited_;  // the number asked off the window's thread, its answer not come yet
    std::unique_ptr<dispatch::CallerLookup> callerLookup_;  // last: stopped before the rest goes
};
