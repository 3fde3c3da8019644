#pragma once
// Registrations: the order insert, the courier table and the neighbourhood and employee procedures;
// the courier registry with its lists and procedures.
#include <QObject>

#include "data/DataSet.h"
#include "data/modules/LiveInstance.h"

class TDMCADASTRO : public QObject, public LiveInstance<TDMCADASTRO> {
    Q_OBJECT
  public:
    explicit TDMCADASTRO(QObject* parent = nullptr);

    FreeQuery* QryCadPedido = nullptr;

    // The whole courier table, read once at start-up.
    CommandDataSet* cdsMotoqueiro = nullptr;

    // @bairro, @ponto
    ProcedureCall* proc_cad_bairro = nullptr;
    // @NOME, @ENDERECO, @BAIRRO, @TELEFONE, @CELULAR, @EMAIL
    ProcedureCall* PROC_CAD_FUNCIONARIO = nullptr;

    // The courier registry: one courier (aMatricula), the lists it picks from and the radio a
    // courier holds (aMatricula), all opened when the window asks.
    CommandDataSet* cdsCadMotoqueiro = nullptr;
    CommandDataSet* cdsProximaMatricula = nullptr;
    CommandDataSet* cdsTurno = nullptr;
    CommandDataSet* cdsEstadoCivil = nullptr;
    CommandDataSet* cdsCategoriaMotoqueiro = nullptr;
    CommandDataSet* cdsRadioMotoqueiro = nullptr;
    // Parameters as the catalogue declares them.
    ProcedureCall* proc_cad_motoqueiro = nullptr;
    ProcedureCall* proc_baixa_motoqueiro = nullptr;
    ProcedureCall* proc_readmite_motoqueiro = nullptr;
    ProcedureCall* proc_cad_categoria_motoqueiro = nullptr;

    // The operators' registry: every operator (never his verifier) and the procedures, by name.
    CommandDataSet* cdsUsuarios = nullptr;
    ProcedureCall* proc_cad_usuario = nullptr;
    ProcedureCall* proc_senha_usuario = nullptr;
    ProcedureCall* proc_nivel_usuario = nullptr;
    ProcedureCall* proc_ativa_usuario = nullptr;
    // The fare table: fare categories, routes with their fares, a raise's old and new fares
    // (aCategoria, none for all; aPercentual).
    CommandDataSet* cdsCategoriaValor = nullptr;
    CommandDataSet* cdsCadTrajeto = nullptr;
    CommandDataSet* cdsBairroTrajeto = nullptr;
    CommandDataSet* cdsPreviaReajuste = nullptr;
    ProcedureCall* proc_cad_categoria_valor = nullptr;
    ProcedureCall* proc_exclui_categoria_valor = nullptr;
    ProcedureCall* proc_reajuste_valor = nullptr;
    // The raises dated ahead: those still waiting for their day, and the procedures, by name.
    CommandDataSet* cdsReajustesAgendados = nullptr;
    ProcedureCall* proc_agenda_reajuste_valor = nullptr;
    ProcedureCall* proc_cancela_reajuste_agendado = nullptr;
    ProcedureCall* proc_aplica_reajustes_agendados = nullptr;
    ProcedureCall* proc_cad_trajeto = nullptr;
    ProcedureCall* proc_exclui_trajeto = nullptr;
    // The street registry: every street by name, the old names of one street (aLogradouro), the
    // neighbourhoods, cities and telephone categories, all opened when a window asks.
    CommandDataSet* cdsCadLogradouro = nullptr;
    CommandDataSet* cdsRuaAntigaLogradouro = nullptr;
    CommandDataSet* cdsCadBairroLista = nullptr;
    CommandDataSet* cdsCadCidade = nullptr;
    CommandDataSet* cdsCadCategoriaTelefone = nullptr;
    // Parameters as the catalogue declares them.
    ProcedureCall* proc_cad_logradouro = nullptr;
    ProcedureCall* proc_exclui_logradouro = nullptr;
    ProcedureCall* proc_cad_rua_antiga = nullptr;
    ProcedureCall* proc_exclui_rua_antiga = nullptr;
    ProcedureCall* proc_cad_cidade = nullptr;
    ProcedureCall* proc_cad_categoria_telefone = nullptr;

    // The kinds of cash entry, by name; @aTipo, @aNome, @aReceita / @aTipo.
    CommandDataSet* cdsCadTipoLancamento = nullptr;
    ProcedureCall* proc_cad_tipo_lancamento = nullptr;
    ProcedureCall* proc_exclui_tipo_lancamento = nullptr;
    // Rides booked ahead: the agenda of a day or a week, booking and cancelling.
    CommandDataSet* cdsAgenda = nullptr;
    ProcedureCall* proc_cad_agenda = nullptr;
    ProcedureCall* proc_cancela_agenda = nullptr;
};
