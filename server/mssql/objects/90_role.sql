-- The operators' roles, with what the program's windows need and no more:
--   mototaxi_nivel1   level 1 (and 2): execute on the procedures the level-1 windows call, select
--                     on the views and the tables they read (never the password verifiers), and
--                     column grants for the writes they make with their own statements (the
--                     order insert, the reassignment, the customer registration, the courier's
--                     limit, the radio partners). Money is written by the procedures only.
--   mototaxi_nivel3   level 3: level 1 and the procedures of the level-3 windows.
--   mototaxi_operador the shared seat login of an office without operators' own logins: it reads
--                     the verifiers to check passwords itself, and runs everything.
-- The procedures, views and triggers reach everything else through ownership chaining; the
-- history (dbo.historico) is written by the triggers alone. `mototaxi-admin user add` makes an
-- operator a login and a member of his level's role:
--   CREATE LOGIN [NAME] WITH PASSWORD = '...'; CREATE USER [NAME] FOR LOGIN [NAME];
--   ALTER ROLE mototaxi_nivel1 ADD MEMBER [NAME];

IF DATABASE_PRINCIPAL_ID(N'mototaxi_nivel1') IS NULL CREATE ROLE mototaxi_nivel1;
IF DATABASE_PRINCIPAL_ID(N'mototaxi_nivel3') IS NULL CREATE ROLE mototaxi_nivel3;
IF DATABASE_PRINCIPAL_ID(N'mototaxi_operador') IS NULL CREATE ROLE mototaxi_operador;
GO
ALTER ROLE mototaxi_nivel1 ADD MEMBER mototaxi_nivel3;
ALTER ROLE mototaxi_nivel3 ADD MEMBER mototaxi_operador;
-- Rights an earlier release gave the one operators' role directly.
EXEC (N'REVOKE INSERT, UPDATE ON dbo.pedido FROM mototaxi_operador');
EXEC (N'REVOKE INSERT, UPDATE ON dbo.cliente FROM mototaxi_operador');
GO

GRANT SELECT ON dbo.VW_CONSULTA_CLIENTE_TEL TO mototaxi_nivel1;
GRANT SELECT ON dbo.VW_PEDIDO_NEW TO mototaxi_nivel1;
GRANT SELECT ON dbo.VW_Consulta_Pedido TO mototaxi_nivel1;
GRANT SELECT ON dbo.vw_trajeto TO mototaxi_nivel1;
GRANT SELECT ON dbo.VW_Consulta_Motoqueiro TO mototaxi_nivel1;
GRANT SELECT ON dbo.VW_CAD_MOTOQUEIRO TO mototaxi_nivel1;
GRANT SELECT ON dbo.VW_Consulta_Radio TO mototaxi_nivel1;
GRANT SELECT ON dbo.VW_Consulta_Usuario TO mototaxi_nivel1;

GRANT EXECUTE ON dbo.prs_verifica_radio_locado TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.proc_consulta_devolucao_radio TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.PROC_lista_Radio_locado TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.proc_radio_Ausente TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.PRS_MOTOQUEIRO_TURNO TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.proc_saida_motoqueiro TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.proc_chamadasbairro_periodo TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.proc_relCategoriaTrajeto TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.proc_vale_funcionario TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.PRS_CONSULTA_CAIXA_RELATORIO TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.proc_rel_Caixa_Anual TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.prs_radio_locado TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.proc_consulta_Pedido TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_consulta_DadosCliente TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.PROC_CONSULTA_LOGRADOURO TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.PRC_MOTOQUEIRO_AUSENTE TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.proc_cad_bairro TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.PROC_CAD_FUNCIONARIO TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.PRC_SEL_RADIO_DISPONIVEL TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.PRC_SALDO_MOTOQUEIRO TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.Proc_atualiza_limite_motoqueiro TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.proc_Total_locacao_motoqueiro TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.proc_Total_locacao_motoqueiro_mes TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.proc_radioDia TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.proc_radioNoite TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.pri_locacao TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.pri_devolucao TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.pri_motoqueiro_movimento TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.pri_movimento_Caixa TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.proc_extrato_diaria TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.proc_PEDIDO_PERIODO TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.PRC_PEDIDO_MOTO_PERIODO TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.PROC_CHAMAS_BAIRRO TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.PRS_REL_MOTOQUEIRO TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.PRS_REL_LOGRADOURO TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.PRC_CORRIDA_SETOR TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.PRS_REL_CATEGORIA_TELEFONE TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.PROC_RELTELEFONE_PUBLICO TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.PRS_REL_CLIENTE_PEDIDO TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.PROC_CHAMADAS_USUARIO TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.Prc_Extrato_Motoqueiro TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.PRS_LOCACAO_TURNO TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_Conta_pedido_mes TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_Conta_pedido TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.prs_proxima_matricula TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_cad_motoqueiro TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_baixa_motoqueiro TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_cad_categoria_motoqueiro TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_cad_radio TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_status_radio TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_baixa_radio TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_cad_usuario TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_senha_usuario TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_nivel_usuario TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_ativa_usuario TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_cad_categoria_valor TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_exclui_categoria_valor TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.prs_previa_reajuste_valor TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_reajuste_valor TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_cad_trajeto TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_cad_logradouro TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_exclui_logradouro TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_cad_rua_antiga TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_exclui_rua_antiga TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_cad_cidade TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_cad_categoria_telefone TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_cad_tipo_lancamento TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_exclui_tipo_lancamento TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_cad_veiculo_lista TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_exclui_veiculo_lista TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_historico_pedido TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_readmite_motoqueiro TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_altera_radio TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_exclui_trajeto TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_cad_agenda TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.proc_cancela_agenda TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.prs_agenda TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.proc_despacha_agenda TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.proc_cancela_pedido TO mototaxi_nivel1;
GRANT EXECUTE ON dbo.proc_corrige_pedido TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.PRS_REL_PEDIDO_CANCELADO TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_agenda_reajuste_valor TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_cancela_reajuste_agendado TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.prs_reajustes_agendados TO mototaxi_nivel3;
GRANT EXECUTE ON dbo.proc_aplica_reajustes_agendados TO mototaxi_nivel1;

-- Tables the program reads with its own statements.
GRANT SELECT ON dbo.tb_motoqueiro TO mototaxi_nivel1;
GRANT SELECT ON dbo.logradouro TO mototaxi_nivel1;
GRANT SELECT ON dbo.bairro TO mototaxi_nivel1;
GRANT SELECT ON dbo.cidade TO mototaxi_nivel1;
GRANT SELECT ON dbo.categoria_telefone TO mototaxi_nivel1;
GRANT SELECT ON dbo.trajeto TO mototaxi_nivel1;
-- The operators' table without its password verifiers; the shared seat login alone reads them.
EXEC (N'GRANT SELECT (id_usuario, usuario, acesso, id_funcionario, Dt_Cadastro, fl_ativo) ON dbo.usuario TO mototaxi_nivel1');
GRANT SELECT ON dbo.usuario TO mototaxi_operador;
GRANT SELECT ON dbo.tb_locacao_radio TO mototaxi_nivel1;
GRANT SELECT ON dbo.tb_Radio_Parceiro TO mototaxi_nivel1;
GRANT SELECT ON dbo.RUA_ANTIGA TO mototaxi_nivel1;
GRANT SELECT ON dbo.veiculo_Modelo TO mototaxi_nivel1;
GRANT SELECT ON dbo.veiculo_cor TO mototaxi_nivel1;
GRANT SELECT ON dbo.veiculo_conservacao TO mototaxi_nivel1;
GRANT SELECT ON dbo.veiculo_documentacao TO mototaxi_nivel1;
-- The lists the registries pick from.
GRANT SELECT ON dbo.tb_turno TO mototaxi_nivel1;
GRANT SELECT ON dbo.tb_estado_civil TO mototaxi_nivel1;
GRANT SELECT ON dbo.tb_categoria_motoqueiro TO mototaxi_nivel1;
GRANT SELECT ON dbo.tb_status_radio TO mototaxi_nivel1;
GRANT SELECT ON dbo.categoria_valor TO mototaxi_nivel1;
GRANT SELECT ON dbo.trajeto2009 TO mototaxi_nivel1;
GRANT SELECT ON dbo.tb_tipo_lancamento TO mototaxi_nivel1;

-- Its own writes. Column grants go through EXEC: the statement form is the plain T-SQL one.
EXEC (N'GRANT INSERT (telefone, solicitante, id_logradouro, numero, complemento, antiga, id_bairro, id_destino, id_trajeto, VALOR, ID_MOTOQUEIRO, ID_CATEGORIA, ID_USUARIO, OBS) ON dbo.pedido TO mototaxi_nivel1');
-- id_pedido names the orders; the trip columns are read again when an order is repeated (F5).
EXEC (N'GRANT SELECT (id_pedido, solicitante, id_logradouro, numero, complemento, antiga, id_destino, id_trajeto) ON dbo.pedido TO mototaxi_nivel1');
EXEC (N'GRANT UPDATE (ID_MOTOQUEIRO, solicitante) ON dbo.pedido TO mototaxi_nivel1');
EXEC (N'GRANT SELECT (TELEFONE) ON dbo.cliente TO mototaxi_nivel1');
EXEC (N'GRANT INSERT (TELEFONE, NOME, ID_LOGRADOURO, NUMERO, COMPLEMENTO, ANTIGA, ID_BAIRRO, ID_CIDADE, UF, CEP, ID_CATEGORIA, ID_USUARIO) ON dbo.cliente TO mototaxi_nivel1');
EXEC (N'GRANT UPDATE (NOME, ID_LOGRADOURO, NUMERO, COMPLEMENTO, ANTIGA, ID_BAIRRO, ID_CIDADE, UF, CEP, ID_CATEGORIA) ON dbo.cliente TO mototaxi_nivel1');
EXEC (N'GRANT UPDATE (Vl_Limite_Debito) ON dbo.tb_motoqueiro TO mototaxi_nivel1');
EXEC (N'GRANT UPDATE (ParceiroDia, Parceironoite) ON dbo.tb_Radio_Parceiro TO mototaxi_nivel1');
GO
