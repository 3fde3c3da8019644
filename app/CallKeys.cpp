// The keys that shorten a call in the main window: F5 repeats an order of the last-orders grid
// (Up and Down in the requester box choose which), F1 lists the keys, F10 opens the menus.
#include <QAction>
#include <QMenuBar>
#include <QScopedValueRollback>

#include "app/ufrmPrincipal.h"
#include "app/ufrmTeclas.h"
#include "data/DataSetModel.h"
#include "data/modules/UDMBUSCA.h"
#include "data/modules/UDMPRINCIPAL.h"
#include "dispatch/CallTaking.h"
#include "ui/ErrorHandler.h"
#include "ui/ShowModalForm.h"
#include "ui/TypeAhead.h"
#include "ui_ufrmPrincipal.h"

QVariant TfrmPrincipal::chosenOrderNumber() const {
    auto* orders = qobject_cast<DataSetModel*>(ui->grdPedido->model());
    const int row = ui->grdPedido->currentIndex().row();
    if (!orders || !orders->dataSet() || row < 0 || row >= orders->rowCount()) return {};
    const DataSet& rows = *orders->dataSet();
    const int column = rows.columnIndex(QStringLiteral("ID_PEDIDO"));
    return column < 0 ? QVariant() : rows.valueAt(row, column);
}

void TfrmPrincipal::chooseOrder(int step) {
    QAbstractItemModel* orders = ui->grdPedido->model();
    if (!orders || orders->rowCount() == 0) return;
    const int current = step == 0 ? 0 : ui->grdPedido->currentIndex().row() + step;
    const int row = qBound(0, current, orders->rowCount() - 1);
    ui->grdPedido->setCurrentIndex(orders->index(row, 0));
}

void TfrmPrincipal::RepeatOrder() {
    if (!ui->pnPedido->isVisible()) return;
    const QVariant number = chosenOrderNumber();
    if (!QryRepetePedido && !number.isNull())
        QryRepetePedido =
            new FreeQuery(TDMPRINCIPAL::get().sqlconnection, QStringLiteral("QryRepetePedido"), this);
    const std::optional<dispatch::OrderTrip> trip =
        number.isNull() ? std::nullopt : dispatch::readOrderTrip(*QryRepetePedido, number);
    if (!trip) {
        startFromCallerAddress();
        return;
    }
    fillPanel(*trip);
    focusFirstEmptyBoxOr(ui->EdtMotoPD);
}

void TfrmPrincipal::fillPanel(const dispatch::OrderTrip& trip) {
    const QScopedValueRollback<bool> quiet(fillingPanel_, true);
    ui->edtSolicitante->setText(trip.solicitante.isEmpty() ? ui->edtNome->text() : trip.solicitante);
    // An entry no longer listed (a street removed since) leaves its box empty for the operator.
    const auto resolve = [](ui::TypeAhead* list, const QString& key, QLineEdit* keyHolder) {
        const bool listed = list->selectKey(key);
        list->showResolved(listed ? list->selectedText() : QString());
        keyHolder->setText(listed ? key : QString());
        list->hideList();
        return listed;
    };
    resolve(streets_, trip.idLogradouro, ui->edt_id_logradouroPd);
    ui->edtnumeropd->setText(trip.numero);
    ui->edtComplementoPD->setText(trip.complemento);
    ui->edtAntigaPd->setText(trip.antiga);
    resolve(destinations_, trip.idDestino, ui->edt_id_destinoPd);
    // The route's fares as the table has them today, as choosing the route gives them.
    CommandDataSet& routes = *TDMBUSCA::get().cdsListatrajeto;
    dispatch::Fares fares;
    if (resolve(routes_, trip.idTrajeto, ui->edt_idTrajeto) &&
        routes_->goToSelectedRow(routes, QStringLiteral("id_Trajeto")))
        fares = dispatch::routeFares(routes);
    ui->edtValorDia->setText(fares.day);
    ui->edtValornoite->setText(fares.night);
    // Long names read from their beginning.
    for (QLineEdit* box : {ui->edtSolicitante, ui->Edtnome_logradouroPD, ui->edtDestino, ui->edtTrajeto})
        box->setCursorPosition(0);
}

void TfrmPrincipal::startFromCallerAddress() {
    {
        const QScopedValueRollback<bool> quiet(fillingPanel_, true);
        edtSolicitanteExit();
        ui->Edtnome_logradouroPD->clear();
        Edtnome_logradouroPDExit();  // the caller's own street, number and complement
    }
    focusFirstEmptyBoxOr(ui->edtDestino);
}

void TfrmPrincipal::focusFirstEmptyBoxOr(QWidget* fallback) {
    // A box the earlier order left empty (a street since removed) comes before the courier.
    const QScopedValueRollback<bool> quiet(fillingPanel_, true);
    for (QLineEdit* box : {ui->edtSolicitante, ui->Edtnome_logradouroPD, ui->edtnumeropd, ui->edtDestino,
                           ui->edtTrajeto, ui->edtValorDia, ui->edtValornoite}) {
        if (box == fallback) break;
        if (!box->text().isEmpty()) continue;
        box->setFocus(Qt::OtherFocusReason);
        return;
    }
    fallback->setFocus(Qt::OtherFocusReason);
}

void TfrmPrincipal::ShowKeys() {
    ui::ShowModalForm<TfrmTeclas>(this);
}

void TfrmPrincipal::openMenuBar() {
    const QList<QAction*> menus = ActionMainMenuBar1->actions();
    if (!menus.isEmpty()) ActionMainMenuBar1->setActiveAction(menus.first());
}

QAction* TfrmPrincipal::addWindowKey(const char* name, const QKeySequence& key,
                                     void (TfrmPrincipal::*run)()) {
    auto* entry = new QAction(this);
    entry->setObjectName(QString::fromLatin1(name));
    entry->setShortcut(key);
    entry->setShortcutContext(Qt::WindowShortcut);
    addAction(entry);
    connect(entry, &QAction::triggered, this, [this, run] { ui::guarded([this, run] { (this->*run)(); }); });
    return entry;
}
