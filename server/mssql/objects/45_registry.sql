-- The back office's registries: couriers joining, changed and leaving, their categories, and the
-- radios added, changed by hand and retired. As the embedded stand-ins (db/procs_couriers.cpp,
-- db/procs_radio_registry.cpp): texts stored trimmed, a blank box stored as none where the column
-- allows none and as an empty text where it does not; every refusal before anything is written.
-- The rows a check reads are held (UPDLOCK, HOLDLOCK) until the write, as pri_locacao holds them.

DROP VIEW IF EXISTS dbo.VW_Consulta_Radio;
GO
-- Every radio, retired ones too, with its status and the courier who holds it on an open rental.
CREATE VIEW dbo.VW_Consulta_Radio AS
SELECT
    r.Cd_Radio                      AS Radio,
    r.NR_SERIAL                     AS Serial,
    r.Ds_Modelo                     AS Modelo,
    CAST(r.Id_Status_Radio AS int)  AS Id_Status_Radio,
    s.Ds_Status_Radio               AS Status,
    l.Nr_Matricula                  AS Matricula,
    m.Nm_Motoqueiro                 AS Motoqueiro,
    r.Dt_Cadastro                   AS Dt_Cadastro
FROM dbo.tb_radio r
LEFT JOIN dbo.tb_status_radio s ON s.Id_Status_Radio = r.Id_Status_Radio
LEFT JOIN dbo.tb_locacao_radio l ON l.Cd_Radio = r.Cd_Radio AND l.Id_Status_Radio = 2
LEFT JOIN dbo.tb_motoqueiro m ON m.Nr_Matricula = l.Nr_Matricula;
GO

IF OBJECT_ID(N'dbo.prs_proxima_matricula', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.prs_proxima_matricula AS RETURN 0');
GO
-- The lowest number of four digits no courier has, those who left included: the rental window
-- looks a courier up from the fourth digit typed. None when all are taken.
ALTER PROCEDURE dbo.prs_proxima_matricula
AS
BEGIN
    SET NOCOUNT ON;
    -- result
    SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM dbo.tb_motoqueiro WHERE Nr_Matricula = 1000) THEN 1000
                ELSE (SELECT MIN(m.Nr_Matricula + 1) FROM dbo.tb_motoqueiro m
                      WHERE m.Nr_Matricula BETWEEN 1000 AND 9998
                        AND NOT EXISTS (SELECT 1 FROM dbo.tb_motoqueiro n
                                        WHERE n.Nr_Matricula = m.Nr_Matricula + 1)) END AS Nr_Matricula;
END;
GO

IF OBJECT_ID(N'dbo.proc_cad_motoqueiro', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_cad_motoqueiro AS RETURN 0');
GO
-- A courier joining (@aNovo 1) or his registry changed (@aNovo 0).
ALTER PROCEDURE dbo.proc_cad_motoqueiro
    @aNovo bit = NULL,
    @aMatricula int = NULL,
    @aNome nvarchar(4000) = NULL,
    @aTurno int = NULL,
    @aCategoria int = NULL,
    @aLimiteDebito money = NULL,
    @aTelefone nvarchar(4000) = NULL,
    @aCelular nvarchar(4000) = NULL,
    @aEndereco nvarchar(4000) = NULL,
    @aNumero nvarchar(4000) = NULL,
    @aComplemento nvarchar(4000) = NULL,
    @aBairro nvarchar(4000) = NULL,
    @aCep int = NULL,
    @aCidade nvarchar(4000) = NULL,
    @aUF nvarchar(4000) = NULL,
    @aCPF nvarchar(4000) = NULL,
    @aIdentidade nvarchar(4000) = NULL,
    @aOrgaoEmissor nvarchar(4000) = NULL,
    @aNascimento datetime = NULL,
    @aEstadoCivil int = NULL,
    @aPai nvarchar(4000) = NULL,
    @aMae nvarchar(4000) = NULL,
    @aCNH nvarchar(4000) = NULL,
    @aCategoriaCNH nvarchar(4000) = NULL,
    @aValidadeCNH datetime = NULL,
    @aColete nvarchar(4000) = NULL,
    @aEntrega bit = NULL,
    @aModelo int = NULL,
    @aCor int = NULL,
    @aConservacao int = NULL,
    @aDocumentacao int = NULL,
    @aPlaca nvarchar(4000) = NULL,
    @aAno nvarchar(4000) = NULL,
    @aEmail nvarchar(4000) = NULL,
    @aObs nvarchar(4000) = NULL,
    @aUsuario int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @limite numeric(12,2) = ROUND(@aLimiteDebito, 2);
    DECLARE @recusa nvarchar(4000);
    IF @aNovo IS NULL OR @aMatricula IS NULL OR @aTurno IS NULL OR @aCategoria IS NULL OR @aLimiteDebito IS NULL
       OR @aEstadoCivil IS NULL OR @aUsuario IS NULL OR @aNascimento IS NULL OR @aValidadeCNH IS NULL
       OR NULLIF(LTRIM(RTRIM(@aNome)), N'') IS NULL OR NULLIF(LTRIM(RTRIM(@aTelefone)), N'') IS NULL
       OR NULLIF(LTRIM(RTRIM(@aCPF)), N'') IS NULL OR NULLIF(LTRIM(RTRIM(@aCNH)), N'') IS NULL
       OR NULLIF(LTRIM(RTRIM(@aCategoriaCNH)), N'') IS NULL
        THROW 50001, N'proc_cad_motoqueiro: informe matrícula, nome, turno, categoria, limite de débito, telefone, CPF, nascimento, estado civil e os dados da CNH.', 1;
    IF @aMatricula < 1 OR @aMatricula > 9999 THROW 50001, N'A matrícula deve ser um número de 1 a 9999 !', 1;
    IF @limite < 0 THROW 50001, N'proc_cad_motoqueiro: o limite de débito não pode ser negativo.', 1;
    IF NOT EXISTS (SELECT 1 FROM dbo.tb_turno WHERE Cd_Turno = @aTurno)
        THROW 50001, N'proc_cad_motoqueiro: turno desconhecido.', 1;
    IF NOT EXISTS (SELECT 1 FROM dbo.tb_categoria_motoqueiro WHERE Id_Categoria = @aCategoria)
        THROW 50001, N'proc_cad_motoqueiro: categoria de motoqueiro desconhecida.', 1;
    IF NOT EXISTS (SELECT 1 FROM dbo.tb_estado_civil WHERE Cd_Estado_Civil = @aEstadoCivil)
        THROW 50001, N'proc_cad_motoqueiro: estado civil desconhecido.', 1;
    IF (@aModelo IS NOT NULL AND NOT EXISTS (SELECT 1 FROM dbo.veiculo_Modelo WHERE id_modelo = @aModelo))
       OR (@aCor IS NOT NULL AND NOT EXISTS (SELECT 1 FROM dbo.veiculo_cor WHERE id_cor = @aCor))
       OR (@aConservacao IS NOT NULL
           AND NOT EXISTS (SELECT 1 FROM dbo.veiculo_conservacao WHERE id_conservacao = @aConservacao))
       OR (@aDocumentacao IS NOT NULL
           AND NOT EXISTS (SELECT 1 FROM dbo.veiculo_documentacao WHERE id_documentacao = @aDocumentacao))
        THROW 50001, N'proc_cad_motoqueiro: modelo, cor, conservação ou documentação do veículo desconhecida.', 1;
    IF NOT EXISTS (SELECT 1 FROM dbo.usuario WHERE id_usuario = @aUsuario)
        THROW 50001, N'proc_cad_motoqueiro: usuário desconhecido.', 1;
    BEGIN TRANSACTION;
    DECLARE @cadastrado bit = CASE WHEN EXISTS (SELECT 1 FROM dbo.tb_motoqueiro WITH (UPDLOCK, HOLDLOCK)
                                                WHERE Nr_Matricula = @aMatricula) THEN 1 ELSE 0 END;
    IF @aNovo = 1 AND @cadastrado = 1
    BEGIN
        SET @recusa = CONCAT(N'A matrícula ', @aMatricula, N' já está cadastrada !');
        THROW 50001, @recusa, 1;
    END;
    IF @aNovo = 0 AND @cadastrado = 0
        THROW 50001, N'Motoqueiro não localizado,verifique o numero da matricula !', 1;
    IF @aNovo = 1
        INSERT INTO dbo.tb_motoqueiro (
            Nm_Motoqueiro, Cd_Turno, Id_Categoria, Vl_Limite_Debito, Nr_Telefone, Nr_Celular, Ds_Endereco, numero,
            Complemento, Nm_Bairro, Nr_CEP, Nm_Cidade, Ds_Estado, Nr_CPF, Ds_Identidade, Ds_Orgao_Emissor_RG,
            Dt_Nascimento, Cd_Estado_Civil, Nm_Pai, Nm_Mae, Nr_CNH, Cd_Categoria_CNH, Dt_Validade_CNH, Qt_Colete,
            Fl_Servico_Entrega, Id_Veiculomodelo, Id_veiculocor, Id_veiculoConservacao, Id_veiculo_Documentacao,
            Veiculoplaca, VEICULO_ANO, Ds_Email, Ds_OBS, Nr_Matricula, Cd_Usuario, Dt_Cadastro)
        VALUES (
            LTRIM(RTRIM(@aNome)), @aTurno, @aCategoria, @limite, LTRIM(RTRIM(@aTelefone)),
            NULLIF(LTRIM(RTRIM(@aCelular)), N''), NULLIF(LTRIM(RTRIM(@aEndereco)), N''),
            NULLIF(LTRIM(RTRIM(@aNumero)), N''), NULLIF(LTRIM(RTRIM(@aComplemento)), N''),
            NULLIF(LTRIM(RTRIM(@aBairro)), N''), ISNULL(@aCep, 0), NULLIF(LTRIM(RTRIM(@aCidade)), N''),
            NULLIF(LTRIM(RTRIM(@aUF)), N''), LTRIM(RTRIM(@aCPF)), ISNULL(LTRIM(RTRIM(@aIdentidade)), N''),
            NULLIF(LTRIM(RTRIM(@aOrgaoEmissor)), N''), @aNascimento, @aEstadoCivil,
            ISNULL(LTRIM(RTRIM(@aPai)), N''), ISNULL(LTRIM(RTRIM(@aMae)), N''), LTRIM(RTRIM(@aCNH)),
            LTRIM(RTRIM(@aCategoriaCNH)), @aValidadeCNH, ISNULL(LTRIM(RTRIM(@aColete)), N''), @aEntrega,
            @aModelo, @aCor, @aConservacao, @aDocumentacao, NULLIF(LTRIM(RTRIM(@aPlaca)), N''),
            NULLIF(LTRIM(RTRIM(@aAno)), N''), NULLIF(LTRIM(RTRIM(@aEmail)), N''), NULLIF(LTRIM(RTRIM(@aObs)), N''),
            @aMatricula, @aUsuario, CONVERT(datetime, CONVERT(char(19), GETDATE(), 120), 120));
    ELSE
        UPDATE dbo.tb_motoqueiro SET
            Nm_Motoqueiro = LTRIM(RTRIM(@aNome)), Cd_Turno = @aTurno, Id_Categoria = @aCategoria,
            Vl_Limite_Debito = @limite, Nr_Telefone = LTRIM(RTRIM(@aTelefone)),
            Nr_Celular = NULLIF(LTRIM(RTRIM(@aCelular)), N''), Ds_Endereco = NULLIF(LTRIM(RTRIM(@aEndereco)), N''),
            numero = NULLIF(LTRIM(RTRIM(@aNumero)), N''), Complemento = NULLIF(LTRIM(RTRIM(@aComplemento)), N''),
            Nm_Bairro = NULLIF(LTRIM(RTRIM(@aBairro)), N''), Nr_CEP = ISNULL(@aCep, 0),
            Nm_Cidade = NULLIF(LTRIM(RTRIM(@aCidade)), N''), Ds_Estado = NULLIF(LTRIM(RTRIM(@aUF)), N''),
            Nr_CPF = LTRIM(RTRIM(@aCPF)), Ds_Identidade = ISNULL(LTRIM(RTRIM(@aIdentidade)), N''),
            Ds_Orgao_Emissor_RG = NULLIF(LTRIM(RTRIM(@aOrgaoEmissor)), N''), Dt_Nascimento = @aNascimento,
            Cd_Estado_Civil = @aEstadoCivil, Nm_Pai = ISNULL(LTRIM(RTRIM(@aPai)), N''),
            Nm_Mae = ISNULL(LTRIM(RTRIM(@aMae)), N''), Nr_CNH = LTRIM(RTRIM(@aCNH)),
            Cd_Categoria_CNH = LTRIM(RTRIM(@aCategoriaCNH)), Dt_Validade_CNH = @aValidadeCNH,
            Qt_Colete = ISNULL(LTRIM(RTRIM(@aColete)), N''), Fl_Servico_Entrega = @aEntrega,
            Id_Veiculomodelo = @aModelo, Id_veiculocor = @aCor, Id_veiculoConservacao = @aConservacao,
            Id_veiculo_Documentacao = @aDocumentacao, Veiculoplaca = NULLIF(LTRIM(RTRIM(@aPlaca)), N''),
            VEICULO_ANO = NULLIF(LTRIM(RTRIM(@aAno)), N''), Ds_Email = NULLIF(LTRIM(RTRIM(@aEmail)), N''),
            Ds_OBS = NULLIF(LTRIM(RTRIM(@aObs)), N'')
        WHERE Nr_Matricula = @aMatricula;
    COMMIT TRANSACTION;
END;
GO

IF OBJECT_ID(N'dbo.proc_baixa_motoqueiro', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_baixa_motoqueiro AS RETURN 0');
GO
-- A courier leaves: he drops out of the lists of couriers at work and keeps his history. One who
-- holds a radio gives it back first; his row is held before the rentals are looked at, as a
-- rental holds it.
ALTER PROCEDURE dbo.proc_baixa_motoqueiro
    @aMatricula int = NULL,
    @aDataSaida datetime = NULL,
    @aMotivo nvarchar(4000) = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @recusa nvarchar(4000);
    DECLARE @saiu datetime;
    DECLARE @radio int;
    IF @aMatricula IS NULL OR @aDataSaida IS NULL OR NULLIF(LTRIM(RTRIM(@aMotivo)), N'') IS NULL
        THROW 50001, N'proc_baixa_motoqueiro: informe a matrícula, a data e o motivo da saída.', 1;
    BEGIN TRANSACTION;
    IF NOT EXISTS (SELECT 1 FROM dbo.tb_motoqueiro WITH (UPDLOCK, HOLDLOCK) WHERE Nr_Matricula = @aMatricula)
        THROW 50001, N'Motoqueiro não localizado,verifique o numero da matricula !', 1;
    SELECT @saiu = Dt_Saida FROM dbo.tb_motoqueiro WHERE Nr_Matricula = @aMatricula;
    IF @saiu IS NOT NULL
    BEGIN
        SET @recusa = CONCAT(N'O motoqueiro ', @aMatricula, N' já saiu da empresa em ', CONVERT(char(10), @saiu, 103),
                             N' !');
        THROW 50001, @recusa, 1;
    END;
    SELECT @radio = MIN(Cd_Radio) FROM dbo.tb_locacao_radio WITH (UPDLOCK, HOLDLOCK)
    WHERE Nr_Matricula = @aMatricula AND Id_Status_Radio = 2;
    IF @radio IS NOT NULL
    BEGIN
        SET @recusa = CONCAT(N'O motoqueiro ', @aMatricula, N' está com o rádio ', @radio,
                             N' locado: receba o rádio antes de registrar a saída !');
        THROW 50001, @recusa, 1;
    END;
    UPDATE dbo.tb_motoqueiro SET Dt_Saida = @aDataSaida, Ds_Saida = LTRIM(RTRIM(@aMotivo))
    WHERE Nr_Matricula = @aMatricula;
    COMMIT TRANSACTION;
END;
GO

IF OBJECT_ID(N'dbo.proc_readmite_motoqueiro', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_readmite_motoqueiro AS RETURN 0');
GO
-- A courier who left comes back: his exit date and reason are cleared, and he is in the lists of
-- couriers at work again under his own number, his history with him.
ALTER PROCEDURE dbo.proc_readmite_motoqueiro
    @aMatricula int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @recusa nvarchar(4000);
    DECLARE @saiu datetime;
    IF @aMatricula IS NULL
        THROW 50001, N'proc_readmite_motoqueiro: informe a matrícula.', 1;
    BEGIN TRANSACTION;
    IF NOT EXISTS (SELECT 1 FROM dbo.tb_motoqueiro WITH (UPDLOCK, HOLDLOCK) WHERE Nr_Matricula = @aMatricula)
        THROW 50001, N'Motoqueiro não localizado,verifique o numero da matricula !', 1;
    SELECT @saiu = Dt_Saida FROM dbo.tb_motoqueiro WHERE Nr_Matricula = @aMatricula;
    IF @saiu IS NULL
    BEGIN
        SET @recusa = CONCAT(N'O motoqueiro ', @aMatricula, N' não saiu da empresa !');
        THROW 50001, @recusa, 1;
    END;
    UPDATE dbo.tb_motoqueiro SET Dt_Saida = NULL, Ds_Saida = NULL WHERE Nr_Matricula = @aMatricula;
    COMMIT TRANSACTION;
END;
GO

IF OBJECT_ID(N'dbo.proc_cad_categoria_motoqueiro', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_cad_categoria_motoqueiro AS RETURN 0');
GO
-- A category's name, rental price and the step by which a courier's limit grows; a name already
-- given to another category is refused (the rental window shows the name).
ALTER PROCEDURE dbo.proc_cad_categoria_motoqueiro
    @aCategoria int = NULL,
    @aDiaria nvarchar(4000) = NULL,
    @aValor money = NULL,
    @aAtualizaLimite money = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @nome nvarchar(4000) = LTRIM(RTRIM(@aDiaria));
    DECLARE @valor numeric(12,2) = ROUND(@aValor, 2);
    DECLARE @passo numeric(12,2) = ROUND(ISNULL(@aAtualizaLimite, 0), 2);
    DECLARE @id int = @aCategoria;
    DECLARE @recusa nvarchar(4000);
    IF NULLIF(@nome, N'') IS NULL OR @aValor IS NULL
        THROW 50001, N'proc_cad_categoria_motoqueiro: informe o nome e o valor da categoria.', 1;
    IF @valor < 0 OR @passo < 0
        THROW 50001, N'proc_cad_categoria_motoqueiro: os valores não podem ser negativos.', 1;
    IF @aCategoria IS NOT NULL AND NOT EXISTS (SELECT 1 FROM dbo.tb_categoria_motoqueiro
                                               WHERE Id_Categoria = @aCategoria)
        THROW 50001, N'proc_cad_categoria_motoqueiro: categoria desconhecida.', 1;
    BEGIN TRANSACTION;
    IF EXISTS (SELECT 1 FROM dbo.tb_categoria_motoqueiro WITH (UPDLOCK, HOLDLOCK)
               WHERE UPPER(LTRIM(RTRIM(Diaria))) = UPPER(@nome) AND Id_Categoria <> ISNULL(@aCategoria, -1))
    BEGIN
        SET @recusa = CONCAT(N'A categoria ', @nome, N' já está cadastrada !');
        THROW 50001, @recusa, 1;
    END;
    IF @aCategoria IS NULL
    BEGIN
        SELECT @id = ISNULL(MAX(Id_Categoria), 0) + 1 FROM dbo.tb_categoria_motoqueiro WITH (UPDLOCK, HOLDLOCK);
        INSERT INTO dbo.tb_categoria_motoqueiro (Id_Categoria, Diaria, Vl_Categoria, Vl_Atualiza_Limite_Debito)
        VALUES (@id, @nome, @valor, @passo);
    END
    ELSE
        UPDATE dbo.tb_categoria_motoqueiro SET Diaria = @nome, Vl_Categoria = @valor,
               Vl_Atualiza_Limite_Debito = @passo
        WHERE Id_Categoria = @aCategoria;
    COMMIT TRANSACTION;
    -- result
    SELECT @id AS Id_Categoria;
END;
GO

IF OBJECT_ID(N'dbo.proc_cad_radio', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_cad_radio AS RETURN 0');
GO
-- A new radio is available at once, and gets its (empty) row of partners.
ALTER PROCEDURE dbo.proc_cad_radio
    @aRadio int = NULL,
    @aSerial nvarchar(4000) = NULL,
    @aModelo nvarchar(4000) = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @serial nvarchar(4000) = LTRIM(RTRIM(@aSerial));
    DECLARE @dono int;
    DECLARE @recusa nvarchar(4000);
    IF @aRadio IS NULL OR NULLIF(@serial, N'') IS NULL
        THROW 50001, N'proc_cad_radio: informe o número e o serial do rádio.', 1;
    IF @aRadio < 1 OR @aRadio > 999 THROW 50001, N'O número do rádio deve ser de 1 a 999 !', 1;
    BEGIN TRANSACTION;
    IF EXISTS (SELECT 1 FROM dbo.tb_radio WITH (UPDLOCK, HOLDLOCK) WHERE Cd_Radio = @aRadio)
    BEGIN
        SET @recusa = CONCAT(N'O rádio ', @aRadio, N' já está cadastrado !');
        THROW 50001, @recusa, 1;
    END;
    SELECT @dono = MIN(Cd_Radio) FROM dbo.tb_radio WITH (UPDLOCK, HOLDLOCK)
    WHERE UPPER(LTRIM(RTRIM(NR_SERIAL))) = UPPER(@serial);
    IF @dono IS NOT NULL
    BEGIN
        SET @recusa = CONCAT(N'O serial ', @serial, N' já é do rádio ', @dono, N' !');
        THROW 50001, @recusa, 1;
    END;
    INSERT INTO dbo.tb_radio (Cd_Radio, NR_SERIAL, Id_Status_Radio, Ds_Modelo)
    VALUES (@aRadio, @serial, 1, NULLIF(LTRIM(RTRIM(@aModelo)), N''));
    INSERT INTO dbo.tb_Radio_Parceiro (radio, ParceiroDia, Parceironoite)
    SELECT CAST(@aRadio AS varchar(20)), '', ''
    WHERE NOT EXISTS (SELECT 1 FROM dbo.tb_Radio_Parceiro WHERE LTRIM(RTRIM(radio)) = CAST(@aRadio AS varchar(20)));
    COMMIT TRANSACTION;
END;
GO

IF OBJECT_ID(N'dbo.proc_altera_radio', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_altera_radio AS RETURN 0');
GO
-- A serial typed wrong, or a radio whose board was changed: its serial and model corrected,
-- whatever its standing. A serial stays one radio's.
ALTER PROCEDURE dbo.proc_altera_radio
    @aRadio int = NULL,
    @aSerial nvarchar(4000) = NULL,
    @aModelo nvarchar(4000) = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @serial nvarchar(4000) = LTRIM(RTRIM(@aSerial));
    DECLARE @dono int;
    DECLARE @recusa nvarchar(4000);
    IF @aRadio IS NULL OR NULLIF(@serial, N'') IS NULL
        THROW 50001, N'proc_altera_radio: informe o número e o serial do rádio.', 1;
    BEGIN TRANSACTION;
    IF NOT EXISTS (SELECT 1 FROM dbo.tb_radio WITH (UPDLOCK, HOLDLOCK) WHERE Cd_Radio = @aRadio)
    BEGIN
        SET @recusa = CONCAT(N'Rádio ', @aRadio, N' não cadastrado !');
        THROW 50001, @recusa, 1;
    END;
    SELECT @dono = MIN(Cd_Radio) FROM dbo.tb_radio WITH (UPDLOCK, HOLDLOCK)
    WHERE UPPER(LTRIM(RTRIM(NR_SERIAL))) = UPPER(@serial) AND Cd_Radio <> @aRadio;
    IF @dono IS NOT NULL
    BEGIN
        SET @recusa = CONCAT(N'O serial ', @serial, N' já é do rádio ', @dono, N' !');
        THROW 50001, @recusa, 1;
    END;
    UPDATE dbo.tb_radio SET NR_SERIAL = @serial, Ds_Modelo = NULLIF(LTRIM(RTRIM(@aModelo)), N'')
    WHERE Cd_Radio = @aRadio;
    COMMIT TRANSACTION;
END;
GO

IF OBJECT_ID(N'dbo.proc_status_radio', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_status_radio AS RETURN 0');
GO
-- The status of a radio that is neither rented nor retired, to one an operator may set by hand.
ALTER PROCEDURE dbo.proc_status_radio
    @aRadio int = NULL,
    @aStatus int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @atual smallint;
    DECLARE @recusa nvarchar(4000);
    IF @aRadio IS NULL OR @aStatus IS NULL THROW 50001, N'proc_status_radio: informe o rádio e o status.', 1;
    IF @aStatus NOT IN (1, 3, 4)
        THROW 50001, N'proc_status_radio: status inválido; use DISPONÍVEL, EM MANUTENÇÃO ou EXTRAVIADO.', 1;
    BEGIN TRANSACTION;
    SELECT @atual = Id_Status_Radio FROM dbo.tb_radio WITH (UPDLOCK, HOLDLOCK) WHERE Cd_Radio = @aRadio;
    IF @atual IS NULL
    BEGIN
        SET @recusa = CONCAT(N'Rádio ', @aRadio, N' não cadastrado !');
        THROW 50001, @recusa, 1;
    END;
    IF @atual = 6
    BEGIN
        SET @recusa = CONCAT(N'O rádio ', @aRadio, N' foi baixado !');
        THROW 50001, @recusa, 1;
    END;
    IF EXISTS (SELECT 1 FROM dbo.tb_locacao_radio WITH (UPDLOCK, HOLDLOCK)
               WHERE Cd_Radio = @aRadio AND Id_Status_Radio = 2)
    BEGIN
        SET @recusa = CONCAT(N'O rádio ', @aRadio, N' está locado: o status muda na devolução !');
        THROW 50001, @recusa, 1;
    END;
    UPDATE dbo.tb_radio SET Id_Status_Radio = @aStatus WHERE Cd_Radio = @aRadio;
    COMMIT TRANSACTION;
END;
GO

IF OBJECT_ID(N'dbo.proc_baixa_radio', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_baixa_radio AS RETURN 0');
GO
-- A retired radio keeps its rentals and drops out of those that can be rented.
ALTER PROCEDURE dbo.proc_baixa_radio
    @aRadio int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @atual smallint;
    DECLARE @recusa nvarchar(4000);
    IF @aRadio IS NULL THROW 50001, N'proc_baixa_radio: informe o rádio.', 1;
    BEGIN TRANSACTION;
    SELECT @atual = Id_Status_Radio FROM dbo.tb_radio WITH (UPDLOCK, HOLDLOCK) WHERE Cd_Radio = @aRadio;
    IF @atual IS NULL
    BEGIN
        SET @recusa = CONCAT(N'Rádio ', @aRadio, N' não cadastrado !');
        THROW 50001, @recusa, 1;
    END;
    IF @atual = 6
    BEGIN
        SET @recusa = CONCAT(N'O rádio ', @aRadio, N' já foi baixado !');
        THROW 50001, @recusa, 1;
    END;
    IF EXISTS (SELECT 1 FROM dbo.tb_locacao_radio WITH (UPDLOCK, HOLDLOCK)
               WHERE Cd_Radio = @aRadio AND Id_Status_Radio = 2)
    BEGIN
        SET @recusa = CONCAT(N'O rádio ', @aRadio, N' está locado e não pode ser baixado !');
        THROW 50001, @recusa, 1;
    END;
    UPDATE dbo.tb_radio SET Id_Status_Radio = 6 WHERE Cd_Radio = @aRadio;
    COMMIT TRANSACTION;
END;
GO
