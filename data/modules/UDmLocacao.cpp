/*
 * Prepares the radio rental lookups, four queries that get no SQL here and the procedure call that
 * records a courier's movement. Three lookups are opened during construction; the others wait for
 * a caller to set their parameters.
 */
#include "data/modules/UDmLocacao.h"

#include "data/modules/ModuleDataSets.h"

using namespace modules;

TDmLocacao::TDmLocacao(QObject* parent) : QObject(parent) {
    // The courier number is declared as text here but as an integer in cdsMotoqueirocomRadio, so
    // callers must set each in its declared type.
    cdsConsultaDevolucao = command(this, "cdsConsultaDevolucao", "proc_consulta_devolucao_radio :aMatricula ",
                                   {text("aMatricula")});
    cdsMotoqueirocomRadio = command(this, "cdsMotoqueirocomRadio", "prs_verifica_radio_locado :Motoqueiro",
                                    {integer("Motoqueiro")});
    cdsSaldoMotoqueiro =
        command(this, "cdsSaldoMotoqueiro", "PRC_SALDO_MOTOQUEIRO :aSaldo", {text("aSaldo")});
    CdsProximoLimiteMotoqueiro =
        command(this, "CdsProximoLimiteMotoqueiro", "Proc_atualiza_limite_motoqueiro :aMotoqueiro",
                {text("aMotoqueiro")});
    // Arguments go by position: courier, start, end.
    cdsTotalLocacaoMes =
        command(this, "cdsTotalLocacaoMes", "exec proc_Total_locacao_motoqueiro_mes :moto,:DataI ,:dataF",
                {text("moto"), text("DataI"), text("dataF")});
    cdsTotalLocacoesGerais =
        command(this, "cdsTotalLocacoesGerais", "exec proc_Total_locacao_motoqueiro :aMoto", {text("aMoto")});
    cdsRadioDisponivel =
        command(this, "cdsRadioDisponivel", "PRC_SEL_RADIO_DISPONIVEL :aRadio", {text("aRadio")});
    cdsListaRadioLocado = command(this, "cdsListaRadioLocado", "exec PROC_lista_Radio_locado");

    qryIdLocacao = query(this, "qryIdLocacao");
    qryMovMotoqueiro = query(this, "qryMovMotoqueiro");
    qrylancaCaixa = query(this, "qrylancaCaixa");
    QryLancaDevoluca = query(this, "QryLancaDevoluca");

    // Names carry the server's @ prefix, unlike the : markers of the commands above. The amount is
    // declared as Money, the other five as integers.
    Pri_mov_motoqueiro = procedure(this, "Pri_mov_motoqueiro", "PRI_MOTOQUEIRO_MOVIMENTO",
                                   {integer("@PIntMatricula"),
                                    integer("@PIntLocacao"),
                                    integer("@PBitCredito"),  // a bit travels as 0 or 1
                                    {"@PDecMovimento", ParamType::Money},
                                    integer("@PSntTipoMovimento"),
                                    integer("@PIndUsuario")});

    // Opened once with null parameters; their rows are not used.
    cdsMotoqueirocomRadio->open();
    // Its procedure must accept a null aMatricula without an error, or start-up fails here.
    cdsConsultaDevolucao->open();
    cdsListaRadioLocado->open();
    becomeLive();
}
