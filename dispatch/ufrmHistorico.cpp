/*
 * Shows the recorded history of one order in a read-only grid. The constructor does all the work:
 * it loads the shared cdsHistoricoPedido for the given number, then puts a model over it for the
 * grid.
 */
#include "dispatch/ufrmHistorico.h"

#include "data/DataSetModel.h"
#include "data/modules/UDMBUSCA.h"
#include "ui/ErrorHandler.h"
#include "ui/ReadOnlyGrid.h"
#include "ui_ufrmHistorico.h"

TfrmHistorico::TfrmHistorico(int idPedido, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmHistorico>()) {
    ui->setupUi(this);
    ui->lblPedido->setText(QString::fromUtf8("Pedido %1").arg(idPedido));
    CommandDataSet* lines = TDMBUSCA::get().cdsHistoricoPedido;
    // The shared list may still hold another order's lines; it is closed first so that open() runs
    // with the new parameter.
    lines->close();
    lines->setParam(0, idPedido);
    lines->open();
    // The dialog is the model's parent and deletes it; the dataset belongs to TDMBUSCA and stays.
    historico_ = new DataSetModel(lines,
                                  {{"Dt_Historico", "Data"},
                                   {"Usuario", "Usuario"},
                                   {"Ds_Acao", QString::fromUtf8("Ação")},
                                   {"Nr_Matricula", "Moto", 0, Qt::AlignCenter},
                                   {"Vl_Valor", "R$", 0, Qt::AlignCenter},
                                   {"Ds_Detalhe", "Detalhe"}},
                                  this);
    ui::setUpGrid(ui->grdHistorico, historico_);
    ui::onSignal(ui->btnFechar, &QPushButton::clicked, this, [this](bool) { close(); });
    ui->grdHistorico->setFocus();
}

TfrmHistorico::~TfrmHistorico() = default;
