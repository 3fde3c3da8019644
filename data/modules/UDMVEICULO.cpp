/*
 * Creates the four vehicle lists and reads them straight away, so the connection must already be
 * open. A read that throws leaves the constructor before becomeLive().
 */
#include "data/modules/UDMVEICULO.h"

#include "data/modules/ModuleDataSets.h"

using namespace modules;

TDMVEICULO::TDMVEICULO(QObject* parent) : QObject(parent) {
    // None of the four selects has an order by, so row order is not guaranteed.
    cdsVeiculoModelo = command(this, "cdsVeiculoModelo", "select * from veiculo_Modelo");
    cdsVeiculoCor = command(this, "cdsVeiculoCor", "select * from veiculo_cor");
    cdsVeiculoConservacao = command(this, "cdsVeiculoConservacao", "select * from veiculo_conservacao");
    cdsVeiculoDocumentacao = command(this, "cdsVeiculoDocumentacao", "select * from veiculo_documentacao");

    for (DataSet* ds : {cdsVeiculoModelo, cdsVeiculoCor, cdsVeiculoConservacao, cdsVeiculoDocumentacao})
        ds->open();
    becomeLive();
}
