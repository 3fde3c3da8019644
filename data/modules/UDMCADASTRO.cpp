#include "data/modules/UDMCADASTRO.h"

#include "data/modules/ModuleDataSets.h"

using namespace modules;

TDMCADASTRO::TDMCADASTRO(QObject* parent) : QObject(parent) {
    QryCadPedido = query(this, "QryCadPedido");

    cdsMotoqueiro = command(this, "cdsMotoqueiro", "select * from tb_motoqueiro");

    // The return value comes first on the server and is neither set nor read, so it is not declared.
    proc_cad_bairro =
        procedure(this, "proc_cad_bairro", "proc_cad_bairro", {text("@bairro"), text("@ponto")});
    PROC_CAD_FUNCIONARIO = procedure(this, "PROC_CAD_FUNCIONARIO", "PROC_CAD_FUNCIONARIO",
                                     // The telephones travel as typed: the server turns them into
                                     // integers (an empty box into none) or refuses them.
                                     {text("@NOME"), text("@ENDERECO"), text("@BAIRRO"), text("@TELEFONE"),
                                      text("@CELULAR"), text("@EMAIL")});

    cdsMotoqueiro->open();
    becomeLive();
}
