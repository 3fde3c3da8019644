-- Procedures of the radio rental and of the couriers' money: lookups, rentals, returns, the
-- courier's account and the cash book. The writes check and write inside one transaction that
-- holds what it checked (UPDLOCK, HOLDLOCK) at read committed: of two seats renting one radio,
-- or one courier, at the same moment, the second waits and is then refused. The unique filtered
-- indexes on open rentals (001_tables.sql) back this up.
-- One lock order, in every procedure that writes a rental: the courier, the radio, then the
-- rentals. Renting and returning the same radio at once then wait for each other, never each
-- holding what the other waits for (a deadlock, error 1205).
-- Who books what on a courier's account (the windows call these procedures in this order):
--   rental, price above zero: the window debits the price; pri_locacao credits what was paid now;
--   rental, price zero, return and separate receipt: the window credits what was paid.

IF OBJECT_ID(N'dbo.PRC_SEL_RADIO_DISPONIVEL', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.PRC_SEL_RADIO_DISPONIVEL AS RETURN 0');
GO
-- A radio is free when the registry has it available or back from a rental and no rental of it
-- is open.
ALTER PROCEDURE dbo.PRC_SEL_RADIO_DISPONIVEL
    @aRadio varchar(30) = NULL
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @radio int = TRY_CONVERT(int, LTRIM(RTRIM(@aRadio)));
    -- result
    SELECT r.NR_SERIAL AS NR_SERIAL, r.Cd_Radio AS Cd_Radio
    FROM dbo.tb_radio r
    WHERE r.Cd_Radio = @radio AND r.Id_Status_Radio IN (1, 5)
      AND NOT EXISTS (SELECT 1 FROM dbo.tb_locacao_radio l WHERE l.Cd_Radio = r.Cd_Radio AND l.Id_Status_Radio = 2);
END;
GO

IF OBJECT_ID(N'dbo.PRC_SALDO_MOTOQUEIRO', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.PRC_SALDO_MOTOQUEIRO AS RETURN 0');
GO
-- The courier's balance: credits less debits; zero for a text that is no courier number.
ALTER PROCEDURE dbo.PRC_SALDO_MOTOQUEIRO
    @aSaldo varchar(30) = NULL
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @matricula int = TRY_CONVERT(int, LTRIM(RTRIM(@aSaldo)));
    -- result
    SELECT CAST(ISNULL((SELECT SUM(CASE WHEN mm.Fl_Credito = 1 THEN mm.Vl_Movimento ELSE -mm.Vl_Movimento END)
                        FROM dbo.tb_motoqueiro_movimento mm WHERE mm.Nr_Matricula = @matricula), 0)
                AS numeric(14,2)) AS Vl_Saldo;
END;
GO

IF OBJECT_ID(N'dbo.Proc_atualiza_limite_motoqueiro', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.Proc_atualiza_limite_motoqueiro AS RETURN 0');
GO
-- The limit a courier is to have after a rental: one step of his category higher while he owes
-- nothing, the same limit while he is in debt.
ALTER PROCEDURE dbo.Proc_atualiza_limite_motoqueiro
    @aMotoqueiro varchar(30) = NULL
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @matricula int = TRY_CONVERT(int, LTRIM(RTRIM(@aMotoqueiro)));
    DECLARE @saldo numeric(14,2) = ISNULL((SELECT SUM(CASE WHEN mm.Fl_Credito = 1 THEN mm.Vl_Movimento
                                                           ELSE -mm.Vl_Movimento END)
                                           FROM dbo.tb_motoqueiro_movimento mm WHERE mm.Nr_Matricula = @matricula), 0);
    -- result
    SELECT m.Nr_Matricula AS nr_matricula, m.Vl_Limite_Debito AS vl_limite_debito,
           CAST(ISNULL(cm.Vl_Atualiza_Limite_Debito, 0) AS numeric(12,2)) AS vl_atualiza_limite_debito,
           CAST(CASE WHEN @saldo >= 0 THEN m.Vl_Limite_Debito + ISNULL(cm.Vl_Atualiza_Limite_Debito, 0)
                     ELSE m.Vl_Limite_Debito END AS numeric(12,2)) AS novo_limite
    FROM dbo.tb_motoqueiro m
    LEFT JOIN dbo.tb_categoria_motoqueiro cm ON cm.Id_Categoria = m.Id_Categoria
    WHERE m.Nr_Matricula = @matricula;
END;
GO

IF OBJECT_ID(N'dbo.proc_Total_locacao_motoqueiro', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_Total_locacao_motoqueiro AS RETURN 0');
GO
ALTER PROCEDURE dbo.proc_Total_locacao_motoqueiro
    @aMoto varchar(30) = NULL
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @matricula int = TRY_CONVERT(int, LTRIM(RTRIM(@aMoto)));
    -- result
    SELECT COUNT(*) AS total FROM dbo.tb_locacao_radio l WHERE l.Nr_Matricula = @matricula;
END;
GO

IF OBJECT_ID(N'dbo.proc_Total_locacao_motoqueiro_mes', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_Total_locacao_motoqueiro_mes AS RETURN 0');
GO
ALTER PROCEDURE dbo.proc_Total_locacao_motoqueiro_mes
    @moto varchar(30) = NULL,
    @DataI datetime = NULL,
    @dataF datetime = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET DATEFORMAT ydm;
    DECLARE @matricula int = TRY_CONVERT(int, LTRIM(RTRIM(@moto)));
    -- result
    SELECT COUNT(*) AS total
    FROM dbo.tb_locacao_radio l
    WHERE l.Nr_Matricula = @matricula AND l.Dt_Locacao BETWEEN @DataI AND @dataF;
END;
GO

IF OBJECT_ID(N'dbo.proc_radioDia', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_radioDia AS RETURN 0');
GO
-- The partner lists match from the start of the text; %, _ and [ typed by the operator are
-- plain characters.
ALTER PROCEDURE dbo.proc_radioDia
    @pDia nvarchar(200) = NULL
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @padrao nvarchar(420) = REPLACE(REPLACE(REPLACE(REPLACE(ISNULL(@pDia, N''), N'\', N'\\'), N'%', N'\%'),
                                                    N'_', N'\_'), N'[', N'\[') + N'%';
    -- result
    SELECT p.radio AS radio, p.ParceiroDia AS ParceiroDia, p.Parceironoite AS Parceironoite,
           p.id_parceria AS id_parceria
    FROM dbo.tb_Radio_Parceiro p
    WHERE p.ParceiroDia LIKE @padrao ESCAPE N'\'
    ORDER BY p.radio;
END;
GO

IF OBJECT_ID(N'dbo.proc_radioNoite', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_radioNoite AS RETURN 0');
GO
ALTER PROCEDURE dbo.proc_radioNoite
    @pNoite nvarchar(200) = NULL
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @padrao nvarchar(420) = REPLACE(REPLACE(REPLACE(REPLACE(ISNULL(@pNoite, N''), N'\', N'\\'), N'%', N'\%'),
                                                    N'_', N'\_'), N'[', N'\[') + N'%';
    -- result
    SELECT p.radio AS radio, p.ParceiroDia AS ParceiroDia, p.Parceironoite AS Parceironoite,
           p.id_parceria AS id_parceria
    FROM dbo.tb_Radio_Parceiro p
    WHERE p.Parceironoite LIKE @padrao ESCAPE N'\'
    ORDER BY p.radio;
END;
GO

IF OBJECT_ID(N'dbo.pri_locacao', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.pri_locacao AS RETURN 0');
GO
-- A rental: refuses a courier not at work, a radio that is not free and a courier who holds one;
-- credits what was paid now when the rental has a price. Returns the new rental's key.
ALTER PROCEDURE dbo.pri_locacao
    @aRadio int = NULL,
    @aMatricula int = NULL,
    @aUsuario int = NULL,
    @aCategoria int = NULL,
    @aPagamento money = NULL,
    @aValor money = NULL,
    @aStatus int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    IF @aRadio IS NULL OR @aMatricula IS NULL OR @aUsuario IS NULL
        THROW 50001, N'pri_locacao: informe o rádio, o motoqueiro e o usuário.', 1;
    DECLARE @pago numeric(12,2) = ROUND(ISNULL(@aPagamento, 0), 2);
    DECLARE @preco numeric(12,2) = ROUND(ISNULL(@aValor, 0), 2);
    DECLARE @status smallint = ISNULL(@aStatus, 2);
    DECLARE @id int;
    IF @pago < 0 THROW 50001, N'pri_locacao: o valor pago não pode ser negativo.', 1;
    DECLARE @estado smallint;
    BEGIN TRANSACTION;
    -- The courier, the radio, the rentals: each in a statement of its own, so that no plan can
    -- take them in another order.
    IF NOT EXISTS (SELECT 1 FROM dbo.tb_motoqueiro WITH (UPDLOCK, HOLDLOCK)
                   WHERE Nr_Matricula = @aMatricula AND Dt_Saida IS NULL)
        THROW 50001, N'Motoqueiro não localizado,verifique o numero da matricula !', 1;
    SELECT @estado = Id_Status_Radio FROM dbo.tb_radio WITH (UPDLOCK, HOLDLOCK) WHERE Cd_Radio = @aRadio;
    IF @estado IS NULL OR @estado NOT IN (1, 5)
        THROW 50001, N'O Rádio selecionado não esta disponivel ', 1;
    IF EXISTS (SELECT 1 FROM dbo.tb_locacao_radio WITH (UPDLOCK, HOLDLOCK)
               WHERE Cd_Radio = @aRadio AND Id_Status_Radio = 2)
        THROW 50001, N'O Rádio selecionado não esta disponivel ', 1;
    IF EXISTS (SELECT 1 FROM dbo.tb_locacao_radio WITH (UPDLOCK, HOLDLOCK)
               WHERE Nr_Matricula = @aMatricula AND Id_Status_Radio = 2)
        THROW 50001, N'Motoqueiro já tem Rádio locado ', 1;
    INSERT INTO dbo.tb_locacao_radio (Cd_Radio, Nr_Matricula, Cd_Usuario, Id_Categoria, Vl_Pagamento, Vl_Locacao,
                                      Id_Status_Radio)
    VALUES (@aRadio, @aMatricula, @aUsuario, ISNULL(@aCategoria, 1), @pago, @preco, @status);
    SET @id = CAST(SCOPE_IDENTITY() AS int);
    UPDATE dbo.tb_radio SET Id_Status_Radio = @status WHERE Cd_Radio = @aRadio;
    IF @preco > 0 AND @pago > 0
        INSERT INTO dbo.tb_motoqueiro_movimento (Nr_Matricula, Id_Locacao, Fl_Credito, Vl_Movimento,
                                                 Id_Tipo_Lancamento, Cd_Usuario)
        VALUES (@aMatricula, @id, 1, @pago, 1, @aUsuario);
    COMMIT TRANSACTION;
    -- result
    SELECT @id AS ID_LOCACAO;
END;
GO

IF OBJECT_ID(N'dbo.pri_devolucao', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.pri_devolucao AS RETURN 0');
GO
-- A return: closes an open rental and gives the radio back to the registry.
ALTER PROCEDURE dbo.pri_devolucao
    @aIdLocacao int = NULL,
    @aUsuario int = NULL,
    @aVlpagamento money = NULL,
    @aIdstatusRadio int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    IF @aUsuario IS NULL THROW 50001, N'pri_devolucao: informe o usuário.', 1;
    DECLARE @pago numeric(12,2) = ROUND(ISNULL(@aVlpagamento, 0), 2);
    DECLARE @status smallint = ISNULL(@aIdstatusRadio, 5);
    DECLARE @radio int;
    IF @pago < 0 THROW 50001, N'pri_devolucao: o valor pago não pode ser negativo.', 1;
    BEGIN TRANSACTION;
    -- The radio before its rental, as pri_locacao takes them. A rental's radio never changes: it
    -- is read before anything is locked, and the rental checked again once the radio is held.
    SELECT @radio = Cd_Radio FROM dbo.tb_locacao_radio WHERE Id_Locacao = @aIdLocacao AND Id_Status_Radio = 2;
    IF @radio IS NULL THROW 50001, N'Locação não encontrada ou já devolvida !', 1;
    SELECT @radio = Cd_Radio FROM dbo.tb_radio WITH (UPDLOCK, HOLDLOCK) WHERE Cd_Radio = @radio;
    IF NOT EXISTS (SELECT 1 FROM dbo.tb_locacao_radio WITH (UPDLOCK, HOLDLOCK)
                   WHERE Id_Locacao = @aIdLocacao AND Id_Status_Radio = 2)
        THROW 50001, N'Locação não encontrada ou já devolvida !', 1;
    UPDATE dbo.tb_locacao_radio
    SET Id_Status_Radio = @status, Dt_Devolucao = CONVERT(datetime, CONVERT(char(19), GETDATE(), 120), 120),
        Vl_Pagamento_Devolucao = @pago, Cd_Usuario_Devolucao = @aUsuario
    WHERE Id_Locacao = @aIdLocacao;
    UPDATE dbo.tb_radio SET Id_Status_Radio = @status WHERE Cd_Radio = @radio;
    COMMIT TRANSACTION;
END;
GO

IF OBJECT_ID(N'dbo.pri_motoqueiro_movimento', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.pri_motoqueiro_movimento AS RETURN 0');
GO
-- A movement of a courier's account. A movement of a rental belongs to that rental's courier.
ALTER PROCEDURE dbo.pri_motoqueiro_movimento
    @PIntMatricula int = NULL,
    @PIntLocacao int = NULL,
    @PBitCredito bit = NULL,
    @PDecMovimento money = NULL,
    @PSntTipoMovimento int = NULL,
    @PIndUsuario int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    IF @PBitCredito IS NULL OR @PDecMovimento IS NULL OR @PSntTipoMovimento IS NULL OR @PIndUsuario IS NULL
        THROW 50001, N'pri_motoqueiro_movimento: informe crédito, valor, tipo e usuário.', 1;
    DECLARE @valor numeric(12,2) = ROUND(@PDecMovimento, 2);
    IF @valor < 0 THROW 50001, N'pri_motoqueiro_movimento: o valor não pode ser negativo.', 1;
    IF @PIntMatricula IS NULL OR NOT EXISTS (SELECT 1 FROM dbo.tb_motoqueiro WHERE Nr_Matricula = @PIntMatricula)
        THROW 50001, N'Motoqueiro não localizado,verifique o numero da matricula !', 1;
    IF @PIntLocacao IS NOT NULL
       AND NOT EXISTS (SELECT 1 FROM dbo.tb_locacao_radio WHERE Id_Locacao = @PIntLocacao AND Nr_Matricula = @PIntMatricula)
        THROW 50001, N'pri_motoqueiro_movimento: a locação informada não é deste motoqueiro.', 1;
    IF NOT EXISTS (SELECT 1 FROM dbo.tb_tipo_lancamento WHERE id_tipo_lancamento = @PSntTipoMovimento)
        THROW 50001, N'pri_motoqueiro_movimento: tipo de movimento desconhecido.', 1;
    INSERT INTO dbo.tb_motoqueiro_movimento (Nr_Matricula, Id_Locacao, Fl_Credito, Vl_Movimento, Id_Tipo_Lancamento,
                                             Cd_Usuario)
    VALUES (@PIntMatricula, @PIntLocacao, @PBitCredito, @valor, @PSntTipoMovimento, @PIndUsuario);
END;
GO

IF OBJECT_ID(N'dbo.pri_movimento_Caixa', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.pri_movimento_Caixa AS RETURN 0');
GO
-- An entry of the cash book. The history tells a rental from a return: right after a rental
-- the courier holds a radio.
ALTER PROCEDURE dbo.pri_movimento_Caixa
    @aidcaixa int = NULL,
    @atipoLancamento int = NULL,
    @aValor money = NULL,
    @aMatricula int = NULL,
    @aUsuario int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    IF @aidcaixa IS NULL OR @atipoLancamento IS NULL OR @aUsuario IS NULL
        THROW 50001, N'pri_movimento_Caixa: informe o caixa, o tipo de lançamento e o usuário.', 1;
    DECLARE @valor numeric(12,2) = ROUND(ISNULL(@aValor, 0), 2);
    IF @valor <= 0 THROW 50001, N'pri_movimento_Caixa: o valor do lançamento deve ser maior que zero.', 1;
    IF NOT EXISTS (SELECT 1 FROM dbo.tb_caixa WHERE Id_Caixa = @aidcaixa)
        THROW 50001, N'pri_movimento_Caixa: caixa desconhecido.', 1;
    DECLARE @historico varchar(200) = (SELECT RTRIM(ds_tipo_lancamento) FROM dbo.tb_tipo_lancamento
                                       WHERE id_tipo_lancamento = @atipoLancamento);
    IF @historico IS NULL THROW 50001, N'pri_movimento_Caixa: tipo de lançamento desconhecido.', 1;
    IF @atipoLancamento = 1 AND @aMatricula IS NOT NULL
        SET @historico = CASE WHEN EXISTS (SELECT 1 FROM dbo.tb_locacao_radio
                                           WHERE Nr_Matricula = @aMatricula AND Id_Status_Radio = 2)
                              THEN N'LOCAÇÃO DE RÁDIO' ELSE N'DEVOLUÇÃO DE RÁDIO' END;
    ELSE IF @atipoLancamento = 3
        SET @historico = N'RECEBIMENTO AVULSO';
    INSERT INTO dbo.tb_caixa_movimento (Id_Caixa, Id_Tipo_Lancamento, Vl_Lancamento, Nr_Matricula, Cd_Usuario,
                                        Ds_Historico)
    VALUES (@aidcaixa, @atipoLancamento, @valor, @aMatricula, @aUsuario, @historico);
END;
GO

IF OBJECT_ID(N'dbo.proc_extrato_diaria', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_extrato_diaria AS RETURN 0');
GO
-- The courier's account movements: credits positive, debits negative, so that their sum is
-- what his balance changed by in the period.
ALTER PROCEDURE dbo.proc_extrato_diaria
    @Moto int = NULL,
    @DataInicio datetime = NULL,
    @DataFim datetime = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET DATEFORMAT ydm;
    -- result
    SELECT mm.Nr_Matricula AS NR_MATRICULA, mm.ID_MOVIMENTACAO AS ID_MOVIMENTACAO,
           CAST(mm.Id_Tipo_Lancamento AS int) AS ID_TIPO_LANCAMENTO, mm.Dt_Movimento AS DT_LANCAMENTO,
           CAST(CASE WHEN mm.Fl_Credito = 1 THEN mm.Vl_Movimento ELSE -mm.Vl_Movimento END AS numeric(12,2))
               AS VL_LANCAMENTO,
           u.id_funcionario AS ID_FUNCIONARIO
    FROM dbo.tb_motoqueiro_movimento mm
    LEFT JOIN dbo.usuario u ON u.id_usuario = mm.Cd_Usuario
    WHERE mm.Nr_Matricula = @Moto AND mm.Dt_Movimento BETWEEN @DataInicio AND @DataFim
    ORDER BY mm.Dt_Movimento, mm.ID_MOVIMENTACAO;
END;
GO
