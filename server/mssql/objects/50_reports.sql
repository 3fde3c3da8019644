-- Procedures of the statistics, the order counts and the order listings. The summaries read the
-- period's orders in force (none counts a cancelled one) through ix_pedido_datacad, which carries every column they group by; each
-- gives QT_PEDIDOS, VL_TOTAL and PERCENTUAL (the row's share of the orders counted, two
-- decimals), the busiest first and the orders of unknown keys in one row last.

IF OBJECT_ID(N'dbo.PROC_CHAMAS_BAIRRO', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.PROC_CHAMAS_BAIRRO AS RETURN 0');
GO
ALTER PROCEDURE dbo.PROC_CHAMAS_BAIRRO
    @DataInicio datetime = NULL,
    @DataFim datetime = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET DATEFORMAT ydm;
    WITH t AS (
        SELECT p.id_bairro AS chave, COUNT(*) AS n, SUM(p.VALOR) AS v
        FROM dbo.pedido p WHERE p.datacad BETWEEN @DataInicio AND @DataFim AND p.dt_cancelamento IS NULL GROUP BY p.id_bairro
    ), linhas AS (
        SELECT RTRIM(b.BAIRRO) AS BAIRRO, t.n, t.v, 0 AS ultimo FROM t JOIN dbo.bairro b ON b.ID_BAIRRO = t.chave
        UNION ALL
        SELECT N'NÃO INFORMADO', SUM(t.n), SUM(t.v), 1 FROM t
        WHERE NOT EXISTS (SELECT 1 FROM dbo.bairro b WHERE b.ID_BAIRRO = t.chave) HAVING COUNT(*) > 0
    )
    -- result
    SELECT l.BAIRRO AS BAIRRO, l.n AS QT_PEDIDOS, CAST(l.v AS money) AS VL_TOTAL,
           CAST(ROUND(100.0 * l.n / SUM(l.n) OVER (), 2) AS float) AS PERCENTUAL
    FROM linhas l
    ORDER BY l.ultimo, l.n DESC, l.BAIRRO;
END;
GO

IF OBJECT_ID(N'dbo.PRS_REL_MOTOQUEIRO', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.PRS_REL_MOTOQUEIRO AS RETURN 0');
GO
-- Orders without a courier (0) or of an unregistered one come last, under their own name.
ALTER PROCEDURE dbo.PRS_REL_MOTOQUEIRO
    @DataInicio datetime = NULL,
    @DataFim datetime = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET DATEFORMAT ydm;
    WITH t AS (
        SELECT p.ID_MOTOQUEIRO AS chave, COUNT(*) AS n, SUM(p.VALOR) AS v
        FROM dbo.pedido p WHERE p.datacad BETWEEN @DataInicio AND @DataFim AND p.dt_cancelamento IS NULL GROUP BY p.ID_MOTOQUEIRO
    ), linhas AS (
        SELECT m.Nr_Matricula AS matricula, m.Nm_Motoqueiro AS nome, t.n, t.v, 0 AS ultimo
        FROM t JOIN dbo.tb_motoqueiro m ON m.Nr_Matricula = t.chave AND m.Nr_Matricula <> 0
        UNION ALL
        SELECT 0, N'SEM MOTOQUEIRO', SUM(t.n), SUM(t.v), 1 FROM t
        WHERE t.chave IS NULL OR t.chave = 0 OR NOT EXISTS (SELECT 1 FROM dbo.tb_motoqueiro m WHERE m.Nr_Matricula = t.chave)
        HAVING COUNT(*) > 0
    )
    -- result
    SELECT l.matricula AS NR_MATRICULA, l.nome AS NM_MOTOQUEIRO, l.n AS QT_PEDIDOS, CAST(l.v AS money) AS VL_TOTAL,
           CAST(ROUND(100.0 * l.n / SUM(l.n) OVER (), 2) AS float) AS PERCENTUAL
    FROM linhas l
    ORDER BY l.ultimo, l.n DESC, l.matricula;
END;
GO

IF OBJECT_ID(N'dbo.PRS_REL_LOGRADOURO', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.PRS_REL_LOGRADOURO AS RETURN 0');
GO
ALTER PROCEDURE dbo.PRS_REL_LOGRADOURO
    @DataInicio datetime = NULL,
    @DataFim datetime = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET DATEFORMAT ydm;
    WITH t AS (
        SELECT p.id_logradouro AS chave, COUNT(*) AS n, SUM(p.VALOR) AS v
        FROM dbo.pedido p WHERE p.datacad BETWEEN @DataInicio AND @DataFim AND p.dt_cancelamento IS NULL GROUP BY p.id_logradouro
    ), linhas AS (
        SELECT l.LOGRADOURO AS logradouro, l.NOME_LOGRADOURO AS nome, b.BAIRRO AS bairro, t.n, t.v, 0 AS ultimo
        FROM t JOIN dbo.logradouro l ON l.ID_LOGRADOURO = t.chave
        LEFT JOIN dbo.bairro b ON b.ID_BAIRRO = l.ID_BAIRRO
        UNION ALL
        SELECT NULL, N'NÃO INFORMADO', NULL, SUM(t.n), SUM(t.v), 1 FROM t
        WHERE NOT EXISTS (SELECT 1 FROM dbo.logradouro l WHERE l.ID_LOGRADOURO = t.chave) HAVING COUNT(*) > 0
    )
    -- result
    SELECT x.logradouro AS LOGRADOURO, x.nome AS NOME_LOGRADOURO, x.bairro AS BAIRRO, x.n AS QT_PEDIDOS,
           CAST(x.v AS money) AS VL_TOTAL, CAST(ROUND(100.0 * x.n / SUM(x.n) OVER (), 2) AS float) AS PERCENTUAL
    FROM linhas x
    ORDER BY x.ultimo, x.n DESC, x.logradouro;
END;
GO

IF OBJECT_ID(N'dbo.PRC_CORRIDA_SETOR', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.PRC_CORRIDA_SETOR AS RETURN 0');
GO
-- A sector is the stand (PONTO) that groups neighbourhoods.
ALTER PROCEDURE dbo.PRC_CORRIDA_SETOR
    @DataInicio datetime = NULL,
    @DataFim datetime = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET DATEFORMAT ydm;
    WITH t AS (
        SELECT p.id_bairro AS chave, COUNT(*) AS n, SUM(p.VALOR) AS v
        FROM dbo.pedido p WHERE p.datacad BETWEEN @DataInicio AND @DataFim AND p.dt_cancelamento IS NULL GROUP BY p.id_bairro
    ), setores AS (
        SELECT CASE WHEN b.ID_BAIRRO IS NULL THEN N'NÃO INFORMADO'
                    ELSE ISNULL(NULLIF(LTRIM(RTRIM(b.PONTO)), N''), N'SEM SETOR') END AS setor, t.n, t.v
        FROM t LEFT JOIN dbo.bairro b ON b.ID_BAIRRO = t.chave
    )
    -- result
    SELECT s.setor AS SETOR, COUNT(*) AS QT_BAIRROS, SUM(s.n) AS QT_PEDIDOS, CAST(SUM(s.v) AS money) AS VL_TOTAL,
           CAST(ROUND(100.0 * SUM(s.n) / SUM(SUM(s.n)) OVER (), 2) AS float) AS PERCENTUAL
    FROM setores s
    GROUP BY s.setor
    ORDER BY SUM(s.n) DESC, s.setor;
END;
GO

IF OBJECT_ID(N'dbo.PRS_REL_CATEGORIA_TELEFONE', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.PRS_REL_CATEGORIA_TELEFONE AS RETURN 0');
GO
ALTER PROCEDURE dbo.PRS_REL_CATEGORIA_TELEFONE
    @DataInicio datetime = NULL,
    @DataFim datetime = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET DATEFORMAT ydm;
    WITH t AS (
        SELECT p.ID_CATEGORIA AS chave, COUNT(*) AS n, SUM(p.VALOR) AS v
        FROM dbo.pedido p WHERE p.datacad BETWEEN @DataInicio AND @DataFim AND p.dt_cancelamento IS NULL GROUP BY p.ID_CATEGORIA
    ), linhas AS (
        SELECT ct.categoria_telefone AS categoria, t.n, t.v, 0 AS ultimo
        FROM t JOIN dbo.categoria_telefone ct ON ct.id_categoria = t.chave
        UNION ALL
        SELECT N'NÃO INFORMADO', SUM(t.n), SUM(t.v), 1 FROM t
        WHERE NOT EXISTS (SELECT 1 FROM dbo.categoria_telefone ct WHERE ct.id_categoria = t.chave) HAVING COUNT(*) > 0
    )
    -- result
    SELECT l.categoria AS CATEGORIA_TELEFONE, l.n AS QT_PEDIDOS, CAST(l.v AS money) AS VL_TOTAL,
           CAST(ROUND(100.0 * l.n / SUM(l.n) OVER (), 2) AS float) AS PERCENTUAL
    FROM linhas l
    ORDER BY l.ultimo, l.n DESC, l.categoria;
END;
GO

IF OBJECT_ID(N'dbo.PROC_RELTELEFONE_PUBLICO', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.PROC_RELTELEFONE_PUBLICO AS RETURN 0');
GO
-- Each public telephone that called, with the customer registered on it, if any. Public
-- telephones are the categories named for them.
ALTER PROCEDURE dbo.PROC_RELTELEFONE_PUBLICO
    @DataInicio datetime = NULL,
    @DataFim datetime = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET DATEFORMAT ydm;
    DECLARE @publicas TABLE (id_categoria int PRIMARY KEY);
    INSERT INTO @publicas (id_categoria)
    SELECT id_categoria FROM dbo.categoria_telefone
    WHERE categoria_telefone LIKE N'%ORELH%' OR categoria_telefone LIKE N'%PÚBLIC%' OR categoria_telefone LIKE N'%PUBLIC%';
    WITH t AS (
        SELECT p.telefone AS telefone, COUNT(*) AS n, SUM(p.VALOR) AS v, MAX(p.datacad) AS ultimo
        FROM dbo.pedido p
        WHERE p.datacad BETWEEN @DataInicio AND @DataFim AND p.dt_cancelamento IS NULL AND p.ID_CATEGORIA IN (SELECT id_categoria FROM @publicas)
        GROUP BY p.telefone
    )
    -- result
    SELECT t.telefone AS TELEFONE, c.NOME AS NOME, b.BAIRRO AS BAIRRO, t.ultimo AS ULTIMO_PEDIDO,
           t.n AS QT_PEDIDOS, CAST(t.v AS money) AS VL_TOTAL,
           CAST(ROUND(100.0 * t.n / SUM(t.n) OVER (), 2) AS float) AS PERCENTUAL
    FROM t
    LEFT JOIN dbo.cliente c ON c.TELEFONE = t.telefone AND c.ID_CATEGORIA IN (SELECT id_categoria FROM @publicas)
    LEFT JOIN dbo.bairro b ON b.ID_BAIRRO = c.ID_BAIRRO
    ORDER BY t.n DESC, t.telefone;
END;
GO

IF OBJECT_ID(N'dbo.PRS_REL_CLIENTE_PEDIDO', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.PRS_REL_CLIENTE_PEDIDO AS RETURN 0');
GO
-- The 200 most frequent registered callers.
ALTER PROCEDURE dbo.PRS_REL_CLIENTE_PEDIDO
    @DataInicio datetime = NULL,
    @DataFim datetime = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET DATEFORMAT ydm;
    WITH t AS (
        SELECT p.telefone AS telefone, COUNT(*) AS n, SUM(p.VALOR) AS v, MAX(p.datacad) AS ultimo
        FROM dbo.pedido p
        WHERE p.datacad BETWEEN @DataInicio AND @DataFim AND p.dt_cancelamento IS NULL AND p.telefone IS NOT NULL
        GROUP BY p.telefone
    )
    -- result
    SELECT TOP (200) t.telefone AS TELEFONE, c.NOME AS NOME, ct.categoria_telefone AS CATEGORIA_TELEFONE,
           t.ultimo AS ULTIMO_PEDIDO, t.n AS QT_PEDIDOS, CAST(t.v AS money) AS VL_TOTAL,
           CAST(ROUND(100.0 * t.n / (SELECT SUM(n) FROM t), 2) AS float) AS PERCENTUAL
    FROM t
    JOIN dbo.cliente c ON c.TELEFONE = t.telefone
    LEFT JOIN dbo.categoria_telefone ct ON ct.id_categoria = c.ID_CATEGORIA
    ORDER BY t.n DESC, t.telefone;
END;
GO

IF OBJECT_ID(N'dbo.PROC_CHAMADAS_USUARIO', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.PROC_CHAMADAS_USUARIO AS RETURN 0');
GO
ALTER PROCEDURE dbo.PROC_CHAMADAS_USUARIO
    @DataInicio datetime = NULL,
    @DataFim datetime = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET DATEFORMAT ydm;
    WITH t AS (
        SELECT p.ID_USUARIO AS chave, COUNT(*) AS n, SUM(p.VALOR) AS v
        FROM dbo.pedido p WHERE p.datacad BETWEEN @DataInicio AND @DataFim AND p.dt_cancelamento IS NULL GROUP BY p.ID_USUARIO
    ), linhas AS (
        SELECT u.id_usuario AS id, u.usuario AS nome, t.n, t.v, 0 AS ultimo
        FROM t JOIN dbo.usuario u ON u.id_usuario = t.chave
        UNION ALL
        SELECT NULL, N'NÃO INFORMADO', SUM(t.n), SUM(t.v), 1 FROM t
        WHERE NOT EXISTS (SELECT 1 FROM dbo.usuario u WHERE u.id_usuario = t.chave) HAVING COUNT(*) > 0
    )
    -- result
    SELECT l.id AS ID_USUARIO, l.nome AS USUARIO, l.n AS QT_PEDIDOS, CAST(l.v AS money) AS VL_TOTAL,
           CAST(ROUND(100.0 * l.n / SUM(l.n) OVER (), 2) AS float) AS PERCENTUAL
    FROM linhas l
    ORDER BY l.ultimo, l.n DESC, l.id;
END;
GO

IF OBJECT_ID(N'dbo.Prc_Extrato_Motoqueiro', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.Prc_Extrato_Motoqueiro AS RETURN 0');
GO
-- Per courier with rentals or payments in the period: the rentals, the money received from him
-- (revenue entries of the cash book in his name) and his standing at its end.
ALTER PROCEDURE dbo.Prc_Extrato_Motoqueiro
    @dataInicio datetime = NULL,
    @datafim datetime = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET DATEFORMAT ydm;
    WITH m AS (
        SELECT mo.Nr_Matricula, mo.Dt_Saida,
               (SELECT COUNT(*) FROM dbo.tb_locacao_radio l
                WHERE l.Nr_Matricula = mo.Nr_Matricula AND l.Dt_Locacao BETWEEN @dataInicio AND @datafim) AS locacoes,
               (SELECT SUM(cm.Vl_Lancamento) FROM dbo.tb_caixa_movimento cm
                JOIN dbo.tb_tipo_lancamento tl ON tl.id_tipo_lancamento = cm.Id_Tipo_Lancamento
                WHERE cm.Nr_Matricula = mo.Nr_Matricula AND tl.fl_receita = 1
                  AND cm.Dt_Lancamento BETWEEN @dataInicio AND @datafim) AS recebido,
               (SELECT SUM(CASE WHEN mm.Fl_Credito = 1 THEN mm.Vl_Movimento ELSE -mm.Vl_Movimento END)
                FROM dbo.tb_motoqueiro_movimento mm
                WHERE mm.Nr_Matricula = mo.Nr_Matricula AND mm.Dt_Movimento <= @datafim) AS saldo
        FROM dbo.tb_motoqueiro mo
        WHERE mo.Nr_Matricula IN (SELECT Nr_Matricula FROM dbo.tb_locacao_radio
                                  WHERE Dt_Locacao BETWEEN @dataInicio AND @datafim
                                  UNION SELECT Nr_Matricula FROM dbo.tb_caixa_movimento
                                  WHERE Dt_Lancamento BETWEEN @dataInicio AND @datafim)
    )
    -- result
    SELECT m.Nr_Matricula AS nr_matricula, m.locacoes AS [locaçoes],
           CAST(ISNULL(m.recebido, 0) AS numeric(14,2)) AS Recebimentos,
           CASE WHEN m.Dt_Saida IS NOT NULL AND m.Dt_Saida <= @datafim THEN N'DESLIGADO'
                WHEN ISNULL(m.saldo, 0) < 0 THEN N'EM DÉBITO'
                WHEN ISNULL(m.saldo, 0) > 0 THEN N'COM CRÉDITO'
                ELSE N'EM DIA' END AS Situacao
    FROM m
    ORDER BY m.Nr_Matricula;
END;
GO

IF OBJECT_ID(N'dbo.PRS_LOCACAO_TURNO', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.PRS_LOCACAO_TURNO AS RETURN 0');
GO
-- Radio rentals per shift: the day shift from 07:00 to 18:59 of its date, the night from 19:00
-- to 06:59, named by the morning on which it ends.
ALTER PROCEDURE dbo.PRS_LOCACAO_TURNO
    @dataInicio datetime = NULL,
    @datafim datetime = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET DATEFORMAT ydm;
    WITH r AS (
        SELECT CAST(CASE WHEN DATEPART(hour, l.Dt_Locacao) >= 19 THEN DATEADD(day, 1, CAST(l.Dt_Locacao AS date))
                         ELSE CAST(l.Dt_Locacao AS date) END AS datetime) AS dia,
               CASE WHEN DATEPART(hour, l.Dt_Locacao) BETWEEN 7 AND 18 THEN 1 ELSE 0 END AS diurno,
               l.Nr_Matricula, l.Vl_Locacao, l.Vl_Pagamento
        FROM dbo.tb_locacao_radio l
        WHERE l.Dt_Locacao BETWEEN @dataInicio AND @datafim
    )
    -- result
    SELECT r.dia AS DATA, CASE WHEN r.diurno = 1 THEN N'DIA' ELSE N'NOITE' END AS TURNO,
           COUNT(*) AS QT_LOCACOES, COUNT(DISTINCT r.Nr_Matricula) AS QT_MOTOQUEIROS,
           CAST(ISNULL(SUM(r.Vl_Locacao), 0) AS numeric(14,2)) AS VL_LOCACAO,
           CAST(ISNULL(SUM(r.Vl_Pagamento), 0) AS numeric(14,2)) AS VL_PAGO
    FROM r
    GROUP BY r.dia, r.diurno
    ORDER BY r.dia, r.diurno;
END;
GO

IF OBJECT_ID(N'dbo.proc_Conta_pedido_mes', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_Conta_pedido_mes AS RETURN 0');
GO
-- The orders of each month of a year against the monthly goal of 6000.
ALTER PROCEDURE dbo.proc_Conta_pedido_mes
    @ano int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @inicio datetime = NULL, @fim datetime = NULL;
    IF @ano BETWEEN 1753 AND 9999
    BEGIN
        SET @inicio = DATETIMEFROMPARTS(@ano, 1, 1, 0, 0, 0, 0);
        SET @fim = DATETIMEFROMPARTS(@ano, 12, 31, 23, 59, 59, 0);
    END;
    WITH meses AS (
        SELECT v.mes, v.extenso
        FROM (VALUES (1, N'JANEIRO'), (2, N'FEVEREIRO'), (3, N'MARÇO'), (4, N'ABRIL'), (5, N'MAIO'),
                     (6, N'JUNHO'), (7, N'JULHO'), (8, N'AGOSTO'), (9, N'SETEMBRO'), (10, N'OUTUBRO'),
                     (11, N'NOVEMBRO'), (12, N'DEZEMBRO')) AS v (mes, extenso)
    ), contagem AS (
        SELECT MONTH(p.datacad) AS mes, COUNT(*) AS total
        FROM dbo.pedido p WHERE p.datacad BETWEEN @inicio AND @fim AND p.dt_cancelamento IS NULL GROUP BY MONTH(p.datacad)
    )
    -- result
    SELECT m.mes AS mes, ISNULL(c.total, 0) AS total, m.extenso AS extenso,
           CASE WHEN ISNULL(c.total, 0) >= 6000 THEN N'META DE 6000 ATINGIDA'
                ELSE N'FALTAM ' + CAST(6000 - ISNULL(c.total, 0) AS nvarchar(11)) + N' PARA A META' END AS Meta
    FROM meses m
    LEFT JOIN contagem c ON c.mes = m.mes
    WHERE @ano BETWEEN 1 AND 9999
    ORDER BY m.mes;
END;
GO

IF OBJECT_ID(N'dbo.proc_Conta_pedido', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_Conta_pedido AS RETURN 0');
GO
-- The orders of each day of a month: fewer than 150 is a weak day, more than 250 a strong one.
ALTER PROCEDURE dbo.proc_Conta_pedido
    @mes int = NULL,
    @ano int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @primeiro date = NULL, @dias int = NULL, @inicio datetime = NULL, @fim datetime = NULL;
    IF @mes BETWEEN 1 AND 12 AND @ano BETWEEN 1 AND 9999
    BEGIN
        SET @primeiro = DATEFROMPARTS(@ano, @mes, 1);
        SET @dias = DAY(EOMONTH(@primeiro));
        IF @ano >= 1753
        BEGIN
            SET @inicio = CAST(@primeiro AS datetime);
            SET @fim = DATETIMEFROMPARTS(@ano, @mes, @dias, 23, 59, 59, 0);
        END;
    END;
    WITH dias AS (
        SELECT v.dia FROM (VALUES (1), (2), (3), (4), (5), (6), (7), (8), (9), (10), (11), (12), (13), (14), (15),
                                  (16), (17), (18), (19), (20), (21), (22), (23), (24), (25), (26), (27), (28),
                                  (29), (30), (31)) AS v (dia)
    ), contagem AS (
        SELECT DAY(p.datacad) AS dia, COUNT(*) AS total
        FROM dbo.pedido p WHERE p.datacad BETWEEN @inicio AND @fim AND p.dt_cancelamento IS NULL GROUP BY DAY(p.datacad)
    )
    -- result
    SELECT d.dia AS dia, ISNULL(c.total, 0) AS total,
           CASE WHEN ISNULL(c.total, 0) < 150 THEN N'FRACO' WHEN ISNULL(c.total, 0) > 250 THEN N'FORTE'
                ELSE N'NORMAL' END AS status
    FROM dias d
    LEFT JOIN contagem c ON c.dia = d.dia
    WHERE d.dia <= @dias
    ORDER BY d.dia;
END;
GO

IF OBJECT_ID(N'dbo.proc_PEDIDO_PERIODO', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_PEDIDO_PERIODO AS RETURN 0');
GO
-- The orders of a period, oldest first, with the pickup address as one text.
ALTER PROCEDURE dbo.proc_PEDIDO_PERIODO
    @dataInicial datetime = NULL,
    @Datafinal datetime = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET DATEFORMAT ydm;
    -- result
    SELECT p.id_pedido AS ID_PEDIDO, p.telefone AS TELEFONE, p.solicitante AS SOLICITANTE,
           LTRIM(RTRIM(ISNULL(LTRIM(RTRIM(l.LOGRADOURO)) + ' ', '') + ISNULL(LTRIM(RTRIM(l.NOME_LOGRADOURO)), '')
                       + ISNULL(', ' + NULLIF(LTRIM(RTRIM(p.numero)), ''), '')
                       + ISNULL(' - ' + NULLIF(LTRIM(RTRIM(p.complemento)), ''), ''))) AS [ENDEREÇO],
           p.antiga AS ANTIGA, b.BAIRRO AS BAIRRO, t.trajeto AS TRAJETO, p.VALOR AS VALOR,
           ct.categoria_telefone AS CATEGORIA_TELEFONE, u.usuario AS USUARIO, p.OBS AS OBS,
           CONVERT(char(5), p.datacad, 108) AS hora, p.datacad AS datacad,
           CAST(p.ID_MOTOQUEIRO AS varchar(11)) AS ID_MOTOQUEIRO
    FROM dbo.pedido p
    LEFT JOIN dbo.logradouro l ON l.ID_LOGRADOURO = p.id_logradouro
    LEFT JOIN dbo.bairro b ON b.ID_BAIRRO = p.id_bairro
    LEFT JOIN dbo.trajeto2009 t ON t.id_trajeto = p.id_trajeto
    LEFT JOIN dbo.categoria_telefone ct ON ct.id_categoria = p.ID_CATEGORIA
    LEFT JOIN dbo.usuario u ON u.id_usuario = p.ID_USUARIO
    WHERE p.datacad BETWEEN @dataInicial AND @Datafinal AND p.dt_cancelamento IS NULL
    ORDER BY p.datacad, p.id_pedido;
END;
GO

IF OBJECT_ID(N'dbo.PRC_PEDIDO_MOTO_PERIODO', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.PRC_PEDIDO_MOTO_PERIODO AS RETURN 0');
GO
-- The orders a courier served in a period.
ALTER PROCEDURE dbo.PRC_PEDIDO_MOTO_PERIODO
    @MOTO int = NULL,
    @DATAINICIO datetime = NULL,
    @DATAFIM datetime = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET DATEFORMAT ydm;
    -- result
    SELECT p.id_pedido AS ID_PEDIDO, p.telefone AS TELEFONE, p.solicitante AS SOLICITANTE,
           LTRIM(RTRIM(ISNULL(LTRIM(RTRIM(l.LOGRADOURO)) + ' ', '') + ISNULL(LTRIM(RTRIM(l.NOME_LOGRADOURO)), '')
                       + ISNULL(', ' + NULLIF(LTRIM(RTRIM(p.numero)), ''), '')
                       + ISNULL(' - ' + NULLIF(LTRIM(RTRIM(p.complemento)), ''), ''))) AS [ENDEREÇO],
           p.antiga AS ANTIGA, b.BAIRRO AS BAIRRO, t.trajeto AS TRAJETO, p.VALOR AS VALOR,
           ct.categoria_telefone AS CATEGORIA_TELEFONE, u.usuario AS USUARIO, p.datacad AS Data, p.OBS AS OBS,
           CAST(p.ID_MOTOQUEIRO AS varchar(11)) AS ID_MOTOQUEIRO
    FROM dbo.pedido p
    LEFT JOIN dbo.logradouro l ON l.ID_LOGRADOURO = p.id_logradouro
    LEFT JOIN dbo.bairro b ON b.ID_BAIRRO = p.id_bairro
    LEFT JOIN dbo.trajeto2009 t ON t.id_trajeto = p.id_trajeto
    LEFT JOIN dbo.categoria_telefone ct ON ct.id_categoria = p.ID_CATEGORIA
    LEFT JOIN dbo.usuario u ON u.id_usuario = p.ID_USUARIO
    WHERE p.ID_MOTOQUEIRO = @MOTO AND p.datacad BETWEEN @DATAINICIO AND @DATAFIM AND p.dt_cancelamento IS NULL
    ORDER BY p.datacad, p.id_pedido;
END;
GO
