/*
 * Lists the couriers of a dataset owned by the TDMMOTOQUEIRO module and filters them by a chosen
 * column and value. A filter click opens the dataset, applies the filter and shows the count.
 * Lifting the filter or returning to the list page closes the dataset, so the next filter click
 * opens it again. The dataset outlives the window, so its state carries over from one window to
 * the next.
 */
#include "registry/ufrmMotoqueiro.h"

#include <QAction>
#include <QFont>

#include "data/DataSetModel.h"
#include "data/modules/UDMMOTOQUEIRO.h"
#include "ui/ErrorHandler.h"
#include "ui/LabelClick.h"
#include "ui/ReadOnlyGrid.h"
#include "ui_ufrmMotoqueiro.h"

namespace {

// The name column's title stands out in bold italics.
class CourierListModel : public DataSetModel {
  public:
    using DataSetModel::DataSetModel;
    // The range check comes before gridColumns() is indexed, and the short-circuit order keeps a
    // section outside the list from being read. Other columns and roles get the base class's
    // answer.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role == Qt::FontRole && orientation == Qt::Horizontal && section >= 0 &&
            section < gridColumns().size() && gridColumns()[section].field == QLatin1String("Nome")) {
            QFont f;
            f.setBold(true);
            f.setItalic(true);
            return f;
        }
        return DataSetModel::headerData(section, orientation, role);
    }
};

}  // namespace

// The chosen name goes straight to setFilter, so each must be a field of the dataset. Cidade, UF,
// Estado_Civel and Documentacao can be filtered on although the grid does not show them, while
// Matricula is shown but not offered.
const QStringList& TfrmMotoqueiro::filterColumns() {
    static const QStringList names{"Nome", "Endereco",     "Numero",  "Complemento",  "Bairro",      "Cidade",
                                   "UF",   "Telefone",     "Celular", "Estado_Civel", "Veiculo_Ano", "Placa",
                                   "Cor",  "Documentacao", "Modelo",  "Turno"};
    return names;
}

TfrmMotoqueiro::TfrmMotoqueiro(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmMotoqueiro>()) {
    ui->setupUi(this);
    setWindowState(windowState() | Qt::WindowMaximized);
    QVector<GridColumn> columns;
    for (const char* name : {"Matricula", "Nome", "Endereco", "Numero", "Complemento", "Bairro", "Telefone",
                             "Celular", "Veiculo_Ano", "Placa", "Cor", "Modelo", "Turno"})
        columns.push_back({QString::fromLatin1(name), {}});
    ui::setUpGrid(ui->DBGrid1,
                  new CourierListModel(TDMMOTOQUEIRO::get().cdsTodosMotoqueirosATivos, columns, this));

    ui::onSignal(ui->ac_Cadastro, &QAction::triggered, this, [this](bool) { ac_CadastroExecute(); });
    ui::onSignal(ui->ac_cNome, &QAction::triggered, this, [this](bool) { ac_cNomeExecute(); });
    ui::onSignal(ui->btnFiltra, &QPushButton::clicked, this, [this](bool) { btnFiltraClick(); });
    new ui::LabelClick(ui->lbldesativafiltro1, [this] { lbldesativafiltro1Click(); });
    FormCreate();
}

TfrmMotoqueiro::~TfrmMotoqueiro() = default;

void TfrmMotoqueiro::FormCreate() {
    // The list and any filter left on it are the module's: the window neither reopens nor resets them.
    ui->PageControl1->setCurrentWidget(ui->Consulta);
    ui->cbbMotoqueiro->addItems(filterColumns());
    // Starts without a criterion: the empty combo text makes btnFiltraClick return until the user
    // picks a column.
    ui->cbbMotoqueiro->setCurrentIndex(-1);
}

void TfrmMotoqueiro::btnFiltraClick() {
    const QString column = ui->cbbMotoqueiro->currentText();
    const QString value = ui->edtvalor->text();
    // Returning before open() means that an incomplete criterion neither fetches the list nor
    // changes a filter already set.
    if (column.isEmpty() || value.isEmpty()) return;
    CommandDataSet* couriers = TDMMOTOQUEIRO::get().cdsTodosMotoqueirosATivos;
    couriers->open();
    couriers->setFilter(column, value);
    ui->lblTotal->setText(QString::number(couriers->recordCount()));
}

// Lifts the filter and also closes the list, so the grid is left without rows until the next
// filter click instead of showing every courier.
void TfrmMotoqueiro::lbldesativafiltro1Click() {
    CommandDataSet* couriers = TDMMOTOQUEIRO::get().cdsTodosMotoqueirosATivos;
    couriers->clearFilter();
    couriers->close();
    ui->lblTotal->clear();
}

void TfrmMotoqueiro::ac_CadastroExecute() {
    ui->PageControl1->setCurrentWidget(ui->Cadastro);
}

// Going back to the list page closes the dataset as well, and the couriers are opened afresh by
// the next filter click.
void TfrmMotoqueiro::ac_cNomeExecute() {
    ui->PageControl1->setCurrentWidget(ui->Consulta);
    TDMMOTOQUEIRO::get().cdsTodosMotoqueirosATivos->close();
}
