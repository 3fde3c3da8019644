-- The back office's small lists: the kinds of cash entry and the four vehicle lists of the courier
-- registry. As the embedded stand-ins (db/procs_lists.cpp): a name kept once, case and blanks
-- aside; a row removed only while nothing refers to it; the kinds the program books under itself
-- (1 rental and return payments, 3 separate receipts and rental debits, 5 employees' advances)
-- keep their name and side. Texts stored trimmed; every refusal before anything is written.

DROP FUNCTION IF EXISTS proc_cad_tipo_lancamento;
CREATE FUNCTION proc_cad_tipo_lancamento(aTipo integer DEFAULT NULL, aNome text DEFAULT NULL,
                                         aReceita boolean DEFAULT NULL)
RETURNS TABLE ("id_tipo_lancamento" integer)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    v_nome text := btrim(aNome);
    v_id integer := aTipo;
    v_antes text;
    v_receita boolean;
BEGIN
    IF dbo.blank_as_null(aNome) IS NULL OR aReceita IS NULL THEN
        RAISE EXCEPTION 'proc_cad_tipo_lancamento: informe o nome e se é receita ou despesa.';
    END IF;
    IF char_length(v_nome) > 100 THEN
        RAISE EXCEPTION 'proc_cad_tipo_lancamento: o nome tem no máximo 100 caracteres.';
    END IF;
    PERFORM pg_advisory_xact_lock(hashtext('tb_tipo_lancamento'));
    IF aTipo IS NOT NULL THEN
        SELECT btrim(t.ds_tipo_lancamento), t.fl_receita INTO v_antes, v_receita
        FROM tb_tipo_lancamento t WHERE t.id_tipo_lancamento = aTipo FOR UPDATE;
        IF v_antes IS NULL THEN
            RAISE EXCEPTION 'proc_cad_tipo_lancamento: tipo de lançamento desconhecido.';
        END IF;
        IF aTipo IN (1, 3, 5) AND (upper(v_antes) <> upper(v_nome) OR v_receita <> aReceita) THEN
            RAISE EXCEPTION 'O tipo de lançamento % é usado pelo próprio sistema e não pode ser alterado !', v_antes;
        END IF;
    END IF;
    IF EXISTS (SELECT 1 FROM tb_tipo_lancamento t
               WHERE upper(btrim(t.ds_tipo_lancamento)) = upper(v_nome)
                 AND t.id_tipo_lancamento <> coalesce(aTipo, -1)) THEN
        RAISE EXCEPTION 'O tipo de lançamento % já está cadastrado !', v_nome;
    END IF;
    IF aTipo IS NULL THEN
        SELECT coalesce(max(t.id_tipo_lancamento), 0) + 1 INTO v_id FROM tb_tipo_lancamento t;
        INSERT INTO tb_tipo_lancamento (id_tipo_lancamento, ds_tipo_lancamento, fl_receita)
        VALUES (v_id, v_nome, aReceita);
    ELSE
        UPDATE tb_tipo_lancamento SET ds_tipo_lancamento = v_nome, fl_receita = aReceita
        WHERE id_tipo_lancamento = aTipo;
    END IF;
    RETURN QUERY SELECT v_id;
END $$;

DROP FUNCTION IF EXISTS proc_exclui_tipo_lancamento;
CREATE FUNCTION proc_exclui_tipo_lancamento(aTipo integer DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    v_nome text;
BEGIN
    IF aTipo IS NULL THEN
        RAISE EXCEPTION 'proc_exclui_tipo_lancamento: informe o tipo de lançamento.';
    END IF;
    SELECT btrim(t.ds_tipo_lancamento) INTO v_nome
    FROM tb_tipo_lancamento t WHERE t.id_tipo_lancamento = aTipo FOR UPDATE;
    IF v_nome IS NULL THEN
        RAISE EXCEPTION 'proc_exclui_tipo_lancamento: tipo de lançamento desconhecido.';
    END IF;
    IF aTipo IN (1, 3, 5) THEN
        RAISE EXCEPTION 'O tipo de lançamento % é usado pelo próprio sistema e não pode ser excluído !', v_nome;
    END IF;
    IF EXISTS (SELECT 1 FROM tb_caixa_movimento m WHERE m.Id_Tipo_Lancamento = aTipo)
       OR EXISTS (SELECT 1 FROM tb_motoqueiro_movimento m WHERE m.Id_Tipo_Lancamento = aTipo) THEN
        RAISE EXCEPTION 'O tipo de lançamento % tem lançamentos e não pode ser excluído !', v_nome;
    END IF;
    DELETE FROM tb_tipo_lancamento WHERE id_tipo_lancamento = aTipo;
END $$;

-- The vehicle list @aLista names: its table, key, name column, the courier's column, width, and
-- how a message calls its row.
DROP FUNCTION IF EXISTS veiculo_lista;
CREATE FUNCTION veiculo_lista(aLista text, aProcedimento text, OUT tabela text, OUT chave text, OUT coluna text,
                              OUT motoqueiro text, OUT largura integer, OUT coisa text, OUT genero text)
LANGUAGE plpgsql IMMUTABLE SET search_path = dbo, public, pg_temp AS $$
BEGIN
    CASE upper(btrim(coalesce(aLista, '')))
        WHEN 'MODELO' THEN
            SELECT 'veiculo_modelo', 'id_modelo', 'modelo', 'id_veiculomodelo', 50, 'O modelo', 'o'
            INTO tabela, chave, coluna, motoqueiro, largura, coisa, genero;
        WHEN 'COR' THEN
            SELECT 'veiculo_cor', 'id_cor', 'cor', 'id_veiculocor', 30, 'A cor', 'a'
            INTO tabela, chave, coluna, motoqueiro, largura, coisa, genero;
        WHEN 'CONSERVACAO' THEN
            SELECT 'veiculo_conservacao', 'id_conservacao', 'conservacao', 'id_veiculoconservacao', 30,
                   'A conservação', 'a'
            INTO tabela, chave, coluna, motoqueiro, largura, coisa, genero;
        WHEN 'DOCUMENTACAO' THEN
            SELECT 'veiculo_documentacao', 'id_documentacao', 'documentacao', 'id_veiculo_documentacao', 30,
                   'A documentação', 'a'
            INTO tabela, chave, coluna, motoqueiro, largura, coisa, genero;
        ELSE
            RAISE EXCEPTION '%: lista desconhecida.', aProcedimento;
    END CASE;
END $$;

DROP FUNCTION IF EXISTS proc_cad_veiculo_lista;
CREATE FUNCTION proc_cad_veiculo_lista(aLista text DEFAULT NULL, aItem integer DEFAULT NULL,
                                       aNome text DEFAULT NULL)
RETURNS TABLE ("id_item" integer)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    l record;
    v_nome text := btrim(aNome);
    v_id integer := aItem;
    v_achou boolean;
BEGIN
    SELECT * INTO l FROM dbo.veiculo_lista(aLista, 'proc_cad_veiculo_lista');
    IF dbo.blank_as_null(aNome) IS NULL THEN
        RAISE EXCEPTION 'proc_cad_veiculo_lista: informe o nome.';
    END IF;
    IF char_length(v_nome) > l.largura THEN
        RAISE EXCEPTION 'proc_cad_veiculo_lista: o nome tem no máximo % caracteres.', l.largura;
    END IF;
    PERFORM pg_advisory_xact_lock(hashtext(l.tabela));
    IF aItem IS NOT NULL THEN
        EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I WHERE %I = $1)', l.tabela, l.chave) INTO v_achou USING aItem;
        IF NOT v_achou THEN
            RAISE EXCEPTION 'proc_cad_veiculo_lista: item desconhecido.';
        END IF;
    END IF;
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I WHERE upper(btrim(%I)) = upper($1) AND %I <> $2)',
                   l.tabela, l.coluna, l.chave)
        INTO v_achou USING v_nome, coalesce(aItem, -1);
    IF v_achou THEN
        RAISE EXCEPTION '% % já está cadastrad% !', l.coisa, v_nome, l.genero;
    END IF;
    IF aItem IS NULL THEN
        EXECUTE format('SELECT coalesce(max(%I), 0) + 1 FROM %I', l.chave, l.tabela) INTO v_id;
        EXECUTE format('INSERT INTO %I (%I, %I) VALUES ($1, $2)', l.tabela, l.chave, l.coluna) USING v_id, v_nome;
    ELSE
        EXECUTE format('UPDATE %I SET %I = $1 WHERE %I = $2', l.tabela, l.coluna, l.chave) USING v_nome, aItem;
    END IF;
    RETURN QUERY SELECT v_id;
END $$;

DROP FUNCTION IF EXISTS proc_exclui_veiculo_lista;
CREATE FUNCTION proc_exclui_veiculo_lista(aLista text DEFAULT NULL, aItem integer DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    l record;
    v_nome text;
    v_usado boolean;
BEGIN
    SELECT * INTO l FROM dbo.veiculo_lista(aLista, 'proc_exclui_veiculo_lista');
    IF aItem IS NULL THEN
        RAISE EXCEPTION 'proc_exclui_veiculo_lista: informe o item.';
    END IF;
    EXECUTE format('SELECT btrim(%I) FROM %I WHERE %I = $1 FOR UPDATE', l.coluna, l.tabela, l.chave)
        INTO v_nome USING aItem;
    IF v_nome IS NULL THEN
        RAISE EXCEPTION 'proc_exclui_veiculo_lista: item desconhecido.';
    END IF;
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM tb_motoqueiro WHERE %I = $1)', l.motoqueiro)
        INTO v_usado USING aItem;
    IF v_usado THEN
        RAISE EXCEPTION '% % é usad% por motoqueiros e não pode ser excluíd% !', l.coisa, v_nome, l.genero, l.genero;
    END IF;
    EXECUTE format('DELETE FROM %I WHERE %I = $1', l.tabela, l.chave) USING aItem;
END $$;
