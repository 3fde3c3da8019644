/*
 * Looks up streets by old or current name at each change of the text box and shows them in a grid
 * bound to a dataset of the TDMBUSCA module.
 */
#include "registry/ufrmConsultaRuasAntigas.h"

#include "data/DataSetModel.h"
#include "data/modules/UDMBUSCA.h"
#include "ui/ErrorHandler.h"
#include "ui/ReadOnlyGrid.h"
#include "ui_ufrmConsultaRuasAntigas.h"

TfrmConsultaRuasAntigas::TfrmConsultaRuasAntigas(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmConsultaRuasAntigas>()) {
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    QVector<GridColumn> columns;
    for (const char* name : {"ANTIGA", "NOME", "BAIRRO", "SETOR", "CEP"})
        columns.push_back({QString::fromLatin1(name), {}});
    ui::setUpGrid(ui->DBGrid1, new DataSetModel(TDMBUSCA::get().cdsConsultaRuasAntigas, columns, this));
    ui::onSignal(ui->edtAntiga, &QLineEdit::textChanged, this, [this](const QString&) { edtAntigaChange(); });
}

TfrmConsultaRuasAntigas::~TfrmConsultaRuasAntigas() = default;

// One pattern serves both parameters, so a single box searches both names: "SAO" binds "SAO%" to
// antiga and to nome. Both are set between close and open, so the new query never runs with one
// old value.
void TfrmConsultaRuasAntigas::edtAntigaChange() {
    const QString pattern = ui->edtAntiga->text() + "%";
    CommandDataSet* streets = TDMBUSCA::get().cdsConsultaRuasAntigas;
    streets->close();
    streets->setParam(QStringLiteral("antiga"), pattern);
    streets->setParam(QStringLiteral("nome"), pattern);
    streets->open();
}
