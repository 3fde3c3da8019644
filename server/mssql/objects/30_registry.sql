-- Procedures of the call taking, the order follow-up and the registries.

IF OBJECT_ID(N'dbo.prs_radio_locado', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.prs_radio_locado AS RETURN 0');
GO
-- The radios on rent now, by radio number; radiomoto is the line the switchboard shows.
ALTER PROCEDURE dbo.prs_radio_locado
AS
BEGIN
    SET NOCOUNT ON;
    -- result
    SELECT l.Nr_Matricula AS Nr_Matricula,
           N'Rádio ' + CAST(l.Cd_Radio AS varchar(11)) + ' - ' + CAST(l.Nr_Matricula AS varchar(11)) + ' '
               + ISNULL(RTRIM(m.Nm_Motoqueiro), '') AS radiomoto,
           l.Cd_Radio AS Cd_Radio, RTRIM(m.Nm_Motoqueiro) AS Nm_Motoqueiro, l.Id_Locacao AS Id_Locacao,
           l.Dt_Locacao AS Dt_Locacao
    FROM dbo.tb_locacao_radio l
    LEFT JOIN dbo.tb_motoqueiro m ON m.Nr_Matricula = l.Nr_Matricula
    WHERE l.Id_Status_Radio = 2
    ORDER BY l.Cd_Radio;
END;
GO

IF OBJECT_ID(N'dbo.proc_consulta_Pedido', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_consulta_Pedido AS RETURN 0');
GO
-- The orders registered from the first moment to the last, both included, oldest first.
ALTER PROCEDURE dbo.proc_consulta_Pedido
    @dataI datetime = NULL,
    @dataF datetime = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET DATEFORMAT ydm;
    -- result
    SELECT v.ID_PEDIDO AS ID_PEDIDO, v.TELEFONE AS TELEFONE, v.SOLICITANTE AS SOLICITANTE,
           v.Endereco AS [ENDEREÇO], v.ANTIGA AS ANTIGA, v.BAIRRO AS BAIRRO, v.TRAJETO AS TRAJETO,
           v.VALOR AS VALOR, v.CATEGORIA_TELEFONE AS CATEGORIA_TELEFONE, v.USUARIO AS USUARIO, v.OBS AS OBS,
           v.ID_MOTOQUEIRO AS ID_MOTOQUEIRO, v.Data AS DAtacad, v.CANCELADO AS CANCELADO
    FROM dbo.VW_Consulta_Pedido v
    WHERE v.Data >= @dataI AND v.Data <= @dataF
    ORDER BY v.Data, v.ID_PEDIDO;
END;
GO

IF OBJECT_ID(N'dbo.proc_consulta_DadosCliente', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_consulta_DadosCliente AS RETURN 0');
GO
-- Every customer, by name, with the number of orders taken from the customer's telephone (its
-- row of dbo.tb_chamadas_telefone).
ALTER PROCEDURE dbo.proc_consulta_DadosCliente
AS
BEGIN
    SET NOCOUNT ON;
    -- result
    SELECT c.DATACAD AS DataCad, c.TELEFONE AS TELEFONE, c.NOME AS NOME, l.LOGRADOURO AS LOGRADOURO,
           LTRIM(RTRIM(ISNULL(RTRIM(l.NOME_LOGRADOURO), '') + ISNULL(', ' + NULLIF(RTRIM(c.NUMERO), ''), '')))
               AS Endereco,
           c.COMPLEMENTO AS COMPLEMENTO, c.ANTIGA AS ANTIGA, b.BAIRRO AS BAIRRO, cd.cidade AS CIDADE,
           c.CEP AS CEP, ct.categoria_telefone AS CATEGORIA_TELEFONE, u.usuario AS USUARIO,
           c.REFERENCIA AS REFERENCIA, pc.telefone AS TELEFONE_1, ISNULL(pc.chamadas, 0) AS CHAMADAS,
           b.PONTO AS PONTO, c.UF AS UF
    FROM dbo.cliente c
    LEFT JOIN dbo.logradouro l ON l.ID_LOGRADOURO = c.ID_LOGRADOURO
    LEFT JOIN dbo.bairro b ON b.ID_BAIRRO = c.ID_BAIRRO
    LEFT JOIN dbo.cidade cd ON cd.id_cidade = c.ID_CIDADE
    LEFT JOIN dbo.categoria_telefone ct ON ct.id_categoria = c.ID_CATEGORIA
    LEFT JOIN dbo.usuario u ON u.id_usuario = c.ID_USUARIO
    LEFT JOIN dbo.tb_chamadas_telefone pc ON pc.telefone = c.TELEFONE AND pc.chamadas > 0
    ORDER BY c.NOME, c.TELEFONE;
END;
GO

IF OBJECT_ID(N'dbo.PROC_CONSULTA_LOGRADOURO', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.PROC_CONSULTA_LOGRADOURO AS RETURN 0');
GO
-- Streets whose address (kind and name) or whose name alone matches the pattern; the pattern
-- keeps the operator's "%" and "_" as wildcards. No pattern, no rows.
ALTER PROCEDURE dbo.PROC_CONSULTA_LOGRADOURO
    @ENDERECO nvarchar(200) = NULL
AS
BEGIN
    SET NOCOUNT ON;
    -- result
    SELECT s.ID_LOGRADOURO AS ID_LOGRADOURO, s.LOGRADOURO AS LOGRADOURO, s.NOME_LOGRADOURO AS NOME_LOGRADOURO,
           s.endereco AS ENDERECO, s.ID_BAIRRO AS ID_BAIRRO, s.BAIRRO_INICIO AS BAIRRO_INICIO,
           s.BAIRRO_FIM AS BAIRRO_FIM, s.REFERENCIA AS REFERENCIA, s.CIDADE AS CIDADE, s.UF AS UF, s.CEP AS CEP,
           s.ANTIGA AS ANTIGA, s.id_cidade AS id_cidade
    FROM (SELECT l.*, LTRIM(RTRIM(ISNULL(RTRIM(l.LOGRADOURO) + ' ', '') + ISNULL(RTRIM(l.NOME_LOGRADOURO), '')))
                          AS endereco
          FROM dbo.logradouro l) s
    WHERE @ENDERECO IS NOT NULL AND (s.endereco LIKE @ENDERECO OR s.NOME_LOGRADOURO LIKE @ENDERECO)
    ORDER BY s.NOME_LOGRADOURO, s.ID_LOGRADOURO;
END;
GO

IF OBJECT_ID(N'dbo.PRC_MOTOQUEIRO_AUSENTE', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.PRC_MOTOQUEIRO_AUSENTE AS RETURN 0');
GO
-- Couriers of a shift who are at work but hold no radio, with every column of the courier
-- table. Shift 5 asks for every shift; 0 and unknown codes ask for none.
ALTER PROCEDURE dbo.PRC_MOTOQUEIRO_AUSENTE
    @turno int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    -- result
    SELECT m.Nr_Matricula, m.Nm_Motoqueiro, CAST(m.Cd_Turno AS int) AS Cd_Turno, m.Ds_Endereco, m.Id_Logradouro,
           m.numero, m.Complemento, m.Nm_Bairro, m.id_bairro, m.Nr_CEP, m.Nm_Cidade, m.ID_cidade, m.Ds_Origem,
           m.Ds_Estado, m.Nr_Telefone, m.Nr_CPF, m.Ds_Identidade, m.Fl_Sexo, m.Dt_Nascimento, m.Nm_Pai, m.Nm_Mae,
           m.Cd_Categoria_CNH, m.Cd_Usuario, m.Dt_Cadastro, m.Ds_Email, m.Vl_Limite_Debito, m.Nr_CNH,
           m.Dt_Validade_CNH, m.Qt_Colete, m.Nr_Celular, CAST(m.Cd_Estado_Civil AS int) AS Cd_Estado_Civil,
           m.Ds_Foto, m.Fl_Servico_Entrega, m.Dt_Saida, m.Ds_Saida, m.Ds_OBS, m.Veiculoplaca,
           CAST(m.Id_Categoria AS int) AS Id_Categoria, m.Id_Veiculomodelo, m.Id_veiculocor,
           m.Id_veiculoConservacao, m.Id_veiculo_Documentacao, m.Id_Veiculo_Municipio, m.id_veiculoCidade,
           m.Ds_Orgao_Emissor_RG, m.cd_localnascimento, m.Rg_dataexpedicao, m.VEICULO_ANO
    FROM dbo.tb_motoqueiro m
    WHERE m.Dt_Saida IS NULL AND @turno BETWEEN 1 AND 5 AND (@turno = 5 OR m.Cd_Turno = @turno)
      AND NOT EXISTS (SELECT 1 FROM dbo.tb_locacao_radio l
                      WHERE l.Nr_Matricula = m.Nr_Matricula AND l.Id_Status_Radio = 2)
    ORDER BY m.Nr_Matricula;
END;
GO

IF OBJECT_ID(N'dbo.proc_cad_bairro', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_cad_bairro AS RETURN 0');
GO
-- A neighbourhood by name and stand, the name stored without blanks around it. Lookups take the
-- first neighbourhood of a name, so a name already registered is refused, compared by
-- BAIRRO_CHAVE (step 10: accents and case aside, as on the other engines). The check seeks that
-- key in its index and holds the range of that one key, so two seats registering the same name
-- cannot both succeed and a seat registering another name waits for neither.
ALTER PROCEDURE dbo.proc_cad_bairro
    @bairro nvarchar(4000) = NULL,
    @ponto nvarchar(4000) = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @nome nvarchar(4000) = LTRIM(RTRIM(ISNULL(@bairro, N'')));
    IF @nome = N'' THROW 50001, N'proc_cad_bairro: informe o nome do bairro.', 1;
    IF LEN(@nome) > 50 THROW 50001, N'proc_cad_bairro: o nome do bairro passa de 50 caracteres.', 1;
    IF LEN(@ponto + N'.') - 1 > 10 THROW 50001, N'proc_cad_bairro: o ponto passa de 10 caracteres.', 1;
    DECLARE @chave nvarchar(50) = @nome;
    BEGIN TRANSACTION;
    IF EXISTS (SELECT 1 FROM dbo.bairro WITH (UPDLOCK, HOLDLOCK, INDEX(ix_bairro_chave)) WHERE BAIRRO_CHAVE = @chave)
    BEGIN
        DECLARE @repetido nvarchar(4000) = N'proc_cad_bairro: o bairro ' + @nome + N' já está cadastrado.';
        THROW 50001, @repetido, 1;
    END;
    INSERT INTO dbo.bairro (BAIRRO, PONTO) VALUES (@nome, @ponto);
    COMMIT TRANSACTION;
END;
GO

IF OBJECT_ID(N'dbo.PROC_CAD_FUNCIONARIO', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.PROC_CAD_FUNCIONARIO AS RETURN 0');
GO
-- An employee. The telephones come as the typed texts: blank is no number, anything but digits
-- is refused with the parameter named.
ALTER PROCEDURE dbo.PROC_CAD_FUNCIONARIO
    @NOME nvarchar(4000) = NULL,
    @ENDERECO nvarchar(4000) = NULL,
    @BAIRRO nvarchar(4000) = NULL,
    @TELEFONE nvarchar(4000) = NULL,
    @CELULAR nvarchar(4000) = NULL,
    @EMAIL nvarchar(4000) = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    IF LTRIM(RTRIM(ISNULL(@NOME, N''))) = N''
        THROW 50001, N'PROC_CAD_FUNCIONARIO: informe o nome do funcionário.', 1;
    IF LEN(@NOME + N'.') - 1 > 100 OR LEN(@ENDERECO + N'.') - 1 > 100 OR LEN(@BAIRRO + N'.') - 1 > 100
       OR LEN(@EMAIL + N'.') - 1 > 100
        THROW 50001, N'PROC_CAD_FUNCIONARIO: os textos vão até 100 caracteres.', 1;
    DECLARE @telefone nvarchar(4000) = NULLIF(LTRIM(RTRIM(@TELEFONE)), N'');
    DECLARE @celular nvarchar(4000) = NULLIF(LTRIM(RTRIM(@CELULAR)), N'');
    DECLARE @recusa nvarchar(4000);
    IF @telefone LIKE N'%[^0-9]%' OR LEN(@telefone) > 10 OR TRY_CONVERT(bigint, @telefone) > 2147483647
    BEGIN
        SET @recusa = N'PROC_CAD_FUNCIONARIO: o telefone informado em @TELEFONE não é um número válido: '''
                      + @TELEFONE + N'''.';
        THROW 50001, @recusa, 1;
    END;
    IF @celular LIKE N'%[^0-9]%' OR LEN(@celular) > 10 OR TRY_CONVERT(bigint, @celular) > 2147483647
    BEGIN
        SET @recusa = N'PROC_CAD_FUNCIONARIO: o telefone informado em @CELULAR não é um número válido: '''
                      + @CELULAR + N'''.';
        THROW 50001, @recusa, 1;
    END;
    INSERT INTO dbo.tb_funcionario (nm_funcionario, Ds_Endereco, Nm_Bairro, Nr_Telefone, Nr_Celular, Ds_Email)
    VALUES (@NOME, @ENDERECO, @BAIRRO, CAST(@telefone AS int), CAST(@celular AS int), @EMAIL);
END;
GO
