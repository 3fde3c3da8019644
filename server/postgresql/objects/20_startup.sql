-- Procedures that the data modules open at start-up (with null parameters) and the reports built
-- on them. A null or unreadable period gives no rows rather than an error, because the modules
-- open these datasets before any period has been chosen. Open rentals are those of status 2: the
-- literal stays in the texts so that the partial indexes on it apply.
--
-- Every procedure of the program is a function of schema dbo returning its result as a table
-- (columns named as the program reads them), its parameters in the program's order, each of
-- them null by default. They run with their owner's rights (SECURITY DEFINER), so that operators
-- write the cash book and the rentals only through them.

DROP FUNCTION IF EXISTS prs_verifica_radio_locado;
CREATE FUNCTION prs_verifica_radio_locado(Motoqueiro integer DEFAULT NULL)
RETURNS TABLE ("Nr_Matricula" integer, "Cd_Radio" integer, "Id_Locacao" integer, "Dt_Locacao" timestamp(0))
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT l.Nr_Matricula, l.Cd_Radio, l.Id_Locacao, l.Dt_Locacao FROM tb_locacao_radio l
    WHERE l.Nr_Matricula = $1 AND l.Id_Status_Radio = 2;
END $$;

-- Bound with the typed text, which may be empty or partial while the number is typed.
DROP FUNCTION IF EXISTS proc_consulta_devolucao_radio;
CREATE FUNCTION proc_consulta_devolucao_radio(aMatricula text DEFAULT NULL)
RETURNS TABLE ("nm_motoqueiro" text, "cd_radio" integer, "NR_SERIAL" text, "Categoria_diaria" text,
               "vl_limite_debito" numeric, "valor_locacao" numeric, "id_locacao" integer)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    IF btrim(coalesce($1, '')) = '' THEN
        RETURN;
    END IF;
    RETURN QUERY
    SELECT m.Nm_Motoqueiro::text, l.Cd_Radio, r.NR_SERIAL::text, cm.Diaria::text, m.Vl_Limite_Debito::numeric,
           l.Vl_Locacao::numeric, l.Id_Locacao
    FROM tb_locacao_radio l
    JOIN tb_motoqueiro m ON m.Nr_Matricula = l.Nr_Matricula
    LEFT JOIN tb_radio r ON r.Cd_Radio = l.Cd_Radio
    LEFT JOIN tb_categoria_motoqueiro cm ON cm.Id_Categoria = m.Id_Categoria
    WHERE l.Nr_Matricula = dbo.as_number($1) AND l.Id_Status_Radio = 2
    ORDER BY l.Id_Locacao DESC LIMIT 1;
END $$;

DROP FUNCTION IF EXISTS PROC_lista_Radio_locado;
CREATE FUNCTION PROC_lista_Radio_locado()
RETURNS TABLE ("Id_Locacao" integer, "Cd_Radio" integer, "NR_SERIAL" text, "Nr_Matricula" integer,
               "Nm_Motoqueiro" text, "Dt_Locacao" timestamp(0), "Vl_Locacao" numeric, "Vl_Pagamento" numeric)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT l.Id_Locacao, l.Cd_Radio, r.NR_SERIAL::text, l.Nr_Matricula, m.Nm_Motoqueiro::text, l.Dt_Locacao,
           l.Vl_Locacao::numeric, l.Vl_Pagamento::numeric
    FROM tb_locacao_radio l
    JOIN tb_motoqueiro m ON m.Nr_Matricula = l.Nr_Matricula
    LEFT JOIN tb_radio r ON r.Cd_Radio = l.Cd_Radio
    WHERE l.Id_Status_Radio = 2 ORDER BY l.Cd_Radio;
END $$;

DROP FUNCTION IF EXISTS proc_radio_Ausente;
CREATE FUNCTION proc_radio_Ausente()
RETURNS TABLE ("Cd_Radio" integer, "NR_SERIAL" text, "Ds_Status_Radio" text, "Dt_Ultima_Locacao" timestamp(0))
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT r.Cd_Radio, r.NR_SERIAL::text, s.Ds_Status_Radio::text,
           (SELECT max(l.Dt_Locacao) FROM tb_locacao_radio l WHERE l.Cd_Radio = r.Cd_Radio)
    FROM tb_radio r
    LEFT JOIN tb_status_radio s ON s.Id_Status_Radio = r.Id_Status_Radio
    WHERE NOT EXISTS (SELECT 1 FROM tb_locacao_radio l WHERE l.Cd_Radio = r.Cd_Radio AND l.Id_Status_Radio = 2)
    ORDER BY r.Cd_Radio;
END $$;

DROP FUNCTION IF EXISTS PRS_MOTOQUEIRO_TURNO;
CREATE FUNCTION PRS_MOTOQUEIRO_TURNO(turno integer DEFAULT NULL)
RETURNS TABLE ("Nr_Matricula" integer, "Nm_Motoqueiro" text, "Cd_Turno" integer, "Ds_Turno" text,
               "Nr_Telefone" text, "Nr_Celular" text, "Veiculoplaca" text, "Diaria" text)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT m.Nr_Matricula, m.Nm_Motoqueiro::text, m.Cd_Turno::integer, t.Ds_Turno::text, m.Nr_Telefone::text,
           m.Nr_Celular::text, m.Veiculoplaca::text, cm.Diaria::text
    FROM tb_motoqueiro m
    LEFT JOIN tb_turno t ON t.Cd_Turno = m.Cd_Turno
    LEFT JOIN tb_categoria_motoqueiro cm ON cm.Id_Categoria = m.Id_Categoria
    WHERE m.Cd_Turno = $1 AND m.Dt_Saida IS NULL ORDER BY m.Nr_Matricula;
END $$;

DROP FUNCTION IF EXISTS proc_saida_motoqueiro;
CREATE FUNCTION proc_saida_motoqueiro(datainicio text DEFAULT NULL, Datafim text DEFAULT NULL)
RETURNS TABLE ("Nr_Matricula" integer, "Nm_Motoqueiro" text, "Ds_Turno" text, "Dt_Cadastro" timestamp(0),
               "Dt_Saida" timestamp(0), "Ds_Saida" text)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT m.Nr_Matricula, m.Nm_Motoqueiro::text, t.Ds_Turno::text, m.Dt_Cadastro, m.Dt_Saida, m.Ds_Saida::text
    FROM tb_motoqueiro m
    LEFT JOIN tb_turno t ON t.Cd_Turno = m.Cd_Turno
    WHERE m.Dt_Saida BETWEEN dbo.ydm($1) AND dbo.ydm($2)
    ORDER BY m.Dt_Saida, m.Nr_Matricula;
END $$;

-- Calls by the neighbourhood the ride started from: known neighbourhoods only, the busiest first.
DROP FUNCTION IF EXISTS proc_chamadasbairro_periodo;
CREATE FUNCTION proc_chamadasbairro_periodo(dataI text DEFAULT NULL, dataF text DEFAULT NULL)
RETURNS TABLE ("bairro" text, "Total" integer)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT b.BAIRRO::text, count(*)::integer
    FROM pedido p JOIN bairro b ON b.ID_BAIRRO = p.id_bairro
    WHERE p.datacad BETWEEN dbo.ydm($1) AND dbo.ydm($2) AND p.dt_cancelamento IS NULL
    GROUP BY b.ID_BAIRRO, b.BAIRRO
    ORDER BY count(*) DESC, b.BAIRRO;
END $$;

-- Every route with its fare category, grouped by category.
DROP FUNCTION IF EXISTS proc_relCategoriaTrajeto;
CREATE FUNCTION proc_relCategoriaTrajeto()
RETURNS TABLE ("id_categoria_valor" integer, "DESCRICAO" text, "VALORDIA" numeric, "VALORNOITE" numeric,
               "QT_TRAJETOS" integer, "id_trajeto" integer, "TRAJETO" text)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT cv.id_categoria_valor, cv.Descricao::text, cv.valorDia::numeric, cv.valorNoite::numeric,
           (count(*) OVER (PARTITION BY cv.id_categoria_valor))::integer, t.id_trajeto, t.trajeto::text
    FROM trajeto2009 t
    JOIN categoria_valor cv ON cv.id_categoria_valor = t.id_categoria_Valor
    ORDER BY cv.id_categoria_valor, t.trajeto;
END $$;

-- Advances paid to employees in the period (cash entries of kind 5), one row per employee.
DROP FUNCTION IF EXISTS proc_vale_funcionario;
CREATE FUNCTION proc_vale_funcionario(dataI text DEFAULT NULL, dataF text DEFAULT NULL)
RETURNS TABLE ("ID_FUNCIONARIO" integer, "NM_FUNCIONARIO" text, "QT_VALES" integer, "VL_TOTAL" numeric,
               "DT_ULTIMO_VALE" timestamp(0))
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT cm.Id_Funcionario, coalesce(f.nm_funcionario::text, 'NÃO INFORMADO'), count(*)::integer,
           sum(cm.Vl_Lancamento)::numeric, max(cm.Dt_Lancamento)
    FROM tb_caixa_movimento cm
    LEFT JOIN tb_funcionario f ON f.id_funcionario = cm.Id_Funcionario
    WHERE cm.Id_Tipo_Lancamento = 5 AND cm.Dt_Lancamento BETWEEN dbo.ydm($1) AND dbo.ydm($2)
    GROUP BY cm.Id_Funcionario, f.nm_funcionario
    ORDER BY 2;
END $$;

-- The cash book of a period in booking order, with the running balance.
DROP FUNCTION IF EXISTS PRS_CONSULTA_CAIXA_RELATORIO;
CREATE FUNCTION PRS_CONSULTA_CAIXA_RELATORIO(datainicial text DEFAULT NULL, datafinal text DEFAULT NULL)
RETURNS TABLE ("HORA" text, "DS_TIPO_LANCAMENTO" text, "VL_LANCAMENTO" numeric, "NR_MATRICULA" integer,
               "Nm_Usuario" text, "VL_DESPESA" numeric, "VL_RECEITA" numeric, "VL_SALDO" numeric,
               "Fl_Receita" boolean)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    -- Level 1 prints the day's cash (Caixa do dia); the cash of other days is level 3's window.
    IF ($1 IS NOT NULL OR $2 IS NOT NULL) AND NOT pg_has_role(session_user, 'mototaxi_nivel3', 'MEMBER')
       AND (dbo.ydm($1)::date IS DISTINCT FROM current_date OR dbo.ydm($2)::date IS DISTINCT FROM current_date) THEN
        RAISE EXCEPTION 'O caixa de outras datas só é consultado pelo nível 3 !';
    END IF;
    RETURN QUERY
    SELECT to_char(cm.Dt_Lancamento, 'HH24:MI'), tl.ds_tipo_lancamento::text, cm.Vl_Lancamento::numeric,
           cm.Nr_Matricula, u.usuario::text,
           CASE WHEN tl.fl_receita THEN 0 ELSE cm.Vl_Lancamento END::numeric,
           CASE WHEN tl.fl_receita THEN cm.Vl_Lancamento ELSE 0 END::numeric,
           (sum(CASE WHEN tl.fl_receita THEN cm.Vl_Lancamento ELSE -cm.Vl_Lancamento END)
                OVER (ORDER BY cm.Dt_Lancamento, cm.Id_Movimento_Caixa))::numeric,
           tl.fl_receita
    FROM tb_caixa_movimento cm
    JOIN tb_tipo_lancamento tl ON tl.id_tipo_lancamento = cm.Id_Tipo_Lancamento
    JOIN usuario u ON u.id_usuario = cm.Cd_Usuario
    WHERE cm.Dt_Lancamento BETWEEN dbo.ydm($1) AND dbo.ydm($2)
    ORDER BY cm.Dt_Lancamento, cm.Id_Movimento_Caixa;
END $$;

-- Revenue, expense and balance of each month of a year; months without entries give zeros.
DROP FUNCTION IF EXISTS proc_rel_Caixa_Anual;
CREATE FUNCTION proc_rel_Caixa_Anual(ano integer DEFAULT NULL)
RETURNS TABLE ("MES" integer, "EXTENSO" text, "QT_LANCAMENTOS" integer, "VL_RECEITA" numeric,
               "VL_DESPESA" numeric, "VL_SALDO" numeric, "VL_SALDO_ACUMULADO" numeric)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    IF $1 IS NULL OR $1 < 1 OR $1 > 9999 THEN
        RETURN;
    END IF;
    RETURN QUERY
    WITH months AS (
        SELECT m.n AS mes,
               count(cm.Id_Movimento_Caixa)::integer AS qt,
               coalesce(sum(cm.Vl_Lancamento) FILTER (WHERE tl.fl_receita), 0)::numeric AS receita,
               coalesce(sum(cm.Vl_Lancamento) FILTER (WHERE NOT tl.fl_receita), 0)::numeric AS despesa
        FROM generate_series(1, 12) AS m(n)
        LEFT JOIN tb_caixa_movimento cm
               ON cm.Dt_Lancamento >= make_timestamp($1, m.n, 1, 0, 0, 0)
              AND cm.Dt_Lancamento < make_timestamp($1, m.n, 1, 0, 0, 0) + interval '1 month'
        LEFT JOIN tb_tipo_lancamento tl ON tl.id_tipo_lancamento = cm.Id_Tipo_Lancamento
        GROUP BY m.n
    )
    SELECT mo.mes, dbo.month_name(mo.mes), mo.qt, mo.receita, mo.despesa, mo.receita - mo.despesa,
           (sum(mo.receita - mo.despesa) OVER (ORDER BY mo.mes))::numeric
    FROM months mo ORDER BY mo.mes;
END $$;
