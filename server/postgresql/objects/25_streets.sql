-- The street registry: streets added, changed and removed while nobody uses them, their old
-- names, the cities and the telephone categories. As the embedded stand-ins (db/procs_streets.cpp):
-- a street keeps copies of its neighbourhood's and city's names and its old names copies of the
-- street's, each write bringing them up to date; texts stored trimmed; every refusal before
-- anything is written. One advisory lock per table keeps two seats from taking one key or name.

DROP FUNCTION IF EXISTS proc_cad_logradouro;
CREATE FUNCTION proc_cad_logradouro(aLogradouro integer DEFAULT NULL, aTipo text DEFAULT NULL,
                                    aNome text DEFAULT NULL, aBairro integer DEFAULT NULL,
                                    aBairroFim text DEFAULT NULL, aReferencia text DEFAULT NULL,
                                    aCidade integer DEFAULT NULL, aCep text DEFAULT NULL)
RETURNS TABLE ("ID_LOGRADOURO" integer)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    v_tipo text := btrim(aTipo);
    v_nome text := btrim(aNome);
    v_cep text := dbo.blank_as_null(aCep);
    v_nome_bairro text;
    v_nome_cidade text;
    v_uf_cidade text;
    v_id integer := aLogradouro;
BEGIN
    IF dbo.blank_as_null(aTipo) IS NULL OR dbo.blank_as_null(aNome) IS NULL OR aBairro IS NULL
       OR aCidade IS NULL THEN
        RAISE EXCEPTION 'proc_cad_logradouro: informe o tipo, o nome, o bairro e a cidade do logradouro.';
    END IF;
    IF length(coalesce(v_cep, '')) > 10 THEN
        RAISE EXCEPTION 'proc_cad_logradouro: o CEP tem no máximo 10 caracteres.';
    END IF;
    PERFORM pg_advisory_xact_lock(hashtext('logradouro'));
    IF aLogradouro IS NOT NULL AND NOT EXISTS (SELECT 1 FROM logradouro l WHERE l.ID_LOGRADOURO = aLogradouro) THEN
        RAISE EXCEPTION 'proc_cad_logradouro: logradouro desconhecido.';
    END IF;
    SELECT btrim(b.BAIRRO) INTO v_nome_bairro FROM bairro b WHERE b.ID_BAIRRO = aBairro;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'proc_cad_logradouro: bairro desconhecido.';
    END IF;
    SELECT btrim(c.cidade), btrim(c.Uf) INTO v_nome_cidade, v_uf_cidade FROM cidade c WHERE c.id_cidade = aCidade;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'proc_cad_logradouro: cidade desconhecida.';
    END IF;
    -- The expressions of the index ix_logradouro_chave (schema step 8): a seek, not a scan.
    IF EXISTS (SELECT 1 FROM logradouro l
               WHERE l.ID_BAIRRO = aBairro AND upper(ltrim(rtrim(l.NOME_LOGRADOURO))) = upper(v_nome)
                 AND upper(ltrim(rtrim(l.LOGRADOURO))) = upper(v_tipo)
                 AND l.ID_LOGRADOURO <> coalesce(aLogradouro, -1)) THEN
        RAISE EXCEPTION 'O logradouro % % já está cadastrado no bairro % !', v_tipo, v_nome, v_nome_bairro;
    END IF;
    IF aLogradouro IS NULL THEN
        SELECT coalesce(max(l.ID_LOGRADOURO), 0) + 1 INTO v_id FROM logradouro l;
        INSERT INTO logradouro (ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO, BAIRRO_INICIO, BAIRRO_FIM,
                                REFERENCIA, id_cidade, CIDADE, UF, CEP)
        VALUES (v_id, v_tipo, v_nome, aBairro, v_nome_bairro, dbo.blank_as_null(aBairroFim),
                dbo.blank_as_null(aReferencia), aCidade, v_nome_cidade, v_uf_cidade, v_cep);
    ELSE
        UPDATE logradouro SET LOGRADOURO = v_tipo, NOME_LOGRADOURO = v_nome, ID_BAIRRO = aBairro,
               BAIRRO_INICIO = v_nome_bairro, BAIRRO_FIM = dbo.blank_as_null(aBairroFim),
               REFERENCIA = dbo.blank_as_null(aReferencia), id_cidade = aCidade, CIDADE = v_nome_cidade,
               UF = v_uf_cidade, CEP = v_cep
        WHERE ID_LOGRADOURO = aLogradouro;
        UPDATE RUA_ANTIGA SET NOME = v_nome, BAIRRO = v_nome_bairro, CEP = v_cep WHERE ID_LOGRADOURO = aLogradouro;
    END IF;
    RETURN QUERY SELECT v_id;
END $$;

-- Only a street nobody's address or order names goes; its old names go with it.
DROP FUNCTION IF EXISTS proc_exclui_logradouro;
CREATE FUNCTION proc_exclui_logradouro(aLogradouro integer DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    v_nome text;
BEGIN
    IF aLogradouro IS NULL THEN
        RAISE EXCEPTION 'proc_exclui_logradouro: informe o logradouro.';
    END IF;
    SELECT btrim(coalesce(l.LOGRADOURO, '') || ' ' || coalesce(l.NOME_LOGRADOURO, '')) INTO v_nome
    FROM logradouro l WHERE l.ID_LOGRADOURO = aLogradouro FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'proc_exclui_logradouro: logradouro desconhecido.';
    END IF;
    IF EXISTS (SELECT 1 FROM cliente c WHERE c.ID_LOGRADOURO = aLogradouro) THEN
        RAISE EXCEPTION 'O logradouro % é endereço de clientes e não pode ser excluído !', v_nome;
    END IF;
    IF EXISTS (SELECT 1 FROM pedido p WHERE p.id_logradouro = aLogradouro) THEN
        RAISE EXCEPTION 'O logradouro % tem pedidos e não pode ser excluído !', v_nome;
    END IF;
    IF EXISTS (SELECT 1 FROM tb_motoqueiro m WHERE m.Id_Logradouro = aLogradouro) THEN
        RAISE EXCEPTION 'O logradouro % é endereço de motoqueiros e não pode ser excluído !', v_nome;
    END IF;
    DELETE FROM RUA_ANTIGA WHERE ID_LOGRADOURO = aLogradouro;
    DELETE FROM logradouro WHERE ID_LOGRADOURO = aLogradouro;
END $$;

DROP FUNCTION IF EXISTS proc_cad_rua_antiga;
CREATE FUNCTION proc_cad_rua_antiga(aRuaAntiga integer DEFAULT NULL, aLogradouro integer DEFAULT NULL,
                                    aAntiga text DEFAULT NULL, aSetor text DEFAULT NULL)
RETURNS TABLE ("ID_RUA_ANTIGA" integer)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    v_antiga text := btrim(aAntiga);
    v_rua record;
    v_id integer := aRuaAntiga;
BEGIN
    IF aLogradouro IS NULL OR dbo.blank_as_null(aAntiga) IS NULL THEN
        RAISE EXCEPTION 'proc_cad_rua_antiga: informe o logradouro e a antiga.';
    END IF;
    PERFORM pg_advisory_xact_lock(hashtext('rua_antiga'));
    IF aRuaAntiga IS NOT NULL AND NOT EXISTS (SELECT 1 FROM RUA_ANTIGA a WHERE a.ID_RUA_ANTIGA = aRuaAntiga) THEN
        RAISE EXCEPTION 'proc_cad_rua_antiga: antiga desconhecida.';
    END IF;
    SELECT btrim(l.NOME_LOGRADOURO) AS nome, btrim(l.BAIRRO_INICIO) AS bairro, btrim(l.CEP) AS cep INTO v_rua
    FROM logradouro l WHERE l.ID_LOGRADOURO = aLogradouro;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'proc_cad_rua_antiga: logradouro desconhecido.';
    END IF;
    IF EXISTS (SELECT 1 FROM RUA_ANTIGA a
               WHERE a.ID_LOGRADOURO = aLogradouro AND upper(btrim(a.ANTIGA)) = upper(v_antiga)
                 AND a.ID_RUA_ANTIGA <> coalesce(aRuaAntiga, -1)) THEN
        RAISE EXCEPTION 'A antiga % já está cadastrada neste logradouro !', v_antiga;
    END IF;
    IF aRuaAntiga IS NULL THEN
        INSERT INTO RUA_ANTIGA (ANTIGA, SETOR, ID_LOGRADOURO, NOME, BAIRRO, CEP)
        VALUES (v_antiga, dbo.blank_as_null(aSetor), aLogradouro, v_rua.nome, v_rua.bairro, v_rua.cep)
        RETURNING ID_RUA_ANTIGA INTO v_id;
    ELSE
        UPDATE RUA_ANTIGA SET ANTIGA = v_antiga, SETOR = dbo.blank_as_null(aSetor), ID_LOGRADOURO = aLogradouro,
               NOME = v_rua.nome, BAIRRO = v_rua.bairro, CEP = v_rua.cep
        WHERE ID_RUA_ANTIGA = aRuaAntiga;
    END IF;
    RETURN QUERY SELECT v_id;
END $$;

DROP FUNCTION IF EXISTS proc_exclui_rua_antiga;
CREATE FUNCTION proc_exclui_rua_antiga(aRuaAntiga integer DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    IF aRuaAntiga IS NULL THEN
        RAISE EXCEPTION 'proc_exclui_rua_antiga: informe a antiga.';
    END IF;
    DELETE FROM RUA_ANTIGA WHERE ID_RUA_ANTIGA = aRuaAntiga;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'proc_exclui_rua_antiga: antiga desconhecida.';
    END IF;
END $$;

-- A city's streets carry its name and state along when it changes.
DROP FUNCTION IF EXISTS proc_cad_cidade;
CREATE FUNCTION proc_cad_cidade(aCidade integer DEFAULT NULL, aNome text DEFAULT NULL, aUF text DEFAULT NULL)
RETURNS TABLE ("id_cidade" integer)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    v_nome text := btrim(aNome);
    v_uf text := btrim(aUF);
    v_id integer := aCidade;
BEGIN
    IF dbo.blank_as_null(aNome) IS NULL OR dbo.blank_as_null(aUF) IS NULL THEN
        RAISE EXCEPTION 'proc_cad_cidade: informe o nome e a UF da cidade.';
    END IF;
    IF v_uf !~ '^[[:alpha:]]{2}$' THEN
        RAISE EXCEPTION 'A UF deve ter duas letras !';
    END IF;
    PERFORM pg_advisory_xact_lock(hashtext('cidade'));
    IF aCidade IS NOT NULL AND NOT EXISTS (SELECT 1 FROM cidade c WHERE c.id_cidade = aCidade) THEN
        RAISE EXCEPTION 'proc_cad_cidade: cidade desconhecida.';
    END IF;
    IF EXISTS (SELECT 1 FROM cidade c
               WHERE upper(btrim(c.cidade)) = upper(v_nome) AND upper(btrim(c.Uf)) = upper(v_uf)
                 AND c.id_cidade <> coalesce(aCidade, -1)) THEN
        RAISE EXCEPTION 'A cidade % - % já está cadastrada !', v_nome, v_uf;
    END IF;
    IF aCidade IS NULL THEN
        SELECT coalesce(max(c.id_cidade), 0) + 1 INTO v_id FROM cidade c;
        INSERT INTO cidade (id_cidade, cidade, Uf) VALUES (v_id, v_nome, v_uf);
    ELSE
        UPDATE cidade SET cidade = v_nome, Uf = v_uf WHERE id_cidade = aCidade;
        UPDATE logradouro SET CIDADE = v_nome, UF = v_uf WHERE id_cidade = aCidade;
    END IF;
    RETURN QUERY SELECT v_id;
END $$;

DROP FUNCTION IF EXISTS proc_cad_categoria_telefone;
CREATE FUNCTION proc_cad_categoria_telefone(aCategoria integer DEFAULT NULL, aNome text DEFAULT NULL)
RETURNS TABLE ("id_categoria" integer)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    v_nome text := btrim(aNome);
    v_id integer := aCategoria;
BEGIN
    IF dbo.blank_as_null(aNome) IS NULL THEN
        RAISE EXCEPTION 'proc_cad_categoria_telefone: informe o nome da categoria.';
    END IF;
    PERFORM pg_advisory_xact_lock(hashtext('categoria_telefone'));
    IF aCategoria IS NOT NULL AND NOT EXISTS (SELECT 1 FROM categoria_telefone c WHERE c.id_categoria = aCategoria) THEN
        RAISE EXCEPTION 'proc_cad_categoria_telefone: categoria desconhecida.';
    END IF;
    IF EXISTS (SELECT 1 FROM categoria_telefone c
               WHERE upper(btrim(c.categoria_telefone)) = upper(v_nome) AND c.id_categoria <> coalesce(aCategoria, -1)) THEN
        RAISE EXCEPTION 'A categoria de telefone % já está cadastrada !', v_nome;
    END IF;
    IF aCategoria IS NULL THEN
        SELECT coalesce(max(c.id_categoria), 0) + 1 INTO v_id FROM categoria_telefone c;
        INSERT INTO categoria_telefone (id_categoria, categoria_telefone) VALUES (v_id, v_nome);
    ELSE
        UPDATE categoria_telefone SET categoria_telefone = v_nome WHERE id_categoria = aCategoria;
    END IF;
    RETURN QUERY SELECT v_id;
END $$;
