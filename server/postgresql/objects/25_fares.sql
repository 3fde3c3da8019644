-- The back office's fare table: fare categories, the routes of the category scheme and the raise
-- of a category's fares (or all of them) by a percentage, at once or on a day ahead. The earlier
-- route table trajeto is what the printed fare table lists: every route written here keeps its row
-- there under the same key, with its category's fares. As db/procs_fares.cpp; each refusal before
-- anything is written.

-- A fare raised by a percentage, to the cent, half up.
CREATE OR REPLACE FUNCTION dbo.fare_raised(fare numeric, percent numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT round($1 * (100 + $2) / 100, 2) $$;

-- The printed table's rows of the category's routes (every route for none) take its fares.
CREATE OR REPLACE FUNCTION dbo.mirror_fares(aCategoria integer) RETURNS void
LANGUAGE sql AS $$
    UPDATE dbo.trajeto tr SET valorDia = cv.valorDia, ValorNoite = cv.valorNoite
    FROM dbo.trajeto2009 t JOIN dbo.categoria_valor cv ON cv.id_categoria_valor = t.id_categoria_Valor
    WHERE tr.ID_TRAJETO = t.id_trajeto AND ($1 IS NULL OR t.id_categoria_Valor = $1)
$$;

CREATE OR REPLACE FUNCTION dbo.check_fare_category(aCategoria integer) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    IF aCategoria IS NOT NULL
       AND NOT EXISTS (SELECT 1 FROM dbo.categoria_valor cv WHERE cv.id_categoria_valor = aCategoria) THEN
        RAISE EXCEPTION 'Categoria de valor não cadastrada !';
    END IF;
END $$;

CREATE OR REPLACE FUNCTION dbo.check_raise_percent(aPercentual numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    IF aPercentual IS NULL OR aPercentual <= 0 OR aPercentual > 100 THEN
        RAISE EXCEPTION 'O percentual do reajuste deve ser maior que zero e de até 100 !';
    END IF;
END $$;

-- The category's fares (every category's for none) raised, the printed table's rows with them;
-- how many categories changed.
CREATE OR REPLACE FUNCTION dbo.apply_fare_raise(aCategoria integer, aPercentual numeric) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    v_quantas integer;
BEGIN
    UPDATE dbo.categoria_valor cv SET valorDia = dbo.fare_raised(cv.valorDia, aPercentual),
                                      valorNoite = dbo.fare_raised(cv.valorNoite, aPercentual)
    WHERE aCategoria IS NULL OR cv.id_categoria_valor = aCategoria;
    GET DIAGNOSTICS v_quantas = ROW_COUNT;
    PERFORM dbo.mirror_fares(aCategoria);
    RETURN v_quantas;
END $$;

DROP FUNCTION IF EXISTS proc_cad_categoria_valor;
CREATE FUNCTION proc_cad_categoria_valor(aCategoria integer DEFAULT NULL, aDescricao text DEFAULT NULL,
                                         aValorDia numeric DEFAULT NULL, aValorNoite numeric DEFAULT NULL)
RETURNS TABLE ("id_categoria_valor" integer)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    v_descricao text := btrim(aDescricao);
    v_dia numeric := round(aValorDia, 2);
    v_noite numeric := round(aValorNoite, 2);
    id integer := aCategoria;
BEGIN
    IF dbo.blank_as_null(aDescricao) IS NULL OR aValorDia IS NULL THEN
        RAISE EXCEPTION 'proc_cad_categoria_valor: informe a descrição e o valor dia da categoria.';
    END IF;
    IF v_dia < 0 OR coalesce(v_noite, 0) < 0 THEN
        RAISE EXCEPTION 'Os valores da categoria não podem ser negativos !';
    END IF;
    PERFORM dbo.check_fare_category(aCategoria);
    PERFORM pg_advisory_xact_lock(hashtext('categoria_valor'));
    IF EXISTS (SELECT 1 FROM categoria_valor cv WHERE upper(rtrim(cv.Descricao)) = upper(v_descricao)
               AND cv.id_categoria_valor <> coalesce(aCategoria, -1)) THEN
        RAISE EXCEPTION 'A categoria de valor % já está cadastrada !', v_descricao;
    END IF;
    IF aCategoria IS NULL THEN
        SELECT coalesce(max(cv.id_categoria_valor), 0) + 1 INTO id FROM categoria_valor cv;
        INSERT INTO categoria_valor (id_categoria_valor, valorDia, valorNoite, Descricao)
        VALUES (id, v_dia, v_noite, v_descricao);
    ELSE
        UPDATE categoria_valor SET valorDia = v_dia, valorNoite = v_noite, Descricao = v_descricao
        WHERE id_categoria_valor = aCategoria;
        PERFORM dbo.mirror_fares(aCategoria);
    END IF;
    RETURN QUERY SELECT id;
END $$;

DROP FUNCTION IF EXISTS proc_exclui_categoria_valor;
CREATE FUNCTION proc_exclui_categoria_valor(aCategoria integer DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    v_rotas integer;
BEGIN
    PERFORM dbo.check_fare_category(coalesce(aCategoria, -1));
    -- A route taking the category at this moment waits for the removal, or the removal for it.
    PERFORM 1 FROM categoria_valor cv WHERE cv.id_categoria_valor = aCategoria FOR UPDATE;
    SELECT count(*) INTO v_rotas FROM trajeto2009 t WHERE t.id_categoria_Valor = aCategoria;
    IF v_rotas > 0 THEN
        RAISE EXCEPTION 'A categoria de valor está em uso por % trajeto(s) e não pode ser excluída !', v_rotas;
    END IF;
    IF EXISTS (SELECT 1 FROM reajuste_agendado r WHERE r.id_categoria_valor = aCategoria
               AND r.dt_aplicacao IS NULL AND r.dt_cancelamento IS NULL) THEN
        RAISE EXCEPTION 'A categoria de valor tem reajuste agendado e não pode ser excluída: cancele-o antes !';
    END IF;
    DELETE FROM categoria_valor WHERE id_categoria_valor = aCategoria;
END $$;

DROP FUNCTION IF EXISTS prs_previa_reajuste_valor;
CREATE FUNCTION prs_previa_reajuste_valor(aCategoria integer DEFAULT NULL, aPercentual numeric DEFAULT NULL)
RETURNS TABLE ("id_categoria_valor" integer, "DESCRICAO" text, "VALORDIA" numeric, "VALORNOITE" numeric,
               "NOVO_VALORDIA" numeric, "NOVO_VALORNOITE" numeric)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    IF aPercentual IS NULL THEN
        RETURN;  -- nothing to preview yet
    END IF;
    PERFORM dbo.check_raise_percent(aPercentual);
    PERFORM dbo.check_fare_category(aCategoria);
    RETURN QUERY
    SELECT cv.id_categoria_valor, rtrim(cv.Descricao)::text, cv.valorDia::numeric, cv.valorNoite::numeric,
           dbo.fare_raised(cv.valorDia, aPercentual), dbo.fare_raised(cv.valorNoite, aPercentual)
    FROM categoria_valor cv
    WHERE aCategoria IS NULL OR cv.id_categoria_valor = aCategoria
    ORDER BY cv.Descricao, cv.id_categoria_valor;
END $$;

-- Fares carry no date of their own: a raise is applied on the day it holds from (or later),
-- never ahead of it, so the fare the order panel shows is always the one in force. A raise from a
-- later day waits in reajuste_agendado (proc_agenda_reajuste_valor).
DROP FUNCTION IF EXISTS proc_reajuste_valor;
CREATE FUNCTION proc_reajuste_valor(aCategoria integer DEFAULT NULL, aPercentual numeric DEFAULT NULL,
                                    aData text DEFAULT NULL)
RETURNS TABLE ("QT_CATEGORIAS" integer)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    v_desde timestamp(0) := dbo.ydm(aData);
    v_quantas integer;
BEGIN
    PERFORM dbo.check_raise_percent(aPercentual);
    PERFORM dbo.check_fare_category(aCategoria);
    IF v_desde IS NULL THEN
        RAISE EXCEPTION 'proc_reajuste_valor: informe a data do reajuste.';
    END IF;
    IF v_desde::date > localtimestamp::date THEN
        RAISE EXCEPTION 'O reajuste só pode ser aplicado a partir do dia em que vale: a data não pode ser futura !';
    END IF;
    v_quantas := dbo.apply_fare_raise(aCategoria, aPercentual);
    RETURN QUERY SELECT v_quantas;
END $$;

-- A raise dated ahead waits in reajuste_agendado for its day; the first seat that finds it due
-- applies it. One lock orders the seats: the second finds the raises already marked.
DROP FUNCTION IF EXISTS proc_agenda_reajuste_valor;
CREATE FUNCTION proc_agenda_reajuste_valor(aCategoria integer DEFAULT NULL, aPercentual numeric DEFAULT NULL,
                                           aData text DEFAULT NULL, aOperador integer DEFAULT NULL)
RETURNS TABLE ("ID_REAJUSTE" integer)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    v_desde timestamp(0) := dbo.ydm(aData);
    id integer;
BEGIN
    PERFORM dbo.check_raise_percent(aPercentual);
    PERFORM dbo.check_fare_category(aCategoria);
    IF v_desde IS NULL THEN
        RAISE EXCEPTION 'proc_agenda_reajuste_valor: informe a data do reajuste.';
    END IF;
    IF v_desde::date <= localtimestamp::date THEN
        RAISE EXCEPTION 'Só se agenda um reajuste de data futura: para hoje ou antes, aplique-o agora !';
    END IF;
    PERFORM pg_advisory_xact_lock(hashtext('reajuste_agendado'));
    -- The category is held until the raise is written, so it cannot be removed meanwhile.
    PERFORM 1 FROM categoria_valor cv WHERE cv.id_categoria_valor = aCategoria FOR SHARE;
    PERFORM dbo.check_fare_category(aCategoria);
    SELECT coalesce(max(r.id_reajuste), 0) + 1 INTO id FROM reajuste_agendado r;
    INSERT INTO reajuste_agendado (id_reajuste, id_categoria_valor, percentual, dt_vigencia, id_usuario_agendou,
                                   dt_agendamento)
    VALUES (id, aCategoria, aPercentual, v_desde::date, aOperador, localtimestamp(0));
    RETURN QUERY SELECT id;
END $$;

DROP FUNCTION IF EXISTS proc_cancela_reajuste_agendado;
CREATE FUNCTION proc_cancela_reajuste_agendado(aReajuste integer DEFAULT NULL, aOperador integer DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    r record;
BEGIN
    PERFORM pg_advisory_xact_lock(hashtext('reajuste_agendado'));
    SELECT * INTO r FROM reajuste_agendado ra WHERE ra.id_reajuste = aReajuste FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Reajuste agendado não cadastrado !';
    END IF;
    IF r.dt_aplicacao IS NOT NULL OR r.dt_cancelamento IS NOT NULL THEN
        RAISE EXCEPTION 'O reajuste já foi aplicado ou cancelado !';
    END IF;
    IF r.dt_vigencia::date <= localtimestamp::date THEN
        RAISE EXCEPTION 'O reajuste já vale: só se cancela um reajuste antes do seu dia !';
    END IF;
    UPDATE reajuste_agendado SET dt_cancelamento = localtimestamp(0), id_usuario_cancelou = aOperador
    WHERE id_reajuste = aReajuste;
END $$;

DROP FUNCTION IF EXISTS proc_aplica_reajustes_agendados;
CREATE FUNCTION proc_aplica_reajustes_agendados(aOperador integer DEFAULT NULL)
RETURNS TABLE ("QT_REAJUSTES" integer)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    r record;
    v_quantos integer := 0;
BEGIN
    PERFORM pg_advisory_xact_lock(hashtext('reajuste_agendado'));
    FOR r IN SELECT ra.id_reajuste, ra.id_categoria_valor, ra.percentual FROM reajuste_agendado ra
             WHERE ra.dt_aplicacao IS NULL AND ra.dt_cancelamento IS NULL
               AND ra.dt_vigencia::date <= localtimestamp::date
             ORDER BY ra.dt_vigencia, ra.id_reajuste FOR UPDATE LOOP
        PERFORM dbo.apply_fare_raise(r.id_categoria_valor, r.percentual);
        UPDATE reajuste_agendado SET dt_aplicacao = localtimestamp(0), id_usuario_aplicou = aOperador
        WHERE id_reajuste = r.id_reajuste;
        v_quantos := v_quantos + 1;
    END LOOP;
    RETURN QUERY SELECT v_quantos;
END $$;

DROP FUNCTION IF EXISTS prs_reajustes_agendados;
CREATE FUNCTION prs_reajustes_agendados()
RETURNS TABLE ("ID_REAJUSTE" integer, "DT_VIGENCIA" timestamp(0), "CATEGORIA" text, "PERCENTUAL" double precision,
               "AGENDADO_POR" text, "DT_AGENDAMENTO" timestamp(0))
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT r.id_reajuste, r.dt_vigencia,
           CASE WHEN r.id_categoria_valor IS NULL THEN 'TODAS' ELSE rtrim(cv.Descricao)::text END,
           r.percentual::float8, rtrim(u.usuario)::text, r.dt_agendamento
    FROM reajuste_agendado r
    LEFT JOIN categoria_valor cv ON cv.id_categoria_valor = r.id_categoria_valor
    LEFT JOIN usuario u ON u.id_usuario = r.id_usuario_agendou
    WHERE r.dt_aplicacao IS NULL AND r.dt_cancelamento IS NULL
    ORDER BY r.dt_vigencia, r.id_reajuste;
END $$;

-- A route named "ORIGEM/DESTINO" after its neighbourhoods, with its fare category.
DROP FUNCTION IF EXISTS proc_cad_trajeto;
CREATE FUNCTION proc_cad_trajeto(aTrajeto integer DEFAULT NULL, aOrigem integer DEFAULT NULL,
                                 aDestino integer DEFAULT NULL, aCategoria integer DEFAULT NULL)
RETURNS TABLE ("id_trajeto" integer)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    v_origem text;
    v_ponto text;
    v_destino text;
    v_nome text;
    id integer := aTrajeto;
BEGIN
    IF aOrigem IS NULL OR aDestino IS NULL THEN
        RAISE EXCEPTION 'Informe a origem e o destino do trajeto !';
    END IF;
    IF aCategoria IS NULL THEN
        RAISE EXCEPTION 'Informe a categoria de valor: um trajeto sem valores não pode ser cadastrado !';
    END IF;
    IF aTrajeto IS NOT NULL AND NOT EXISTS (SELECT 1 FROM trajeto2009 t WHERE t.id_trajeto = aTrajeto) THEN
        RAISE EXCEPTION 'Trajeto não cadastrado !';
    END IF;
    SELECT rtrim(b.BAIRRO), rtrim(b.PONTO) INTO v_origem, v_ponto FROM bairro b WHERE b.ID_BAIRRO = aOrigem;
    SELECT rtrim(b.BAIRRO) INTO v_destino FROM bairro b WHERE b.ID_BAIRRO = aDestino;
    IF v_origem IS NULL OR v_destino IS NULL THEN
        RAISE EXCEPTION 'Bairro não cadastrado !';
    END IF;
    PERFORM dbo.check_fare_category(aCategoria);
    -- The category is held until the route is written, so it cannot be removed meanwhile.
    PERFORM 1 FROM categoria_valor cv WHERE cv.id_categoria_valor = aCategoria FOR SHARE;
    v_nome := btrim(v_origem) || '/' || btrim(v_destino);
    PERFORM pg_advisory_xact_lock(hashtext('trajeto'));
    -- The expression of the index ix_trajeto2009_chave (schema step 8): a seek, not a scan.
    IF EXISTS (SELECT 1 FROM trajeto2009 t WHERE upper(rtrim(t.trajeto)) = upper(v_nome)
               AND t.id_trajeto <> coalesce(aTrajeto, -1)) THEN
        RAISE EXCEPTION 'O trajeto % já está cadastrado !', v_nome;
    END IF;
    IF aTrajeto IS NULL THEN
        -- A key free in both tables, so that the printed table's row can share it.
        SELECT greatest(coalesce((SELECT max(t.id_trajeto) FROM trajeto2009 t), 0),
                        coalesce((SELECT max(tr.ID_TRAJETO) FROM trajeto tr), 0)) + 1 INTO id;
        INSERT INTO trajeto2009 (id_trajeto, trajeto, id_categoria_Valor, id_bairro_origem, id_bairro_destino)
        VALUES (id, v_nome, aCategoria, aOrigem, aDestino);
    ELSE
        UPDATE trajeto2009 SET trajeto = v_nome, id_categoria_Valor = aCategoria, id_bairro_origem = aOrigem,
                               id_bairro_destino = aDestino
        WHERE id_trajeto = aTrajeto;
    END IF;
    UPDATE trajeto SET TRAJETO = v_nome WHERE ID_TRAJETO = id;
    IF NOT FOUND THEN
        INSERT INTO trajeto (ID_TRAJETO, TRAJETO, PONTO, DATACAD) VALUES (id, v_nome, v_ponto, localtimestamp(0));
    END IF;
    UPDATE trajeto tr SET valorDia = cv.valorDia, ValorNoite = cv.valorNoite
    FROM categoria_valor cv WHERE cv.id_categoria_valor = aCategoria AND tr.ID_TRAJETO = id;
    RETURN QUERY SELECT id;
END $$;

-- A route no order names goes, with the printed table's row of its key; the destination not given
-- (key 0) is the program's own and stays. The route's row is locked first: an order taking it at
-- this moment is counted, or waits and then finds it gone.
DROP FUNCTION IF EXISTS proc_exclui_trajeto;
CREATE FUNCTION proc_exclui_trajeto(aTrajeto integer DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    v_nome text;
    v_pedidos bigint;
BEGIN
    IF aTrajeto IS NULL THEN
        RAISE EXCEPTION 'proc_exclui_trajeto: informe o trajeto.';
    END IF;
    SELECT btrim(t.trajeto) INTO v_nome FROM trajeto2009 t WHERE t.id_trajeto = aTrajeto FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Trajeto não cadastrado !';
    END IF;
    IF aTrajeto = 0 THEN
        RAISE EXCEPTION 'O trajeto % é do programa e não pode ser excluído !', v_nome;
    END IF;
    SELECT count(*) INTO v_pedidos FROM pedido p WHERE p.id_trajeto = aTrajeto;
    IF v_pedidos > 0 THEN
        RAISE EXCEPTION 'O trajeto % tem % pedido(s) e não pode ser excluído !', v_nome, v_pedidos;
    END IF;
    DELETE FROM trajeto WHERE ID_TRAJETO = aTrajeto;
    DELETE FROM trajeto2009 WHERE id_trajeto = aTrajeto;
END $$;
