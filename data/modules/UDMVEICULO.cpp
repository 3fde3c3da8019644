/*
 * Gives each vehicle list two datasets on the same table: one with the table's own columns, opened
 * here, and one for the registry, sorted by name and left closed. Both are separate reads, so a
 * change saved through the registry does not appear in the first until that is read again.
 */
#include "data/modules/UDMVEICULO.h"

#include "data/modules/ModuleDataSets.h"

using namespace modules;

TDMVEICULO::TDMVEICULO(QObject* parent) : QObject(parent) {
    cdsVeiculoModelo = command(this, "cdsVeiculoModelo", "select * from veiculo_Modelo");
    cdsVeiculoCor = command(this, "cdsVeiculoCor", "select * from veiculo_cor");
    cdsVeiculoConservacao = command(this, "cdsVeiculoConservacao", "select * from veiculo_conservacao");
    cdsVeiculoDocumentacao = command(this, "cdsVeiculoDocumentacao", "select * from veiculo_documentacao");

    // Key and name are renamed to id_item and nome in all four registry lists, so the same code
    // can show whichever is chosen.
    cdsCadVeiculoModelo = command(this, "cdsCadVeiculoModelo",
                                  "select id_modelo as id_item, modelo as nome from veiculo_Modelo order by modelo");
    cdsCadVeiculoCor =
        command(this, "cdsCadVeiculoCor", "select id_cor as id_item, cor as nome from veiculo_cor order by cor");
    cdsCadVeiculoConservacao = command(this, "cdsCadVeiculoConservacao",
                                       "select id_conservacao as id_item, conservacao as nome "
                                       "from veiculo_conservacao order by conservacao");
    cdsCadVeiculoDocumentacao = command(this, "cdsCadVeiculoDocumentacao",
                                        "select id_documentacao as id_item, documentacao as nome "
                                        "from veiculo_documentacao order by documentacao");
    proc_cad_veiculo_lista = catalogueProcedure(this, "proc_cad_veiculo_lista");
    proc_exclui_veiculo_lista = catalogueProcedure(this, "proc_exclui_veiculo_lista");

    // The cdsCad lists are left out on purpose of this loop: they wait for their window.
    for (DataSet* ds : {cdsVeiculoModelo, cdsVeiculoCor, cdsVeiculoConservacao, cdsVeiculoDocumentacao})
        ds->open();
    becomeLive();
}
