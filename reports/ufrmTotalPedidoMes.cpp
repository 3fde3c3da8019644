/*
 * Shows the orders of a chosen year, month by month, in a grid and a bar chart. The constructor
 * ties both views to one data set held by TDMRELATORIO, so a query has no view to fill itself.
 * btnConsultaClick closes that data set, sets the year and opens it again. The data set is not the
 * dialog's own, which is why done closes it on the way out.
 */
#include "reports/ufrmTotalPedidoMes.h"

#include <QHeaderView>
#include <QPushButton>

#include "data/DataSetModel.h"
#include "data/Regional.h"
#include "data/modules/UDMRELATORIO.h"
#include "reports/CountChart.h"
#include "reports/GridStyle.h"
#include "ui/ErrorHandler.h"
#include "ui/GridColumns.h"
#include "ui/Messages.h"
#include "ui_ufrmTotalPedidoMes.h"

TfrmTotalPedidoMes::TfrmTotalPedidoMes(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmTotalPedidoMes>()) {
    ui->setupUi(this);
    cdsPedidoMensal = TDMRELATORIO::get().cdsPedidoMensal;
    ui->cbbAno->setCurrentIndex(0);  // "2008"

    const auto centred = Qt::AlignHCenter | Qt::AlignVCenter;
    dsPedidoMensal = new DataSetModel(
        cdsPedidoMensal,
        {{"mes", {}, 50, centred}, {"extenso", {}, 110}, {"total", {}, 70, centred}, {"Meta", {}, 180}},
        this);
    ui->grdConsulta1->verticalHeader()->hide();
    ui->grdConsulta1->verticalHeader()->setDefaultSectionSize(22);
    ui->grdConsulta1->setModel(dsPedidoMensal);
    reports::boldItalicTitles(ui->grdConsulta1);
    ui::keepGridColumnsFitted(ui->grdConsulta1);
    // grdConsulta1DrawColumnCell
    reports::shadeRows(*dsPedidoMensal, ui->grdConsulta1, [](const DataSet& ds, int row) {
        // The row's shade depends on its "total" alone, read as a whole number and judged by
        // monthShade.
        return reports::monthShade(reports::rowInteger(ds, row, "total"));
    });
    chart = new reports::CountChart(ui->chtPedidos, cdsPedidoMensal, "extenso", "total",
                                    QStringLiteral("Pedidos por mês"), 3, this);

    ui::onSignal(ui->btnConsulta, &QPushButton::clicked, this, [this](bool) { btnConsultaClick(); });
}

// Defined here because unique_ptr needs the complete Ui type to delete it, and the header only
// forward declares that type.
TfrmTotalPedidoMes::~TfrmTotalPedidoMes() = default;

QComboBox* TfrmTotalPedidoMes::cbbAno() const {
    return ui->cbbAno;
}
QTableView* TfrmTotalPedidoMes::grdConsulta1() const {
    return ui->grdConsulta1;
}

void TfrmTotalPedidoMes::btnConsultaClick() {
    const QString year = ui->cbbAno->currentText();
    // With no year the method returns before touching the data set, so the result of an earlier
    // query stays on view.
    if (year.isEmpty()) {
        ui::messages().warning(QStringLiteral("Informe o ano correto para consutla"));
        ui->cbbAno->setFocus();
        return;
    }
    // Closed first: a year that is not a number leaves the grid empty.
    cdsPedidoMensal->close();
    cdsPedidoMensal->setParam(QStringLiteral("ano"), regional::toInt(year));
    cdsPedidoMensal->open();
}

void TfrmTotalPedidoMes::FormClose() {
    cdsPedidoMensal->close();
}

void TfrmTotalPedidoMes::done(int result) {
    // The data set is closed before QDialog::done hides the dialog and emits finished.
    ui::guarded([this] { FormClose(); });
    QDialog::done(result);
}
