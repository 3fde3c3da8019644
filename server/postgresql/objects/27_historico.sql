-- The server decides who wrote: every order, cash entry, courier movement, rental and return is
-- stamped with the operator of the session's own login, whatever user id the caller passed (a
-- shared seat login names no operator: the caller's id stands). And each of those changes goes
-- into historico (migrations/011). All with the owner's rights: the operators' roles write
-- neither the stamps' columns' truth nor the history.

-- The operator whose own server login this session is; null for a shared seat login.
CREATE OR REPLACE FUNCTION dbo.session_operator() RETURNS integer
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
    SELECT id_usuario FROM dbo.usuario WHERE usuario = session_user::text
$$;

-- One line of the history; the one place that writes it (a cancellation writes its line here too).
CREATE OR REPLACE FUNCTION dbo.registra_historico(tabela text, chave integer, pedido integer, acao text,
                                                  matricula integer, valor numeric, detalhe text,
                                                  usuario integer)
RETURNS void LANGUAGE sql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
    INSERT INTO dbo.historico (id_usuario, ds_tabela, nr_chave, id_pedido, ds_acao, nr_matricula, vl_valor,
                               ds_detalhe)
    VALUES (coalesce(dbo.session_operator(), usuario), tabela, chave, pedido, acao, matricula, valor,
            left(detalhe, 300))
$$;
REVOKE EXECUTE ON FUNCTION dbo.registra_historico(text, integer, integer, text, integer, numeric, text, integer)
    FROM PUBLIC;

CREATE OR REPLACE FUNCTION dbo.tc_carimba_operador() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
    operador integer := dbo.session_operator();
BEGIN
    IF operador IS NULL THEN
        RETURN NEW;
    END IF;
    IF TG_TABLE_NAME IN ('pedido', 'cliente') THEN
        NEW.ID_USUARIO := operador;
    ELSIF TG_TABLE_NAME = 'tb_locacao_radio' AND TG_OP = 'UPDATE' THEN
        IF NEW.Dt_Devolucao IS NOT NULL AND OLD.Dt_Devolucao IS NULL THEN
            NEW.Cd_Usuario_Devolucao := operador;
        END IF;
    ELSE
        NEW.Cd_Usuario := operador;
    END IF;
    RETURN NEW;
END $$;

CREATE OR REPLACE FUNCTION dbo.tc_historico() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
    IF TG_TABLE_NAME = 'pedido' AND TG_OP = 'INSERT' THEN
        PERFORM dbo.registra_historico('pedido', NEW.id_pedido, NEW.id_pedido, 'INCLUSÃO', NEW.ID_MOTOQUEIRO,
                                       NEW.VALOR, rtrim(NEW.solicitante), NEW.ID_USUARIO);
    ELSIF TG_TABLE_NAME = 'pedido' THEN
        PERFORM dbo.registra_historico('pedido', NEW.id_pedido, NEW.id_pedido, 'REATRIBUIÇÃO', NEW.ID_MOTOQUEIRO,
                                       NEW.VALOR, 'Motoqueiro anterior: ' || coalesce(OLD.ID_MOTOQUEIRO::text, ''),
                                       NULL);
    ELSIF TG_TABLE_NAME = 'tb_caixa_movimento' THEN
        PERFORM dbo.registra_historico('tb_caixa_movimento', NEW.Id_Movimento_Caixa, NULL, 'LANÇAMENTO DE CAIXA',
                                       NEW.Nr_Matricula, NEW.Vl_Lancamento, rtrim(NEW.Ds_Historico), NEW.Cd_Usuario);
    ELSIF TG_TABLE_NAME = 'tb_motoqueiro_movimento' THEN
        PERFORM dbo.registra_historico('tb_motoqueiro_movimento', NEW.ID_MOVIMENTACAO, NULL,
                                       CASE WHEN NEW.Fl_Credito THEN 'CRÉDITO AO MOTOQUEIRO'
                                            ELSE 'DÉBITO DO MOTOQUEIRO' END,
                                       NEW.Nr_Matricula, NEW.Vl_Movimento,
                                       'Tipo de lançamento ' || NEW.Id_Tipo_Lancamento, NEW.Cd_Usuario);
    ELSIF TG_OP = 'INSERT' THEN
        PERFORM dbo.registra_historico('tb_locacao_radio', NEW.Id_Locacao, NULL, 'LOCAÇÃO DE RÁDIO',
                                       NEW.Nr_Matricula, NEW.Vl_Locacao, 'Rádio ' || NEW.Cd_Radio, NEW.Cd_Usuario);
    ELSE
        PERFORM dbo.registra_historico('tb_locacao_radio', NEW.Id_Locacao, NULL, 'DEVOLUÇÃO DE RÁDIO',
                                       NEW.Nr_Matricula, NEW.Vl_Pagamento_Devolucao, 'Rádio ' || NEW.Cd_Radio,
                                       NEW.Cd_Usuario_Devolucao);
    END IF;
    RETURN NULL;
END $$;

DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['pedido', 'cliente', 'tb_caixa_movimento', 'tb_motoqueiro_movimento',
                             'tb_locacao_radio'] LOOP
        EXECUTE format('DROP TRIGGER IF EXISTS tc_carimba_operador ON dbo.%I', t);
        EXECUTE format('DROP TRIGGER IF EXISTS tc_historico ON dbo.%I', t);
        EXECUTE format('DROP TRIGGER IF EXISTS tc_historico_alteracao ON dbo.%I', t);
    END LOOP;
END $$;
CREATE TRIGGER tc_carimba_operador BEFORE INSERT ON pedido FOR EACH ROW EXECUTE FUNCTION dbo.tc_carimba_operador();
CREATE TRIGGER tc_carimba_operador BEFORE INSERT ON cliente FOR EACH ROW EXECUTE FUNCTION dbo.tc_carimba_operador();
CREATE TRIGGER tc_carimba_operador BEFORE INSERT ON tb_caixa_movimento
    FOR EACH ROW EXECUTE FUNCTION dbo.tc_carimba_operador();
CREATE TRIGGER tc_carimba_operador BEFORE INSERT ON tb_motoqueiro_movimento
    FOR EACH ROW EXECUTE FUNCTION dbo.tc_carimba_operador();
CREATE TRIGGER tc_carimba_operador BEFORE INSERT OR UPDATE OF Dt_Devolucao ON tb_locacao_radio
    FOR EACH ROW EXECUTE FUNCTION dbo.tc_carimba_operador();

CREATE TRIGGER tc_historico AFTER INSERT ON pedido FOR EACH ROW EXECUTE FUNCTION dbo.tc_historico();
CREATE TRIGGER tc_historico_alteracao AFTER UPDATE OF ID_MOTOQUEIRO ON pedido
    FOR EACH ROW WHEN (OLD.ID_MOTOQUEIRO IS DISTINCT FROM NEW.ID_MOTOQUEIRO) EXECUTE FUNCTION dbo.tc_historico();
CREATE TRIGGER tc_historico AFTER INSERT ON tb_caixa_movimento FOR EACH ROW EXECUTE FUNCTION dbo.tc_historico();
CREATE TRIGGER tc_historico AFTER INSERT ON tb_motoqueiro_movimento
    FOR EACH ROW EXECUTE FUNCTION dbo.tc_historico();
CREATE TRIGGER tc_historico AFTER INSERT ON tb_locacao_radio FOR EACH ROW EXECUTE FUNCTION dbo.tc_historico();
CREATE TRIGGER tc_historico_alteracao AFTER UPDATE OF Dt_Devolucao ON tb_locacao_radio
    FOR EACH ROW WHEN (OLD.Dt_Devolucao IS NULL AND NEW.Dt_Devolucao IS NOT NULL)
    EXECUTE FUNCTION dbo.tc_historico();

-- A cancellation or a correction of destination, route and fare (pedido_alteracao, step 12).
CREATE OR REPLACE FUNCTION dbo.tc_historico_pedido_alteracao() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
    p dbo.pedido%ROWTYPE;
BEGIN
    SELECT * INTO p FROM dbo.pedido WHERE id_pedido = NEW.id_pedido;
    PERFORM dbo.registra_historico('pedido_alteracao', NEW.id_alteracao, NEW.id_pedido,
                                   CASE NEW.tipo WHEN 'CANCELAMENTO' THEN 'CANCELAMENTO' ELSE 'CORREÇÃO' END,
                                   p.ID_MOTOQUEIRO, p.VALOR,
                                   CASE NEW.tipo WHEN 'CANCELAMENTO'
                                        THEN rtrim(NEW.motivo) || coalesce(': ' || rtrim(NEW.observacao), '')
                                        ELSE 'Antes: destino ' || coalesce(NEW.id_destino_anterior::text, '') ||
                                             ', trajeto ' || coalesce(NEW.id_trajeto_anterior::text, '') ||
                                             ', valor ' || coalesce(NEW.valor_anterior::text, '') END,
                                   NEW.id_usuario);
    RETURN NULL;
END $$;
DROP TRIGGER IF EXISTS tc_historico ON dbo.pedido_alteracao;
CREATE TRIGGER tc_historico AFTER INSERT ON dbo.pedido_alteracao
    FOR EACH ROW EXECUTE FUNCTION dbo.tc_historico_pedido_alteracao();

-- One order's history, oldest first: the level-3 window "Histórico".
DROP FUNCTION IF EXISTS proc_historico_pedido;
CREATE FUNCTION proc_historico_pedido(aPedido integer DEFAULT NULL)
RETURNS TABLE ("Dt_Historico" timestamp(0), "Usuario" text, "Ds_Acao" text, "Nr_Matricula" integer,
               "Vl_Valor" numeric, "Ds_Detalhe" text)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
    SELECT h.dt_historico, coalesce(rtrim(u.usuario), h.ds_login)::text, h.ds_acao::text, h.nr_matricula,
           h.vl_valor, h.ds_detalhe::text
    FROM dbo.historico h
    LEFT JOIN dbo.usuario u ON u.id_usuario = h.id_usuario
    WHERE h.id_pedido = $1
    ORDER BY h.id_historico
$$;
