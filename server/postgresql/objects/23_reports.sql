-- Procedures of the statistics, the order counts and the order listings. The summaries read the
-- period's orders in force (a cancelled order is counted by none of them) through
-- ix_pedido_estatistica, which holds every column they group by. A null or unreadable period
-- gives no rows.
--
-- A summary row carries its key columns, then QT_PEDIDOS, VL_TOTAL and PERCENTUAL, the row's
-- share of the orders counted, in percent with two decimals. The busiest come first; orders whose
-- key names nothing registered share one row, last.

CREATE OR REPLACE FUNCTION dbo.share(part bigint, whole bigint) RETURNS double precision
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN $2 > 0 THEN round((100.0 * $1 / $2)::numeric, 2)::double precision ELSE 0 END
$$;

DROP FUNCTION IF EXISTS PROC_CHAMAS_BAIRRO;
CREATE FUNCTION PROC_CHAMAS_BAIRRO(DataInicio text DEFAULT NULL, DataFim text DEFAULT NULL)
RETURNS TABLE ("BAIRRO" text, "QT_PEDIDOS" integer, "VL_TOTAL" numeric, "PERCENTUAL" double precision)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    WITH t AS (SELECT p.id_bairro AS k, count(*) AS n, sum(p.VALOR) AS v FROM pedido p
               WHERE p.datacad BETWEEN dbo.ydm($1) AND dbo.ydm($2) AND p.dt_cancelamento IS NULL GROUP BY p.id_bairro),
         named AS (SELECT b.ID_BAIRRO AS id, b.BAIRRO::text AS name, t.n, t.v
                   FROM t LEFT JOIN bairro b ON b.ID_BAIRRO = t.k),
         rows AS (SELECT named.id, coalesce(named.name, 'NÃO INFORMADO') AS name, sum(named.n) AS n,
                         sum(named.v) AS v
                  FROM named GROUP BY named.id, named.name)
    SELECT r.name, r.n::integer, r.v::numeric, dbo.share(r.n::bigint, (SELECT sum(t.n) FROM t)::bigint)
    FROM rows r ORDER BY r.id IS NULL, r.n DESC, r.name, r.id;
END $$;

-- Orders without a courier (0) come last, under their own name.
DROP FUNCTION IF EXISTS PRS_REL_MOTOQUEIRO;
CREATE FUNCTION PRS_REL_MOTOQUEIRO(DataInicio text DEFAULT NULL, DataFim text DEFAULT NULL)
RETURNS TABLE ("NR_MATRICULA" integer, "NM_MOTOQUEIRO" text, "QT_PEDIDOS" integer, "VL_TOTAL" numeric,
               "PERCENTUAL" double precision)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    WITH t AS (SELECT p.ID_MOTOQUEIRO AS k, count(*) AS n, sum(p.VALOR) AS v FROM pedido p
               WHERE p.datacad BETWEEN dbo.ydm($1) AND dbo.ydm($2) AND p.dt_cancelamento IS NULL GROUP BY p.ID_MOTOQUEIRO),
         named AS (SELECT m.Nr_Matricula AS id, m.Nm_Motoqueiro::text AS name, t.n, t.v FROM t
                   LEFT JOIN tb_motoqueiro m ON m.Nr_Matricula = t.k AND m.Nr_Matricula <> 0),
         rows AS (SELECT coalesce(named.id, 0) AS id, coalesce(named.name, 'SEM MOTOQUEIRO') AS name,
                         sum(named.n) AS n, sum(named.v) AS v, named.id IS NULL AS unknown
                  FROM named GROUP BY named.id IS NULL, named.id, named.name)
    SELECT r.id, r.name, r.n::integer, r.v::numeric, dbo.share(r.n::bigint, (SELECT sum(t.n) FROM t)::bigint)
    FROM rows r ORDER BY r.unknown, r.n DESC, r.id;
END $$;

DROP FUNCTION IF EXISTS PRS_REL_LOGRADOURO;
CREATE FUNCTION PRS_REL_LOGRADOURO(DataInicio text DEFAULT NULL, DataFim text DEFAULT NULL)
RETURNS TABLE ("LOGRADOURO" text, "NOME_LOGRADOURO" text, "BAIRRO" text, "QT_PEDIDOS" integer,
               "VL_TOTAL" numeric, "PERCENTUAL" double precision)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    WITH t AS (SELECT p.id_logradouro AS k, count(*) AS n, sum(p.VALOR) AS v FROM pedido p
               WHERE p.datacad BETWEEN dbo.ydm($1) AND dbo.ydm($2) AND p.dt_cancelamento IS NULL GROUP BY p.id_logradouro),
         named AS (SELECT l.ID_LOGRADOURO AS id, l.LOGRADOURO::text AS kind, l.NOME_LOGRADOURO::text AS name,
                          b.BAIRRO::text AS bairro, t.n, t.v
                   FROM t LEFT JOIN logradouro l ON l.ID_LOGRADOURO = t.k
                   LEFT JOIN bairro b ON b.ID_BAIRRO = l.ID_BAIRRO),
         rows AS (SELECT named.id, CASE WHEN named.id IS NULL THEN '' ELSE named.kind END AS kind,
                         CASE WHEN named.id IS NULL THEN 'NÃO INFORMADO' ELSE named.name END AS name,
                         CASE WHEN named.id IS NULL THEN '' ELSE named.bairro END AS bairro,
                         sum(named.n) AS n, sum(named.v) AS v
                  FROM named GROUP BY named.id, named.kind, named.name, named.bairro)
    SELECT r.kind, r.name, r.bairro, r.n::integer, r.v::numeric,
           dbo.share(r.n::bigint, (SELECT sum(t.n) FROM t)::bigint)
    FROM rows r ORDER BY r.id IS NULL, r.n DESC, coalesce(r.kind, ''), r.id;
END $$;

-- A sector is the stand (PONTO) that groups neighbourhoods.
DROP FUNCTION IF EXISTS PRC_CORRIDA_SETOR;
CREATE FUNCTION PRC_CORRIDA_SETOR(DataInicio text DEFAULT NULL, DataFim text DEFAULT NULL)
RETURNS TABLE ("SETOR" text, "QT_BAIRROS" integer, "QT_PEDIDOS" integer, "VL_TOTAL" numeric,
               "PERCENTUAL" double precision)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    WITH t AS (SELECT p.id_bairro AS k, count(*) AS n, sum(p.VALOR) AS v FROM pedido p
               WHERE p.datacad BETWEEN dbo.ydm($1) AND dbo.ydm($2) AND p.dt_cancelamento IS NULL GROUP BY p.id_bairro),
         named AS (SELECT CASE WHEN b.ID_BAIRRO IS NULL THEN 'NÃO INFORMADO'
                               ELSE coalesce(nullif(btrim(b.PONTO), ''), 'SEM SETOR') END AS sector, t.n, t.v
                   FROM t LEFT JOIN bairro b ON b.ID_BAIRRO = t.k)
    SELECT named.sector, count(*)::integer, sum(named.n)::integer, sum(named.v)::numeric,
           dbo.share(sum(named.n)::bigint, (SELECT sum(t.n) FROM t)::bigint)
    FROM named GROUP BY named.sector ORDER BY sum(named.n) DESC, named.sector;
END $$;

DROP FUNCTION IF EXISTS PRS_REL_CATEGORIA_TELEFONE;
CREATE FUNCTION PRS_REL_CATEGORIA_TELEFONE(DataInicio text DEFAULT NULL, DataFim text DEFAULT NULL)
RETURNS TABLE ("CATEGORIA_TELEFONE" text, "QT_PEDIDOS" integer, "VL_TOTAL" numeric, "PERCENTUAL" double precision)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    WITH t AS (SELECT p.ID_CATEGORIA AS k, count(*) AS n, sum(p.VALOR) AS v FROM pedido p
               WHERE p.datacad BETWEEN dbo.ydm($1) AND dbo.ydm($2) AND p.dt_cancelamento IS NULL GROUP BY p.ID_CATEGORIA),
         named AS (SELECT ct.id_categoria AS id, ct.categoria_telefone::text AS name, t.n, t.v
                   FROM t LEFT JOIN categoria_telefone ct ON ct.id_categoria = t.k),
         rows AS (SELECT named.id, coalesce(named.name, 'NÃO INFORMADO') AS name, sum(named.n) AS n,
                         sum(named.v) AS v
                  FROM named GROUP BY named.id, named.name)
    SELECT r.name, r.n::integer, r.v::numeric, dbo.share(r.n::bigint, (SELECT sum(t.n) FROM t)::bigint)
    FROM rows r ORDER BY r.id IS NULL, r.n DESC, r.name, r.id;
END $$;

-- Public telephones are the categories named for them.
CREATE OR REPLACE FUNCTION dbo.public_categories() RETURNS SETOF integer
LANGUAGE sql STABLE AS $$
    SELECT ct.id_categoria FROM dbo.categoria_telefone ct
    WHERE ct.categoria_telefone ILIKE '%ORELH%' OR ct.categoria_telefone ILIKE '%PÚBLIC%'
       OR ct.categoria_telefone ILIKE '%PUBLIC%'
$$;

-- Each public telephone that called, with the customer registered on it, if any.
DROP FUNCTION IF EXISTS PROC_RELTELEFONE_PUBLICO;
CREATE FUNCTION PROC_RELTELEFONE_PUBLICO(DataInicio text DEFAULT NULL, DataFim text DEFAULT NULL)
RETURNS TABLE ("TELEFONE" integer, "NOME" text, "BAIRRO" text, "ULTIMO_PEDIDO" timestamp(0), "QT_PEDIDOS" integer,
               "VL_TOTAL" numeric, "PERCENTUAL" double precision)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    WITH t AS (SELECT p.telefone AS k, count(*) AS n, sum(p.VALOR) AS v, max(p.datacad) AS latest FROM pedido p
               WHERE p.datacad BETWEEN dbo.ydm($1) AND dbo.ydm($2) AND p.dt_cancelamento IS NULL
                 AND p.ID_CATEGORIA IN (SELECT dbo.public_categories())
               GROUP BY p.telefone)
    SELECT t.k, cl.NOME::text, b.BAIRRO::text, t.latest, t.n::integer, t.v::numeric,
           dbo.share(t.n, (SELECT sum(t2.n) FROM t t2)::bigint)
    FROM t
    LEFT JOIN cliente cl ON cl.TELEFONE = t.k AND cl.ID_CATEGORIA IN (SELECT dbo.public_categories())
    LEFT JOIN bairro b ON b.ID_BAIRRO = cl.ID_BAIRRO
    ORDER BY t.n DESC, coalesce(t.k, 0);
END $$;

-- The most frequent registered callers.
DROP FUNCTION IF EXISTS PRS_REL_CLIENTE_PEDIDO;
CREATE FUNCTION PRS_REL_CLIENTE_PEDIDO(DataInicio text DEFAULT NULL, DataFim text DEFAULT NULL)
RETURNS TABLE ("TELEFONE" integer, "NOME" text, "CATEGORIA_TELEFONE" text, "ULTIMO_PEDIDO" timestamp(0),
               "QT_PEDIDOS" integer, "VL_TOTAL" numeric, "PERCENTUAL" double precision)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    WITH t AS (SELECT p.telefone AS k, count(*) AS n, sum(p.VALOR) AS v, max(p.datacad) AS latest FROM pedido p
               WHERE p.datacad BETWEEN dbo.ydm($1) AND dbo.ydm($2) AND p.dt_cancelamento IS NULL GROUP BY p.telefone)
    SELECT t.k, cl.NOME::text, ct.categoria_telefone::text, t.latest, t.n::integer, t.v::numeric,
           dbo.share(t.n, (SELECT sum(t2.n) FROM t t2)::bigint)
    FROM t
    JOIN cliente cl ON cl.TELEFONE = t.k
    LEFT JOIN categoria_telefone ct ON ct.id_categoria = cl.ID_CATEGORIA
    ORDER BY t.n DESC, t.k
    LIMIT 200;
END $$;

DROP FUNCTION IF EXISTS PROC_CHAMADAS_USUARIO;
CREATE FUNCTION PROC_CHAMADAS_USUARIO(DataInicio text DEFAULT NULL, DataFim text DEFAULT NULL)
RETURNS TABLE ("ID_USUARIO" integer, "USUARIO" text, "QT_PEDIDOS" integer, "VL_TOTAL" numeric,
               "PERCENTUAL" double precision)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    WITH t AS (SELECT p.ID_USUARIO AS k, count(*) AS n, sum(p.VALOR) AS v FROM pedido p
               WHERE p.datacad BETWEEN dbo.ydm($1) AND dbo.ydm($2) AND p.dt_cancelamento IS NULL GROUP BY p.ID_USUARIO),
         named AS (SELECT u.id_usuario AS id, u.usuario::text AS name, t.n, t.v
                   FROM t LEFT JOIN usuario u ON u.id_usuario = t.k),
         rows AS (SELECT named.id, coalesce(named.name, 'NÃO INFORMADO') AS name, sum(named.n) AS n,
                         sum(named.v) AS v
                  FROM named GROUP BY named.id, named.name)
    SELECT r.id, r.name, r.n::integer, r.v::numeric, dbo.share(r.n::bigint, (SELECT sum(t.n) FROM t)::bigint)
    FROM rows r ORDER BY r.id IS NULL, r.n DESC, r.id;
END $$;

-- Per courier with rentals or payments in the period: the rentals, the money received from him
-- (revenue entries of the cash book in his name) and his standing at its end.
DROP FUNCTION IF EXISTS Prc_Extrato_Motoqueiro;
CREATE FUNCTION Prc_Extrato_Motoqueiro(dataInicio text DEFAULT NULL, datafim text DEFAULT NULL)
RETURNS TABLE ("nr_matricula" integer, "locaçoes" integer, "Recebimentos" numeric, "Situacao" text)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    period_start timestamp(0) := dbo.ydm($1);
    period_end timestamp(0) := dbo.ydm($2);
BEGIN
    RETURN QUERY
    SELECT m.Nr_Matricula,
           (SELECT count(*) FROM tb_locacao_radio l
            WHERE l.Nr_Matricula = m.Nr_Matricula AND l.Dt_Locacao BETWEEN period_start AND period_end)::integer,
           coalesce((SELECT sum(cm.Vl_Lancamento) FROM tb_caixa_movimento cm
                     JOIN tb_tipo_lancamento tl ON tl.id_tipo_lancamento = cm.Id_Tipo_Lancamento
                     WHERE cm.Nr_Matricula = m.Nr_Matricula AND tl.fl_receita
                       AND cm.Dt_Lancamento BETWEEN period_start AND period_end), 0)::numeric,
           CASE WHEN m.Dt_Saida IS NOT NULL AND m.Dt_Saida <= period_end THEN 'DESLIGADO'
                ELSE (SELECT CASE WHEN s.balance < 0 THEN 'EM DÉBITO' WHEN s.balance > 0 THEN 'COM CRÉDITO'
                                  ELSE 'EM DIA' END
                      FROM (SELECT coalesce(sum(CASE WHEN mm.Fl_Credito THEN mm.Vl_Movimento
                                                     ELSE -mm.Vl_Movimento END), 0) AS balance
                            FROM tb_motoqueiro_movimento mm
                            WHERE mm.Nr_Matricula = m.Nr_Matricula AND mm.Dt_Movimento <= period_end) s) END
    FROM tb_motoqueiro m
    WHERE m.Nr_Matricula IN (SELECT l.Nr_Matricula FROM tb_locacao_radio l WHERE l.Dt_Locacao BETWEEN period_start AND period_end
                             UNION
                             SELECT cm.Nr_Matricula FROM tb_caixa_movimento cm
                             WHERE cm.Dt_Lancamento BETWEEN period_start AND period_end)
    ORDER BY m.Nr_Matricula;
END $$;

-- Radio rentals per shift: the day shift from 07:00 to 18:59 of its date, the night from 19:00 to
-- 06:59, named by the morning on which it ends.
DROP FUNCTION IF EXISTS PRS_LOCACAO_TURNO;
CREATE FUNCTION PRS_LOCACAO_TURNO(dataInicio text DEFAULT NULL, datafim text DEFAULT NULL)
RETURNS TABLE ("DATA" timestamp(0), "TURNO" text, "QT_LOCACOES" integer, "QT_MOTOQUEIROS" integer,
               "VL_LOCACAO" numeric, "VL_PAGO" numeric)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    WITH shifts AS (
        SELECT (CASE WHEN extract(hour FROM l.Dt_Locacao) >= 19 THEN l.Dt_Locacao::date + 1
                     ELSE l.Dt_Locacao::date END)::timestamp(0) AS named,
               extract(hour FROM l.Dt_Locacao) BETWEEN 7 AND 18 AS day,
               l.Nr_Matricula, l.Vl_Locacao, l.Vl_Pagamento
        FROM tb_locacao_radio l WHERE l.Dt_Locacao BETWEEN dbo.ydm($1) AND dbo.ydm($2))
    SELECT s.named, CASE WHEN s.day THEN 'DIA' ELSE 'NOITE' END, count(*)::integer,
           count(DISTINCT s.Nr_Matricula)::integer, coalesce(sum(s.Vl_Locacao), 0)::numeric,
           coalesce(sum(s.Vl_Pagamento), 0)::numeric
    FROM shifts s GROUP BY s.named, s.day ORDER BY s.named, s.day;
END $$;

-- Orders a month must reach (6000); a day with fewer than 150 orders is weak, one with more than
-- 250 strong.
DROP FUNCTION IF EXISTS proc_Conta_pedido_mes;
CREATE FUNCTION proc_Conta_pedido_mes(ano integer DEFAULT NULL)
RETURNS TABLE ("mes" integer, "total" integer, "extenso" text, "Meta" text)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    IF $1 IS NULL OR $1 < 1 OR $1 > 9999 THEN
        RETURN;
    END IF;
    RETURN QUERY
    SELECT c.m, c.total, dbo.month_name(c.m),
           CASE WHEN c.total >= 6000 THEN 'META DE 6000 ATINGIDA' ELSE 'FALTAM ' || (6000 - c.total) || ' PARA A META' END
    FROM (SELECT m.n AS m,
                 (SELECT count(*) FROM pedido p
                  WHERE p.datacad BETWEEN make_timestamp($1, m.n, 1, 0, 0, 0)
                                      AND make_timestamp($1, m.n, 1, 23, 59, 59) + interval '1 month' - interval '1 day'
                    AND p.dt_cancelamento IS NULL
                 )::integer AS total
          FROM generate_series(1, 12) AS m(n)) c
    ORDER BY c.m;
END $$;

DROP FUNCTION IF EXISTS proc_Conta_pedido;
CREATE FUNCTION proc_Conta_pedido(mes integer DEFAULT NULL, ano integer DEFAULT NULL)
RETURNS TABLE ("dia" integer, "total" integer, "status" text)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    IF $1 IS NULL OR $2 IS NULL OR $1 < 1 OR $1 > 12 OR $2 < 1 OR $2 > 9999 THEN
        RETURN;
    END IF;
    RETURN QUERY
    SELECT extract(day FROM d.day)::integer, c.total,
           CASE WHEN c.total < 150 THEN 'FRACO' WHEN c.total > 250 THEN 'FORTE' ELSE 'NORMAL' END
    FROM generate_series(make_timestamp($2, $1, 1, 0, 0, 0),
                         make_timestamp($2, $1, 1, 0, 0, 0) + interval '1 month' - interval '1 day',
                         interval '1 day') AS d(day)
    CROSS JOIN LATERAL (SELECT count(*)::integer AS total FROM pedido p
                        WHERE p.datacad BETWEEN d.day AND d.day + interval '23:59:59'
                          AND p.dt_cancelamento IS NULL) c
    ORDER BY d.day;
END $$;

-- The order listings: number, caller, the pickup address as one text, neighbourhood, route, fare,
-- telephone category and operator, oldest first.
CREATE OR REPLACE FUNCTION dbo.order_address(kind text, street text, house text, complement text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT btrim(coalesce(btrim($1) || ' ', '') || coalesce(btrim($2), '')
                 || coalesce(', ' || nullif(btrim($3), ''), '') || coalesce(' - ' || nullif(btrim($4), ''), ''))
$$;

DROP FUNCTION IF EXISTS proc_PEDIDO_PERIODO;
CREATE FUNCTION proc_PEDIDO_PERIODO(dataInicial text DEFAULT NULL, Datafinal text DEFAULT NULL)
RETURNS TABLE ("ID_PEDIDO" integer, "TELEFONE" integer, "SOLICITANTE" text, "ENDEREÇO" text, "ANTIGA" text,
               "BAIRRO" text, "TRAJETO" text, "VALOR" numeric, "CATEGORIA_TELEFONE" text, "USUARIO" text,
               "OBS" text, "hora" text, "datacad" timestamp(0), "ID_MOTOQUEIRO" text)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT p.id_pedido, p.telefone, p.solicitante::text,
           dbo.order_address(l.LOGRADOURO, l.NOME_LOGRADOURO, p.numero, p.complemento), p.antiga::text,
           b.BAIRRO::text, t.trajeto::text, p.VALOR::numeric, ct.categoria_telefone::text, u.usuario::text,
           p.OBS::text, to_char(p.datacad, 'HH24:MI'), p.datacad, p.ID_MOTOQUEIRO::text
    FROM pedido p
    LEFT JOIN logradouro l ON l.ID_LOGRADOURO = p.id_logradouro
    LEFT JOIN bairro b ON b.ID_BAIRRO = p.id_bairro
    LEFT JOIN trajeto2009 t ON t.id_trajeto = p.id_trajeto
    LEFT JOIN categoria_telefone ct ON ct.id_categoria = p.ID_CATEGORIA
    LEFT JOIN usuario u ON u.id_usuario = p.ID_USUARIO
    WHERE p.datacad BETWEEN dbo.ydm($1) AND dbo.ydm($2) AND p.dt_cancelamento IS NULL
    ORDER BY p.datacad, p.id_pedido;
END $$;

-- The orders a courier served.
DROP FUNCTION IF EXISTS PRC_PEDIDO_MOTO_PERIODO;
CREATE FUNCTION PRC_PEDIDO_MOTO_PERIODO(MOTO integer DEFAULT NULL, DATAINICIO text DEFAULT NULL,
                                        DATAFIM text DEFAULT NULL)
RETURNS TABLE ("ID_PEDIDO" integer, "TELEFONE" integer, "SOLICITANTE" text, "ENDEREÇO" text, "ANTIGA" text,
               "BAIRRO" text, "TRAJETO" text, "VALOR" numeric, "CATEGORIA_TELEFONE" text, "USUARIO" text,
               "Data" timestamp(0), "OBS" text, "ID_MOTOQUEIRO" text)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT p.id_pedido, p.telefone, p.solicitante::text,
           dbo.order_address(l.LOGRADOURO, l.NOME_LOGRADOURO, p.numero, p.complemento), p.antiga::text,
           b.BAIRRO::text, t.trajeto::text, p.VALOR::numeric, ct.categoria_telefone::text, u.usuario::text,
           p.datacad, p.OBS::text, p.ID_MOTOQUEIRO::text
    FROM pedido p
    LEFT JOIN logradouro l ON l.ID_LOGRADOURO = p.id_logradouro
    LEFT JOIN bairro b ON b.ID_BAIRRO = p.id_bairro
    LEFT JOIN trajeto2009 t ON t.id_trajeto = p.id_trajeto
    LEFT JOIN categoria_telefone ct ON ct.id_categoria = p.ID_CATEGORIA
    LEFT JOIN usuario u ON u.id_usuario = p.ID_USUARIO
    WHERE p.ID_MOTOQUEIRO = $1 AND p.datacad BETWEEN dbo.ydm($2) AND dbo.ydm($3)
      AND p.dt_cancelamento IS NULL
    ORDER BY p.datacad, p.id_pedido;
END $$;
