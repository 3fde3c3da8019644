/*
 * Shows the customers of a dataset owned by the TDMBUSCA module in a grid, with a filter by column
 * and value. The first filter click opens the dataset, later ones change the filter, and the label
 * under it can lift the filter again. The grid model asks this window for each row's shade. A
 * double click passes the row's telephone to the call area, closes the dataset and ends the
 * dialog.
 */
#include "registry/ufrmCliente.h"

#include <QAction>
#include <QItemSelectionModel>

#include "data/DataSetModel.h"
#include "data/modules/UDMBUSCA.h"
#include "ui/CallAreaLink.h"
#include "ui/ErrorHandler.h"
#include "ui/LabelClick.h"
#include "ui/PaletteShades.h"
#include "ui/ReadOnlyGrid.h"
#include "ui_ufrmCliente.h"

// The names go unchanged from the combo box to setFilter, so they must be the dataset's field
// names. DataCad, TELEFONE and CHAMADAS are shown in the grid but not offered here.
const QStringList& TfrmCliente::filterColumns() {
    static const QStringList names{"NOME",       "LOGRADOURO", "Endereco", "COMPLEMENTO",        "ANTIGA",
                                   "BAIRRO",     "CIDADE",     "CEP",      "CATEGORIA_TELEFONE", "USUARIO",
                                   "REFERENCIA", "PONTO",      "UF"};
    return names;
}

TfrmCliente::TfrmCliente(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmCliente>()) {
    ui->setupUi(this);
    setWindowState(windowState() | Qt::WindowMaximized);

    QVector<GridColumn> columns;
    for (const char* name :
         {"DataCad", "TELEFONE", "NOME", "LOGRADOURO", "Endereco", "COMPLEMENTO", "ANTIGA", "BAIRRO",
          "CIDADE", "CEP", "CATEGORIA_TELEFONE", "USUARIO", "REFERENCIA", "CHAMADAS", "PONTO", "UF"}) {
        GridColumn c{QString::fromLatin1(name), {}};
        if (c.field == "TELEFONE" || c.field == "CHAMADAS") c.alignment = Qt::AlignCenter;
        columns.push_back(c);
    }
    model_ = new DataSetModel(TDMBUSCA::get().cdsConsultaDadosCliente, columns, this);
    // Both callbacks start from the same shade, so the text colour always fits the background. An
    // invalid colour means the row keeps the grid's default look.
    model_->setRowBackground([this](const DataSet&, int row) { return DBGrid1DrawColumnCell(row); });
    model_->setRowForeground([this](const DataSet&, int row) {
        const QColor shade = DBGrid1DrawColumnCell(row);
        return shade.isValid() ? ui::readableTextOn(shade, ui->DBGrid1->palette()) : QColor();
    });
    ui::setUpGrid(ui->DBGrid1, model_);

    ui::onSignal(ui->ac_Cadastro, &QAction::triggered, this, [this](bool) { ac_CadastroExecute(); });
    ui::onSignal(ui->ac_cNome, &QAction::triggered, this, [this](bool) { ac_cNomeExecute(); });
    ui::onSignal(ui->btnFiltra, &QPushButton::clicked, this, [this](bool) { btnFiltraClick(); });
    new ui::LabelClick(ui->lbldesativafiltro1, [this] { lbldesativafiltro1Click(); });
    ui::onSignal(ui->DBGrid1, &QTableView::doubleClicked, this,
                 [this](const QModelIndex& index) { DBGrid1DblClick(index); });
    FormCreate();
}

TfrmCliente::~TfrmCliente() = default;

void TfrmCliente::FormCreate() {
    // The list is fetched at the first filter, not before.
    ui->PageControl1->setCurrentWidget(ui->Consulta);
    ui->cbbMotoqueiro->addItems(filterColumns());
    // With no entry current the combo box's text is empty, and btnFiltraClick does nothing until a
    // column is picked.
    ui->cbbMotoqueiro->setCurrentIndex(-1);
}

// The dataset is opened before the filter is set, and the count is read last so that it reflects
// the filter just applied.
void TfrmCliente::btnFiltraClick() {
    const QString column = ui->cbbMotoqueiro->currentText();
    const QString value = ui->edtvalor->text();
    if (column.isEmpty() || value.isEmpty()) return;
    CommandDataSet* customers = TDMBUSCA::get().cdsConsultaDadosCliente;
    customers->open();
    customers->setFilter(column, value);
    ui->lblTotal->setText(QString::number(customers->recordCount()));
}

// The dataset stays open, so the grid can show the full list again without a new fetch.
void TfrmCliente::lbldesativafiltro1Click() {
    TDMBUSCA::get().cdsConsultaDadosCliente->clearFilter();
    ui->lblTotal->clear();
}

QColor TfrmCliente::DBGrid1DrawColumnCell(int row) const {
    const DataSet& customers = *TDMBUSCA::get().cdsConsultaDadosCliente;
    const int column = customers.columnIndex(QStringLiteral("CATEGORIA_TELEFONE"));
    if (column < 0) return {};
    const QItemSelectionModel* selection = ui->DBGrid1->selectionModel();
    // A selected row keeps the default look, otherwise the shade would hide the selection.
    if (selection && selection->isRowSelected(row, QModelIndex())) return {};
    // char(30) on the server: the category may come padded.
    const QString categoria = customers.textAt(row, column);
    // "RESIDENCIAL" has 11 characters, so from a char(30) column it can arrive with 19 blanks
    // behind it, and an untrimmed comparison would fail.
    if (QStringView(categoria).trimmed() != u"RESIDENCIAL") return {};
    return ui::inactiveCaptionText(ui->DBGrid1->palette());
}

// The telephone is copied out before the dataset is closed, because the row is gone afterwards.
// The dialog also ends with accept() when there is no call area to take the number.
void TfrmCliente::DBGrid1DblClick(const QModelIndex& index) {
    if (!index.isValid()) return;
    CommandDataSet* customers = TDMBUSCA::get().cdsConsultaDadosCliente;
    const QString telefone =
        customers->textAt(index.row(), customers->columnIndex(QStringLiteral("TELEFONE")));
    if (ui::CallAreaLink* callArea = ui::callArea()) callArea->handBackTelephone(telefone);
    customers->close();
    accept();
}

void TfrmCliente::ac_CadastroExecute() {
    ui->PageControl1->setCurrentWidget(ui->Cadastro);
}

void TfrmCliente::ac_cNomeExecute() {
    ui->PageControl1->setCurrentWidget(ui->Consulta);
}
