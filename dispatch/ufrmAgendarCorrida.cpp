/*
 * Books a ride for a registered caller, once or repeated, or changes one already booked when the
 * constructor is given a ride. Typing the telephone looks the caller up; leaving the requester,
 * street, destination or route box then fills in what follows from it, through the event filter.
 * The text boxes show names while separate boxes hold the keys of the chosen street, destination
 * and route, and saving needs those keys. ride_ tells the two uses apart: null for a new booking,
 * otherwise the ID_AGENDA being changed.
 */
#include "dispatch/ufrmAgendarCorrida.h"

#include <QCheckBox>
#include <QFocusEvent>

#include "data/Clock.h"
#include "data/CustomerByTelephone.h"
#include "data/DataSet.h"
#include "data/Errors.h"
#include "data/Regional.h"
#include "data/SessionUser.h"
#include "data/Telephone.h"
#include "data/modules/UDMBUSCA.h"
#include "data/modules/UDMCADASTRO.h"
#include "data/modules/UDMPRINCIPAL.h"
#include "dispatch/AgendaRules.h"
#include "dispatch/CallTaking.h"
#include "dispatch/OrderConfirmation.h"
#include "ui/AfterCommit.h"
#include "ui/EditBoxes.h"
#include "ui/ErrorHandler.h"
#include "ui/KeyFilters.h"
#include "ui/ListPlacement.h"
#include "ui/Messages.h"
#include "ui/RequiredFields.h"
#include "ui/TelephoneBox.h"
#include "ui/TypeAhead.h"
#include "ui_ufrmAgendarCorrida.h"

namespace {

// Focus lost because another window became active, or because a popup opened, is not leaving the
// box: the operator comes back to it, and its exit work must not run yet.
bool isExit(QEvent* event) {
    if (event->type() != QEvent::FocusOut) return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

TfrmAgendarCorrida::TfrmAgendarCorrida(QWidget* parent, const DataSet* ride)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmAgendarCorrida>()) {
    ui->setupUi(this);
    // Two queries, both owned by the dialog, so that checking a courier leaves the customer query
    // as the last lookup left it.
    QryConsultaCliente =
        new FreeQuery(TDMPRINCIPAL::get().sqlconnection, QStringLiteral("QryConsultaCliente"), this);
    QryMotoqueiroTrabalhando =
        new FreeQuery(TDMPRINCIPAL::get().sqlconnection, QStringLiteral("QryMotoqueiroTrabalhando"), this);
    ui::makeTelephoneBox(ui->edtTelefone);
    for (QLineEdit* box : {ui->edtSolicitante, ui->edtLogradouro, ui->edtComplemento, ui->edtAntiga,
                           ui->edtDestino, ui->edtTrajeto, ui->edtOBS})
        ui::makeUpperCase(box);
    for (QLineEdit* box : {ui->edtNumero, ui->edtValor, ui->EdtMoto}) ui::makeDigitOnly(box);
    ui::enterMovesFocus(this);
    ui::escCloses(this);

    TDMBUSCA& busca = TDMBUSCA::get();
    streets_ = new ui::TypeAhead(ui->edtLogradouro, ui->lstLogradouro, true, this);
    destinations_ = new ui::TypeAhead(ui->edtDestino, ui->lstDestino, true, this);
    routes_ = new ui::TypeAhead(ui->edtTrajeto, ui->lstTrajeto, true, this);
    // The three datasets stay open after filling the lists, because the exit handlers go to the
    // chosen row in them to read its name and key.
    ui::guarded([&] {
        busca.cdsListalogradouro->open();
        streets_->setEntries(*busca.cdsListalogradouro, QStringLiteral("nome_logradouro"),
                             QStringLiteral("id_logradouro"));
        busca.cdslistabairro->open();
        destinations_->setEntries(*busca.cdslistabairro, QStringLiteral("bairro"),
                                  QStringLiteral("id_bairro"));
        busca.cdsListatrajeto->open();
        routes_->setEntries(*busca.cdsListatrajeto, QStringLiteral("trajeto"), QStringLiteral("id_Trajeto"));
    });
    for (ui::TypeAhead* pick : {streets_, destinations_, routes_})
        ui::keepUnderBox(pick->list(), pick->box(), 250, 150);
    // Only these four boxes have work to do on leaving; eventFilter tells them apart by the
    // watched object.
    for (QWidget* box : {ui->edtSolicitante, ui->edtLogradouro, ui->edtDestino, ui->edtTrajeto})
        box->installEventFilter(this);

    // Today at the hour now, and a week of repetition: the operator types over them.
    const QDateTime now = appclock::now();
    ui->dtpData->setDate(now.date());
    // The minutes are dropped: at 14:37 the box starts at 14:00.
    ui->dtpHora->setTime(QTime(now.time().hour(), 0));
    ui->dtpAte->setDate(now.date().addDays(7));
    // Called by hand because the combo's signal is connected only further down; it sets which
    // repetition boxes start enabled.
    cbbRepeticaoChange();

    ui::onSignal(ui->edtTelefone, &QLineEdit::textChanged, this,
                 [this](const QString&) { edtTelefoneChange(); });
    ui::onSignal(ui->cbbRepeticao, &QComboBox::currentIndexChanged, this,
                 [this](int) { cbbRepeticaoChange(); });
    ui::onSignal(ui->btnAgendar, &QPushButton::clicked, this, [this](bool) { btnAgendarClick(); });
    ui::onSignal(ui->btnFechar, &QPushButton::clicked, this, [this](bool) { reject(); });
    ui->edtTelefone->setFocus();
    // Comes last because editRide needs the lists filled and the telephone box already connected
    // to its lookup.
    if (ride) ui::guarded([&] { editRide(*ride); });
}

TfrmAgendarCorrida::~TfrmAgendarCorrida() = default;

// Runs on each change of the box. The registered number is forgotten first, so a number being
// typed over can't be saved under the caller found before. A lookup that finds nobody is told only
// once the number is complete; shorter ones stay silent while the operator goes on typing.
void TfrmAgendarCorrida::edtTelefoneChange() {
    const QString typed = ui->edtTelefone->text();
    registered_.clear();
    if (!telephone::isLookedUp(typed)) return;
    const QString found = telephone::findCustomer(*QryConsultaCliente, typed);
    if (found.isEmpty()) {
        if (telephone::isComplete(typed))
            ui::messages().information(QStringLiteral("Cliente Não cadastrado !"));
        return;
    }
    // The number the customer was found under, which need not be the text typed; this is the one
    // btnAgendarClick sends.
    registered_ = found;
    FreeQuery& c = *QryConsultaCliente;
    ui->edtNome->setText(c.text(QStringLiteral("nome")).trimmed());
    // Filled by position, so these values must keep the order in which the type of caller_ takes
    // them. The copy lets the exit handlers use the caller's address without going back to the
    // query.
    caller_ = {
        c.text(QStringLiteral("id_logradouro")),    c.text(QStringLiteral("nome_logradouro")).trimmed(),
        c.text(QStringLiteral("numero")).trimmed(), c.text(QStringLiteral("complemento")).trimmed(),
        c.text(QStringLiteral("antiga")).trimmed(), c.text(QStringLiteral("bairro")).trimmed()};
    if (!ride_.isNull()) return;  // a ride changed keeps its own trip
    ui->dtpData->setFocus();      // when first: the fare of the route follows the time
}

void TfrmAgendarCorrida::edtSolicitanteExit() {
    if (ui->edtSolicitante->text().isEmpty()) ui->edtSolicitante->setText(ui->edtNome->text());
}

// An empty street box means the caller's own address, when he has one; a street already typed is
// left alone, with its number and complement. Either way the selected list entry then supplies the
// official name and the key.
void TfrmAgendarCorrida::edtLogradouroExit() {
    if (ui->edtLogradouro->text().isEmpty() && !caller_.logradouro.isEmpty()) {
        // The caller's own street, number and complement, as the order panel takes them.
        ui->edtLogradouro->setText(caller_.logradouro);
        // Selected by key and not by name, so that the step below lands on exactly the street
        // stored for the caller.
        streets_->selectKey(caller_.idLogradouro);
        ui->edtNumero->setText(caller_.numero);
        ui->edtComplemento->setText(caller_.complemento);
        ui->edtAntiga->setText(caller_.antiga);
    }
    streets_->hideList();
    CommandDataSet& streets = *TDMBUSCA::get().cdsListalogradouro;
    if (!streets_->goToSelectedRow(streets, QStringLiteral("id_logradouro"))) return;
    streets_->showResolved(streets.text(QStringLiteral("nome_logradouro")));
    ui->edt_id_logradouro->setText(streets.text(QStringLiteral("id_logradouro")));
}

void TfrmAgendarCorrida::edtDestinoExit() {
    destinations_->hideList();
    CommandDataSet& neighbourhoods = *TDMBUSCA::get().cdslistabairro;
    if (!destinations_->goToSelectedRow(neighbourhoods, QStringLiteral("id_bairro"))) {
        // Without a chosen destination the old key must go, or the ride could be saved to a
        // neighbourhood the box no longer names.
        ui->edt_id_destino->clear();
        return;
    }
    destinations_->showResolved(neighbourhoods.text(QStringLiteral("bairro")));
    ui->edt_id_destino->setText(neighbourhoods.text(QStringLiteral("id_bairro")));
    // The route named after the caller's neighbourhood and the destination, as in the order panel.
    ui->edtTrajeto->setText(dispatch::routeName(caller_.bairro, ui->edtDestino->text().trimmed()));
    // The route is only proposed here: it is selected in the list, but its key stays empty until
    // edtTrajetoExit confirms it and takes its fare. The operator therefore has to pass through
    // the route box after changing the destination.
    routes_->selectText(ui->edtTrajeto->text());
    ui->edt_idTrajeto->clear();
    routes_->hideList();
}

void TfrmAgendarCorrida::edtTrajetoExit() {
    routes_->hideList();
    CommandDataSet& routes = *TDMBUSCA::get().cdsListatrajeto;
    if (!routes_->goToSelectedRow(routes, QStringLiteral("id_Trajeto"))) return;
    routes_->showResolved(routes.text(QStringLiteral("Trajeto")));
    ui->edt_idTrajeto->setText(routes.text(QStringLiteral("id_Trajeto")));
    // The fare depends on the hour that dtpHora holds at this moment, so the time has to be set
    // before the route box is left.
    ui->edtValor->setText(dispatch::agenda::fareAt(ui->dtpHora->time(), dispatch::routeFares(routes)));
}

// The end date is open for any repetition, the weekday boxes only for chosen days. A ride being
// changed is a single one, so for it both stay disabled whatever the combo says.
void TfrmAgendarCorrida::cbbRepeticaoChange() {
    const db::Repetition r = repetition();
    const bool repeats = r != db::Repetition::Once && ride_.isNull();
    ui->dtpAte->setEnabled(repeats);
    for (QCheckBox* day :
         {ui->chkSeg, ui->chkTer, ui->chkQua, ui->chkQui, ui->chkSex, ui->chkSab, ui->chkDom})
        day->setEnabled(repeats && r == db::Repetition::ChosenDays);
}

db::Repetition TfrmAgendarCorrida::repetition() const {
    // The combo's items must stand in the order of the enum's values, 0 to 3. With nothing
    // selected the index is -1, which is raised to 0.
    return static_cast<db::Repetition>(qBound(0, ui->cbbRepeticao->currentIndex(), 3));
}

// Packs the weekday boxes into one number, a bit for each in the order listed: chkSeg is 1, chkTer
// 2, chkQua 4, up to chkDom at 64. chkSeg and chkQua ticked give 5. Changing the order of the list
// changes the meaning of the number sent as @aDias.
int TfrmAgendarCorrida::chosenDays() const {
    int days = 0, bit = 1;
    for (const QCheckBox* day :
         {ui->chkSeg, ui->chkTer, ui->chkQua, ui->chkQui, ui->chkSex, ui->chkSab, ui->chkDom}) {
        if (day->isChecked()) days |= bit;
        bit <<= 1;
    }
    return days;
}

QDateTime TfrmAgendarCorrida::rideMoment() const {
    const QTime t = ui->dtpHora->time();
    // Built from hour and minute alone, so seconds in the box are dropped: 14:30:45 becomes
    // 14:30:00.
    return QDateTime(ui->dtpData->date(), QTime(t.hour(), t.minute()));
}

// Shows a stored key as its name in the box and keeps the key beside it. A key no longer in the
// list leaves both empty, so that the operator has to choose again before saving.
void TfrmAgendarCorrida::resolve(ui::TypeAhead* list, const QString& key, QLineEdit* keyHolder) {
    const bool listed = list->selectKey(key);
    list->showResolved(listed ? list->selectedText() : QString());
    keyHolder->setText(listed ? key : QString());
    list->hideList();
}

void TfrmAgendarCorrida::editRide(const DataSet& rides) {
    // Set before anything else, because cbbRepeticaoChange and the telephone lookup below both ask
    // whether a ride is being changed.
    ride_ = rides.value(QStringLiteral("ID_AGENDA"));
    setWindowTitle(QStringLiteral("Alterar Corrida Agendada"));
    ui->btnAgendar->setText(QStringLiteral("&Gravar"));
    ui->cbbRepeticao->setCurrentIndex(0);
    ui->cbbRepeticao->setEnabled(false);
    // Called directly because the combo may already stand at 0, and then it signals no change,
    // although ride_ has changed what must be enabled.
    cbbRepeticaoChange();
    // Setting the text fires edtTelefoneChange, which finds the caller and fills registered_;
    // without it btnAgendarClick would refuse to save. The lookup leaves the trip's boxes alone,
    // and they are filled below from the ride itself.
    ui->edtTelefone->setText(telephone::typedForm(rides.text(QStringLiteral("TELEFONE"))));
    ui->edtSolicitante->setText(rides.text(QStringLiteral("SOLICITANTE")).trimmed());
    resolve(streets_, rides.text(QStringLiteral("ID_LOGRADOURO")), ui->edt_id_logradouro);
    ui->edtNumero->setText(rides.text(QStringLiteral("NUMERO")).trimmed());
    ui->edtComplemento->setText(rides.text(QStringLiteral("COMPLEMENTO")).trimmed());
    ui->edtAntiga->setText(rides.text(QStringLiteral("ANTIGA")).trimmed());
    resolve(destinations_, rides.text(QStringLiteral("ID_DESTINO")), ui->edt_id_destino);
    resolve(routes_, rides.text(QStringLiteral("ID_TRAJETO")), ui->edt_idTrajeto);
    ui->edtValor->setText(regional::moneyText(rides.money(QStringLiteral("VALOR"))));
    const QString moto = rides.text(QStringLiteral("ID_MOTOQUEIRO"));
    // Courier 0 means none and shows as an empty box, which is saved as null.
    ui->EdtMoto->setText(moto == QLatin1String("0") ? QString() : moto);
    ui->edtOBS->setText(rides.text(QStringLiteral("OBS")).trimmed());
    const QDateTime when = rides.value(QStringLiteral("DT_CORRIDA")).toDateTime();
    ui->dtpData->setDate(when.date());
    ui->dtpHora->setTime(when.time());
    ui->edtSolicitante->setFocus();
}

// Checks first, asks next and writes last: a failed check throws AppError, and a "no" returns,
// before the procedure is called. The boxes keep what was typed in both cases.
void TfrmAgendarCorrida::btnAgendarClick() {
    ui::checkRequired({{ui->edtTelefone->text(), QStringLiteral("Telefone")},
                       {ui->edtSolicitante->text(), QStringLiteral("Solicitante")},
                       {ui->edtLogradouro->text(), QString::fromUtf8("Endereço")},
                       {ui->edtNumero->text(), QString::fromUtf8("Número")},
                       {ui->edtDestino->text(), QStringLiteral("Destino")},
                       {ui->edtTrajeto->text(), QStringLiteral("Trajeto")},
                       {ui->edtValor->text(), QStringLiteral("Valor")}});
    if (registered_.isEmpty()) throw AppError(QString::fromUtf8("Cliente Não cadastrado !"));
    // The names alone are not enough: a text typed but never matched to a list entry has no key.
    if (ui->edt_id_logradouro->text().isEmpty() || ui->edt_id_destino->text().isEmpty() ||
        ui->edt_idTrajeto->text().isEmpty())
        throw AppError(QString::fromUtf8("Escolha o endereço, o destino e o trajeto nas listas !"));
    // A courier named for the ride must be one at work; whether he holds a radio is seen at dispatch.
    if (const std::optional<int> courier = dispatch::courierNumber(ui->EdtMoto->text());
        courier && *courier != 0 && !dispatch::isCourierAtWork(*QryMotoqueiroTrabalhando, *courier))
        throw AppError(dispatch::unregisteredCourierText(*courier));
    const QDateTime when = rideMoment();
    // Counted in advance only for the wording of the question; a ride being changed is always one.
    const int rides =
        ride_.isNull()
            ? int(db::bookingDays(when.date(), repetition(), chosenDays(), ui->dtpAte->date()).size())
            : 1;
    const QString question =
        !ride_.isNull()
            ? QStringLiteral("Gravar a corrida agendada de %1 ?").arg(when.toString("dd/MM/yyyy HH:mm"))
        : rides == 1 ? QStringLiteral("Agendar a corrida de %1 ?").arg(when.toString("dd/MM/yyyy HH:mm"))
                     : QStringLiteral("Agendar %1 corridas a partir de %2 ?")
                           .arg(rides)
                           .arg(when.toString("dd/MM/yyyy HH:mm"));
    if (!ui::messages().question(question, QStringLiteral("Agenda"))) return;

    ProcedureCall& grava = *TDMCADASTRO::get().proc_cad_agenda;
    using regional::toInt;
    // An empty box goes as null and not as 0, which would be taken for a key.
    const auto keyOrNull = [](const QString& text) {
        return text.isEmpty() ? QVariant() : QVariant(toInt(text));
    };
    grava.setParam(QStringLiteral("@aAgenda"), ride_);
    grava.setParam(QStringLiteral("@aData"), dispatch::agenda::momentText(when));
    grava.setParam(QStringLiteral("@aRepeticao"), int(repetition()));
    grava.setParam(QStringLiteral("@aDias"), chosenDays());
    grava.setParam(QStringLiteral("@aAte"), dispatch::agenda::momentText(ui->dtpAte->date().startOfDay()));
    grava.setParam(QStringLiteral("@aTelefone"), toInt(registered_));
    grava.setParam(QStringLiteral("@aSolicitante"), ui->edtSolicitante->text());
    grava.setParam(QStringLiteral("@aLogradouro"), keyOrNull(ui->edt_id_logradouro->text()));
    grava.setParam(QStringLiteral("@aNumero"), ui->edtNumero->text());
    grava.setParam(QStringLiteral("@aComplemento"), ui->edtComplemento->text());
    grava.setParam(QStringLiteral("@aAntiga"), ui->edtAntiga->text());
    grava.setParam(QStringLiteral("@aDestino"), keyOrNull(ui->edt_id_destino->text()));
    grava.setParam(QStringLiteral("@aTrajeto"), keyOrNull(ui->edt_idTrajeto->text()));
    grava.setParam(QStringLiteral("@aValor"), QVariant::fromValue(regional::toMoney(ui->edtValor->text())));
    grava.setParam(QStringLiteral("@aMotoqueiro"), keyOrNull(ui->EdtMoto->text()));
    grava.setParam(QStringLiteral("@aObs"), ui->edtOBS->text());
    grava.setParam(QStringLiteral("@aUsuario"), SessionUser().id);
    const db::ResultSet booked = grava.execute();
    // The number told comes from the second column of the procedure's first row, so it is what was
    // really booked and not the count announced in the question.
    const int count = booked.rows.isEmpty() ? 0 : booked.rows[0][1].toInt();
    ui::messages().information(!ride_.isNull() ? QStringLiteral("Corrida agendada gravada !")
                               : count == 1    ? QStringLiteral("Corrida agendada !")
                                               : QStringLiteral("%1 corridas agendadas !").arg(count));
    // A changed ride closes the dialog as accepted; after a new booking it stays open, emptied for
    // the next caller.
    ui::afterCommit([this] {
        if (!ride_.isNull())
            accept();
        else
            startAnother();
    });
}

void TfrmAgendarCorrida::startAnother() {
    ui::clearEditBoxes(this);
    for (ui::TypeAhead* pick : {streets_, destinations_, routes_}) {
        pick->hideList();
        // An entry left selected would be taken by the exit handlers as the next ride's choice,
        // even with its box empty.
        pick->clearSelection();
    }
    // Otherwise leaving the empty street box would fill in the previous caller's address.
    caller_ = {};
    ui->edtTelefone->setFocus();
}

// Does the exit work of the watched boxes and then passes the event on, so that the box still
// loses focus in the usual way. Each handler runs under ui::guarded because exceptions must not
// travel through Qt's event delivery.
bool TfrmAgendarCorrida::eventFilter(QObject* watched, QEvent* event) {
    if (isExit(event)) {
        if (watched == ui->edtSolicitante)
            ui::guarded([this] { edtSolicitanteExit(); });
        else if (watched == ui->edtLogradouro)
            ui::guarded([this] { edtLogradouroExit(); });
        else if (watched == ui->edtDestino)
            ui::guarded([this] { edtDestinoExit(); });
        else if (watched == ui->edtTrajeto)
            ui::guarded([this] { edtTrajetoExit(); });
    }
    return QDialog::eventFilter(watched, event);
}
