-- Procedures that the data modules open at start-up, with null parameters, and the reports built
-- on them. Each is created empty once and then altered, so a re-run keeps its permissions.
-- A null period gives no rows; "-- result" marks the select whose columns the program reads.

IF OBJECT_ID(N'dbo.prs_verifica_radio_locado', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.prs_verifica_radio_locado AS RETURN 0');
GO
ALTER PROCEDURE dbo.prs_verifica_radio_locado
    @Motoqueiro int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    -- result
    SELECT l.Nr_Matricula AS Nr_Matricula, l.Cd_Radio AS Cd_Radio, l.Id_Locacao AS Id_Locacao,
           l.Dt_Locacao AS Dt_Locacao
    FROM dbo.tb_locacao_radio l
    WHERE l.Nr_Matricula = @Motoqueiro AND l.Id_Status_Radio = 2;
END;
GO

IF OBJECT_ID(N'dbo.proc_consulta_devolucao_radio', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_consulta_devolucao_radio AS RETURN 0');
GO
-- Bound with the typed text, which may be empty or partial while the number is typed.
ALTER PROCEDURE dbo.proc_consulta_devolucao_radio
    @aMatricula varchar(30) = NULL
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @matricula int = TRY_CONVERT(int, LTRIM(RTRIM(@aMatricula)));
    -- result
    SELECT TOP (1) m.Nm_Motoqueiro AS nm_motoqueiro, l.Cd_Radio AS cd_radio, r.NR_SERIAL AS NR_SERIAL,
           cm.Diaria AS Categoria_diaria, m.Vl_Limite_Debito AS vl_limite_debito,
           l.Vl_Locacao AS valor_locacao, l.Id_Locacao AS id_locacao
    FROM dbo.tb_locacao_radio l
    JOIN dbo.tb_motoqueiro m ON m.Nr_Matricula = l.Nr_Matricula
    LEFT JOIN dbo.tb_radio r ON r.Cd_Radio = l.Cd_Radio
    LEFT JOIN dbo.tb_categoria_motoqueiro cm ON cm.Id_Categoria = m.Id_Categoria
    WHERE l.Nr_Matricula = @matricula AND l.Id_Status_Radio = 2
    ORDER BY l.Id_Locacao DESC;
END;
GO

IF OBJECT_ID(N'dbo.PROC_lista_Radio_locado', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.PROC_lista_Radio_locado AS RETURN 0');
GO
ALTER PROCEDURE dbo.PROC_lista_Radio_locado
AS
BEGIN
    SET NOCOUNT ON;
    -- result
    SELECT l.Id_Locacao AS Id_Locacao, l.Cd_Radio AS Cd_Radio, r.NR_SERIAL AS NR_SERIAL,
           l.Nr_Matricula AS Nr_Matricula, m.Nm_Motoqueiro AS Nm_Motoqueiro, l.Dt_Locacao AS Dt_Locacao,
           l.Vl_Locacao AS Vl_Locacao, l.Vl_Pagamento AS Vl_Pagamento
    FROM dbo.tb_locacao_radio l
    JOIN dbo.tb_motoqueiro m ON m.Nr_Matricula = l.Nr_Matricula
    LEFT JOIN dbo.tb_radio r ON r.Cd_Radio = l.Cd_Radio
    WHERE l.Id_Status_Radio = 2
    ORDER BY l.Cd_Radio;
END;
GO

IF OBJECT_ID(N'dbo.proc_radio_Ausente', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_radio_Ausente AS RETURN 0');
GO
ALTER PROCEDURE dbo.proc_radio_Ausente
AS
BEGIN
    SET NOCOUNT ON;
    -- result
    SELECT r.Cd_Radio AS Cd_Radio, r.NR_SERIAL AS NR_SERIAL, s.Ds_Status_Radio AS Ds_Status_Radio,
           (SELECT MAX(l.Dt_Locacao) FROM dbo.tb_locacao_radio l WHERE l.Cd_Radio = r.Cd_Radio) AS Dt_Ultima_Locacao
    FROM dbo.tb_radio r
    LEFT JOIN dbo.tb_status_radio s ON s.Id_Status_Radio = r.Id_Status_Radio
    WHERE NOT EXISTS (SELECT 1 FROM dbo.tb_locacao_radio l WHERE l.Cd_Radio = r.Cd_Radio AND l.Id_Status_Radio = 2)
    ORDER BY r.Cd_Radio;
END;
GO

IF OBJECT_ID(N'dbo.PRS_MOTOQUEIRO_TURNO', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.PRS_MOTOQUEIRO_TURNO AS RETURN 0');
GO
ALTER PROCEDURE dbo.PRS_MOTOQUEIRO_TURNO
    @turno int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    -- result
    SELECT m.Nr_Matricula AS Nr_Matricula, m.Nm_Motoqueiro AS Nm_Motoqueiro, CAST(m.Cd_Turno AS int) AS Cd_Turno,
           t.Ds_Turno AS Ds_Turno, m.Nr_Telefone AS Nr_Telefone, m.Nr_Celular AS Nr_Celular,
           m.Veiculoplaca AS Veiculoplaca, cm.Diaria AS Diaria
    FROM dbo.tb_motoqueiro m
    LEFT JOIN dbo.tb_turno t ON t.Cd_Turno = m.Cd_Turno
    LEFT JOIN dbo.tb_categoria_motoqueiro cm ON cm.Id_Categoria = m.Id_Categoria
    WHERE m.Cd_Turno = @turno AND m.Dt_Saida IS NULL
    ORDER BY m.Nr_Matricula;
END;
GO

IF OBJECT_ID(N'dbo.proc_saida_motoqueiro', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_saida_motoqueiro AS RETURN 0');
GO
ALTER PROCEDURE dbo.proc_saida_motoqueiro
    @datainicio datetime = NULL,
    @Datafim datetime = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET DATEFORMAT ydm;
    -- result
    SELECT m.Nr_Matricula AS Nr_Matricula, m.Nm_Motoqueiro AS Nm_Motoqueiro, t.Ds_Turno AS Ds_Turno,
           m.Dt_Cadastro AS Dt_Cadastro, m.Dt_Saida AS Dt_Saida, m.Ds_Saida AS Ds_Saida
    FROM dbo.tb_motoqueiro m
    LEFT JOIN dbo.tb_turno t ON t.Cd_Turno = m.Cd_Turno
    WHERE m.Dt_Saida BETWEEN @datainicio AND @Datafim
    ORDER BY m.Dt_Saida, m.Nr_Matricula;
END;
GO

IF OBJECT_ID(N'dbo.proc_chamadasbairro_periodo', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_chamadasbairro_periodo AS RETURN 0');
GO
-- Calls by the neighbourhood the ride started from: known neighbourhoods only, the busiest first.
ALTER PROCEDURE dbo.proc_chamadasbairro_periodo
    @dataI datetime = NULL,
    @dataF datetime = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET DATEFORMAT ydm;
    -- result
    SELECT RTRIM(b.BAIRRO) AS bairro, COUNT(*) AS Total
    FROM dbo.pedido p
    JOIN dbo.bairro b ON b.ID_BAIRRO = p.id_bairro
    WHERE p.datacad BETWEEN @dataI AND @dataF AND p.dt_cancelamento IS NULL
    GROUP BY b.ID_BAIRRO, b.BAIRRO
    ORDER BY COUNT(*) DESC, RTRIM(b.BAIRRO);
END;
GO

IF OBJECT_ID(N'dbo.proc_relCategoriaTrajeto', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_relCategoriaTrajeto AS RETURN 0');
GO
-- Every route with its fare category, grouped by category.
ALTER PROCEDURE dbo.proc_relCategoriaTrajeto
AS
BEGIN
    SET NOCOUNT ON;
    -- result
    SELECT cv.id_categoria_valor AS id_categoria_valor, cv.Descricao AS DESCRICAO, cv.valorDia AS VALORDIA,
           cv.valorNoite AS VALORNOITE, COUNT(*) OVER (PARTITION BY cv.id_categoria_valor) AS QT_TRAJETOS,
           t.id_trajeto AS id_trajeto, t.trajeto AS TRAJETO
    FROM dbo.trajeto2009 t
    JOIN dbo.categoria_valor cv ON cv.id_categoria_valor = t.id_categoria_Valor
    ORDER BY cv.id_categoria_valor, t.trajeto;
END;
GO

IF OBJECT_ID(N'dbo.proc_vale_funcionario', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_vale_funcionario AS RETURN 0');
GO
-- Advances paid to employees in the period (cash entries of kind 5), one row per employee.
ALTER PROCEDURE dbo.proc_vale_funcionario
    @dataI datetime = NULL,
    @dataF datetime = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET DATEFORMAT ydm;
    -- result
    SELECT cm.Id_Funcionario AS ID_FUNCIONARIO, ISNULL(MAX(f.nm_funcionario), N'NÃO INFORMADO') AS NM_FUNCIONARIO,
           COUNT(*) AS QT_VALES, SUM(cm.Vl_Lancamento) AS VL_TOTAL, MAX(cm.Dt_Lancamento) AS DT_ULTIMO_VALE
    FROM dbo.tb_caixa_movimento cm
    LEFT JOIN dbo.tb_funcionario f ON f.id_funcionario = cm.Id_Funcionario
    WHERE cm.Id_Tipo_Lancamento = 5 AND cm.Dt_Lancamento BETWEEN @dataI AND @dataF
    GROUP BY cm.Id_Funcionario
    ORDER BY ISNULL(MAX(f.nm_funcionario), N'NÃO INFORMADO');
END;
GO

IF OBJECT_ID(N'dbo.PRS_CONSULTA_CAIXA_RELATORIO', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.PRS_CONSULTA_CAIXA_RELATORIO AS RETURN 0');
GO
-- The cash book of a period in booking order, with the running balance.
ALTER PROCEDURE dbo.PRS_CONSULTA_CAIXA_RELATORIO
    @datainicial datetime = NULL,
    @datafinal datetime = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET DATEFORMAT ydm;
    -- Level 1 prints the day's cash (Caixa do dia); the cash of other days is level 3's window.
    IF (@datainicial IS NOT NULL OR @datafinal IS NOT NULL) AND ISNULL(IS_ROLEMEMBER(N'mototaxi_nivel3'), 0) = 0
       AND ISNULL(IS_MEMBER(N'db_owner'), 0) = 0
       AND (ISNULL(CAST(@datainicial AS date), '19000101') <> CAST(GETDATE() AS date)
            OR ISNULL(CAST(@datafinal AS date), '19000101') <> CAST(GETDATE() AS date))
        THROW 50001, N'O caixa de outras datas só é consultado pelo nível 3 !', 1;
    -- result
    SELECT CONVERT(char(5), cm.Dt_Lancamento, 108) AS HORA, tl.ds_tipo_lancamento AS DS_TIPO_LANCAMENTO,
           cm.Vl_Lancamento AS VL_LANCAMENTO, cm.Nr_Matricula AS NR_MATRICULA, u.usuario AS Nm_Usuario,
           CAST(CASE WHEN tl.fl_receita = 1 THEN 0 ELSE cm.Vl_Lancamento END AS numeric(12,2)) AS VL_DESPESA,
           CAST(CASE WHEN tl.fl_receita = 1 THEN cm.Vl_Lancamento ELSE 0 END AS numeric(12,2)) AS VL_RECEITA,
           CAST(SUM(CASE WHEN tl.fl_receita = 1 THEN cm.Vl_Lancamento ELSE -cm.Vl_Lancamento END)
                OVER (ORDER BY cm.Dt_Lancamento, cm.Id_Movimento_Caixa ROWS UNBOUNDED PRECEDING) AS numeric(14,2)) AS VL_SALDO,
           tl.fl_receita AS Fl_Receita
    FROM dbo.tb_caixa_movimento cm
    JOIN dbo.tb_tipo_lancamento tl ON tl.id_tipo_lancamento = cm.Id_Tipo_Lancamento
    JOIN dbo.usuario u ON u.id_usuario = cm.Cd_Usuario
    WHERE cm.Dt_Lancamento BETWEEN @datainicial AND @datafinal
    ORDER BY cm.Dt_Lancamento, cm.Id_Movimento_Caixa;
END;
GO

IF OBJECT_ID(N'dbo.proc_rel_Caixa_Anual', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_rel_Caixa_Anual AS RETURN 0');
GO
-- Revenue, expense and balance of each month of a year; months without entries give zeros.
ALTER PROCEDURE dbo.proc_rel_Caixa_Anual
    @ano int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    WITH meses AS (
        SELECT v.MES, v.EXTENSO
        FROM (VALUES (1, N'JANEIRO'), (2, N'FEVEREIRO'), (3, N'MARÇO'), (4, N'ABRIL'), (5, N'MAIO'),
                     (6, N'JUNHO'), (7, N'JULHO'), (8, N'AGOSTO'), (9, N'SETEMBRO'), (10, N'OUTUBRO'),
                     (11, N'NOVEMBRO'), (12, N'DEZEMBRO')) AS v (MES, EXTENSO)
    ), movimento AS (
        SELECT MONTH(cm.Dt_Lancamento) AS MES, COUNT(*) AS qt,
               SUM(CASE WHEN tl.fl_receita = 1 THEN cm.Vl_Lancamento ELSE 0 END) AS receita,
               SUM(CASE WHEN tl.fl_receita = 1 THEN 0 ELSE cm.Vl_Lancamento END) AS despesa
        FROM dbo.tb_caixa_movimento cm
        JOIN dbo.tb_tipo_lancamento tl ON tl.id_tipo_lancamento = cm.Id_Tipo_Lancamento
        WHERE YEAR(cm.Dt_Lancamento) = @ano
        GROUP BY MONTH(cm.Dt_Lancamento)
    )
    -- result
    SELECT m.MES AS MES, m.EXTENSO AS EXTENSO, ISNULL(mv.qt, 0) AS QT_LANCAMENTOS,
           CAST(ISNULL(mv.receita, 0) AS numeric(14,2)) AS VL_RECEITA,
           CAST(ISNULL(mv.despesa, 0) AS numeric(14,2)) AS VL_DESPESA,
           CAST(ISNULL(mv.receita, 0) - ISNULL(mv.despesa, 0) AS numeric(14,2)) AS VL_SALDO,
           CAST(SUM(ISNULL(mv.receita, 0) - ISNULL(mv.despesa, 0)) OVER (ORDER BY m.MES ROWS UNBOUNDED PRECEDING)
                AS numeric(14,2)) AS VL_SALDO_ACUMULADO
    FROM meses m
    LEFT JOIN movimento mv ON mv.MES = m.MES
    WHERE @ano BETWEEN 1 AND 9999
    ORDER BY m.MES;
END;
GO
