// The courier box and the registration of an order: which courier the typed digits name, the
// courier checked before anything is asked, the confirmation that says what will be stored, the
// insert, and what follows it.
#include <QStatusBar>

#include "app/ufrmPrincipal.h"
#include "data/Errors.h"
#include "data/SessionUser.h"
#include "data/modules/UDMBUSCA.h"
#include "data/modules/UDMCADASTRO.h"
#include "data/modules/UDMPRINCIPAL.h"
#include "dispatch/CallTaking.h"
#include "dispatch/OrderConfirmation.h"
#include "ui/AfterCommit.h"
#include "ui/Messages.h"
#include "ui/RequiredFields.h"
#include "ui/TypeAhead.h"
#include "ui_ufrmPrincipal.h"

void TfrmPrincipal::EdtMotoPDExit() {
    CommandDataSet& rentals = *TDMBUSCA::get().cdsRelRadioLocado;
    rentals.close();
    rentals.open();
    const QString typed = ui->EdtMotoPD->text();
    if (typed.isEmpty()) {
        ui->EdtMotoPD->setText(QStringLiteral("0"));  // no courier
        couriers_->hideList();
        return;
    }
    // Digits that are a courier's own number name that courier, never another whose number begins
    // with them (12 off duty is not 123): taken while he holds a radio, otherwise kept as typed.
    if (const std::optional<int> number = dispatch::courierNumber(typed)) {
        if (dispatch::holdsRadio(rentals, *number)) {
            couriers_->selectKey(QString::number(*number));
            couriers_->showResolved(QString::number(*number));
            couriers_->hideList();
            return;
        }
        if (dispatch::isCourierAtWork(couriersAtWork(), *number)) return;
    }
    // A selection left from earlier digits is not what was typed, and a courier who gave his
    // radio back since the list was read is still offered but not taken: either way the box
    // keeps the typed digits.
    if (!couriers_->selectedText().startsWith(typed, Qt::CaseInsensitive)) return;
    if (!couriers_->goToSelectedRow(rentals, QStringLiteral("Nr_Matricula"))) return;
    couriers_->showResolved(rentals.text(QStringLiteral("nr_matricula")));
    couriers_->hideList();
}

void TfrmPrincipal::btnRegistraPDClick() {
    ui::checkRequiredBoxes(this);
    const dispatch::OrderBoxes order = orderBoxes();
    // A box that holds no number is refused by the insert's own conversion.
    dispatch::CourierStanding courier = dispatch::CourierStanding::NoCourier;
    if (const std::optional<int> number = dispatch::courierNumber(order.motoqueiro); number && *number != 0) {
        CommandDataSet& rentals = *TDMBUSCA::get().cdsRelRadioLocado;
        rentals.close();
        rentals.open();
        courier = dispatch::courierStanding(couriersAtWork(), rentals, *number);
        if (courier == dispatch::CourierStanding::Unregistered)
            throw AppError(dispatch::unregisteredCourierText(*number));
    }
    const ui::Answer answer = ui::messages().confirm(
        QString::fromUtf8(dispatch::kCloseOrderQuestion), dispatch::orderSummary(order, courier),
        QString::fromUtf8(dispatch::kCloseOrderTitle),
        courier == dispatch::CourierStanding::WithoutRadio ? ui::QuestionIcon::Warning
                                                           : ui::QuestionIcon::Question);
    if (answer == ui::Answer::Cancel) return;
    const bool booked = !bookedRide_.isNull();
    const QVariant number = booked ? DispatchBookedRide() : InsertOrder();
    const QString registered = dispatch::registeredOrderText(number, order.motoqueiro, order.valorDia);
    statusBar()->showMessage(registered);
    // Stored: what fails from here on is the window's, and must not read as a failed order.
    ui::afterCommit(
        [this, answer, booked] {
            if (booked) LoadAgendaList();
            if (answer == ui::Answer::Yes) {
                ClearCallForm();
            } else {
                // The boxes stay filled for another order of the same caller; the grid and the
                // count show the one just written, so it is not taken twice by mistake.
                RefreshCallHistory();
            }
        },
        registered + u'\n' + QString::fromUtf8(dispatch::kOrderStoredNotRefreshed));
}

dispatch::OrderBoxes TfrmPrincipal::orderBoxes() const {
    dispatch::OrderBoxes b;
    b.telefone = callerTelephone();
    b.solicitante = ui->edtSolicitante->text();
    b.idLogradouro = ui->edt_id_logradouroPd->text();
    b.numero = ui->edtnumeropd->text();
    b.complemento = ui->edtComplementoPD->text();
    b.antiga = ui->edtAntigaPd->text();
    b.idBairro = ui->edt_id_bairro->text();
    b.idDestino = ui->edt_id_destinoPd->text();
    b.idTrajeto = ui->edt_idTrajeto->text();
    b.valorDia = ui->edtValorDia->text();
    b.motoqueiro = ui->EdtMotoPD->text();
    b.idCategoria = ui->edt_id_ct_telefone->text();
    b.obs = ui->edtOBSpd->text();
    b.logradouro = ui->Edtnome_logradouroPD->text();
    b.destino = ui->edtDestino->text();
    b.trajeto = ui->edtTrajeto->text();
    return b;
}

FreeQuery& TfrmPrincipal::couriersAtWork() {
    if (!QryMotoqueiroTrabalhando)
        QryMotoqueiroTrabalhando = new FreeQuery(TDMPRINCIPAL::get().sqlconnection,
                                                 QStringLiteral("QryMotoqueiroTrabalhando"), this);
    return *QryMotoqueiroTrabalhando;
}

QVariant TfrmPrincipal::InsertOrder() {
    return dispatch::insertOrder(*TDMCADASTRO::get().QryCadPedido, orderBoxes(), SessionUser().id);
}
