/*
 * Lists the orders of a chosen day or shift in a grid, prints that list and cancels an order
 * picked from it. Grid, report and cancellation all work on one dataset, cdsConsultapedido of the
 * report data module. A search closes it, sets the period and reopens it; printing and cancelling
 * do nothing until it is open. A successful cancellation hands over a repeat of the search, which
 * brings the grid up to date.
 */
#include "dispatch/ufrmconsultaPedido.h"

#include <QAction>
#include <QHeaderView>

#include "data/Clock.h"
#include "data/DataSetModel.h"
#include "data/DateTexts.h"
#include "data/modules/ReportProjectInfo.h"
#include "data/modules/UDMRELATORIO.h"
#include "data/modules/URVPEDIDOS.h"
#include "dispatch/OrderChanges.h"
#include "dispatch/ufrmCancelaPedido.h"
#include "reports/engine/ReportRunner.h"
#include "ui/AfterCommit.h"
#include "ui/ErrorHandler.h"
#include "ui/GridColumns.h"
#include "ui_ufrmconsultaPedido.h"

TfrmconsultaPedido::TfrmconsultaPedido(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmconsultaPedido>()) {
    ui->setupUi(this);
    setWindowState(windowState() | Qt::WindowMaximized);

    QVector<GridColumn> columns;
    // ENDEREÇO is not plain ASCII, so the names are decoded as UTF-8; taken as Latin-1 its Ç would
    // turn into two other characters.
    for (const char* name : {"RecNo", "DAtacad", "ID_MOTOQUEIRO", "TELEFONE", "SOLICITANTE", "ENDEREÇO",
                             "BAIRRO", "CATEGORIA_TELEFONE", "USUARIO", "CANCELADO"})
        columns.push_back({QString::fromUtf8(name), {}});
    auto* model = new DataSetModel(TDMRELATORIO::get().cdsConsultapedido, columns, this);
    // A cancelled order stays listed, greyed, its reason in the last column.
    model->setRowForeground([](const DataSet& orders, int row) {
        return dispatch::isCancelled(orders, row) ? QColor(Qt::gray) : QColor();
    });
    ui->grdConsulta1->setModel(model);
    ui->grdConsulta1->setWordWrap(false);
    ui::keepGridColumnsFitted(ui->grdConsulta1);
    ui->grdConsulta1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->grdConsulta1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->grdConsulta1->verticalHeader()->hide();

    ui::onSignal(ui->btnConsulta, &QPushButton::clicked, this, [this](bool) { btnConsultaClick(); });
    ui::onSignal(ui->btnImprimir, &QPushButton::clicked, this, [this](bool) { btnImprimirClick(); });
    ui::onSignal(ui->btnCancela, &QPushButton::clicked, this, [this](bool) { btnCancelaClick(); });
    // F8 anywhere in the window, as in the movement list.
    auto* cancelKey = new QAction(this);
    cancelKey->setShortcut(QKeySequence(QString::fromLatin1(dispatch::kCancelKey)));
    addAction(cancelKey);
    ui::onSignal(cancelKey, &QAction::triggered, this, [this](bool) { btnCancelaClick(); });
    // Has to follow setupUi: the date box it fills does not exist before that.
    FormCreate();
}

TfrmconsultaPedido::~TfrmconsultaPedido() {
    // An exception leaving a destructor would end the program, so the closing runs inside
    // ui::guarded.
    ui::guarded([this] { FormDestroy(); });
}

void TfrmconsultaPedido::FormCreate() {
    ui->dtpData->setDate(appclock::today());
}

void TfrmconsultaPedido::FormDestroy() {
    // The dataset comes from the data module, not from this window; closing it makes
    // btnImprimirClick and btnCancelaClick wait for a new search when the window is next opened.
    TDMRELATORIO::get().cdsConsultapedido->close();
}

void TfrmconsultaPedido::btnConsultaClick() {
    const QDate d = ui->dtpData->date();
    // With no option checked the method returns before it touches the dataset, so the previous
    // list and its total stay.
    datetexts::Period period;
    if (ui->rbData->isChecked())
        period = datetexts::wholeDays(d, d);
    else if (ui->rbNoite->isChecked())
        period = datetexts::nightShift(d);
    else if (ui->rbDia->isChecked())
        period = datetexts::dayShift(d);
    else
        return;

    CommandDataSet* orders = TDMRELATORIO::get().cdsConsultapedido;
    // Closed first and opened last, so that the query runs with both new bounds: parameter 0 is
    // the start of the period, parameter 1 its end.
    orders->close();
    orders->setParam(0, period.first);
    orders->setParam(1, period.last);
    orders->open();
    ui->lblTotal->setText(QString::number(orders->recordCount()) + " pedidos");
}

ReportProjectInfo TfrmconsultaPedido::reportProject() {
    // The order reports' titles; a project file of its own, so the period report is untouched.
    ReportProjectInfo project = TRVPEDIDOS::get().project;
    project.projectName = QStringLiteral("RvConsultaPedido");
    project.projectFile = QStringLiteral("RELATORIOS\\ConsultaPedido.rav");
    // Ties the report's data name to the dataset behind the grid, so paper and screen show the
    // same search.
    project.connections = {{QStringLiteral("RvDsConsultaPedido"), TDMRELATORIO::get().cdsConsultapedido}};
    return project;
}

void TfrmconsultaPedido::btnImprimirClick() {
    // Prints what the search lists; before the first search there is nothing to print.
    if (!TDMRELATORIO::get().cdsConsultapedido->isOpen()) return;
    ReportProjectInfo project = reportProject();
    reports::runReport(project, QString::fromLatin1(kReportName));
}

void TfrmconsultaPedido::btnCancelaClick() {
    CommandDataSet* orders = TDMRELATORIO::get().cdsConsultapedido;
    // With no current cell row() is -1, and cancelListedOrder receives that value as it is. A
    // false result leaves the list alone.
    if (!orders->isOpen() || !cancelListedOrder(this, *orders, ui->grdConsulta1->currentIndex().row()))
        return;
    // The repeated search reads the date and the option as they stand when it runs.
    ui::afterCommit([this] { btnConsultaClick(); });
}
