/*
 * Lists totals per neighbourhood for the day or night shifts of a period and prints the rows
 * already loaded. btnOkClick turns the chosen shift and dates into the two limits of the query.
 * Printing does not look at the radio buttons, which may have changed since; it works the shift
 * out from the limit stored in the dataset's parameters.
 */
#include "reports/ufrmRelBairroTurno.h"

#include <QPushButton>

#include "data/Clock.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/DateTexts.h"
#include "data/modules/UDMRELATORIO.h"
#include "data/modules/URMAdm.h"
#include "reports/StatisticsRules.h"
#include "reports/engine/ReportRunner.h"
#include "ui/ErrorHandler.h"
#include "ui/GridColumns.h"
#include "ui_ufrmRelBairroTurno.h"

TfrmRelBairroTurno::TfrmRelBairroTurno(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmRelBairroTurno>()) {
    ui->setupUi(this);
    cdsRelBairroTurno = TDMRELATORIO::get().cdsRelBairroTurno;
    dsRelBairroTurno =
        new DataSetModel(cdsRelBairroTurno,
                         {{"bairro", {}, 300}, {"Total", {}, 100, Qt::AlignRight | Qt::AlignVCenter}}, this);
    ui->grdConsulta->setModel(dsRelBairroTurno);
    ui::keepGridColumnsFitted(ui->grdConsulta);

    ui::onSignal(ui->btnOk, &QPushButton::clicked, this, [this](bool) { btnOkClick(); });
    ui::onSignal(ui->btnImprimir, &QPushButton::clicked, this, [this](bool) { btnImprimirClick(); });
    FormCreate();
}

TfrmRelBairroTurno::~TfrmRelBairroTurno() = default;

void TfrmRelBairroTurno::FormCreate() {
    ui->dtpDataInicio->setDate(appclock::today());
    ui->dtpdataFim->setDate(appclock::today());
}

void TfrmRelBairroTurno::btnOkClick() {
    // With neither shift chosen, the rows already loaded stay as they are.
    if (!ui->rbDia->isChecked() && !ui->rbNoite->isChecked()) return;
    const auto shift = ui->rbDia->isChecked() ? reports::Shift::Dia : reports::Shift::Noite;
    cdsRelBairroTurno->close();
    const datetexts::Period p =
        reports::shiftPeriod(shift, ui->dtpDataInicio->date(), ui->dtpdataFim->date());
    cdsRelBairroTurno->setParam(QStringLiteral("dataI"), p.first);
    cdsRelBairroTurno->setParam(QStringLiteral("dataF"), p.last);
    cdsRelBairroTurno->open();
}

namespace {

// "Dia" or "Noite": the shift the dataset's rows were asked for, told by the start of their
// period (the rows may come from an earlier opening of the window); empty for any other period.
QString shiftOfRows(CommandDataSet& rows) {
    // Reads back the text that btnOkClick stored as the lower limit. If it was not set, the date
    // below is invalid and the result is empty.
    const QString start = rows.params().get(QStringLiteral("dataI")).toString();
    // The day comes before the month: "2009/15/03" is 15 March 2009. The first ten characters are
    // the date; the rest is left for the comparisons below.
    const QDate day = QDate::fromString(start.left(10), QStringLiteral("yyyy/dd/MM"));
    if (!day.isValid()) return {};
    if (start == datetexts::dayShiftStart(day)) return QStringLiteral("Dia");
    // nightShiftStart is asked for the following day: a start dated 15 March is compared with the
    // night shift of 16 March.
    if (start == datetexts::nightShiftStart(day.addDays(1))) return QStringLiteral("Noite");
    return {};
}

}  // namespace

// Prints the rows the grid shows, without asking the server again.
void TfrmRelBairroTurno::btnImprimirClick() {
    // The report prints this text where it has {value:turno}; the name here must match the one in
    // the report.
    reports::runReport(TRMAdm::get().project, QStringLiteral("rptRelbairroTurno"),
                       {{QStringLiteral("turno"), shiftOfRows(*cdsRelBairroTurno)}});
}
