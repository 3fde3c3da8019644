/*
 * Shows the orders of one month, day by day, in a grid and a bar chart fed by the same
 * TDMRELATORIO data set. The month comes from an editable combo box, and selectedMonth_ follows
 * its signals to tell an entry picked from the list from text typed by hand. btnConsultaClick
 * turns that index and the year into parameters and reopens the data set. Closing the dialog
 * closes the data set, which belongs to the module.
 */
#include "reports/ufrmtotalPedidodiames.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

#include "data/DataSetModel.h"
#include "data/Regional.h"
#include "data/modules/UDMRELATORIO.h"
#include "reports/CountChart.h"
#include "reports/GridStyle.h"
#include "ui/ErrorHandler.h"
#include "ui/GridColumns.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"
#include "ui_ufrmtotalPedidodiames.h"

TfrmtotalPedidodiames::TfrmtotalPedidodiames(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmtotalPedidodiames>()) {
    ui->setupUi(this);
    cdsRelPedidoMes = TDMRELATORIO::get().cdsRelPedidoMes;
    // Set before the signals are connected; selectedMonth_ already starts at -1 and agrees with
    // it.
    ui->cbbmes->setCurrentIndex(-1);  // no month at first
    ui::makeUpperCase(ui->cbbmes->lineEdit());
    // A month counts as chosen only when taken from the list; typing unchooses it.
    connect(ui->cbbmes, &QComboBox::currentIndexChanged, this, [this](int i) { selectedMonth_ = i; });
    // Picking the entry that is already current emits activated but not currentIndexChanged. With
    // entry 4 chosen and its text then edited, selectedMonth_ is -1, and picking entry 4 again
    // restores it only through this connection.
    connect(ui->cbbmes, &QComboBox::activated, this, [this](int i) { selectedMonth_ = i; });
    // textEdited reports the user's edits but not text set by code, so the text the combo box
    // fills in for a picked entry does not unchoose it.
    connect(ui->cbbmes->lineEdit(), &QLineEdit::textEdited, this, [this] { selectedMonth_ = -1; });

    dsRelPedidoMes = new DataSetModel(cdsRelPedidoMes,
                                      {{"dia", "Dia", 50}, {"total", "Total", 70}, {"status", {}, 90}}, this);
    ui->grdConsulta1->verticalHeader()->hide();
    ui->grdConsulta1->verticalHeader()->setDefaultSectionSize(22);
    ui->grdConsulta1->setModel(dsRelPedidoMes);
    ui::keepGridColumnsFitted(ui->grdConsulta1);
    // grdConsulta1DrawColumnCell
    reports::shadeRows(*dsRelPedidoMes, ui->grdConsulta1, [](const DataSet& ds, int row) {
        return reports::dayShade(reports::rowInteger(ds, row, "total"));
    });
    chart = new reports::CountChart(ui->chtPedidos, cdsRelPedidoMes, "dia", "total",
                                    QStringLiteral("Pedidos por dia"), 0, this);

    ui::onSignal(ui->btnConsulta, &QPushButton::clicked, this, [this](bool) { btnConsultaClick(); });
}

TfrmtotalPedidodiames::~TfrmtotalPedidodiames() = default;

QComboBox* TfrmtotalPedidodiames::cbbmes() const {
    return ui->cbbmes;
}
QLineEdit* TfrmtotalPedidodiames::edtAno() const {
    return ui->edtAno;
}
QTableView* TfrmtotalPedidodiames::grdConsulta1() const {
    return ui->grdConsulta1;
}

void TfrmtotalPedidodiames::btnConsultaClick() {
    // Only the texts are tested here: a month typed by hand passes and reaches monthParameter as
    // -1.
    if (ui->cbbmes->currentText().isEmpty() || ui->edtAno->text().isEmpty()) {
        ui::messages().warning(QStringLiteral("Informe uma data valida !"));
        ui->cbbmes->setFocus();
        return;
    }
    // Closed first: a year that is not a number leaves the grid empty.
    cdsRelPedidoMes->close();
    cdsRelPedidoMes->setParam(QStringLiteral("mes"), reports::monthParameter(selectedMonth_));
    cdsRelPedidoMes->setParam(QStringLiteral("ano"), regional::toInt(ui->edtAno->text()));
    cdsRelPedidoMes->open();
}

void TfrmtotalPedidodiames::FormClose() {
    cdsRelPedidoMes->close();
}

void TfrmtotalPedidodiames::done(int result) {
    ui::guarded([this] { FormClose(); });
    QDialog::done(result);
}
