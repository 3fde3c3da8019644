-- The operators' role, with what the program needs and no more: execute on its procedures,
-- select on its views and on the tables it reads itself, insert and update only where it writes
-- with its own statements (orders, customers, the courier's limit, the radio partners). The
-- procedures and views reach everything else through ownership chaining.
-- Make each operators' login a member: ALTER ROLE mototaxi_operador ADD MEMBER <user>
-- (or `mototaxi-admin server login INI NAME`).

IF DATABASE_PRINCIPAL_ID(N'mototaxi_operador') IS NULL CREATE ROLE mototaxi_operador;
GO

GRANT SELECT ON dbo.VW_CONSULTA_CLIENTE_TEL TO mototaxi_operador;
GRANT SELECT ON dbo.VW_PEDIDO_NEW TO mototaxi_operador;
GRANT SELECT ON dbo.VW_Consulta_Pedido TO mototaxi_operador;
GRANT SELECT ON dbo.vw_trajeto TO mototaxi_operador;
GRANT SELECT ON dbo.VW_Consulta_Motoqueiro TO mototaxi_operador;
GRANT SELECT ON dbo.VW_CAD_MOTOQUEIRO TO mototaxi_operador;
GRANT SELECT ON dbo.VW_Consulta_Radio TO mototaxi_operador;
GRANT SELECT ON dbo.VW_Consulta_Usuario TO mototaxi_operador;

GRANT EXECUTE ON dbo.prs_verifica_radio_locado TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_consulta_devolucao_radio TO mototaxi_operador;
GRANT EXECUTE ON dbo.PROC_lista_Radio_locado TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_radio_Ausente TO mototaxi_operador;
GRANT EXECUTE ON dbo.PRS_MOTOQUEIRO_TURNO TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_saida_motoqueiro TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_chamadasbairro_periodo TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_relCategoriaTrajeto TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_vale_funcionario TO mototaxi_operador;
GRANT EXECUTE ON dbo.PRS_CONSULTA_CAIXA_RELATORIO TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_rel_Caixa_Anual TO mototaxi_operador;
GRANT EXECUTE ON dbo.prs_radio_locado TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_consulta_Pedido TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_consulta_DadosCliente TO mototaxi_operador;
GRANT EXECUTE ON dbo.PROC_CONSULTA_LOGRADOURO TO mototaxi_operador;
GRANT EXECUTE ON dbo.PRC_MOTOQUEIRO_AUSENTE TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_cad_bairro TO mototaxi_operador;
GRANT EXECUTE ON dbo.PROC_CAD_FUNCIONARIO TO mototaxi_operador;
GRANT EXECUTE ON dbo.PRC_SEL_RADIO_DISPONIVEL TO mototaxi_operador;
GRANT EXECUTE ON dbo.PRC_SALDO_MOTOQUEIRO TO mototaxi_operador;
GRANT EXECUTE ON dbo.Proc_atualiza_limite_motoqueiro TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_Total_locacao_motoqueiro TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_Total_locacao_motoqueiro_mes TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_radioDia TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_radioNoite TO mototaxi_operador;
GRANT EXECUTE ON dbo.pri_locacao TO mototaxi_operador;
GRANT EXECUTE ON dbo.pri_devolucao TO mototaxi_operador;
GRANT EXECUTE ON dbo.pri_motoqueiro_movimento TO mototaxi_operador;
GRANT EXECUTE ON dbo.pri_movimento_Caixa TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_extrato_diaria TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_PEDIDO_PERIODO TO mototaxi_operador;
GRANT EXECUTE ON dbo.PRC_PEDIDO_MOTO_PERIODO TO mototaxi_operador;
GRANT EXECUTE ON dbo.PROC_CHAMAS_BAIRRO TO mototaxi_operador;
GRANT EXECUTE ON dbo.PRS_REL_MOTOQUEIRO TO mototaxi_operador;
GRANT EXECUTE ON dbo.PRS_REL_LOGRADOURO TO mototaxi_operador;
GRANT EXECUTE ON dbo.PRC_CORRIDA_SETOR TO mototaxi_operador;
GRANT EXECUTE ON dbo.PRS_REL_CATEGORIA_TELEFONE TO mototaxi_operador;
GRANT EXECUTE ON dbo.PROC_RELTELEFONE_PUBLICO TO mototaxi_operador;
GRANT EXECUTE ON dbo.PRS_REL_CLIENTE_PEDIDO TO mototaxi_operador;
GRANT EXECUTE ON dbo.PROC_CHAMADAS_USUARIO TO mototaxi_operador;
GRANT EXECUTE ON dbo.Prc_Extrato_Motoqueiro TO mototaxi_operador;
GRANT EXECUTE ON dbo.PRS_LOCACAO_TURNO TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_Conta_pedido_mes TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_Conta_pedido TO mototaxi_operador;
GRANT EXECUTE ON dbo.prs_proxima_matricula TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_cad_motoqueiro TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_baixa_motoqueiro TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_readmite_motoqueiro TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_cad_categoria_motoqueiro TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_cad_radio TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_altera_radio TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_status_radio TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_baixa_radio TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_cad_usuario TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_senha_usuario TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_nivel_usuario TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_ativa_usuario TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_cad_categoria_valor TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_exclui_categoria_valor TO mototaxi_operador;
GRANT EXECUTE ON dbo.prs_previa_reajuste_valor TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_reajuste_valor TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_agenda_reajuste_valor TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_cancela_reajuste_agendado TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_aplica_reajustes_agendados TO mototaxi_operador;
GRANT EXECUTE ON dbo.prs_reajustes_agendados TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_cad_trajeto TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_exclui_trajeto TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_cad_logradouro TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_exclui_logradouro TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_cad_rua_antiga TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_exclui_rua_antiga TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_cad_cidade TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_cad_categoria_telefone TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_cad_tipo_lancamento TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_exclui_tipo_lancamento TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_cad_veiculo_lista TO mototaxi_operador;
GRANT EXECUTE ON dbo.proc_exclui_veiculo_lista TO mototaxi_operador;

-- Tables the program reads with its own statements.
GRANT SELECT ON dbo.tb_motoqueiro TO mototaxi_operador;
GRANT SELECT ON dbo.logradouro TO mototaxi_operador;
GRANT SELECT ON dbo.bairro TO mototaxi_operador;
GRANT SELECT ON dbo.cidade TO mototaxi_operador;
GRANT SELECT ON dbo.categoria_telefone TO mototaxi_operador;
GRANT SELECT ON dbo.trajeto TO mototaxi_operador;
GRANT SELECT ON dbo.usuario TO mototaxi_operador;
GRANT SELECT ON dbo.tb_locacao_radio TO mototaxi_operador;
GRANT SELECT ON dbo.tb_Radio_Parceiro TO mototaxi_operador;
GRANT SELECT ON dbo.RUA_ANTIGA TO mototaxi_operador;
GRANT SELECT ON dbo.veiculo_Modelo TO mototaxi_operador;
GRANT SELECT ON dbo.veiculo_cor TO mototaxi_operador;
GRANT SELECT ON dbo.veiculo_conservacao TO mototaxi_operador;
GRANT SELECT ON dbo.veiculo_documentacao TO mototaxi_operador;
-- The lists the registries pick from.
GRANT SELECT ON dbo.tb_turno TO mototaxi_operador;
GRANT SELECT ON dbo.tb_estado_civil TO mototaxi_operador;
GRANT SELECT ON dbo.tb_categoria_motoqueiro TO mototaxi_operador;
GRANT SELECT ON dbo.tb_status_radio TO mototaxi_operador;
GRANT SELECT ON dbo.categoria_valor TO mototaxi_operador;
GRANT SELECT ON dbo.trajeto2009 TO mototaxi_operador;
GRANT SELECT ON dbo.tb_tipo_lancamento TO mototaxi_operador;

-- Its own writes. Column grants go through EXEC: the statement form is the plain T-SQL one.
GRANT INSERT ON dbo.pedido TO mototaxi_operador;
GRANT INSERT ON dbo.cliente TO mototaxi_operador;
-- id_pedido names the orders; the trip columns are read again when an order is repeated (F5).
EXEC (N'GRANT SELECT (id_pedido, solicitante, id_logradouro, numero, complemento, antiga, id_destino, id_trajeto) ON dbo.pedido TO mototaxi_operador');
EXEC (N'GRANT UPDATE (ID_MOTOQUEIRO, solicitante) ON dbo.pedido TO mototaxi_operador');
EXEC (N'GRANT SELECT (TELEFONE) ON dbo.cliente TO mototaxi_operador');
EXEC (N'GRANT UPDATE (NOME, ID_LOGRADOURO, NUMERO, COMPLEMENTO, ANTIGA, ID_BAIRRO, ID_CIDADE, UF, CEP, ID_CATEGORIA) ON dbo.cliente TO mototaxi_operador');
EXEC (N'GRANT UPDATE (Vl_Limite_Debito) ON dbo.tb_motoqueiro TO mototaxi_operador');
EXEC (N'GRANT UPDATE (ParceiroDia, Parceironoite) ON dbo.tb_Radio_Parceiro TO mototaxi_operador');
GO
