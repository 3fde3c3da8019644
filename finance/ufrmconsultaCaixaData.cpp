/*
 * Takes one day, today to begin with, and prints its cash report through finance::printCashReport
 * at each press of the button.
 */
#include "finance/ufrmconsultaCaixaData.h"

#include <QPushButton>

#include "data/Clock.h"
#include "finance/CashReport.h"
#include "ui/ErrorHandler.h"
#include "ui_ufrmconsultaCaixaData.h"

TfrmconsultaCaixaData::TfrmconsultaCaixaData(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmconsultaCaixaData>()) {
    ui->setupUi(this);
    ui::onSignal(ui->btnConsulta, &QPushButton::clicked, this, [this](bool) { btnConsultaClick(); });
    FormCreate();
}

TfrmconsultaCaixaData::~TfrmconsultaCaixaData() = default;

void TfrmconsultaCaixaData::FormCreate() {
    ui->dtpdata->setDate(appclock::today());
}

void TfrmconsultaCaixaData::btnConsultaClick() {
    const QDate day = ui->dtpdata->date();
    // The same date goes in twice because printCashReport takes the first and the last day of a
    // span.
    finance::printCashReport(day, day, QStringLiteral("rptrelatoriocaixa"));
}
