/*
 * Searches streets while the user types and shows them in a grid over a dataset of the TDMBUSCA
 * module. Each change of the text closes the dataset, binds the new pattern and opens it again. A
 * double click on a row puts that street's name in the search box, which starts the same search
 * once more.
 */
#include "registry/ufrmConsultaLogradouro.h"

#include "data/DataSetModel.h"
#include "data/modules/UDMBUSCA.h"
#include "ui/ErrorHandler.h"
#include "ui/ReadOnlyGrid.h"
#include "ui_ufrmConsultaLogradouro.h"

TfrmConsultaLogradouro::TfrmConsultaLogradouro(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmConsultaLogradouro>()) {
    ui->setupUi(this);
    QVector<GridColumn> columns;
    for (const char* name : {"ID_LOGRADOURO", "LOGRADOURO", "ENDERECO", "ID_BAIRRO", "BAIRRO_INICIO",
                             "BAIRRO_FIM", "REFERENCIA", "CIDADE", "UF", "CEP", "ANTIGA", "id_cidade"})
        columns.push_back({QString::fromLatin1(name), {}});
    ui::setUpGrid(ui->grdConsulta, new DataSetModel(TDMBUSCA::get().cdsConsultalogradouro, columns, this));

    ui::onSignal(ui->edtConsulta, &QLineEdit::textChanged, this,
                 [this](const QString&) { edtConsultaChange(); });
    ui::onSignal(ui->grdConsulta, &QTableView::doubleClicked, this,
                 [this](const QModelIndex& index) { grdConsultaDblClick(index); });
}

TfrmConsultaLogradouro::~TfrmConsultaLogradouro() = default;

// The dataset is closed first so that open() runs the query with the new value. Typing "RUA A"
// binds "RUA A%", and an emptied box binds "%" alone.
void TfrmConsultaLogradouro::edtConsultaChange() {
    // The operator's "%" and "_" stay wildcards; the text is still a bound value.
    CommandDataSet* streets = TDMBUSCA::get().cdsConsultalogradouro;
    streets->close();
    streets->setParam(0, ui->edtConsulta->text() + "%");
    streets->open();
}

void TfrmConsultaLogradouro::grdConsultaDblClick(const QModelIndex& index) {
    if (!index.isValid()) return;
    const CommandDataSet* streets = TDMBUSCA::get().cdsConsultalogradouro;
    // NOME_LOGRADOURO is not among the grid's columns, so it is read from the dataset by row. It
    // is copied before setText, whose change signal closes and reopens that dataset.
    const QString name =
        streets->textAt(index.row(), streets->columnIndex(QStringLiteral("NOME_LOGRADOURO")));
    // A char(70) name may come padded; the blanks would only narrow the next search.
    QString trimmed = name;
    while (trimmed.endsWith(u' ')) trimmed.chop(1);
    ui->edtConsulta->setText(trimmed);
}
