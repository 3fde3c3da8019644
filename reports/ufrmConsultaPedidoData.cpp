/*
 * Shows the orders between two dates in a grid and prints them. Both buttons go through
 * loadPeriod, which reopens the dataset for the dates in the edits. The grid sees the rows through
 * a DataSetModel, while the print has runReport read the current rows of the report's data
 * connections. The dataset comes from the TDMBUSCA module and is not owned here, so its rows and
 * parameters are shared with whatever else uses it.
 */
#include "reports/ufrmConsultaPedidoData.h"

#include <QPushButton>
#include <QStyledItemDelegate>

#include "data/Clock.h"
#include "data/DataSetModel.h"
#include "data/DateTexts.h"
#include "data/modules/UDMBUSCA.h"
#include "data/modules/URVPEDIDOS.h"
#include "reports/GridStyle.h"
#include "reports/engine/ReportRunner.h"
#include "ui/ErrorHandler.h"
#include "ui/GridColumns.h"
#include "ui_ufrmConsultaPedidoData.h"

namespace {

// The row-number column stands apart in the light 3-D colour.
class LightColumn : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    // The base class must run first: it fills the option from the index, and a brush set earlier
    // could be overwritten by the model's own background.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->backgroundBrush = option->palette.brush(QPalette::Midlight);
    }
};

}  // namespace

TfrmConsultaPedidoData::TfrmConsultaPedidoData(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmConsultaPedidoData>()) {
    ui->setupUi(this);
    setWindowState(windowState() | Qt::WindowMaximized);
    cdspedidodata = TDMBUSCA::get().cdspedidodata;

    const auto centred = Qt::AlignHCenter | Qt::AlignVCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // Column order matters: the delegate installed below addresses the row-number column by its
    // position, 0.
    dspedidodata = new DataSetModel(cdspedidodata,
                                    {{"Recno", {}, 45, right},
                                     {"hora", "HS:", 50, centred},
                                     {"ID_MOTOQUEIRO", "Moto", 45, centred},
                                     {"TELEFONE", "Telefone", 80},
                                     {"SOLICITANTE", "Solicitante", 170},
                                     {"ENDEREÇO", "Endereço", 260},
                                     {"BAIRRO", "Bairro", 140},
                                     {"VALOR", "Valor", 80, right, true},
                                     {"CATEGORIA_TELEFONE", "Tipo Telefone", 110},
                                     {"USUARIO", "Atendente", 90},
                                     {"OBS", {}, 200}},
                                    this);
    ui->grdConsulta1->setModel(dspedidodata);
    // The view does not take ownership of a delegate, so the grid is also given as its parent to
    // have it deleted along with the grid.
    ui->grdConsulta1->setItemDelegateForColumn(0, new LightColumn(ui->grdConsulta1));
    ui::keepGridColumnsFitted(ui->grdConsulta1);

    ui::onSignal(ui->btnConsulta, &QPushButton::clicked, this, [this](bool) { btnConsultaClick(); });
    ui::onSignal(ui->btnImprimir, &QPushButton::clicked, this, [this](bool) { btnImprimirClick(); });
    // Called last because it fills date edits that exist only after setupUi.
    FormCreate();
}

TfrmConsultaPedidoData::~TfrmConsultaPedidoData() = default;

QDateEdit* TfrmConsultaPedidoData::dtpInicial() const {
    return ui->dtpInicial;
}
QDateEdit* TfrmConsultaPedidoData::dtpFinal() const {
    return ui->dtpFinal;
}
QLabel* TfrmConsultaPedidoData::lbltotal() const {
    return ui->lbltotal;
}
QTableView* TfrmConsultaPedidoData::grdConsulta1() const {
    return ui->grdConsulta1;
}

void TfrmConsultaPedidoData::FormCreate() {
    ui->dtpInicial->setDate(appclock::today());
    ui->dtpFinal->setDate(appclock::today());
}

// Closes the dataset, sets both limits and opens it again, so the rows match the parameters. With
// the same date in both edits, the limits are the start and the end of that one day.
void TfrmConsultaPedidoData::loadPeriod() {
    cdspedidodata->close();
    cdspedidodata->setParam(QStringLiteral("dataInicial"), datetexts::dayStart(ui->dtpInicial->date()));
    cdspedidodata->setParam(QStringLiteral("Datafinal"), datetexts::dayEnd(ui->dtpFinal->date()));
    cdspedidodata->open();
}

void TfrmConsultaPedidoData::btnConsultaClick() {
    loadPeriod();
    // Counted after the reload, so the label tells the number of orders in the period just asked
    // for.
    ui->lbltotal->setText(QString::number(cdspedidodata->recordCount()));
}

void TfrmConsultaPedidoData::btnImprimirClick() {
    // Loads again instead of printing what the grid holds: the dates may have been changed since
    // the last query, and the print should follow them. It must come before runReport, which lays
    // out the rows as they are at that moment.
    loadPeriod();
    reports::runReport(TRVPEDIDOS::get().project, QStringLiteral("rptpedidodata"));
}
