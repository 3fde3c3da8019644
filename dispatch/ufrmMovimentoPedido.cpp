/*
 * Shows the orders on two pages, one for the plain list and one for filtering. Each page has its
 * own grid and model, but both models read the one cdsMovimentoPedido, so a filter or a reopening
 * affects both pages. The actions take the row from a grid and use it directly as the dataset's
 * row, then open the dialog for updating, cancelling or history. The list is read again on each
 * show and by the refresh, query and filter-off commands, and after a cancellation through
 * ui::afterCommit.
 */
#include "dispatch/ufrmMovimentoPedido.h"

#include <QAction>
#include <QKeyEvent>

#include "data/DataSetModel.h"
#include "data/modules/UDMBUSCA.h"
#include "data/SessionUser.h"
#include "dispatch/OrderChanges.h"
#include "dispatch/ufrmAtualizaPedido.h"
#include "dispatch/ufrmCancelaPedido.h"
#include "dispatch/ufrmHistorico.h"
#include "ui/AfterCommit.h"
#include "ui/ErrorHandler.h"
#include "ui/KeyFilters.h"
#include "ui/LabelClick.h"
#include "ui/ReadOnlyGrid.h"
#include "ui/ShowModalForm.h"
#include "ui_ufrmMovimentoPedido.h"

namespace {

QVector<GridColumn> listColumns() {
    const auto centred = Qt::AlignCenter;
    return {{"RecNo", {}},
            {"ID_MOTOQUEIRO", "Moto"},
            {"TELEFONE", "Telefone", 0, centred},
            {"SOLICITANTE", "Solicitante"},
            {"Endereco", {}},
            {"BAIRRO", {}},
            {"VALOR", "R$", 0, centred},
            {"CATEGORIA_TELEFONE", "Telefone ?"},
            {"USUARIO", "Usuario"},
            {"Data", {}},
            {"OBS", {}},
            {"CANCELADO", "Cancelado"}};
}

// A cancelled order stays in the list, greyed, its reason in the last column.
void greyCancelled(DataSetModel* model) {
    model->setRowForeground([](const DataSet& orders, int row) {
        // QColor() is Qt's invalid colour and stands for no colour of its own; only cancelled rows
        // get grey.
        return dispatch::isCancelled(orders, row) ? QColor(Qt::gray) : QColor();
    });
}

// Called once for each grid. A grid keeps its own model and current cell, while the rows come from
// the same dataset.
DataSetModel* showList(QTableView* grid, QObject* owner) {
    auto* model = new DataSetModel(TDMBUSCA::get().cdsMovimentoPedido, listColumns(), owner);
    greyCancelled(model);
    ui::setUpGrid(grid, model);
    return model;
}

}  // namespace

const QStringList& TfrmMovimentoPedido::filterColumns() {
    static const QStringList names{"RecNo",   "SOLICITANTE",        "Endereco", "ANTIGA", "BAIRRO",
                                   "TRAJETO", "CATEGORIA_TELEFONE", "USUARIO",  "OBS",    "ID_MOTOQUEIRO"};
    // The static list is built on the first call and lives until the program ends, so the returned
    // reference stays valid.
    return names;
}

TfrmMovimentoPedido::TfrmMovimentoPedido(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmMovimentoPedido>()) {
    ui->setupUi(this);
    setWindowState(windowState() | Qt::WindowMaximized);
    movimento_ = showList(ui->grdMovimento, this);
    consulta_ = showList(ui->grdConsulta, this);

    ui::onSignal(ui->ac_Atualiza, &QAction::triggered, this, [this](bool) { ac_AtualizaExecute(); });
    ui::onSignal(ui->ac_Consulta, &QAction::triggered, this, [this](bool) { ac_ConsultaExecute(); });
    ui::onSignal(ui->ac_Sair, &QAction::triggered, this, [this](bool) { ac_SairExecute(); });
    ui::onSignal(ui->ac_Cancela, &QAction::triggered, this, [this](bool) { ac_CancelaExecute(); });
    ui::onSignal(ui->ac_Historico, &QAction::triggered, this, [this](bool) { ac_HistoricoExecute(); });
    // Only level 3 reads the history; the server refuses it to any other level as well.
    ui->ac_Historico->setVisible(SessionUser().isAdministrator());
    ui->ac_Historico->setEnabled(SessionUser().isAdministrator());
    ui::onSignal(ui->btnFiltra, &QPushButton::clicked, this, [this](bool) { btnFiltraClick(); });
    new ui::LabelClick(ui->lbldesativafiltro1, [this] { lbldesativafiltro1Click(); });
    for (QTableView* grid : {ui->grdMovimento, ui->grdConsulta})
        ui::onSignal(grid, &QTableView::doubleClicked, this,
                     [this](const QModelIndex& i) { grdDblClick(i); });
    // Enter has to be caught before the grid handles it itself, hence a preview of the keys and
    // not a signal.
    new ui::KeyPreview(this,
                       [this](QWidget* receiver, QKeyEvent* key) { return FormKeyPress(receiver, key); });
    FormCreate();
}

TfrmMovimentoPedido::~TfrmMovimentoPedido() = default;

void TfrmMovimentoPedido::FormCreate() {
    ui->PageControl1->setCurrentWidget(ui->Movimento);
    ui->cbbTabela->addItems(filterColumns());
    // Without this the combo would start on "RecNo", its first entry, and a value alone would be
    // enough to filter.
    ui->cbbTabela->setCurrentIndex(-1);
}

void TfrmMovimentoPedido::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Qt calls showEvent directly, not through ui::onSignal as with the buttons, so an error from
    // reopening the list needs its own guard here.
    ui::guarded([this] { FormShow(); });
}

void TfrmMovimentoPedido::FormShow() {
    reopenList();
}

void TfrmMovimentoPedido::reopenList() {
    CommandDataSet* list = TDMBUSCA::get().cdsMovimentoPedido;
    list->close();
    list->open();
}

void TfrmMovimentoPedido::ac_AtualizaExecute() {
    ui->PageControl1->setCurrentWidget(ui->Movimento);
    // The filter goes before the reading, so this page comes back with the full list;
    // ac_ConsultaExecute does not clear it.
    TDMBUSCA::get().cdsMovimentoPedido->clearFilter();
    reopenList();
}

void TfrmMovimentoPedido::ac_ConsultaExecute() {
    ui->PageControl1->setCurrentWidget(ui->Consulta);
    reopenList();
    // Counted after the reopening, so the label matches the rows just read.
    ui->lblTotal->setText(QString::number(TDMBUSCA::get().cdsMovimentoPedido->recordCount()));
}

void TfrmMovimentoPedido::ac_SairExecute() {
    close();
}

void TfrmMovimentoPedido::ac_CancelaExecute() {
    // Each grid has its own current cell, so the row must come from the page in view; the other
    // grid may stand on a different order.
    QTableView* grid = ui->PageControl1->currentWidget() == ui->Consulta ? ui->grdConsulta : ui->grdMovimento;
    CommandDataSet* list = TDMBUSCA::get().cdsMovimentoPedido;
    // Row -1, when no cell is current, ends here too, because cancelListedOrder returns false for
    // it just as for a dialog left without confirming.
    if (!list->isOpen() || !cancelListedOrder(this, *list, grid->currentIndex().row())) return;
    // Reading again only after the commit lets the list show the order as cancelled; the total is
    // then taken from the new rows.
    ui::afterCommit([this] {
        reopenList();
        ui->lblTotal->setText(QString::number(TDMBUSCA::get().cdsMovimentoPedido->recordCount()));
    });
}

void TfrmMovimentoPedido::ac_HistoricoExecute() {
    // The level is checked again here, so the method does not depend on the action being hidden
    // and disabled.
    if (!SessionUser().isAdministrator()) return;
    QTableView* grid = ui->PageControl1->currentWidget() == ui->Consulta ? ui->grdConsulta : ui->grdMovimento;
    const QModelIndex at = grid->currentIndex();
    CommandDataSet* list = TDMBUSCA::get().cdsMovimentoPedido;
    if (!at.isValid() || list->isEmpty()) return;
    // integer() reads the current row, so the grid's row must be set first. The history dialog
    // receives only the order number.
    list->setCurrentRow(at.row());
    ui::ShowModalForm<TfrmHistorico>(list->integer(QStringLiteral("ID_PEDIDO")), this);
}

void TfrmMovimentoPedido::btnFiltraClick() {
    const QString column = ui->cbbTabela->currentText();
    const QString value = ui->edtvalor->text();
    // Both a column and a value are needed; with either one empty the filter already in force
    // stays as it is.
    if (column.isEmpty() || value.isEmpty()) return;
    CommandDataSet* list = TDMBUSCA::get().cdsMovimentoPedido;
    list->open();
    list->setFilter(column, value);
    // Read after setFilter, so the total follows the filter.
    ui->lblTotal->setText(QString::number(list->recordCount()));
}

void TfrmMovimentoPedido::lbldesativafiltro1Click() {
    TDMBUSCA::get().cdsMovimentoPedido->clearFilter();
    reopenList();
    ui->PageControl1->setCurrentWidget(ui->Movimento);
    // With column and value emptied, btnFiltraClick does nothing until both are given again.
    ui->cbbTabela->setCurrentIndex(-1);
    ui->cbbTabela->setEditText(QString());
    ui->edtvalor->clear();
}

bool TfrmMovimentoPedido::FormKeyPress(QWidget* receiver, QKeyEvent* key) {
    // Enter on a row does what a double click does: an order is reassigned without the mouse.
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The Enter of the numeric keypad carries KeypadModifier, which is masked out so that it
    // counts as plain Enter; Shift+Enter or Ctrl+Enter return false and go on to the controls.
    if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    for (QTableView* grid : {ui->grdMovimento, ui->grdConsulta}) {
        // A table view draws its cells in a viewport, a widget of its own, so either of the two
        // may be the receiver.
        if (receiver != grid && receiver != grid->viewport()) continue;
        ui::guarded([this, grid] { grdDblClick(grid->currentIndex()); });
        // The key counts as used even when no row was current or the dialog reported an error, so
        // the grid does not act on it as well.
        return true;
    }
    return false;
}

void TfrmMovimentoPedido::grdDblClick(const QModelIndex& index) {
    if (!index.isValid()) return;
    // TfrmAtualizaPedido is given no order number and reads the list's current row in its
    // constructor; without this line it would show whichever order was current before.
    TDMBUSCA::get().cdsMovimentoPedido->setCurrentRow(index.row());
    ui::ShowModalForm<TfrmAtualizaPedido>(this);
}
