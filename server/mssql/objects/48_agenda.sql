-- Rides booked ahead, as the embedded stand-ins (db/procs_agenda.cpp): a booking writes one row
-- per ride on the days of its repetition (Monday 1, Tuesday 2, ... Sunday 64; 1 January 1900 was
-- a Monday, whatever DATEFIRST says); a ride is changed or cancelled only while it waits; it is
-- dispatched once, its order written in the same transaction, the ride's row held (UPDLOCK,
-- HOLDLOCK) so that a second seat waits and is then refused.

IF OBJECT_ID(N'dbo.proc_cad_agenda', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_cad_agenda AS RETURN 0');
GO
ALTER PROCEDURE dbo.proc_cad_agenda
    @aAgenda int = NULL,
    @aData datetime = NULL,
    @aRepeticao int = NULL,
    @aDias int = NULL,
    @aAte datetime = NULL,
    @aTelefone int = NULL,
    @aSolicitante nvarchar(4000) = NULL,
    @aLogradouro int = NULL,
    @aNumero nvarchar(4000) = NULL,
    @aComplemento nvarchar(4000) = NULL,
    @aAntiga nvarchar(4000) = NULL,
    @aDestino int = NULL,
    @aTrajeto int = NULL,
    @aValor money = NULL,
    @aMotoqueiro int = NULL,
    @aObs nvarchar(4000) = NULL,
    @aUsuario int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @repeticao int = ISNULL(@aRepeticao, 0);
    DECLARE @dias int, @serie int, @id int, @qt int = 0, @dia date, @ate date;
    DECLARE @cancelada bit, @pedido int;
    IF @aData IS NULL THROW 50001, N'Informe a data e a hora da corrida agendada !', 1;
    IF @aTelefone IS NULL OR NULLIF(LTRIM(RTRIM(@aSolicitante)), N'') IS NULL OR @aValor IS NULL OR @aUsuario IS NULL
        THROW 50001, N'proc_cad_agenda: informe o telefone, o solicitante, o valor e o usuário.', 1;
    IF NOT EXISTS (SELECT 1 FROM dbo.cliente WHERE TELEFONE = @aTelefone)
        THROW 50001, N'Cliente não cadastrado !', 1;
    IF DATEDIFF(second, CONVERT(datetime, CONVERT(char(19), GETDATE(), 120), 120), @aData) < 0
        THROW 50001, N'A data e a hora da corrida agendada já passaram !', 1;
    BEGIN TRANSACTION;
    IF @aAgenda IS NOT NULL  -- one ride changed, its repetition left alone
    BEGIN
        SELECT @cancelada = fl_cancelada, @pedido = id_pedido, @serie = id_serie
        FROM dbo.agenda_corrida WITH (UPDLOCK, HOLDLOCK) WHERE id_agenda = @aAgenda;
        IF @serie IS NULL THROW 50001, N'Corrida agendada não encontrada !', 1;
        IF @pedido IS NOT NULL THROW 50001, N'A corrida agendada já foi despachada !', 1;
        IF @cancelada = 1 THROW 50001, N'A corrida agendada está cancelada !', 1;
        UPDATE dbo.agenda_corrida
        SET dt_corrida = @aData, telefone = @aTelefone, solicitante = LTRIM(RTRIM(@aSolicitante)),
            id_logradouro = @aLogradouro, numero = @aNumero, complemento = @aComplemento, antiga = @aAntiga,
            id_destino = @aDestino, id_trajeto = @aTrajeto, VALOR = @aValor, ID_MOTOQUEIRO = @aMotoqueiro,
            OBS = @aObs
        WHERE id_agenda = @aAgenda;
        COMMIT TRANSACTION;
        -- result
        SELECT @serie AS ID_SERIE, 1 AS QT_CORRIDAS;
        RETURN;
    END;
    IF @repeticao NOT BETWEEN 0 AND 3 THROW 50001, N'proc_cad_agenda: repetição desconhecida.', 1;
    SET @dias = CASE @repeticao WHEN 1 THEN 127 WHEN 2 THEN 31 WHEN 3 THEN ISNULL(@aDias, 0) & 127 ELSE 0 END;
    SET @dia = CAST(@aData AS date);
    SET @ate = CASE WHEN @repeticao = 0 THEN @dia ELSE CAST(@aAte AS date) END;
    IF @repeticao <> 0
    BEGIN
        IF @ate IS NULL OR @ate < @dia THROW 50001, N'Informe até que dia a corrida se repete !', 1;
        IF DATEDIFF(day, @dia, @ate) >= 366 THROW 50001, N'Uma corrida se repete por no máximo um ano !', 1;
        IF @dias = 0 THROW 50001, N'Escolha os dias da semana em que a corrida se repete !', 1;
    END;
    WHILE @dia <= @ate
    BEGIN
        IF @repeticao = 0 OR (@dias & POWER(2, DATEDIFF(day, '19000101', @dia) % 7)) <> 0
        BEGIN
            INSERT INTO dbo.agenda_corrida (id_serie, dt_corrida, telefone, solicitante, id_logradouro, numero,
                                            complemento, antiga, id_destino, id_trajeto, VALOR, ID_MOTOQUEIRO, OBS,
                                            ID_USUARIO)
            VALUES (ISNULL(@serie, 0), CAST(@dia AS datetime) + CAST(CAST(@aData AS time) AS datetime), @aTelefone,
                    LTRIM(RTRIM(@aSolicitante)), @aLogradouro, @aNumero, @aComplemento, @aAntiga, @aDestino,
                    @aTrajeto, @aValor, @aMotoqueiro, @aObs, @aUsuario);
            SET @id = SCOPE_IDENTITY();
            IF @serie IS NULL  -- the first ride's key names the repetition
            BEGIN
                SET @serie = @id;
                UPDATE dbo.agenda_corrida SET id_serie = @id WHERE id_agenda = @id;
            END;
            SET @qt = @qt + 1;
        END;
        SET @dia = DATEADD(day, 1, @dia);
    END;
    IF @qt = 0 THROW 50001, N'Nenhum dia do período escolhido cai na repetição !', 1;
    COMMIT TRANSACTION;
    -- result
    SELECT @serie AS ID_SERIE, @qt AS QT_CORRIDAS;
END;
GO

IF OBJECT_ID(N'dbo.proc_cancela_agenda', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_cancela_agenda AS RETURN 0');
GO
ALTER PROCEDURE dbo.proc_cancela_agenda
    @aAgenda int = NULL,
    @aUsuario int = NULL,
    @aSeguintes bit = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @cancelada bit, @pedido int, @serie int, @quando datetime, @qt int = 1;
    IF @aAgenda IS NULL OR @aUsuario IS NULL
        THROW 50001, N'proc_cancela_agenda: informe a corrida e o usuário.', 1;
    BEGIN TRANSACTION;
    SELECT @cancelada = fl_cancelada, @pedido = id_pedido, @serie = id_serie, @quando = dt_corrida
    FROM dbo.agenda_corrida WITH (UPDLOCK, HOLDLOCK) WHERE id_agenda = @aAgenda;
    IF @serie IS NULL THROW 50001, N'Corrida agendada não encontrada !', 1;
    IF @pedido IS NOT NULL THROW 50001, N'A corrida agendada já foi despachada !', 1;
    IF @cancelada = 1 THROW 50001, N'A corrida agendada está cancelada !', 1;
    UPDATE dbo.agenda_corrida SET fl_cancelada = 1, id_usuario_cancela = @aUsuario, dt_cancela = CONVERT(datetime, CONVERT(char(19), GETDATE(), 120), 120)
    WHERE id_agenda = @aAgenda;
    IF ISNULL(@aSeguintes, 0) = 1
    BEGIN
        UPDATE dbo.agenda_corrida SET fl_cancelada = 1, id_usuario_cancela = @aUsuario, dt_cancela = CONVERT(datetime, CONVERT(char(19), GETDATE(), 120), 120)
        WHERE id_serie = @serie AND dt_corrida > @quando AND fl_cancelada = 0 AND id_pedido IS NULL;
        SET @qt = @qt + @@ROWCOUNT;
    END;
    COMMIT TRANSACTION;
    -- result
    SELECT @qt AS QT_CORRIDAS;
END;
GO

IF OBJECT_ID(N'dbo.prs_agenda', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.prs_agenda AS RETURN 0');
GO
ALTER PROCEDURE dbo.prs_agenda
    @DataInicio datetime = NULL,
    @DataFim datetime = NULL
AS
BEGIN
    SET NOCOUNT ON;
    -- result
    SELECT a.id_agenda AS ID_AGENDA, a.id_serie AS ID_SERIE, a.dt_corrida AS DT_CORRIDA, a.telefone AS TELEFONE,
           RTRIM(cl.NOME) AS NOME, RTRIM(a.solicitante) AS SOLICITANTE, a.id_logradouro AS ID_LOGRADOURO,
           RTRIM(l.NOME_LOGRADOURO) AS LOGRADOURO, a.numero AS NUMERO, a.complemento AS COMPLEMENTO,
           a.antiga AS ANTIGA, a.id_destino AS ID_DESTINO, RTRIM(b.BAIRRO) AS DESTINO, a.id_trajeto AS ID_TRAJETO,
           RTRIM(t.trajeto) AS TRAJETO, a.VALOR AS VALOR, a.ID_MOTOQUEIRO AS ID_MOTOQUEIRO, a.OBS AS OBS,
           CASE WHEN a.fl_cancelada = 1 THEN 'CANCELADA' WHEN a.id_pedido IS NOT NULL THEN 'DESPACHADA'
                WHEN a.dt_corrida < CONVERT(datetime, CONVERT(char(19), GETDATE(), 120), 120) THEN 'PERDIDA' ELSE 'AGUARDANDO' END AS SITUACAO,
           a.id_pedido AS ID_PEDIDO, RTRIM(u.usuario) AS USUARIO,
           (SELECT COUNT(*) FROM dbo.agenda_corrida s WHERE s.id_serie = a.id_serie AND s.dt_corrida > a.dt_corrida
              AND s.fl_cancelada = 0 AND s.id_pedido IS NULL) AS QT_SEGUINTES
    FROM dbo.agenda_corrida a
    LEFT JOIN dbo.cliente cl ON cl.TELEFONE = a.telefone
    LEFT JOIN dbo.logradouro l ON l.ID_LOGRADOURO = a.id_logradouro
    LEFT JOIN dbo.bairro b ON b.ID_BAIRRO = a.id_destino
    LEFT JOIN dbo.trajeto2009 t ON t.id_trajeto = a.id_trajeto
    LEFT JOIN dbo.usuario u ON u.id_usuario = a.ID_USUARIO
    WHERE a.dt_corrida >= @DataInicio AND a.dt_corrida <= @DataFim
    ORDER BY a.dt_corrida, a.id_agenda;
END;
GO

IF OBJECT_ID(N'dbo.proc_despacha_agenda', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_despacha_agenda AS RETURN 0');
GO
ALTER PROCEDURE dbo.proc_despacha_agenda
    @aAgenda int = NULL,
    @aTelefone int = NULL,
    @aSolicitante nvarchar(4000) = NULL,
    @aLogradouro int = NULL,
    @aNumero nvarchar(4000) = NULL,
    @aComplemento nvarchar(4000) = NULL,
    @aAntiga nvarchar(4000) = NULL,
    @aBairro int = NULL,
    @aDestino int = NULL,
    @aTrajeto int = NULL,
    @aValor money = NULL,
    @aMotoqueiro int = NULL,
    @aCategoria int = NULL,
    @aUsuario int = NULL,
    @aObs nvarchar(4000) = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @cancelada bit, @pedido int, @serie int;
    IF @aAgenda IS NULL OR @aTelefone IS NULL OR ISNULL(@aSolicitante, N'') = N'' OR @aValor IS NULL
       OR @aUsuario IS NULL
        THROW 50001, N'proc_despacha_agenda: informe a corrida, o telefone, o solicitante, o valor e o usuário.', 1;
    BEGIN TRANSACTION;
    -- Held until the order is written: a second seat waits here and then finds it dispatched.
    SELECT @cancelada = fl_cancelada, @pedido = id_pedido, @serie = id_serie
    FROM dbo.agenda_corrida WITH (UPDLOCK, HOLDLOCK) WHERE id_agenda = @aAgenda;
    IF @serie IS NULL THROW 50001, N'Corrida agendada não encontrada !', 1;
    IF @pedido IS NOT NULL THROW 50001, N'A corrida agendada já foi despachada !', 1;
    IF @cancelada = 1 THROW 50001, N'A corrida agendada está cancelada !', 1;
    INSERT INTO dbo.pedido (telefone, solicitante, id_logradouro, numero, complemento, antiga, id_bairro, id_destino,
                            id_trajeto, VALOR, ID_MOTOQUEIRO, ID_CATEGORIA, ID_USUARIO, OBS)
    VALUES (@aTelefone, @aSolicitante, @aLogradouro, @aNumero, @aComplemento, @aAntiga, @aBairro, @aDestino,
            @aTrajeto, @aValor, ISNULL(@aMotoqueiro, 0), @aCategoria, @aUsuario, @aObs);
    SET @pedido = SCOPE_IDENTITY();
    UPDATE dbo.agenda_corrida SET id_pedido = @pedido, dt_despacho = CONVERT(datetime, CONVERT(char(19), GETDATE(), 120), 120) WHERE id_agenda = @aAgenda;
    COMMIT TRANSACTION;
    -- result
    SELECT @pedido AS ID_PEDIDO;
END;
GO
