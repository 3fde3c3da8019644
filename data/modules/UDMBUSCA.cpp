/*
 * Builds the search, list and login datasets that windows reach through TDMBUSCA::get(). The
 * constructor only creates them, on the connection of TDMPRINCIPAL, which must therefore be live
 * first; it opens none, so each is read when its user sets the parameters and opens it. Most carry
 * a fixed statement, while the free queries start without one.
 */
#include "data/modules/UDMBUSCA.h"

#include "data/modules/ModuleDataSets.h"

using namespace modules;

TDMBUSCA::TDMBUSCA(QObject* parent) : QObject(parent) {
    // rtrim: a char(20) name may come back padded; the name itself is compared as stored.
    // fl_ativo: a deactivated operator is refused.
    cdsVerificaUsuario = command(this, "cdsVerificaUsuario",
                                 "select usuario, senha, id_usuario, acesso, fl_ativo from usuario "
                                 "where rtrim(usuario) = :pUsuario",
                                 {text("pUsuario")});
    // With operators' own logins the server has checked the password: the hash is not read.
    cdsVerificaOperador = command(this, "cdsVerificaOperador",
                                  "select usuario, id_usuario, acesso, fl_ativo from VW_Consulta_Usuario "
                                  "where rtrim(usuario) = :pUsuario",
                                  {text("pUsuario")});

    // Created without a statement: whoever uses it supplies the text before opening.
    QryConsultaCliente = query(this, "QryConsultaCliente");
    // The descending order decides which five rows "top" keeps: those with the highest id_pedido.
    // Without it the server could return any five of that telephone.
    cdspedidoTop5ped =
        command(this, "cdspedidoTop5ped",
                "select top 5 * from VW_PEDIDO_NEW where telefone like :pTelefone order by id_pedido desc",
                {integer("pTelefone")});

    // Highest id first, so the latest numbered streets lead the list instead of an alphabetical
    // order.
    cdsListalogradouro =
        command(this, "cdsListalogradouro", "select * from logradouro order by id_logradouro desc  ");
    cdslistabairro = command(this, "cdslistabairro", "select * from bairro order by bairro");
    Qrylistabairro = query(this, "Qrylistabairro");
    // A view has no order of its own on SQL Server: every reader of one says its order.
    cdsListatrajeto = command(this, "cdsListatrajeto", "select * from vw_trajeto order by TRAJETO");

    cdsRelRadioLocado = command(this, "cdsRelRadioLocado", "exec prs_radio_locado");

    // The hundred rows are chosen after sorting, so these are the highest order numbers, not an
    // arbitrary hundred.
    cdsMovimentoPedido = command(this, "cdsMovimentoPedido",
                                 "select top 100 * from VW_Consulta_Pedido order by id_pedido desc ");
    // The row number is asked for as text here; the other datasets of this module leave its type
    // to the default.
    cdsMovimentoPedido->setRowNumberColumn("RecNo", db::ColumnType::Text);
    // One order's history, for the level-3 window "Histórico"; opened only there.
    cdsHistoricoPedido =
        command(this, "cdsHistoricoPedido", "exec proc_historico_pedido :aPedido", {integer("aPedido")});

    // Compared with "=", so the telephone must be given whole; a pattern with "%" finds nothing
    // here.
    cdsConsultaCliente = command(this, "cdsConsultaCliente",
                                 "select * from VW_CONSULTA_CLIENTE_TEL where fone= :Pfone", {text("Pfone")});
    // SQL Server accepts a procedure name without "exec" only as the first statement of a batch,
    // so nothing may be put in front of this text.
    cdsConsultalogradouro =
        command(this, "cdsConsultalogradouro", "PROC_CONSULTA_LOGRADOURO :ENDERECO", {text("ENDERECO")});
    // Joined by "or": a row comes back when either column matches, so both patterns have to be set
    // with care. A "%" in one of them returns every row where that column is not null, whatever
    // the other says.
    cdsConsultaRuasAntigas = command(this, "cdsConsultaRuasAntigas",
                                     "select * from RUA_ANTIGA where antiga like :Antiga or nome like :nome ",
                                     {text("antiga"), text("nome")});
    cdsConsultaDadosCliente = command(this, "cdsConsultaDadosCliente", "proc_consulta_DadosCliente");

    QryConsultaMotoqueiro = query(this, "QryConsultaMotoqueiro");
    // The wildcards are the caller's to supply: "12" finds only 12, "12%" finds 12, 120 and 1234,
    // and "%" lists every courier that has a number.
    cdsConsultaMotoqueiro =
        command(this, "cdsConsultaMotoqueiro",
                "select * from vw_cad_motoqueiro where matricula  like :matricula order by matricula",
                {text("matricula")});

    // Reads the table trajeto, whereas cdsTRAJETO2009 below puts the same kind of pattern to the
    // view VW_TRAJETO and sorts the result.
    cdsTbTrajeto = command(this, "cdsTbTrajeto", "select * from trajeto where trajeto like :pTrajeto",
                           {text("pTrajeto")});
    cdsTbTrajeto->setRowNumberColumn("RecNO");
    cdsTRAJETO2009 =
        command(this, "cdsTRAJETO2009",
                "SELECT * FROM VW_TRAJETO WHERE TRAJETO LIKE :pTRAJETO order by TRAJETO", {text("pTrajeto")});
    cdsTRAJETO2009->setRowNumberColumn("RecNO");

    // Arguments without names bind by position on the server, so courier, start and end must stay
    // in the order the procedure declares them. The same holds for the statement and period
    // commands below.
    cdsmotoqueiroAtendimento =
        command(this, "cdsmotoqueiroAtendimento", "PRC_PEDIDO_MOTO_PERIODO :MOTO,:DATAINICIO,:DATAFIM",
                {integer("MOTO"), text("DATAINICIO"), text("DATAFIM")});
    cdsExtratodiaria = command(this, "cdsExtratodiaria", "proc_extrato_diaria :Moto ,:DataInicio,:DataFim",
                               {integer("Moto"), text("DataInicio"), text("DataFim")});
    // A courier with a dt_saida drops out of this list; the null test keeps only those without
    // one.
    cdsListaMotoqueiro =
        command(this, "cdsListaMotoqueiro",
                "select nr_matricula from tb_motoqueiro where dt_saida is  null order by nr_matricula");

    cdsParceirosRadio =
        command(this, "cdsParceirosRadio", "select * from dbo.tb_Radio_Parceiro order by radio ");
    cdsPradioDia = command(this, "cdsPradioDia", "proc_radioDia :pDia", {text("pDia")});
    cdsPRadioN = command(this, "cdsPRadioN", "proc_radioNoite :pNoite", {text("pNoite")});

    cdspedidodata = command(this, "cdspedidodata", "exec proc_PEDIDO_PERIODO :dataInicial, :Datafinal",
                            {text("dataInicial"), text("Datafinal")});
    cdspedidodata->setRowNumberColumn("Recno");

    // TDMCADASTRO has a dataset of its own on this procedure, so the two can be open at once for
    // different periods.
    cdsAgendaPendente = command(this, "cdsAgendaPendente", "exec prs_agenda :DataInicio, :DataFim",
                                {text("DataInicio"), text("DataFim")});
    // Its parameters are not listed here because they come from the catalogue, which must know
    // this name.
    proc_despacha_agenda = catalogueProcedure(this, "proc_despacha_agenda");

    // Until this line has run, TDMBUSCA::get() aborts, so nothing above may call code that reaches
    // the module that way.
    becomeLive();
}
