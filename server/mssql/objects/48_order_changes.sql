-- An order's changes after the call, as the embedded stand-ins (db/procs_orders.cpp): cancelled
-- with a reason, or its destination, route and fare corrected; each change kept in
-- dbo.pedido_alteracao with the operator and the moment. A cancelled order stays, marked, and the
-- counts pass it over; only a level 3 operator corrects. The order's row is held (UPDLOCK, HOLDLOCK) from the check to the write,
-- so two seats cancelling it at once take turns and the second is refused; every refusal comes
-- before anything is written.

IF OBJECT_ID(N'dbo.proc_cancela_pedido', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_cancela_pedido AS RETURN 0');
GO
ALTER PROCEDURE dbo.proc_cancela_pedido
    @aPedido int = NULL,
    @aMotivo nvarchar(4000) = NULL,
    @aObs nvarchar(4000) = NULL,
    @aUsuario int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @motivo nvarchar(4000) = UPPER(LTRIM(RTRIM(ISNULL(@aMotivo, N''))));
    DECLARE @obs nvarchar(4000) = NULLIF(LTRIM(RTRIM(@aObs)), N'');
    DECLARE @agora datetime = CONVERT(datetime, CONVERT(char(19), GETDATE(), 120), 120);
    DECLARE @marca datetime, @achado bit = 0;
    DECLARE @recusa nvarchar(4000);
    IF @motivo NOT IN (N'CLIENTE DESISTIU', N'MOTO NÃO CHEGOU', N'PEDIDO DUPLICADO', N'OUTRO')
    BEGIN
        SET @recusa = CONCAT(N'Motivo de cancelamento desconhecido: ', LTRIM(RTRIM(ISNULL(@aMotivo, N''))), N' !');
        THROW 50001, @recusa, 1;
    END;
    IF @motivo = N'OUTRO' AND @obs IS NULL THROW 50001, N'Descreva o motivo do cancelamento !', 1;
    IF LEN(@obs) > 200 THROW 50001, N'proc_cancela_pedido: a descrição do motivo vai até 200 caracteres.', 1;
    BEGIN TRANSACTION;
    SELECT @achado = 1, @marca = dt_cancelamento FROM dbo.pedido WITH (UPDLOCK, HOLDLOCK) WHERE id_pedido = @aPedido;
    IF @achado = 0
    BEGIN
        SET @recusa = CONCAT(N'Pedido ', @aPedido, N' não encontrado !');
        THROW 50001, @recusa, 1;
    END;
    IF @marca IS NOT NULL
    BEGIN
        SET @recusa = CONCAT(N'O pedido ', @aPedido, N' já está cancelado !');
        THROW 50001, @recusa, 1;
    END;
    INSERT INTO dbo.pedido_alteracao (id_pedido, tipo, motivo, observacao, id_usuario, dt_alteracao)
    VALUES (@aPedido, 'CANCELAMENTO', @motivo, @obs, @aUsuario, @agora);
    UPDATE dbo.pedido SET dt_cancelamento = @agora WHERE id_pedido = @aPedido;
    COMMIT TRANSACTION;
END;
GO

IF OBJECT_ID(N'dbo.proc_corrige_pedido', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_corrige_pedido AS RETURN 0');
GO
-- What the order had is kept with the change; a correction that changes nothing is not one.
ALTER PROCEDURE dbo.proc_corrige_pedido
    @aPedido int = NULL,
    @aDestino int = NULL,
    @aTrajeto int = NULL,
    @aValor money = NULL,
    @aUsuario int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @achado bit = 0, @marca datetime, @destino int, @trajeto int, @valor money;
    DECLARE @recusa nvarchar(4000);
    BEGIN TRANSACTION;
    SELECT @achado = 1, @marca = dt_cancelamento, @destino = id_destino, @trajeto = id_trajeto, @valor = VALOR
    FROM dbo.pedido WITH (UPDLOCK, HOLDLOCK) WHERE id_pedido = @aPedido;
    IF @achado = 0
    BEGIN
        SET @recusa = CONCAT(N'Pedido ', @aPedido, N' não encontrado !');
        THROW 50001, @recusa, 1;
    END;
    IF @marca IS NOT NULL
    BEGIN
        SET @recusa = CONCAT(N'O pedido ', @aPedido, N' está cancelado e não pode ser corrigido !');
        THROW 50001, @recusa, 1;
    END;
    IF @aValor < 0 THROW 50001, N'O valor do pedido não pode ser negativo !', 1;
    IF NOT EXISTS (SELECT 1 FROM dbo.usuario WHERE id_usuario = @aUsuario AND LTRIM(RTRIM(acesso)) = '3')
        THROW 50001, N'Só o nível 3 corrige destino, trajeto e valor de um pedido !', 1;
    IF NOT EXISTS (SELECT 1 FROM dbo.bairro WHERE ID_BAIRRO = @aDestino)
    BEGIN
        SET @recusa = CONCAT(N'Destino ', @aDestino, N' não cadastrado !');
        THROW 50001, @recusa, 1;
    END;
    IF NOT EXISTS (SELECT 1 FROM dbo.trajeto2009 WHERE id_trajeto = @aTrajeto)
    BEGIN
        SET @recusa = CONCAT(N'Trajeto ', @aTrajeto, N' não cadastrado !');
        THROW 50001, @recusa, 1;
    END;
    IF NOT (@destino = @aDestino AND @trajeto = @aTrajeto AND @valor = @aValor)
    BEGIN
        UPDATE dbo.pedido SET id_destino = @aDestino, id_trajeto = @aTrajeto, VALOR = @aValor WHERE id_pedido = @aPedido;
        INSERT INTO dbo.pedido_alteracao (id_pedido, tipo, id_destino_anterior, id_trajeto_anterior, valor_anterior,
                                          id_usuario)
        VALUES (@aPedido, 'CORRECAO', @destino, @trajeto, @valor, @aUsuario);
    END;
    COMMIT TRANSACTION;
END;
GO

IF OBJECT_ID(N'dbo.PRS_REL_PEDIDO_CANCELADO', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.PRS_REL_PEDIDO_CANCELADO AS RETURN 0');
GO
-- The orders of the period cancelled since, with the reason, who cancelled them and when.
ALTER PROCEDURE dbo.PRS_REL_PEDIDO_CANCELADO
    @DataInicio datetime = NULL,
    @DataFim datetime = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET DATEFORMAT ydm;
    -- result
    SELECT p.id_pedido AS ID_PEDIDO, p.datacad AS Data, p.telefone AS TELEFONE,
           CAST(p.ID_MOTOQUEIRO AS varchar(11)) AS ID_MOTOQUEIRO, p.VALOR AS VALOR, a.motivo AS MOTIVO,
           a.observacao AS OBSERVACAO, RTRIM(u.usuario) AS USUARIO, p.dt_cancelamento AS DT_CANCELAMENTO
    FROM dbo.pedido p
    OUTER APPLY (SELECT TOP (1) x.motivo, x.observacao, x.id_usuario FROM dbo.pedido_alteracao x
                 WHERE x.id_pedido = p.id_pedido AND x.tipo = 'CANCELAMENTO' ORDER BY x.id_alteracao DESC) a
    LEFT JOIN dbo.usuario u ON u.id_usuario = a.id_usuario
    WHERE p.datacad BETWEEN @DataInicio AND @DataFim AND p.dt_cancelamento IS NOT NULL
    ORDER BY p.datacad, p.id_pedido;
END;
GO
