#include "registry/ufrmMotoqueiroAusente.h"

#include "data/DataSetModel.h"
#include "data/modules/UDMRELATORIO.h"
#include "ui/ErrorHandler.h"
#include "ui/ReadOnlyGrid.h"
#include "ui_ufrmMotoqueiroAusente.h"

TfrmMotoqueiroAusente::TfrmMotoqueiroAusente(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmMotoqueiroAusente>()) {
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    ui->cbbTurno->setCurrentIndex(-1);  // no shift chosen yet
    ui::setUpGrid(ui->DBGrid1, new DataSetModel(TDMRELATORIO::get().cdsMotoqueiroAusente,
                                                {{"Nr_Matricula", {}}, {"Nm_Motoqueiro", {}}}, this));
    ui::onSignal(ui->btnConsulta, &QPushButton::clicked, this, [this](bool) { btnConsultaClick(); });
}

TfrmMotoqueiroAusente::~TfrmMotoqueiroAusente() = default;

void TfrmMotoqueiroAusente::btnConsultaClick() {
    // The shift code is the entry's position plus one: 1 to 4 the shifts, 5 the empty entry,
    // 0 when nothing is chosen.
    CommandDataSet* absent = TDMRELATORIO::get().cdsMotoqueiroAusente;
    absent->close();
    absent->setParam(0, ui->cbbTurno->currentIndex() + 1);
    absent->open();
    ui->lbltotal->setText(QString::number(absent->recordCount()));
}
