/*
 * Creates the datasets behind the order search, the statistics and the order counts, each with the
 * command it runs and the parameters that command names. Most take a period and are made by one
 * small lambda. Six are opened at the end of the constructor; the others stay closed until they
 * are given values and opened.
 */
#include "data/modules/UDMRELATORIO.h"

#include "data/modules/ModuleDataSets.h"

using namespace modules;

TDMRELATORIO::TDMRELATORIO(QObject* parent) : QObject(parent) {
    cdsConsultapedido = command(this, "cdsConsultapedido", "exec proc_consulta_Pedido :dataI, :dataF",
                                {text("dataI"), text("dataF")});
    // RecNo is not among the columns the catalogue lists for proc_consulta_Pedido, so the dataset
    // has to be told to number its rows under that name.
    cdsConsultapedido->setRowNumberColumn("RecNo");

    cdsMotoqueiroAusente =
        command(this, "cdsMotoqueiroAusente", "exec PRC_MOTOQUEIRO_AUSENTE :turno", {integer("turno")});

    // Serves commands whose parameters are a start and an end. The names passed here must be
    // spelled as in the command text. The procedures receive the values by position, so the start
    // has to come first in the text as well.
    auto period = [this](const char* name, const char* commandText, const char* start, const char* end) {
        return command(this, name, commandText, {text(start), text(end)});
    };
    cdsChamadasBairro =
        period("cdsChamadasBairro", "PROC_CHAMAS_BAIRRO :DATAINICIO,:DATAFIM", "DATAINICIO", "DATAFIM");
    cdsRelmotoqueiro = period("cdsRelmotoqueiro", "exec PRS_REL_MOTOQUEIRO :datainicial ,:dataFinal",
                              "datainicial", "dataFinal");
    cdsRelLogradouro = period("cdsRelLogradouro", "exec PRS_REL_LOGRADOURO :DataInicial ,:dataFim",
                              "DataInicial", "dataFim");
    cdsRelSetor =
        period("cdsRelSetor", "exec PRC_CORRIDA_SETOR :datainicial ,:DataFim", "datainicial", "DataFim");
    cdsReltelefone = period("cdsReltelefone", "exec PRS_REL_CATEGORIA_TELEFONE :datainicial ,:datafim",
                            "datainicial", "datafim");
    cdsReltP =
        period("cdsReltP", "EXEC PROC_RELTELEFONE_PUBLICO :DATAINICIO ,:DATAFIM", "DATAINICIO", "DATAFIM");
    // DATAINICO is spelled alike in the command and in the parameter name; the two have to change
    // together.
    cdsRelClienteFixo = period("cdsRelClienteFixo", "exec PRS_REL_CLIENTE_PEDIDO :DATAINICO ,:DATAFIM",
                               "DATAINICO", "DATAFIM");
    cdsRelUsuario =
        period("cdsRelUsuario", "PROC_CHAMADAS_USUARIO :DATAINICIO ,:DATAFIM", "DATAINICIO", "DATAFIM");
    cdsRelExtratoMotoqueiro = period("cdsRelExtratoMotoqueiro",
                                     "Prc_Extrato_Motoqueiro :dataInicio ,:datafim", "dataInicio", "datafim");
    cdsRelLocacaoTurno =
        period("cdsRelLocacaoTurno", "exec PRS_LOCACAO_TURNO :dataInicio ,:datafim", "dataInicio", "datafim");
    cdsSaidaMotoqueiro =
        period("cdsSaidaMotoqueiro", "proc_saida_motoqueiro :datainicio ,:Datafim", "datainicio", "Datafim");
    cdsRelPedidoCancelado =
        period("cdsRelPedidoCancelado", "exec PRS_REL_PEDIDO_CANCELADO :datainicio ,:datafim", "datainicio",
               "datafim");

    cdsPedidoMensal = command(this, "cdsPedidoMensal", "exec proc_Conta_pedido_mes :ano", {integer("ano")});
    // Month before year, as proc_Conta_pedido declares them. Both are integers, so a swap would
    // not show up as a type error.
    cdsRelPedidoMes =
        command(this, "cdsRelPedidoMes", "proc_Conta_pedido :mes,:ano", {integer("mes"), integer("ano")});
    cdsRelPedidoMes->setRowNumberColumn("RecNo");
    cdsRelBairroTurno =
        period("cdsRelBairroTurno", "proc_chamadasbairro_periodo :dataI ,:dataF", "dataI", "dataF");

    cdsMotoqueiroTurno =
        command(this, "cdsMotoqueiroTurno", "exec PRS_MOTOQUEIRO_TURNO :turno", {integer("turno")});
    cdsRadioAusente = command(this, "cdsRadioAusente", "exec proc_radio_Ausente");
    cdsValeFuncionario =
        period("cdsValeFuncionario", "exec proc_vale_funcionario :dataI,:dataF", "dataI", "dataF");
    cdsRelCategoriaTrajeto = command(this, "cdsRelCategoriaTrajeto", "exec proc_relCategoriaTrajeto");

    // Opened once with null parameters; their rows are not used.
    for (DataSet* ds : {cdsMotoqueiroTurno, cdsSaidaMotoqueiro, cdsRadioAusente, cdsRelBairroTurno,
                        cdsValeFuncionario, cdsRelCategoriaTrajeto})
        ds->open();

    // Kept last: by now every dataset is created and the six above have been opened.
    becomeLive();
}
