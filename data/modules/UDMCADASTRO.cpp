/*
 * Builds the datasets and procedure calls behind the registration windows: couriers, operators,
 * prices, routes, streets, cities, entry types and bookings. Commands read the rows to show, and
 * changes go to the server through the stored procedures declared beside them. TDMPRINCIPAL must
 * be live before the constructor runs. One dataset, cdsMotoqueiro, is opened during construction;
 * the others wait for their users.
 */
#include "data/modules/UDMCADASTRO.h"

#include "data/modules/ModuleDataSets.h"

using namespace modules;

TDMCADASTRO::TDMCADASTRO(QObject* parent) : QObject(parent) {
    // Has no statement yet; its user gives it one before opening.
    QryCadPedido = query(this, "QryCadPedido");

    // Takes no parameters, which lets the constructor open it at its end without any input.
    cdsMotoqueiro = command(this, "cdsMotoqueiro", "select * from tb_motoqueiro");

    // The return value comes first on the server and is neither set nor read, so it is not declared.
    proc_cad_bairro =
        procedure(this, "proc_cad_bairro", "proc_cad_bairro", {text("@bairro"), text("@ponto")});
    // Procedure parameters are declared with the server's "@" names, unlike the ":" placeholders
    // in the command texts, which are declared without their mark.
    PROC_CAD_FUNCIONARIO = procedure(this, "PROC_CAD_FUNCIONARIO", "PROC_CAD_FUNCIONARIO",
                                     // The telephones travel as typed: the server turns them into
                                     // integers (an empty box into none) or refuses them.
                                     {text("@NOME"), text("@ENDERECO"), text("@BAIRRO"), text("@TELEFONE"),
                                      text("@CELULAR"), text("@EMAIL")});

    // Reads one courier from the table cdsMotoqueiro holds whole, so aMatricula must be set before
    // opening. An unknown number gives an empty result, not an error.
    cdsCadMotoqueiro = command(this, "cdsCadMotoqueiro",
                               "select * from tb_motoqueiro where nr_matricula = :aMatricula",
                               {integer("aMatricula")});
    cdsProximaMatricula = command(this, "cdsProximaMatricula", "exec prs_proxima_matricula");
    cdsTurno = command(this, "cdsTurno", "select * from tb_turno order by Cd_Turno");
    cdsEstadoCivil = command(this, "cdsEstadoCivil", "select * from tb_estado_civil order by Cd_Estado_Civil");
    // Sorted by the value in Diaria, not by code or name as the neighbouring lists are, so the
    // lowest comes first.
    cdsCategoriaMotoqueiro =
        command(this, "cdsCategoriaMotoqueiro", "select * from tb_categoria_motoqueiro order by Diaria");
    // Read from the view, not from the courier's own row; no row means the view lists no radio for
    // that number.
    cdsRadioMotoqueiro = command(this, "cdsRadioMotoqueiro",
                                 "select Radio from VW_Consulta_Radio where Matricula = :aMatricula",
                                 {integer("aMatricula")});
    // From here on most procedures take their parameters from the catalogue. A parameter added
    // there reaches these calls without a change here, but the code that fills the values must
    // then set it too.
    proc_cad_motoqueiro = catalogueProcedure(this, "proc_cad_motoqueiro");
    proc_baixa_motoqueiro = catalogueProcedure(this, "proc_baixa_motoqueiro");
    proc_readmite_motoqueiro = catalogueProcedure(this, "proc_readmite_motoqueiro");
    proc_cad_categoria_motoqueiro = catalogueProcedure(this, "proc_cad_categoria_motoqueiro");

    // Sorted here because a view brings no order of its own. It is the same view the login reads
    // in cdsVerificaOperador, there narrowed to one name.
    cdsUsuarios = command(this, "cdsUsuarios", "select * from VW_Consulta_Usuario order by usuario");
    proc_cad_usuario = catalogueProcedure(this, "proc_cad_usuario");
    proc_senha_usuario = catalogueProcedure(this, "proc_senha_usuario");
    proc_nivel_usuario = catalogueProcedure(this, "proc_nivel_usuario");
    proc_ativa_usuario = catalogueProcedure(this, "proc_ativa_usuario");
    // Names its columns, so a column added to the table does not show up in this dataset by
    // itself.
    cdsCategoriaValor = command(this, "cdsCategoriaValor",
                                "select id_categoria_valor, Descricao, valorDia, valorNoite from categoria_valor "
                                "order by Descricao");
    // The day and night values belong to the category, not to the route: changing one category
    // changes what every route pointing to it shows here. The inner join leaves out a route whose
    // category does not exist, and a category without routes adds no row.
    cdsCadTrajeto = command(this, "cdsCadTrajeto",
                            "select t.id_trajeto, t.trajeto, t.id_bairro_origem, t.id_bairro_destino, "
                            "t.id_categoria_Valor, c.Descricao, c.valorDia, c.valorNoite from trajeto2009 t "
                            "join categoria_valor c on c.id_categoria_valor = t.id_categoria_Valor "
                            "order by t.trajeto");
    // Reads the same rows as cdsCadBairroLista below; being separate datasets, each can be opened
    // and closed without disturbing the other.
    cdsBairroTrajeto = command(this, "cdsBairroTrajeto", "select ID_BAIRRO, BAIRRO from bairro order by bairro");
    // The percentage travels as Money, an exact decimal, so a typed 7,35 is not turned into a
    // binary approximation as a Float would be. It is written out as a ParamDef because the short
    // builders cover only Text and Integer. Both values bind by position, category first.
    cdsPreviaReajuste = command(this, "cdsPreviaReajuste", "exec prs_previa_reajuste_valor :aCategoria,:aPercentual",
                                {integer("aCategoria"), {"aPercentual", ParamType::Money}});
    proc_cad_categoria_valor = catalogueProcedure(this, "proc_cad_categoria_valor");
    proc_exclui_categoria_valor = catalogueProcedure(this, "proc_exclui_categoria_valor");
    proc_reajuste_valor = catalogueProcedure(this, "proc_reajuste_valor");
    cdsReajustesAgendados = command(this, "cdsReajustesAgendados", "exec prs_reajustes_agendados");
    proc_agenda_reajuste_valor = catalogueProcedure(this, "proc_agenda_reajuste_valor");
    proc_cancela_reajuste_agendado = catalogueProcedure(this, "proc_cancela_reajuste_agendado");
    proc_aplica_reajustes_agendados = catalogueProcedure(this, "proc_aplica_reajustes_agendados");
    proc_cad_trajeto = catalogueProcedure(this, "proc_cad_trajeto");
    proc_exclui_trajeto = catalogueProcedure(this, "proc_exclui_trajeto");
    // The same table as cdsListalogradouro in TDMBUSCA, but by name instead of newest id first.
    cdsCadLogradouro = command(this, "cdsCadLogradouro", "select * from logradouro order by nome_logradouro");
    // Holds the old names of one street only: aLogradouro has to be set, and the dataset read
    // again, whenever another street is chosen.
    cdsRuaAntigaLogradouro = command(this, "cdsRuaAntigaLogradouro",
                                     "select * from RUA_ANTIGA where id_logradouro = :aLogradouro "
                                     "order by antiga",
                                     {integer("aLogradouro")});
    cdsCadBairroLista =
        command(this, "cdsCadBairroLista", "select id_bairro, bairro from bairro order by bairro");
    cdsCadCidade = command(this, "cdsCadCidade", "select id_cidade, cidade, Uf from cidade order by cidade");
    // Ordered by the description, not by the id, so a newly added category appears in its
    // alphabetical place.
    cdsCadCategoriaTelefone = command(this, "cdsCadCategoriaTelefone",
                                      "select id_categoria, categoria_telefone from categoria_telefone "
                                      "order by categoria_telefone");
    proc_cad_logradouro = catalogueProcedure(this, "proc_cad_logradouro");
    proc_exclui_logradouro = catalogueProcedure(this, "proc_exclui_logradouro");
    proc_cad_rua_antiga = catalogueProcedure(this, "proc_cad_rua_antiga");
    proc_exclui_rua_antiga = catalogueProcedure(this, "proc_exclui_rua_antiga");
    proc_cad_cidade = catalogueProcedure(this, "proc_cad_cidade");
    proc_cad_categoria_telefone = catalogueProcedure(this, "proc_cad_categoria_telefone");
    // fl_receita is read along with the description, so a user of the list has the flag at hand
    // without a second query.
    cdsCadTipoLancamento = command(this, "cdsCadTipoLancamento",
                                   "select id_tipo_lancamento, ds_tipo_lancamento, fl_receita "
                                   "from tb_tipo_lancamento order by ds_tipo_lancamento");
    proc_cad_tipo_lancamento = catalogueProcedure(this, "proc_cad_tipo_lancamento");
    proc_exclui_tipo_lancamento = catalogueProcedure(this, "proc_exclui_tipo_lancamento");
    // Both ends of the period must be set before opening; they bind by position, start first.
    cdsAgenda = command(this, "cdsAgenda", "exec prs_agenda :DataInicio, :DataFim",
                        {text("DataInicio"), text("DataFim")});
    proc_cad_agenda = catalogueProcedure(this, "proc_cad_agenda");
    proc_cancela_agenda = catalogueProcedure(this, "proc_cancela_agenda");

    // The only server read in this constructor. If it fails, the exception leaves before
    // becomeLive, and the objects created so far go with their parent. Opening it needs the
    // connection of TDMPRINCIPAL to be working already, not merely created.
    cdsMotoqueiro->open();
    becomeLive();
}
