-- The operators' roles: what the program's windows need and nothing more.
--   mototaxi_nivel1  level 1 (and 2): the procedures the level-1 windows call, the views and
--                    the tables they read (no password hash), and column grants for the three
--                    writes they make as statements: the order insert, the reassignment and the
--                    customer registration (and the courier's limit and radio partners that the
--                    rental and partners windows set). Money is written only by the procedures.
--   mototaxi_nivel3  level 3: level 1, and the procedures of the level-3 windows.
--   mototaxi_operador the shared seat login of an office without operators' own logins: it
--                    must read the hashes to check passwords itself, and run everything.
-- `mototaxi-admin user add INI NAME LEVEL` makes an operator a login in his level's role; no
-- operator's role may create temporary objects. `server check` reports a right too many.
DO $$
DECLARE
    r text;
BEGIN
    FOREACH r IN ARRAY ARRAY['mototaxi_nivel1', 'mototaxi_nivel3', 'mototaxi_operador'] LOOP
        IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = r) THEN
            EXECUTE format('CREATE ROLE %I NOLOGIN', r);
        END IF;
    END LOOP;
END $$;
GRANT mototaxi_nivel1 TO mototaxi_nivel3;
GRANT mototaxi_nivel3 TO mototaxi_operador;

REVOKE ALL ON SCHEMA dbo FROM PUBLIC;
REVOKE ALL ON SCHEMA public FROM PUBLIC;
GRANT USAGE ON SCHEMA public TO PUBLIC;
GRANT USAGE ON SCHEMA dbo TO mototaxi_nivel1;
-- Functions in pg_temp are the one way round search_path left to a login without CREATE.
DO $$
BEGIN
    EXECUTE format('REVOKE TEMPORARY ON DATABASE %I FROM PUBLIC', current_database());
END $$;

-- Every function to level 1 (the helpers the tables' checks call included), then the level-3
-- windows' own taken back to level 3 (db/Catalogue.cpp holds the same list; tests compare).
REVOKE EXECUTE ON ALL FUNCTIONS IN SCHEMA dbo FROM PUBLIC;
REVOKE EXECUTE ON ALL FUNCTIONS IN SCHEMA dbo FROM mototaxi_nivel1, mototaxi_nivel3, mototaxi_operador;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA dbo TO mototaxi_nivel1;
DO $$
DECLARE
    f regprocedure;
BEGIN
    FOR f IN
        SELECT p.oid FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
        WHERE n.nspname = 'dbo' AND (lower(p.proname) = ANY (ARRAY[
            -- level 3 --
            'proc_pedido_periodo', 'proc_consulta_pedido', 'proc_conta_pedido_mes', 'proc_conta_pedido',
            'proc_chamas_bairro', 'prs_rel_motoqueiro', 'prs_rel_logradouro', 'prc_corrida_setor',
            'prs_rel_categoria_telefone', 'proc_reltelefone_publico', 'prs_rel_cliente_pedido',
            'proc_chamadas_usuario', 'prc_extrato_motoqueiro', 'prs_locacao_turno', 'proc_cad_bairro',
            'proc_cad_funcionario', 'prs_proxima_matricula', 'proc_cad_motoqueiro', 'proc_baixa_motoqueiro',
            'proc_cad_categoria_motoqueiro', 'proc_cad_radio', 'proc_status_radio', 'proc_baixa_radio',
            'proc_cad_usuario', 'proc_senha_usuario', 'proc_nivel_usuario', 'proc_ativa_usuario',
            'proc_cad_categoria_valor', 'proc_exclui_categoria_valor', 'proc_cad_trajeto',
            'prs_previa_reajuste_valor', 'proc_reajuste_valor', 'proc_cad_logradouro', 'proc_exclui_logradouro',
            'proc_cad_rua_antiga', 'proc_exclui_rua_antiga', 'proc_cad_cidade', 'proc_cad_categoria_telefone',
            'proc_cad_tipo_lancamento', 'proc_exclui_tipo_lancamento', 'proc_cad_veiculo_lista',
            'proc_exclui_veiculo_lista', 'proc_historico_pedido', 'proc_readmite_motoqueiro',
            'proc_altera_radio', 'proc_exclui_trajeto', 'proc_corrige_pedido', 'prs_rel_pedido_cancelado',
            'proc_agenda_reajuste_valor', 'proc_cancela_reajuste_agendado', 'prs_reajustes_agendados'
            -- end level 3 --
        ]) OR p.proname IN ('registra_historico', 'tc_carimba_operador', 'tc_historico', 'keep_operator_login'))
    LOOP
        EXECUTE format('REVOKE EXECUTE ON FUNCTION %s FROM mototaxi_nivel1', f);
        IF NOT EXISTS (SELECT 1 FROM pg_proc WHERE oid = f
                       AND proname IN ('registra_historico', 'tc_carimba_operador', 'tc_historico',
                                       'keep_operator_login')) THEN
            EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO mototaxi_nivel3', f);
        END IF;
    END LOOP;
END $$;

-- What the windows read with their own statements. No table of money is written but by the
-- procedures; the history by no one but the triggers.
REVOKE ALL ON ALL TABLES IN SCHEMA dbo FROM mototaxi_nivel1, mototaxi_nivel3, mototaxi_operador;
GRANT SELECT ON VW_CONSULTA_CLIENTE_TEL, VW_PEDIDO_NEW, vw_trajeto, VW_Consulta_Pedido, VW_Consulta_Motoqueiro,
                VW_CAD_MOTOQUEIRO, VW_Consulta_Radio, VW_Consulta_Usuario TO mototaxi_nivel1;
GRANT SELECT ON tb_turno, tb_estado_civil, tb_categoria_motoqueiro, tb_status_radio, categoria_valor, trajeto2009,
                tb_tipo_lancamento TO mototaxi_nivel1;
GRANT SELECT ON cliente, pedido, tb_motoqueiro, logradouro, bairro, cidade, categoria_telefone, trajeto,
                tb_locacao_radio, tb_radio, tb_Radio_Parceiro, RUA_ANTIGA, veiculo_Modelo, veiculo_cor,
                veiculo_conservacao, veiculo_documentacao TO mototaxi_nivel1;
-- The operators' table without its password hashes.
GRANT SELECT (id_usuario, usuario, acesso, id_funcionario, Dt_Cadastro, fl_ativo) ON usuario TO mototaxi_nivel1;
GRANT SELECT ON usuario TO mototaxi_operador;

GRANT INSERT (telefone, solicitante, id_logradouro, numero, complemento, antiga, id_bairro, id_destino, id_trajeto,
              VALOR, ID_MOTOQUEIRO, ID_CATEGORIA, ID_USUARIO, OBS) ON pedido TO mototaxi_nivel1;
GRANT UPDATE (ID_MOTOQUEIRO, solicitante) ON pedido TO mototaxi_nivel1;
GRANT INSERT (TELEFONE, NOME, ID_LOGRADOURO, NUMERO, COMPLEMENTO, ANTIGA, ID_BAIRRO, ID_CIDADE, UF, CEP,
              ID_CATEGORIA, ID_USUARIO) ON cliente TO mototaxi_nivel1;
GRANT UPDATE (NOME, ID_LOGRADOURO, NUMERO, COMPLEMENTO, ANTIGA, ID_BAIRRO, ID_CIDADE, UF, CEP, ID_CATEGORIA)
    ON cliente TO mototaxi_nivel1;
GRANT UPDATE (Vl_Limite_Debito) ON tb_motoqueiro TO mototaxi_nivel1;
GRANT UPDATE (ParceiroDia, Parceironoite) ON tb_Radio_Parceiro TO mototaxi_nivel1;
-- lastval() after the order insert tells the seat its new order's number.
REVOKE ALL ON ALL SEQUENCES IN SCHEMA dbo FROM mototaxi_nivel1, mototaxi_nivel3, mototaxi_operador;
DO $$
BEGIN
    EXECUTE format('GRANT SELECT ON SEQUENCE %s TO mototaxi_nivel1',
                   pg_get_serial_sequence('dbo.pedido', 'id_pedido'));
END $$;
