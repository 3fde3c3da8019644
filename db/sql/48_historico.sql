-- The history of changes to orders and money (the table is step 11's): each order taken or
-- reassigned, cash entry, courier movement, rental and return, with the operator logged in at the
-- seat that made it (session_operator(), db/Functions.h), else the one the row names.
DROP TRIGGER IF EXISTS th_pedido_insert;
CREATE TRIGGER th_pedido_insert AFTER INSERT ON pedido
BEGIN
    INSERT INTO historico (id_usuario, ds_tabela, nr_chave, id_pedido, ds_acao, nr_matricula, vl_valor, ds_detalhe)
    VALUES (coalesce(session_operator(), NEW.ID_USUARIO), 'pedido', NEW.id_pedido, NEW.id_pedido, 'INCLUSÃO', NEW.ID_MOTOQUEIRO, NEW.VALOR,
            rtrim(NEW.solicitante));
END;

DROP TRIGGER IF EXISTS th_pedido_motoqueiro;
CREATE TRIGGER th_pedido_motoqueiro AFTER UPDATE OF ID_MOTOQUEIRO ON pedido
    WHEN OLD.ID_MOTOQUEIRO IS NOT NEW.ID_MOTOQUEIRO
BEGIN
    INSERT INTO historico (id_usuario, ds_tabela, nr_chave, id_pedido, ds_acao, nr_matricula, vl_valor, ds_detalhe)
    VALUES (session_operator(), 'pedido', NEW.id_pedido, NEW.id_pedido, 'REATRIBUIÇÃO', NEW.ID_MOTOQUEIRO, NEW.VALOR,
            'Motoqueiro anterior: ' || coalesce(OLD.ID_MOTOQUEIRO, ''));
END;

DROP TRIGGER IF EXISTS th_caixa_movimento;
CREATE TRIGGER th_caixa_movimento AFTER INSERT ON tb_caixa_movimento
BEGIN
    INSERT INTO historico (id_usuario, ds_tabela, nr_chave, ds_acao, nr_matricula, vl_valor, ds_detalhe)
    VALUES (coalesce(session_operator(), NEW.Cd_Usuario), 'tb_caixa_movimento', NEW.Id_Movimento_Caixa, 'LANÇAMENTO DE CAIXA', NEW.Nr_Matricula,
            NEW.Vl_Lancamento, rtrim(NEW.Ds_Historico));
END;

DROP TRIGGER IF EXISTS th_motoqueiro_movimento;
CREATE TRIGGER th_motoqueiro_movimento AFTER INSERT ON tb_motoqueiro_movimento
BEGIN
    INSERT INTO historico (id_usuario, ds_tabela, nr_chave, ds_acao, nr_matricula, vl_valor, ds_detalhe)
    VALUES (coalesce(session_operator(), NEW.Cd_Usuario), 'tb_motoqueiro_movimento', NEW.ID_MOVIMENTACAO,
            CASE WHEN NEW.Fl_Credito THEN 'CRÉDITO AO MOTOQUEIRO' ELSE 'DÉBITO DO MOTOQUEIRO' END, NEW.Nr_Matricula,
            NEW.Vl_Movimento, 'Tipo de lançamento ' || NEW.Id_Tipo_Lancamento);
END;

DROP TRIGGER IF EXISTS th_locacao_radio;
CREATE TRIGGER th_locacao_radio AFTER INSERT ON tb_locacao_radio
BEGIN
    INSERT INTO historico (id_usuario, ds_tabela, nr_chave, ds_acao, nr_matricula, vl_valor, ds_detalhe)
    VALUES (coalesce(session_operator(), NEW.Cd_Usuario), 'tb_locacao_radio', NEW.Id_Locacao, 'LOCAÇÃO DE RÁDIO', NEW.Nr_Matricula,
            NEW.Vl_Locacao, 'Rádio ' || NEW.Cd_Radio);
END;

DROP TRIGGER IF EXISTS th_devolucao_radio;
CREATE TRIGGER th_devolucao_radio AFTER UPDATE OF Dt_Devolucao ON tb_locacao_radio
    WHEN OLD.Dt_Devolucao IS NULL AND NEW.Dt_Devolucao IS NOT NULL
BEGIN
    INSERT INTO historico (id_usuario, ds_tabela, nr_chave, ds_acao, nr_matricula, vl_valor, ds_detalhe)
    VALUES (coalesce(session_operator(), NEW.Cd_Usuario_Devolucao), 'tb_locacao_radio', NEW.Id_Locacao, 'DEVOLUÇÃO DE RÁDIO', NEW.Nr_Matricula,
            NEW.Vl_Pagamento_Devolucao, 'Rádio ' || NEW.Cd_Radio);
END;

-- A cancellation or a correction of destination, route and fare (pedido_alteracao, step 12).
DROP TRIGGER IF EXISTS th_pedido_alteracao;
CREATE TRIGGER th_pedido_alteracao AFTER INSERT ON pedido_alteracao
BEGIN
    INSERT INTO historico (id_usuario, ds_tabela, nr_chave, id_pedido, ds_acao, nr_matricula, vl_valor, ds_detalhe)
    SELECT coalesce(session_operator(), NEW.id_usuario), 'pedido_alteracao', NEW.id_alteracao, NEW.id_pedido,
           CASE NEW.tipo WHEN 'CANCELAMENTO' THEN 'CANCELAMENTO' ELSE 'CORREÇÃO' END, p.ID_MOTOQUEIRO, p.VALOR,
           CASE NEW.tipo WHEN 'CANCELAMENTO'
                THEN rtrim(NEW.motivo) || coalesce(': ' || rtrim(NEW.observacao), '')
                ELSE 'Antes: destino ' || coalesce(NEW.id_destino_anterior, '') || ', trajeto ' ||
                     coalesce(NEW.id_trajeto_anterior, '') || ', valor ' || coalesce(NEW.valor_anterior, '') END
    FROM pedido p WHERE p.id_pedido = NEW.id_pedido;
END;
