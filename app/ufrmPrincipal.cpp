#include "app/ufrmPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <utility>

#include "app/ufrmlog.h"
#include "callerid/CallerIdController.h"
#include "data/Connection.h"
#include "data/Clock.h"
#include "data/CustomerByTelephone.h"
#include "data/SessionUser.h"
#include "data/Telephone.h"
#include "data/modules/UDMBUSCA.h"
#include "data/modules/UDMPRINCIPAL.h"
#include "dispatch/AgendaRules.h"
#include "dispatch/CallerLookup.h"
#include "dispatch/CallTaking.h"
#include "dispatch/LastOrdersModel.h"
#include "registry/ufrmCadCliente.h"
#include "ui/EditBoxes.h"
#include "ui/ErrorHandler.h"
#include "ui/FailureNotices.h"
#include "ui/GridColumns.h"
#include "ui/KeyFilters.h"
#include "ui/ListPlacement.h"
#include "ui/Messages.h"
#include "ui/PlainCellDelegate.h"
#include "ui/ShowModalForm.h"
#include "ui/TelephoneBox.h"
#include "ui/TypeAhead.h"
#include "ui_ufrmPrincipal.h"

namespace {

// What fails again and again is told once (ui::FailureNotices).
enum RepeatedWork { kLookup, kRefresh };

// The radio list is never narrower than this; it widens to its longest entry where there is room.
constexpr int kRadioListWidth = 200;

// Ticks of the one-second timer between two readings of the rides due.
constexpr int kAgendaTicks = 15;

bool isExit(QEvent* event) {
    if (event->type() != QEvent::FocusOut) return false;
    // Another window coming to the front is not leaving the box.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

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
    setUpCallArea();
    connect(ui->ac_teclas, &QAction::triggered, this, [this] { ui::guarded([this] { ShowKeys(); }); });
    addWindowKey("ac_repetePedido", Qt::Key_F5, &TfrmPrincipal::RepeatOrder);
    addWindowKey("ac_menu", Qt::Key_F10, &TfrmPrincipal::openMenuBar);
    addWindowKey("ac_agendaPendente", Qt::Key_F6, &TfrmPrincipal::focusAgendaList);
    new ui::KeyPreview(this,
                       [this](QWidget* receiver, QKeyEvent* key) { return FormKeyPress(receiver, key); });

    // Runs from creation on, also while the login dialog and other modal windows are open.
    timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("timer"));
    timer->setInterval(1000);
    connect(timer, &QTimer::timeout, this, &TfrmPrincipal::timerTick);
    timer->start();
}

TfrmPrincipal::~TfrmPrincipal() {
    if (ui::callArea() == this) ui::setCallArea(nullptr);
}

void TfrmPrincipal::setUpCallArea() {
    ui::setCallArea(this);

    for (QLineEdit* box :
         {ui->edtNome, ui->EdtLogradouro, ui->edtNome_logradouro, ui->edtAntiga, ui->edtComplemento,
          ui->edtBairro, ui->edtCidade, ui->edtUF, ui->edtCep, ui->edt_ct_telefone, ui->edtSolicitante,
          ui->Edtnome_logradouroPD, ui->edtComplementoPD, ui->edtAntigaPd, ui->edtDestino, ui->edtTrajeto,
          ui->edtOBSpd})
        ui::makeUpperCase(box);
    ui::makeTelephoneBox(ui->edtTelefone);
    for (QLineEdit* box : {ui->edtNumero, ui->edtnumeropd, ui->edtValorDia, ui->edtValornoite, ui->EdtMotoPD})
        ui::makeDigitOnly(box);
    failures_ = new ui::FailureNotices(this);
    ui::keepReadOnlyBoxesOutOfChain(this);
    ui::paintBoxFramesFromCache(this);  // the caller's boxes are refilled on every lookup

    streets_ = new ui::TypeAhead(ui->Edtnome_logradouroPD, ui->lstlogradouropd, true, this);
    destinations_ = new ui::TypeAhead(ui->edtDestino, ui->lstdestino, true, this);
    routes_ = new ui::TypeAhead(ui->edtTrajeto, ui->lsttrajeto, true, this);
    couriers_ = new ui::TypeAhead(ui->EdtMotoPD, ui->lstMotoqueiro, true, this);
    for (ui::TypeAhead* pick : {streets_, destinations_, routes_, couriers_})
        ui::keepUnderBox(pick->list(), pick->box(), 250, 150);
    for (QWidget* box :
         {ui->edtSolicitante, ui->Edtnome_logradouroPD, ui->edtDestino, ui->edtTrajeto, ui->EdtMotoPD})
        box->installEventFilter(this);

    auto* orders =
        new dispatch::LastOrdersModel(TDMBUSCA::exists() ? TDMBUSCA::get().cdspedidoTop5ped : nullptr, this);
    ui->grdPedido->setModel(orders);
    ui->grdPedido->setItemDelegate(new ui::PlainCellDelegate(ui->grdPedido));  // repainted per keystroke
    ui::keepGridColumnsFitted(ui->grdPedido);
    // The newest order is the one a repeat takes unless the operator chooses another.
    connect(orders, &QAbstractItemModel::modelReset, this, [this] { chooseOrder(0); });
    connect(orders, &dispatch::LastOrdersModel::cellsReplaced, this, [this] {
        ui::fitGridColumns(ui->grdPedido);
        chooseOrder(0);
    });
    // The grid and the order panel keep their place while hidden: showing them for a caller
    // paints them alone instead of laying out and painting the whole window again.
    for (QWidget* shownForACaller :
         {static_cast<QWidget*>(ui->grdPedido), static_cast<QWidget*>(ui->pnPedido)}) {
        QSizePolicy policy = shownForACaller->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        shownForACaller->setSizePolicy(policy);
    }
    ui->grdPedido->verticalHeader()->hide();
    ui->grdPedido->verticalHeader()->setDefaultSectionSize(22);
    ui->grdPedido->setWordWrap(false);

    // Emitted just before textChanged, and only for what the operator typed or pasted.
    connect(ui->edtTelefone, &QLineEdit::textEdited, this, [this] { telephoneTyped_ = true; });
    ui::onSignal(ui->edtTelefone, &QLineEdit::textChanged, this,
                 [this](const QString&) { edtTelefoneChange(); });
    ui::onSignal(ui->BitBtn4, &QPushButton::clicked, this, [this](bool) { ClearCallForm(); });
    ui::onSignal(ui->BitBtn2, &QPushButton::clicked, this, [this](bool) { BitBtn2Click(); });
    ui::onSignal(ui->btnRegistraPD, &QPushButton::clicked, this, [this](bool) { btnRegistraPDClick(); });
    ui::onSignal(ui->btnCancelaPD, &QPushButton::clicked, this, [this](bool) { ClearCallForm(); });
}

bool TfrmPrincipal::FormCreate() {
    auto login = std::make_unique<Tfrmlog>(this);
    login->setBeforeLogin(beforeLogin_);
    // Read before the welcome box, so the window is ready as soon as it is answered
    // (bench_startup, welcome_to_ready_ms).
    bool listsRead = false;
    login->setOnAccepted([this, &listsRead] {
        listsRead = true;
        // A raise that cannot be applied now is tried again by the timer; the lists are read anyway.
        ui::guarded([this] { applyDueRaises(); });
        ui::guarded([this] { loadWorkingLists(); });
    });
    const bool accepted = ui::modalRunner().run(*login) == QDialog::Accepted;
    setWindowTitle(captionFor(SessionUser().name));
    if (!accepted) return false;
    login.reset();
    if (!listsRead) {  // a login accepted without its check
        ui::guarded([this] { applyDueRaises(); });
        ui::guarded([this] { loadWorkingLists(); });
    }
    ui::guarded([this] { startCallerLookup(); });
    ui->edtTelefone->setFocus();
    callerid::startCallerId(*this, *this, ui->layoutLateral);  // only with a [CallerID] section
    return true;
}

void TfrmPrincipal::loadWorkingLists() {
    TDMBUSCA& busca = TDMBUSCA::get();
    // The grid's dataset exists only once the modules do (a login may have created them).
    if (auto* orders = qobject_cast<dispatch::LastOrdersModel*>(ui->grdPedido->model());
        orders && !orders->dataSet())
        orders->setOrders(busca.cdspedidoTop5ped);

    LoadRadioCourierList();
    LoadDestinationList();
    busca.cdsListatrajeto->open();
    routes_->setEntries(*busca.cdsListatrajeto, QStringLiteral("trajeto"), QStringLiteral("id_Trajeto"));
    busca.cdsListalogradouro->open();
    streets_->setEntries(*busca.cdsListalogradouro, QStringLiteral("nome_logradouro"),
                         QStringLiteral("id_logradouro"));
    LoadCourierList();
    const QString settings = TDMPRINCIPAL::get().sqlconnection.settingsFile();
    agendaAdvance_ =
        dispatch::agenda::advanceMinutes(settings.isEmpty() ? ConnectionSettings::defaultFile() : settings);
    LoadAgendaList();
}

void TfrmPrincipal::applyDueRaises() {
    const QDate today = appclock::today();
    fareraises::applyDue();
    raisesDay_.seen(today);
}

void TfrmPrincipal::ReloadWorkingLists() {
    if (!TDMBUSCA::exists()) return;
    TDMBUSCA& busca = TDMBUSCA::get();
    if (!busca.cdsListalogradouro->isOpen()) return;  // before the login: the login loads them
    // refresh keeps the entry each box resolved while it is still listed, and leaves the boxes
    // as typed: a call in progress goes on.
    busca.cdsListalogradouro->reopen();
    streets_->refresh(*busca.cdsListalogradouro, QStringLiteral("nome_logradouro"),
                      QStringLiteral("id_logradouro"));
    busca.cdslistabairro->reopen();
    destinations_->refresh(*busca.cdslistabairro, QStringLiteral("bairro"), QStringLiteral("id_bairro"));
    busca.cdsListatrajeto->reopen();
    routes_->refresh(*busca.cdsListatrajeto, QStringLiteral("trajeto"), QStringLiteral("id_Trajeto"));
    busca.cdsRelRadioLocado->reopen();
    LoadRadioCourierList();
    LoadCourierList();
    ui->lbltotalradio->setText(QString::number(ui->lstMotoqueiroRadio->count()));
}

void TfrmPrincipal::LoadDestinationList() {
    CommandDataSet& neighbourhoods = *TDMBUSCA::get().cdslistabairro;
    neighbourhoods.open();
    destinations_->setEntries(neighbourhoods, QStringLiteral("bairro"), QStringLiteral("id_bairro"));
}

// ---------------------------------------------------------------- caller lookup

void TfrmPrincipal::startCallerLookup() {
    const QString settings = TDMPRINCIPAL::get().sqlconnection.settingsFile();
    if (!dispatch::looksUpOffThread(settings)) return;
    callerLookup_ = std::make_unique<dispatch::CallerLookup>(settings, *TDMBUSCA::get().cdspedidoTop5ped);
    connect(callerLookup_.get(), &dispatch::CallerLookup::answered, this,
            [this](const dispatch::CallerAnswer& answer) { callerAnswered(answer); });
}

bool TfrmPrincipal::LookupCaller() {
    foundUnder_.clear();
    const QString typed = ui->edtTelefone->text();
    // A mobile's first eight digits may be an older mobile's number, somebody else's.
    if (!telephone::isLookedUp(typed)) return false;
    const QString registered = telephone::findCustomer(*TDMBUSCA::get().QryConsultaCliente, typed);
    CommandDataSet& orders = *TDMBUSCA::get().cdspedidoTop5ped;
    return showCaller(registered, [&] { orders.reopen([&] { orders.setParam(0, registered); }); });
}

void TfrmPrincipal::callerAnswered(const dispatch::CallerAnswer& answer) {
    // Typed over since: the answer for the number now in the box is on its way.
    if (answer.asked != ui->edtTelefone->text()) return;
    awaited_.clear();
    if (!answer.error.isEmpty()) {
        failures_->failed(kLookup, answer.error, ui::FailureNotices::When::Now);
        return;
    }
    lookedUp(answer.asked, false, [&] {
        TDMBUSCA& busca = TDMBUSCA::get();
        busca.QryConsultaCliente->reopenWith(answer.customer);
        return showCaller(answer.registered, [&] { busca.cdspedidoTop5ped->reopenWith(answer.orders); });
    });
}

bool TfrmPrincipal::showCaller(const QString& registered, const std::function<void()>& readOrders) {
    if (registered.isEmpty()) return false;
    FreeQuery& customer = *TDMBUSCA::get().QryConsultaCliente;
    foundUnder_ = registered;
    // Another caller typed over the last one: nothing of that call may go into this one's order.
    const bool anotherCaller = !panelCaller_.isEmpty() && panelCaller_ != registered;
    if (anotherCaller) ClearOrderPanel();
    panelCaller_ = registered;

    const std::pair<const char*, QLineEdit*> boxes[] = {
        {"nome", ui->edtNome},
        {"logradouro", ui->EdtLogradouro},
        {"nome_logradouro", ui->edtNome_logradouro},
        {"numero", ui->edtNumero},
        {"antiga", ui->edtAntiga},
        {"complemento", ui->edtComplemento},
        {"bairro", ui->edtBairro},
        {"cidade", ui->edtCidade},
        {"uf", ui->edtUF},
        {"cep", ui->edtCep},
        {"CATEGORIA_TELEFONE", ui->edt_ct_telefone},
        {"CHAMADAS", ui->edtTotalChamadas},
        {"PONTO", ui->edtPonto},
        {"id_logradouro", ui->edt_id_logradouro},
        {"id_bairro", ui->edt_id_bairro},
        {"id_categoria", ui->edt_id_ct_telefone},
    };
    // Runs on every keystroke: each column is looked up once, and only what changed is touched
    // (a box set to its own text, a grid read again to the same rows, a shown panel shown again
    // would each be laid out and painted anew).
    for (const auto& [column, box] : boxes) {
        const int c = customer.columnIndex(QString::fromLatin1(column));
        if (c < 0) customer.text(QString::fromLatin1(column));  // the dataset's "field not found"
        // A column this caller has not got leaves the box as it was, unless that was another's.
        if (customer.valueAt(0, c).isNull() && !anotherCaller) continue;
        const QString text = customer.textAt(0, c);
        if (box->text() == text) continue;
        box->setText(text);
        box->setCursorPosition(0);  // a long name shows its beginning, not its end
    }

    if (ui->grdPedido->isHidden()) ui->grdPedido->show();
    readOrders();
    chooseOrder(0);  // the same orders as before: the newest is chosen again all the same

    if (ui->pnPedido->isHidden()) ui->pnPedido->show();
    if (!ui->edtSolicitante->hasFocus()) ui->edtSolicitante->setFocus();
    couriers_->hideList();
    return true;
}

void TfrmPrincipal::edtTelefoneChange() {
    const bool byKey = std::exchange(telephoneTyped_, false);
    const QString typed = ui->edtTelefone->text();
    // The last order's confirmation stays until the next call begins.
    if (!typed.isEmpty()) statusBar()->clearMessage();
    // Only keys go off the thread: a number the program sets (a booked ride, caller ID, a
    // registration handing it back) is followed at once by what it opened for the caller.
    if (callerLookup_ && byKey && telephone::isLookedUp(typed)) {
        foundUnder_.clear();
        awaited_ = typed;
        callerLookup_->ask(typed);  // the key is in the box now; the caller follows
        return;
    }
    awaited_.clear();
    lookedUp(typed, byKey, [this] { return LookupCaller(); });
}

void TfrmPrincipal::lookedUp(const QString& typed, bool byKey, const std::function<bool()>& lookup) {
    bool found = false;
    try {
        found = lookup();
        if (telephone::isLookedUp(typed)) failures_->succeeded(kLookup);
    } catch (...) {
        // Not again at every key while it lasts; a typed key first goes into the box (a number
        // the program set is no key: told at once).
        using When = ui::FailureNotices::When;
        failures_->failed(kLookup, ui::currentErrorText(), byKey ? When::AfterThisKey : When::Now);
        return;
    }
    if (!telephone::isUnregisteredCall(typed, found)) return;
    ui::messages().information(QStringLiteral("Cliente Não cadastrado !"));
    // A number handed back by a registration that failed: its window is still open.
    if (TfrmCadCliente::isOpen()) return;
    ui::ShowModalForm<TfrmCadCliente>(this);
}

void TfrmPrincipal::BitBtn2Click() {
    if (!telephone::isComplete(ui->edtTelefone->text())) {
        ui::messages().warning(QStringLiteral("Informe o telefone do cliente para atualização !"));
        return;
    }
    ui::ShowModalForm<TfrmCadCliente>();
}

void TfrmPrincipal::ClearOrderPanel() {
    bookedRide_ = QVariant();
    ui::clearEditBoxes(ui->pnPedido);
    for (QLineEdit* key : {ui->edt_id_logradouroPd, ui->edt_id_destinoPd, ui->edt_idTrajeto}) key->clear();
    for (ui::TypeAhead* pick : {streets_, destinations_, routes_, couriers_}) {
        pick->hideList();
        pick->clearSelection();
    }
}

void TfrmPrincipal::ClearCallForm() {
    panelCaller_.clear();
    bookedRide_ = QVariant();
    ui::clearEditBoxes(this);
    ui->grdPedido->hide();
    ui->pnPedido->hide();
    ui->edtTelefone->setFocus();
    ui->EdtMotoPD->clear();
    couriers_->hideList();
    // Emptied boxes leave their lists' selections in place: the next call would take them.
    for (ui::TypeAhead* pick : {streets_, destinations_, routes_, couriers_}) pick->clearSelection();
}

QString TfrmPrincipal::callerTelephone() const {
    return foundUnder_.isEmpty() ? ui->edtTelefone->text() : foundUnder_;
}

QString TfrmPrincipal::telephoneText() const {
    return ui->edtTelefone->text();
}

void TfrmPrincipal::handBackTelephone(const QString& number) {
    // Cleared first, so the lookup runs again even for the number already there; a number
    // from the customer list may be an older mobile's 8 digits.
    ui->edtTelefone->clear();
    ui->edtTelefone->setText(telephone::typedForm(number));
}

void TfrmPrincipal::focusRequester() {
    ui->edtSolicitante->setFocus();
}

bool TfrmPrincipal::isIdle() const {
    return ui->edtTelefone->text().isEmpty() && !ui->pnPedido->isVisibleTo(this) &&
           !QApplication::activeModalWidget();
}

int TfrmPrincipal::telephoneCapacity() const {
    return ui->edtTelefone->maxLength();
}

void TfrmPrincipal::typeTelephone(const QString& telephone) {
    if (!isIdle()) ClearCallForm();
    ui->edtTelefone->setText(telephone);
}

QString TfrmPrincipal::lookupName(const QString& telephone) {
    return callerid::registeredName(telephone);
}

// ---------------------------------------------------------------- order panel

void TfrmPrincipal::edtSolicitanteExit() {
    if (ui->edtSolicitante->text().isEmpty()) ui->edtSolicitante->setText(ui->edtNome->text());
}

void TfrmPrincipal::Edtnome_logradouroPDExit() {
    if (ui->Edtnome_logradouroPD->text().isEmpty()) {
        ui->Edtnome_logradouroPD->setText(ui->edtNome_logradouro->text());
        // The caller's own street, not another whose name begins the same way.
        streets_->selectKey(ui->edt_id_logradouro->text());
    }
    ui->edtnumeropd->setText(ui->edtNumero->text());
    ui->edtComplementoPD->setText(ui->edtComplemento->text());
    ui->edtAntigaPd->setText(ui->edtAntiga->text());
    streets_->hideList();
    CommandDataSet& streets = *TDMBUSCA::get().cdsListalogradouro;
    if (!streets_->goToSelectedRow(streets, QStringLiteral("id_logradouro"))) return;
    streets_->showResolved(streets.text(QStringLiteral("nome_logradouro")));
    ui->edt_id_logradouroPd->setText(streets.text(QStringLiteral("id_logradouro")));
}

void TfrmPrincipal::edtDestinoExit() {
    if (ui->edtDestino->text().isEmpty()) {
        ui->edtDestino->setText(QString::fromUtf8(dispatch::kDestinationNotGiven));
        // Only the neighbourhood of that name: a destination chosen before is not taken instead.
        if (!destinations_->selectText(ui->edtDestino->text())) destinations_->clearSelection();
    }
    // The route starts again from nothing: no earlier route, key or fare stays behind the text.
    routes_->clearSelection();
    ui->edt_idTrajeto->clear();
    ui->edtTrajeto->setText(QString::fromUtf8(dispatch::kRouteNotGiven));
    routes_->selectText(ui->edtTrajeto->text());
    ui->edtValorDia->setText(QStringLiteral("0"));
    ui->edtValornoite->setText(QStringLiteral("0"));
    CommandDataSet& neighbourhoods = *TDMBUSCA::get().cdslistabairro;
    if (!destinations_->goToSelectedRow(neighbourhoods, QStringLiteral("id_bairro"))) {
        ui->edt_id_destinoPd->clear();  // the box names no neighbourhood: no key may stand for one
        return;
    }
    destinations_->showResolved(neighbourhoods.text(QStringLiteral("bairro")));
    ui->edt_id_destinoPd->setText(neighbourhoods.text(QStringLiteral("id_bairro")));
    // A destination not given goes on the route of that name, whatever the caller's neighbourhood.
    if (!dispatch::isNotGiven(ui->edtDestino->text())) {
        ui->edtTrajeto->setText(dispatch::routeName(ui->edtBairro->text(), ui->edtDestino->text()));
        routes_->selectText(ui->edtTrajeto->text());  // the route of that very name, where there is one
    }
    destinations_->hideList();
    routes_->hideList();
}

void TfrmPrincipal::edtTrajetoExit() {
    CommandDataSet& routes = *TDMBUSCA::get().cdsListatrajeto;
    if (!routes_->goToSelectedRow(routes, QStringLiteral("id_Trajeto"))) return;
    routes_->showResolved(routes.text(QStringLiteral("Trajeto")));
    ui->edt_idTrajeto->setText(routes.text(QStringLiteral("id_Trajeto")));
    const dispatch::Fares fares = dispatch::routeFares(routes);
    ui->edtValorDia->setText(fares.day);
    ui->edtValornoite->setText(fares.night);
    routes_->hideList();
}

// ---------------------------------------------------------------- call history

void TfrmPrincipal::RefreshCallHistory() {
    const QString number = callerTelephone();
    CommandDataSet& orders = *TDMBUSCA::get().cdspedidoTop5ped;
    orders.close();
    orders.setParam(0, number);
    orders.open();
    FreeQuery& customer = *TDMBUSCA::get().QryConsultaCliente;
    telephone::findCustomer(customer, number);
    if (!customer.isEmpty() && !customer.isNull(QStringLiteral("CHAMADAS")))
        ui->edtTotalChamadas->setText(customer.text(QStringLiteral("CHAMADAS")));
}

// ---------------------------------------------------------------- radio list

void TfrmPrincipal::LoadRadioCourierList() {
    CommandDataSet& rentals = *TDMBUSCA::get().cdsRelRadioLocado;
    rentals.open();  // an open dataset is read as it stands
    rentals.first();
    const QStringList lines = dispatch::columnTexts(rentals, QStringLiteral("radiomoto"));
    QListWidget* list = ui->lstMotoqueiroRadio;
    bool same = list->count() == lines.size();
    for (int i = 0; same && i < lines.size(); ++i) same = list->item(i)->text() == lines[i];
    if (same) return;  // refilled only when it changed, so the operator's scrolling stays
    list->clear();
    list->addItems(lines);
    ui::fitListToEntries(list, kRadioListWidth);  // whole names where the window has room
}

void TfrmPrincipal::LoadCourierList() {
    // The couriers on duty follow the rentals: one who rents a radio later can be dispatched.
    couriers_->refresh(*TDMBUSCA::get().cdsRelRadioLocado, QStringLiteral("Nr_Matricula"),
                       QStringLiteral("Nr_Matricula"), true);
}

void TfrmPrincipal::timerTick() {
    if (!TDMBUSCA::exists()) return;
    // A refresh that keeps failing (the database is gone) says so once, not every second, and
    // not again when the lookup has told the same failure.
    try {
        timerTimer();
        // Rides come due by the minute: the list is read again every few ticks.
        if (++agendaTicks_ >= kAgendaTicks) {
            agendaTicks_ = 0;
            LoadAgendaList();
        }
        failures_->succeeded(kRefresh);
    } catch (...) {
        failures_->failed(kRefresh, ui::currentErrorText(), ui::FailureNotices::When::Now);
    }
}

void TfrmPrincipal::timerTimer() {
    // A new day while the seat runs: its raises applied (by this seat or another) and the fares read
    // again. Before the login the lists are not loaded and the login's start applies them.
    if (TDMBUSCA::get().cdsListatrajeto->isOpen() && raisesDay_.due(appclock::today())) {
        applyDueRaises();
        ReloadWorkingLists();
    }
    LoadRadioCourierList();
    LoadCourierList();
    CommandDataSet& rentals = *TDMBUSCA::get().cdsRelRadioLocado;
    rentals.close();
    ui->lbltotalradio->setText(QString::number(ui->lstMotoqueiroRadio->count()));
    rentals.open();
}

// ---------------------------------------------------------------- menu and shell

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
    if (receiver == ui->lstAgenda && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        ui::guarded([this] { TakeBookedRide(); });
        return true;
    }
    if (receiver == ui->edtSolicitante && key->modifiers() == Qt::NoModifier &&
        (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && ui->grdPedido->isVisible()) {
        chooseOrder(key->key() == Qt::Key_Up ? -1 : 1);
        return true;
    }
    return ui::moveFocusOnEnter(receiver, key);
}

bool TfrmPrincipal::eventFilter(QObject* watched, QEvent* event) {
    if (isExit(event) && !fillingPanel_) {
        if (watched == ui->edtSolicitante)
            ui::guarded([this] { edtSolicitanteExit(); });
        else if (watched == ui->Edtnome_logradouroPD)
            ui::guarded([this] { Edtnome_logradouroPDExit(); });
        else if (watched == ui->edtDestino)
            ui::guarded([this] { edtDestinoExit(); });
        else if (watched == ui->edtTrajeto)
            ui::guarded([this] { edtTrajetoExit(); });
        else if (watched == ui->EdtMotoPD)
            ui::guarded([this] { EdtMotoPDExit(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmPrincipal::closeEvent(QCloseEvent* event) {
    FormClose();
    QMainWindow::closeEvent(event);
}

void TfrmPrincipal::FormClose() {
    timer->stop();  // a later tick would open the connection again
    callerLookup_.reset();
    ui::guarded([] {
        if (TDMPRINCIPAL::exists()) TDMPRINCIPAL::get().sqlconnection.close();
    });
}
