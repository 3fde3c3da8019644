-- The back office's fare table on SQL Server: fare categories, the routes of the category scheme
-- and the raise of a category's fares (or all of them) by a percentage. The earlier route table
-- trajeto is what the printed fare table lists: every route written here keeps its row there under
-- the same key, with its category's fares. As db/procs_fares.cpp; each refusal before anything is
-- written.

IF OBJECT_ID(N'dbo.proc_cad_categoria_valor', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_cad_categoria_valor AS RETURN 0');
GO
ALTER PROCEDURE dbo.proc_cad_categoria_valor
    @aCategoria int = NULL,
    @aDescricao nvarchar(4000) = NULL,
    @aValorDia money = NULL,
    @aValorNoite money = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @descricao nvarchar(4000) = LTRIM(RTRIM(@aDescricao));
    DECLARE @dia numeric(9,2) = ROUND(@aValorDia, 2);
    DECLARE @noite numeric(9,2) = ROUND(@aValorNoite, 2);
    DECLARE @id int = @aCategoria;
    DECLARE @recusa nvarchar(4000);
    IF NULLIF(@descricao, N'') IS NULL OR @aValorDia IS NULL
        THROW 50001, N'proc_cad_categoria_valor: informe a descrição e o valor dia da categoria.', 1;
    IF @dia < 0 OR ISNULL(@noite, 0) < 0
        THROW 50001, N'Os valores da categoria não podem ser negativos !', 1;
    IF @aCategoria IS NOT NULL AND NOT EXISTS (SELECT 1 FROM dbo.categoria_valor
                                               WHERE id_categoria_valor = @aCategoria)
        THROW 50001, N'Categoria de valor não cadastrada !', 1;
    BEGIN TRANSACTION;
    IF EXISTS (SELECT 1 FROM dbo.categoria_valor WITH (UPDLOCK, HOLDLOCK)
               WHERE UPPER(RTRIM(Descricao)) = UPPER(@descricao) AND id_categoria_valor <> ISNULL(@aCategoria, -1))
    BEGIN
        SET @recusa = CONCAT(N'A categoria de valor ', @descricao, N' já está cadastrada !');
        THROW 50001, @recusa, 1;
    END;
    IF @aCategoria IS NULL
    BEGIN
        SELECT @id = ISNULL(MAX(id_categoria_valor), 0) + 1 FROM dbo.categoria_valor WITH (UPDLOCK, HOLDLOCK);
        INSERT INTO dbo.categoria_valor (id_categoria_valor, valorDia, valorNoite, Descricao)
        VALUES (@id, @dia, @noite, @descricao);
    END
    ELSE
    BEGIN
        UPDATE dbo.categoria_valor SET valorDia = @dia, valorNoite = @noite, Descricao = @descricao
        WHERE id_categoria_valor = @aCategoria;
        UPDATE tr SET valorDia = cv.valorDia, ValorNoite = cv.valorNoite
        FROM dbo.trajeto tr
        JOIN dbo.trajeto2009 t ON t.id_trajeto = tr.ID_TRAJETO
        JOIN dbo.categoria_valor cv ON cv.id_categoria_valor = t.id_categoria_Valor
        WHERE t.id_categoria_Valor = @aCategoria;
    END;
    COMMIT TRANSACTION;
    -- result
    SELECT @id AS id_categoria_valor;
END;
GO

IF OBJECT_ID(N'dbo.proc_exclui_categoria_valor', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_exclui_categoria_valor AS RETURN 0');
GO
ALTER PROCEDURE dbo.proc_exclui_categoria_valor
    @aCategoria int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @rotas int;
    DECLARE @recusa nvarchar(4000);
    BEGIN TRANSACTION;
    IF NOT EXISTS (SELECT 1 FROM dbo.categoria_valor WITH (UPDLOCK, HOLDLOCK) WHERE id_categoria_valor = @aCategoria)
        THROW 50001, N'Categoria de valor não cadastrada !', 1;
    SELECT @rotas = COUNT(*) FROM dbo.trajeto2009 WITH (UPDLOCK, HOLDLOCK) WHERE id_categoria_Valor = @aCategoria;
    IF @rotas > 0
    BEGIN
        SET @recusa = CONCAT(N'A categoria de valor está em uso por ', @rotas,
                             N' trajeto(s) e não pode ser excluída !');
        THROW 50001, @recusa, 1;
    END;
    IF EXISTS (SELECT 1 FROM dbo.reajuste_agendado WITH (UPDLOCK, HOLDLOCK) WHERE id_categoria_valor = @aCategoria
               AND dt_aplicacao IS NULL AND dt_cancelamento IS NULL)
        THROW 50001, N'A categoria de valor tem reajuste agendado e não pode ser excluída: cancele-o antes !', 1;
    DELETE FROM dbo.categoria_valor WHERE id_categoria_valor = @aCategoria;
    COMMIT TRANSACTION;
END;
GO

IF OBJECT_ID(N'dbo.prs_previa_reajuste_valor', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.prs_previa_reajuste_valor AS RETURN 0');
GO
-- Old and new fares, each raised to the cent, half up (ROUND on a decimal rounds half away from zero).
ALTER PROCEDURE dbo.prs_previa_reajuste_valor
    @aCategoria int = NULL,
    @aPercentual money = NULL
AS
BEGIN
    SET NOCOUNT ON;
    IF @aPercentual <= 0 OR @aPercentual > 100
        THROW 50001, N'O percentual do reajuste deve ser maior que zero e de até 100 !', 1;
    IF @aCategoria IS NOT NULL AND NOT EXISTS (SELECT 1 FROM dbo.categoria_valor
                                               WHERE id_categoria_valor = @aCategoria)
        THROW 50001, N'Categoria de valor não cadastrada !', 1;
    -- result
    SELECT id_categoria_valor, RTRIM(Descricao) AS DESCRICAO, CAST(valorDia AS money) AS VALORDIA,
           CAST(valorNoite AS money) AS VALORNOITE,
           CAST(ROUND(CAST(valorDia AS decimal(19,4)) * (100 + CAST(@aPercentual AS decimal(19,4))) / 100, 2) AS money) AS NOVO_VALORDIA,
           CAST(ROUND(CAST(valorNoite AS decimal(19,4)) * (100 + CAST(@aPercentual AS decimal(19,4))) / 100, 2) AS money) AS NOVO_VALORNOITE
    FROM dbo.categoria_valor
    -- No percentage: nothing to preview yet.
    WHERE @aPercentual IS NOT NULL AND (@aCategoria IS NULL OR id_categoria_valor = @aCategoria)
    ORDER BY Descricao, id_categoria_valor;
END;
GO

IF OBJECT_ID(N'dbo.proc_reajuste_valor', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_reajuste_valor AS RETURN 0');
GO
-- Fares carry no date of their own: a raise is applied on the day it holds from (or later), never
-- ahead of it, so the fare the order panel shows is always the one in force. A raise from a later
-- day waits in reajuste_agendado (proc_agenda_reajuste_valor).
ALTER PROCEDURE dbo.proc_reajuste_valor
    @aCategoria int = NULL,
    @aPercentual money = NULL,
    @aData datetime = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @quantas int;
    IF @aPercentual IS NULL OR @aPercentual <= 0 OR @aPercentual > 100
        THROW 50001, N'O percentual do reajuste deve ser maior que zero e de até 100 !', 1;
    IF @aCategoria IS NOT NULL AND NOT EXISTS (SELECT 1 FROM dbo.categoria_valor
                                               WHERE id_categoria_valor = @aCategoria)
        THROW 50001, N'Categoria de valor não cadastrada !', 1;
    IF @aData IS NULL
        THROW 50001, N'proc_reajuste_valor: informe a data do reajuste.', 1;
    IF CAST(@aData AS date) > CAST(GETDATE() AS date)
        THROW 50001, N'O reajuste só pode ser aplicado a partir do dia em que vale: a data não pode ser futura !', 1;
    BEGIN TRANSACTION;
    UPDATE dbo.categoria_valor
    SET valorDia = ROUND(CAST(valorDia AS decimal(19,4)) * (100 + CAST(@aPercentual AS decimal(19,4))) / 100, 2),
        valorNoite = ROUND(CAST(valorNoite AS decimal(19,4)) * (100 + CAST(@aPercentual AS decimal(19,4))) / 100, 2)
    WHERE @aCategoria IS NULL OR id_categoria_valor = @aCategoria;
    SET @quantas = @@ROWCOUNT;
    UPDATE tr SET valorDia = cv.valorDia, ValorNoite = cv.valorNoite
    FROM dbo.trajeto tr
    JOIN dbo.trajeto2009 t ON t.id_trajeto = tr.ID_TRAJETO
    JOIN dbo.categoria_valor cv ON cv.id_categoria_valor = t.id_categoria_Valor
    WHERE @aCategoria IS NULL OR t.id_categoria_Valor = @aCategoria;
    COMMIT TRANSACTION;
    -- result
    SELECT @quantas AS QT_CATEGORIAS;
END;
GO

-- A raise dated ahead waits in reajuste_agendado for its day; the first seat that finds it due
-- applies it. The application lock orders the seats: the second finds the raises already marked.
IF OBJECT_ID(N'dbo.proc_agenda_reajuste_valor', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_agenda_reajuste_valor AS RETURN 0');
GO
ALTER PROCEDURE dbo.proc_agenda_reajuste_valor
    @aCategoria int = NULL,
    @aPercentual money = NULL,
    @aData datetime = NULL,
    @aOperador int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @id int;
    IF @aPercentual IS NULL OR @aPercentual <= 0 OR @aPercentual > 100
        THROW 50001, N'O percentual do reajuste deve ser maior que zero e de até 100 !', 1;
    IF @aCategoria IS NOT NULL AND NOT EXISTS (SELECT 1 FROM dbo.categoria_valor
                                               WHERE id_categoria_valor = @aCategoria)
        THROW 50001, N'Categoria de valor não cadastrada !', 1;
    IF @aData IS NULL
        THROW 50001, N'proc_agenda_reajuste_valor: informe a data do reajuste.', 1;
    IF CAST(@aData AS date) <= CAST(GETDATE() AS date)
        THROW 50001, N'Só se agenda um reajuste de data futura: para hoje ou antes, aplique-o agora !', 1;
    BEGIN TRANSACTION;
    EXEC sp_getapplock @Resource = N'reajuste_agendado', @LockMode = N'Exclusive', @LockOwner = N'Transaction';
    -- The category is held until the raise is written, so it cannot be removed meanwhile.
    IF @aCategoria IS NOT NULL AND NOT EXISTS (SELECT 1 FROM dbo.categoria_valor WITH (HOLDLOCK)
                                               WHERE id_categoria_valor = @aCategoria)
        THROW 50001, N'Categoria de valor não cadastrada !', 1;
    SELECT @id = ISNULL(MAX(id_reajuste), 0) + 1 FROM dbo.reajuste_agendado;
    INSERT INTO dbo.reajuste_agendado (id_reajuste, id_categoria_valor, percentual, dt_vigencia,
                                       id_usuario_agendou, dt_agendamento)
    VALUES (@id, @aCategoria, @aPercentual, CAST(CAST(@aData AS date) AS datetime), @aOperador, CONVERT(datetime, CONVERT(char(19), GETDATE(), 120), 120));
    COMMIT TRANSACTION;
    -- result
    SELECT @id AS ID_REAJUSTE;
END;
GO

IF OBJECT_ID(N'dbo.proc_cancela_reajuste_agendado', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_cancela_reajuste_agendado AS RETURN 0');
GO
ALTER PROCEDURE dbo.proc_cancela_reajuste_agendado
    @aReajuste int = NULL,
    @aOperador int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @vigencia datetime, @fechado bit;
    BEGIN TRANSACTION;
    EXEC sp_getapplock @Resource = N'reajuste_agendado', @LockMode = N'Exclusive', @LockOwner = N'Transaction';
    SELECT @vigencia = dt_vigencia,
           @fechado = CASE WHEN dt_aplicacao IS NOT NULL OR dt_cancelamento IS NOT NULL THEN 1 ELSE 0 END
    FROM dbo.reajuste_agendado WHERE id_reajuste = @aReajuste;
    IF @vigencia IS NULL
        THROW 50001, N'Reajuste agendado não cadastrado !', 1;
    IF @fechado = 1
        THROW 50001, N'O reajuste já foi aplicado ou cancelado !', 1;
    IF CAST(@vigencia AS date) <= CAST(GETDATE() AS date)
        THROW 50001, N'O reajuste já vale: só se cancela um reajuste antes do seu dia !', 1;
    UPDATE dbo.reajuste_agendado SET dt_cancelamento = CONVERT(datetime, CONVERT(char(19), GETDATE(), 120), 120), id_usuario_cancelou = @aOperador
    WHERE id_reajuste = @aReajuste;
    COMMIT TRANSACTION;
END;
GO

IF OBJECT_ID(N'dbo.proc_aplica_reajustes_agendados', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_aplica_reajustes_agendados AS RETURN 0');
GO
ALTER PROCEDURE dbo.proc_aplica_reajustes_agendados
    @aOperador int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @id int, @categoria int, @percentual decimal(19,4), @quantos int = 0;
    BEGIN TRANSACTION;
    EXEC sp_getapplock @Resource = N'reajuste_agendado', @LockMode = N'Exclusive', @LockOwner = N'Transaction';
    WHILE 1 = 1
    BEGIN
        SET @id = NULL;
        SELECT TOP (1) @id = id_reajuste, @categoria = id_categoria_valor, @percentual = percentual
        FROM dbo.reajuste_agendado
        WHERE dt_aplicacao IS NULL AND dt_cancelamento IS NULL
          AND CAST(dt_vigencia AS date) <= CAST(GETDATE() AS date)
        ORDER BY dt_vigencia, id_reajuste;
        IF @id IS NULL BREAK;
        UPDATE dbo.categoria_valor
        SET valorDia = ROUND(CAST(valorDia AS decimal(19,4)) * (100 + @percentual) / 100, 2),
            valorNoite = ROUND(CAST(valorNoite AS decimal(19,4)) * (100 + @percentual) / 100, 2)
        WHERE @categoria IS NULL OR id_categoria_valor = @categoria;
        UPDATE tr SET valorDia = cv.valorDia, ValorNoite = cv.valorNoite
        FROM dbo.trajeto tr
        JOIN dbo.trajeto2009 t ON t.id_trajeto = tr.ID_TRAJETO
        JOIN dbo.categoria_valor cv ON cv.id_categoria_valor = t.id_categoria_Valor
        WHERE @categoria IS NULL OR t.id_categoria_Valor = @categoria;
        UPDATE dbo.reajuste_agendado SET dt_aplicacao = CONVERT(datetime, CONVERT(char(19), GETDATE(), 120), 120), id_usuario_aplicou = @aOperador
        WHERE id_reajuste = @id;
        SET @quantos = @quantos + 1;
    END;
    COMMIT TRANSACTION;
    -- result
    SELECT @quantos AS QT_REAJUSTES;
END;
GO

IF OBJECT_ID(N'dbo.prs_reajustes_agendados', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.prs_reajustes_agendados AS RETURN 0');
GO
ALTER PROCEDURE dbo.prs_reajustes_agendados
AS
BEGIN
    SET NOCOUNT ON;
    -- result
    SELECT r.id_reajuste AS ID_REAJUSTE, r.dt_vigencia AS DT_VIGENCIA,
           CASE WHEN r.id_categoria_valor IS NULL THEN N'TODAS' ELSE RTRIM(cv.Descricao) END AS CATEGORIA,
           CAST(r.percentual AS float) AS PERCENTUAL, RTRIM(u.usuario) AS AGENDADO_POR,
           r.dt_agendamento AS DT_AGENDAMENTO
    FROM dbo.reajuste_agendado r
    LEFT JOIN dbo.categoria_valor cv ON cv.id_categoria_valor = r.id_categoria_valor
    LEFT JOIN dbo.usuario u ON u.id_usuario = r.id_usuario_agendou
    WHERE r.dt_aplicacao IS NULL AND r.dt_cancelamento IS NULL
    ORDER BY r.dt_vigencia, r.id_reajuste;
END;
GO

IF OBJECT_ID(N'dbo.proc_cad_trajeto', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_cad_trajeto AS RETURN 0');
GO
-- A route named "ORIGEM/DESTINO" after its neighbourhoods, with its fare category.
ALTER PROCEDURE dbo.proc_cad_trajeto
    @aTrajeto int = NULL,
    @aOrigem int = NULL,
    @aDestino int = NULL,
    @aCategoria int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @origem nvarchar(50), @ponto nvarchar(50), @destino nvarchar(50), @nome nvarchar(200);
    DECLARE @id int = @aTrajeto;
    DECLARE @recusa nvarchar(4000);
    IF @aOrigem IS NULL OR @aDestino IS NULL
        THROW 50001, N'Informe a origem e o destino do trajeto !', 1;
    IF @aCategoria IS NULL
        THROW 50001, N'Informe a categoria de valor: um trajeto sem valores não pode ser cadastrado !', 1;
    IF @aTrajeto IS NOT NULL AND NOT EXISTS (SELECT 1 FROM dbo.trajeto2009 WHERE id_trajeto = @aTrajeto)
        THROW 50001, N'Trajeto não cadastrado !', 1;
    SELECT @origem = RTRIM(BAIRRO), @ponto = RTRIM(PONTO) FROM dbo.bairro WHERE ID_BAIRRO = @aOrigem;
    SELECT @destino = RTRIM(BAIRRO) FROM dbo.bairro WHERE ID_BAIRRO = @aDestino;
    IF @origem IS NULL OR @destino IS NULL
        THROW 50001, N'Bairro não cadastrado !', 1;
    SET @nome = CONCAT(LTRIM(@origem), N'/', LTRIM(@destino));
    BEGIN TRANSACTION;
    -- The category is held until the route is written, so it cannot be removed meanwhile.
    IF NOT EXISTS (SELECT 1 FROM dbo.categoria_valor WITH (HOLDLOCK) WHERE id_categoria_valor = @aCategoria)
        THROW 50001, N'Categoria de valor não cadastrada !', 1;
    -- The key column of the index ix_trajeto2009_chave (schema step 8): a seek, not a scan.
    IF EXISTS (SELECT 1 FROM dbo.trajeto2009 WITH (UPDLOCK, HOLDLOCK)
               WHERE TRAJETO_CHAVE = UPPER(@nome) AND id_trajeto <> ISNULL(@aTrajeto, -1))
    BEGIN
        SET @recusa = CONCAT(N'O trajeto ', @nome, N' já está cadastrado !');
        THROW 50001, @recusa, 1;
    END;
    IF @aTrajeto IS NULL
    BEGIN
        -- A key free in both tables, so that the printed table's row can share it.
        SELECT @id = (SELECT MAX(v) FROM (VALUES
                        ((SELECT ISNULL(MAX(id_trajeto), 0) FROM dbo.trajeto2009 WITH (UPDLOCK, HOLDLOCK))),
                        ((SELECT ISNULL(MAX(ID_TRAJETO), 0) FROM dbo.trajeto WITH (UPDLOCK, HOLDLOCK)))) AS k (v)) + 1;
        INSERT INTO dbo.trajeto2009 (id_trajeto, trajeto, id_categoria_Valor, id_bairro_origem, id_bairro_destino)
        VALUES (@id, @nome, @aCategoria, @aOrigem, @aDestino);
    END
    ELSE
        UPDATE dbo.trajeto2009 SET trajeto = @nome, id_categoria_Valor = @aCategoria, id_bairro_origem = @aOrigem,
               id_bairro_destino = @aDestino
        WHERE id_trajeto = @aTrajeto;
    UPDATE dbo.trajeto SET TRAJETO = @nome WHERE ID_TRAJETO = @id;
    IF @@ROWCOUNT = 0
        INSERT INTO dbo.trajeto (ID_TRAJETO, TRAJETO, PONTO, DATACAD) VALUES (@id, @nome, @ponto,
                CONVERT(datetime, CONVERT(char(19), GETDATE(), 120), 120));
    UPDATE tr SET valorDia = cv.valorDia, ValorNoite = cv.valorNoite
    FROM dbo.trajeto tr JOIN dbo.categoria_valor cv ON cv.id_categoria_valor = @aCategoria
    WHERE tr.ID_TRAJETO = @id;
    COMMIT TRANSACTION;
    -- result
    SELECT @id AS id_trajeto;
END;
GO

IF OBJECT_ID(N'dbo.proc_exclui_trajeto', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_exclui_trajeto AS RETURN 0');
GO
-- A route no order names goes, with the printed table's row of its key; the destination not given
-- (key 0) is the program's own and stays. The route's row is held first, as an order's takes it.
ALTER PROCEDURE dbo.proc_exclui_trajeto
    @aTrajeto int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @nome nvarchar(4000);
    DECLARE @pedidos int;
    DECLARE @recusa nvarchar(4000);
    IF @aTrajeto IS NULL
        THROW 50001, N'proc_exclui_trajeto: informe o trajeto.', 1;
    BEGIN TRANSACTION;
    SELECT @nome = LTRIM(RTRIM(trajeto)) FROM dbo.trajeto2009 WITH (UPDLOCK, HOLDLOCK) WHERE id_trajeto = @aTrajeto;
    IF @nome IS NULL
        THROW 50001, N'Trajeto não cadastrado !', 1;
    IF @aTrajeto = 0
    BEGIN
        SET @recusa = CONCAT(N'O trajeto ', @nome, N' é do programa e não pode ser excluído !');
        THROW 50001, @recusa, 1;
    END;
    SELECT @pedidos = COUNT(*) FROM dbo.pedido WITH (HOLDLOCK) WHERE id_trajeto = @aTrajeto;
    IF @pedidos > 0
    BEGIN
        SET @recusa = CONCAT(N'O trajeto ', @nome, N' tem ', @pedidos, N' pedido(s) e não pode ser excluído !');
        THROW 50001, @recusa, 1;
    END;
    DELETE FROM dbo.trajeto WHERE ID_TRAJETO = @aTrajeto;
    DELETE FROM dbo.trajeto2009 WHERE id_trajeto = @aTrajeto;
    COMMIT TRANSACTION;
END;
GO
