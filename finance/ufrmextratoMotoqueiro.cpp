/*
 * Shows or prints one courier's statement for a period, either of orders or of daily fees. Both
 * buttons lead to the same routine, which picks a dataset by the checked radio button, binds the
 * courier and the two dates, and reopens it. The grid's models and that routine work on the same
 * datasets, which belong to the TDMBUSCA module and not to this window.
 */
#include "finance/ufrmextratoMotoqueiro.h"

#include <QPushButton>

#include "data/Clock.h"
#include "data/DataSetModel.h"
#include "data/DateTexts.h"
#include "data/Regional.h"
#include "data/modules/UDMBUSCA.h"
#include "data/modules/URVMOTOQUEIRO.h"
#include "reports/engine/ReportRunner.h"
#include "ui/ErrorHandler.h"
#include "ui/GridColumns.h"
#include "ui_ufrmextratoMotoqueiro.h"

TfrmextratoMotoqueiro::TfrmextratoMotoqueiro(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmextratoMotoqueiro>()) {
    ui->setupUi(this);
    setWindowState(windowState() | Qt::WindowMaximized);
    auto& busca = TDMBUSCA::get();
    dsatendimento = new DataSetModel(busca.cdsmotoqueiroAtendimento, {}, this);
    dsExtratodiaria = new DataSetModel(busca.cdsExtratodiaria, {}, this);
    // Thirteen columns of orders on a 1024-pixel screen: names and addresses go on two lines so
    // that the fare is in sight.
    ui::wrapLongColumns(ui->grdconsulta);

    ui::onSignal(ui->btnConsulta, &QPushButton::clicked, this, [this](bool) { btnConsultaClick(); });
    ui::onSignal(ui->btnImprimir, &QPushButton::clicked, this, [this](bool) { btnImprimirClick(); });
    FormCreate();
}

// Defined here because the unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
TfrmextratoMotoqueiro::~TfrmextratoMotoqueiro() = default;

void TfrmextratoMotoqueiro::FormCreate() {
    const QDate today = appclock::today();
    // The period starts as the current month so far: on 17 March it runs from 1 to 17 March, on 1
    // March it is that single day.
    ui->dtpInicio->setDate(QDate(today.year(), today.month(), 1));
    ui->dtpFim->setDate(today);

    CommandDataSet* couriers = TDMBUSCA::get().cdsListaMotoqueiro;
    couriers->close();
    couriers->open();
    ui->cbbMotoqueiro->clear();
    // Column 0 of the list must hold the courier's number, since loadStatement turns the box's
    // text back into the number it queries by.
    for (int row = 0; row < couriers->recordCount(); ++row)
        ui->cbbMotoqueiro->addItem(QString::number(couriers->valueAt(row, 0).toLongLong()));
}

void TfrmextratoMotoqueiro::btnConsultaClick() {
    loadStatement(Purpose::Show);
}
void TfrmextratoMotoqueiro::btnImprimirClick() {
    loadStatement(Purpose::Print);
}

void TfrmextratoMotoqueiro::loadStatement(Purpose purpose) {
    const bool orders = ui->rbCorridas->isChecked();
    // With neither kind chosen nothing is touched: the grid keeps its model and no report runs.
    if (!orders && !ui->rbDiaria->isChecked()) return;
    auto& busca = TDMBUSCA::get();
    CommandDataSet* statement = orders ? busca.cdsmotoqueiroAtendimento : busca.cdsExtratodiaria;

    // Printing leaves the grid on whichever model it already had.
    if (purpose == Purpose::Show) {
        ui->grdconsulta->setModel(orders ? dsatendimento : dsExtratodiaria);
        ui::keepGridColumnsFitted(ui->grdconsulta);
    }
    // Closed before the courier's number is read: a text that is no number leaves it empty.
    statement->close();
    const int matricula = regional::toInt(ui->cbbMotoqueiro->currentText());
    // Parameters are set by position, so both statements must take courier, start and end in this
    // order.
    statement->setParam(0, matricula);
    statement->setParam(1, datetexts::dayStart(ui->dtpInicio->date()));
    // The end reads back as 23:59:59, so the last day counts in full.
    statement->setParam(2, datetexts::dayEnd(ui->dtpFim->date()));
    statement->open();
    // An exception while reading the number or opening the statement leaves before this point, so
    // no report runs.
    if (purpose == Purpose::Print)
        reports::runReport(
            TRVMOTOQUEIRO::get().project,
            orders ? QStringLiteral("rptExtratoCorridas") : QStringLiteral("rptExtratoDiarias"),
            {{QStringLiteral("motoqueiro"), courierTitle(matricula)}});
}

// "1234 - JOÃO DA SILVA", or the number alone for a number no courier has; couriers who left are
// found too, as the statement may be theirs.
QString TfrmextratoMotoqueiro::courierTitle(int matricula) {
    CommandDataSet& couriers = *TDMBUSCA::get().cdsConsultaMotoqueiro;
    couriers.close();
    couriers.setParam(QStringLiteral("matricula"), QString::number(matricula));
    couriers.open();
    const QString nome = couriers.isEmpty() ? QString() : couriers.text(QStringLiteral("nome")).trimmed();
    // A courier found with a blank name also gets the number alone. The name is filled in last, so
    // a percent sign in it is not taken for a placeholder.
    return nome.isEmpty() ? QString::number(matricula) : QStringLiteral("%1 - %2").arg(matricula).arg(nome);
}
