-- The street registry: streets added, changed and removed while nobody uses them, their old
-- names, the cities and the telephone categories. As the embedded stand-ins (db/procs_streets.cpp):
-- a street keeps copies of its neighbourhood's and city's names and its old names copies of the
-- street's, each write bringing them up to date; texts stored trimmed; every refusal before
-- anything is written. The rows a check reads are held (UPDLOCK, HOLDLOCK) until the write.

IF OBJECT_ID(N'dbo.proc_cad_logradouro', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_cad_logradouro AS RETURN 0');
GO
ALTER PROCEDURE dbo.proc_cad_logradouro
    @aLogradouro int = NULL,
    @aTipo nvarchar(4000) = NULL,
    @aNome nvarchar(4000) = NULL,
    @aBairro int = NULL,
    @aBairroFim nvarchar(4000) = NULL,
    @aReferencia nvarchar(4000) = NULL,
    @aCidade int = NULL,
    @aCep nvarchar(4000) = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @tipo nvarchar(4000) = LTRIM(RTRIM(@aTipo));
    DECLARE @nome nvarchar(4000) = LTRIM(RTRIM(@aNome));
    DECLARE @cep nvarchar(4000) = NULLIF(LTRIM(RTRIM(@aCep)), N'');
    DECLARE @bairroFim nvarchar(4000) = NULLIF(LTRIM(RTRIM(@aBairroFim)), N'');
    DECLARE @referencia nvarchar(4000) = NULLIF(LTRIM(RTRIM(@aReferencia)), N'');
    DECLARE @nomeBairro nvarchar(4000);
    DECLARE @nomeCidade nvarchar(4000);
    DECLARE @uf nvarchar(4000);
    DECLARE @id int = @aLogradouro;
    DECLARE @recusa nvarchar(4000);
    IF NULLIF(@tipo, N'') IS NULL OR NULLIF(@nome, N'') IS NULL OR @aBairro IS NULL OR @aCidade IS NULL
        THROW 50001, N'proc_cad_logradouro: informe o tipo, o nome, o bairro e a cidade do logradouro.', 1;
    IF LEN(ISNULL(@cep, N'')) > 10
        THROW 50001, N'proc_cad_logradouro: o CEP tem no máximo 10 caracteres.', 1;
    BEGIN TRANSACTION;
    IF @aLogradouro IS NOT NULL AND NOT EXISTS (SELECT 1 FROM dbo.logradouro WITH (UPDLOCK, HOLDLOCK)
                                                WHERE ID_LOGRADOURO = @aLogradouro)
        THROW 50001, N'proc_cad_logradouro: logradouro desconhecido.', 1;
    SELECT @nomeBairro = LTRIM(RTRIM(BAIRRO)) FROM dbo.bairro WHERE ID_BAIRRO = @aBairro;
    IF @nomeBairro IS NULL THROW 50001, N'proc_cad_logradouro: bairro desconhecido.', 1;
    SELECT @nomeCidade = LTRIM(RTRIM(cidade)), @uf = LTRIM(RTRIM(Uf)) FROM dbo.cidade WHERE id_cidade = @aCidade;
    IF @nomeCidade IS NULL THROW 50001, N'proc_cad_logradouro: cidade desconhecida.', 1;
    -- The key columns of the index ix_logradouro_chave (schema step 8): a seek, not a scan. The
    -- keys are varchar, as the columns are: an nvarchar beside them would convert the column side.
    DECLARE @chaveNome varchar(4000) = UPPER(@nome);
    DECLARE @chaveTipo varchar(4000) = UPPER(@tipo);
    IF EXISTS (SELECT 1 FROM dbo.logradouro WITH (UPDLOCK, HOLDLOCK)
               WHERE ID_BAIRRO = @aBairro AND NOME_LOGRADOURO_CHAVE = @chaveNome
                 AND LOGRADOURO_CHAVE = @chaveTipo AND ID_LOGRADOURO <> ISNULL(@aLogradouro, -1))
    BEGIN
        SET @recusa = CONCAT(N'O logradouro ', @tipo, N' ', @nome, N' já está cadastrado no bairro ', @nomeBairro,
                             N' !');
        THROW 50001, @recusa, 1;
    END;
    IF @aLogradouro IS NULL
    BEGIN
        SELECT @id = ISNULL(MAX(ID_LOGRADOURO), 0) + 1 FROM dbo.logradouro WITH (UPDLOCK, HOLDLOCK);
        INSERT INTO dbo.logradouro (ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO, BAIRRO_INICIO,
                                    BAIRRO_FIM, REFERENCIA, id_cidade, CIDADE, UF, CEP)
        VALUES (@id, @tipo, @nome, @aBairro, @nomeBairro, @bairroFim, @referencia, @aCidade, @nomeCidade, @uf,
                @cep);
    END
    ELSE
    BEGIN
        UPDATE dbo.logradouro SET LOGRADOURO = @tipo, NOME_LOGRADOURO = @nome, ID_BAIRRO = @aBairro,
               BAIRRO_INICIO = @nomeBairro, BAIRRO_FIM = @bairroFim, REFERENCIA = @referencia,
               id_cidade = @aCidade, CIDADE = @nomeCidade, UF = @uf, CEP = @cep
        WHERE ID_LOGRADOURO = @aLogradouro;
        UPDATE dbo.RUA_ANTIGA SET NOME = @nome, BAIRRO = @nomeBairro, CEP = @cep
        WHERE ID_LOGRADOURO = @aLogradouro;
    END;
    COMMIT TRANSACTION;
    -- result
    SELECT @id AS ID_LOGRADOURO;
END;
GO

IF OBJECT_ID(N'dbo.proc_exclui_logradouro', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_exclui_logradouro AS RETURN 0');
GO
-- Only a street nobody's address or order names goes; its old names go with it.
ALTER PROCEDURE dbo.proc_exclui_logradouro
    @aLogradouro int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @nome nvarchar(4000);
    DECLARE @recusa nvarchar(4000);
    IF @aLogradouro IS NULL THROW 50001, N'proc_exclui_logradouro: informe o logradouro.', 1;
    BEGIN TRANSACTION;
    SELECT @nome = LTRIM(RTRIM(CONCAT(RTRIM(LOGRADOURO), N' ', RTRIM(NOME_LOGRADOURO))))
    FROM dbo.logradouro WITH (UPDLOCK, HOLDLOCK) WHERE ID_LOGRADOURO = @aLogradouro;
    IF @nome IS NULL THROW 50001, N'proc_exclui_logradouro: logradouro desconhecido.', 1;
    IF EXISTS (SELECT 1 FROM dbo.cliente WITH (UPDLOCK, HOLDLOCK) WHERE ID_LOGRADOURO = @aLogradouro)
        SET @recusa = CONCAT(N'O logradouro ', @nome, N' é endereço de clientes e não pode ser excluído !');
    ELSE IF EXISTS (SELECT 1 FROM dbo.pedido WITH (UPDLOCK, HOLDLOCK) WHERE id_logradouro = @aLogradouro)
        SET @recusa = CONCAT(N'O logradouro ', @nome, N' tem pedidos e não pode ser excluído !');
    ELSE IF EXISTS (SELECT 1 FROM dbo.tb_motoqueiro WITH (UPDLOCK, HOLDLOCK) WHERE Id_Logradouro = @aLogradouro)
        SET @recusa = CONCAT(N'O logradouro ', @nome, N' é endereço de motoqueiros e não pode ser excluído !');
    IF @recusa IS NOT NULL THROW 50001, @recusa, 1;
    DELETE FROM dbo.RUA_ANTIGA WHERE ID_LOGRADOURO = @aLogradouro;
    DELETE FROM dbo.logradouro WHERE ID_LOGRADOURO = @aLogradouro;
    COMMIT TRANSACTION;
END;
GO

IF OBJECT_ID(N'dbo.proc_cad_rua_antiga', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_cad_rua_antiga AS RETURN 0');
GO
ALTER PROCEDURE dbo.proc_cad_rua_antiga
    @aRuaAntiga int = NULL,
    @aLogradouro int = NULL,
    @aAntiga nvarchar(4000) = NULL,
    @aSetor nvarchar(4000) = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @antiga nvarchar(4000) = LTRIM(RTRIM(@aAntiga));
    DECLARE @setor nvarchar(4000) = NULLIF(LTRIM(RTRIM(@aSetor)), N'');
    DECLARE @nome nvarchar(4000), @bairro nvarchar(4000), @cep nvarchar(4000);
    DECLARE @achou bit = 0;
    DECLARE @id int = @aRuaAntiga;
    DECLARE @recusa nvarchar(4000);
    IF @aLogradouro IS NULL OR NULLIF(@antiga, N'') IS NULL
        THROW 50001, N'proc_cad_rua_antiga: informe o logradouro e a antiga.', 1;
    BEGIN TRANSACTION;
    IF @aRuaAntiga IS NOT NULL AND NOT EXISTS (SELECT 1 FROM dbo.RUA_ANTIGA WITH (UPDLOCK, HOLDLOCK)
                                               WHERE ID_RUA_ANTIGA = @aRuaAntiga)
        THROW 50001, N'proc_cad_rua_antiga: antiga desconhecida.', 1;
    SELECT @achou = 1, @nome = LTRIM(RTRIM(NOME_LOGRADOURO)), @bairro = LTRIM(RTRIM(BAIRRO_INICIO)),
           @cep = LTRIM(RTRIM(CEP))
    FROM dbo.logradouro WHERE ID_LOGRADOURO = @aLogradouro;
    IF @achou = 0 THROW 50001, N'proc_cad_rua_antiga: logradouro desconhecido.', 1;
    IF EXISTS (SELECT 1 FROM dbo.RUA_ANTIGA WITH (UPDLOCK, HOLDLOCK)
               WHERE ID_LOGRADOURO = @aLogradouro AND UPPER(LTRIM(RTRIM(ANTIGA))) = UPPER(@antiga)
                 AND ID_RUA_ANTIGA <> ISNULL(@aRuaAntiga, -1))
    BEGIN
        SET @recusa = CONCAT(N'A antiga ', @antiga, N' já está cadastrada neste logradouro !');
        THROW 50001, @recusa, 1;
    END;
    IF @aRuaAntiga IS NULL
    BEGIN
        INSERT INTO dbo.RUA_ANTIGA (ANTIGA, SETOR, ID_LOGRADOURO, NOME, BAIRRO, CEP)
        VALUES (@antiga, @setor, @aLogradouro, @nome, @bairro, @cep);
        SET @id = CAST(SCOPE_IDENTITY() AS int);
    END
    ELSE
        UPDATE dbo.RUA_ANTIGA SET ANTIGA = @antiga, SETOR = @setor, ID_LOGRADOURO = @aLogradouro, NOME = @nome,
               BAIRRO = @bairro, CEP = @cep
        WHERE ID_RUA_ANTIGA = @aRuaAntiga;
    COMMIT TRANSACTION;
    -- result
    SELECT @id AS ID_RUA_ANTIGA;
END;
GO

IF OBJECT_ID(N'dbo.proc_exclui_rua_antiga', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_exclui_rua_antiga AS RETURN 0');
GO
ALTER PROCEDURE dbo.proc_exclui_rua_antiga
    @aRuaAntiga int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    IF @aRuaAntiga IS NULL THROW 50001, N'proc_exclui_rua_antiga: informe a antiga.', 1;
    DELETE FROM dbo.RUA_ANTIGA WHERE ID_RUA_ANTIGA = @aRuaAntiga;
    IF @@ROWCOUNT = 0 THROW 50001, N'proc_exclui_rua_antiga: antiga desconhecida.', 1;
END;
GO

IF OBJECT_ID(N'dbo.proc_cad_cidade', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_cad_cidade AS RETURN 0');
GO
-- A city's streets carry its name and state along when it changes.
ALTER PROCEDURE dbo.proc_cad_cidade
    @aCidade int = NULL,
    @aNome nvarchar(4000) = NULL,
    @aUF nvarchar(4000) = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @nome nvarchar(4000) = LTRIM(RTRIM(@aNome));
    DECLARE @uf nvarchar(4000) = LTRIM(RTRIM(@aUF));
    DECLARE @id int = @aCidade;
    DECLARE @recusa nvarchar(4000);
    IF NULLIF(@nome, N'') IS NULL OR NULLIF(@uf, N'') IS NULL
        THROW 50001, N'proc_cad_cidade: informe o nome e a UF da cidade.', 1;
    IF LEN(@uf) <> 2 OR @uf LIKE N'%[^A-Za-z]%' THROW 50001, N'A UF deve ter duas letras !', 1;
    BEGIN TRANSACTION;
    IF @aCidade IS NOT NULL AND NOT EXISTS (SELECT 1 FROM dbo.cidade WITH (UPDLOCK, HOLDLOCK)
                                            WHERE id_cidade = @aCidade)
        THROW 50001, N'proc_cad_cidade: cidade desconhecida.', 1;
    IF EXISTS (SELECT 1 FROM dbo.cidade WITH (UPDLOCK, HOLDLOCK)
               WHERE UPPER(LTRIM(RTRIM(cidade))) = UPPER(@nome) AND UPPER(LTRIM(RTRIM(Uf))) = UPPER(@uf)
                 AND id_cidade <> ISNULL(@aCidade, -1))
    BEGIN
        SET @recusa = CONCAT(N'A cidade ', @nome, N' - ', @uf, N' já está cadastrada !');
        THROW 50001, @recusa, 1;
    END;
    IF @aCidade IS NULL
    BEGIN
        SELECT @id = ISNULL(MAX(id_cidade), 0) + 1 FROM dbo.cidade WITH (UPDLOCK, HOLDLOCK);
        INSERT INTO dbo.cidade (id_cidade, cidade, Uf) VALUES (@id, @nome, @uf);
    END
    ELSE
    BEGIN
        UPDATE dbo.cidade SET cidade = @nome, Uf = @uf WHERE id_cidade = @aCidade;
        UPDATE dbo.logradouro SET CIDADE = @nome, UF = @uf WHERE id_cidade = @aCidade;
    END;
    COMMIT TRANSACTION;
    -- result
    SELECT @id AS id_cidade;
END;
GO

IF OBJECT_ID(N'dbo.proc_cad_categoria_telefone', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_cad_categoria_telefone AS RETURN 0');
GO
ALTER PROCEDURE dbo.proc_cad_categoria_telefone
    @aCategoria int = NULL,
    @aNome nvarchar(4000) = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @nome nvarchar(4000) = LTRIM(RTRIM(@aNome));
    DECLARE @id int = @aCategoria;
    DECLARE @recusa nvarchar(4000);
    IF NULLIF(@nome, N'') IS NULL
        THROW 50001, N'proc_cad_categoria_telefone: informe o nome da categoria.', 1;
    BEGIN TRANSACTION;
    IF @aCategoria IS NOT NULL AND NOT EXISTS (SELECT 1 FROM dbo.categoria_telefone WITH (UPDLOCK, HOLDLOCK)
                                               WHERE id_categoria = @aCategoria)
        THROW 50001, N'proc_cad_categoria_telefone: categoria desconhecida.', 1;
    IF EXISTS (SELECT 1 FROM dbo.categoria_telefone WITH (UPDLOCK, HOLDLOCK)
               WHERE UPPER(LTRIM(RTRIM(categoria_telefone))) = UPPER(@nome) AND id_categoria <> ISNULL(@aCategoria, -1))
    BEGIN
        SET @recusa = CONCAT(N'A categoria de telefone ', @nome, N' já está cadastrada !');
        THROW 50001, @recusa, 1;
    END;
    IF @aCategoria IS NULL
    BEGIN
        SELECT @id = ISNULL(MAX(id_categoria), 0) + 1 FROM dbo.categoria_telefone WITH (UPDLOCK, HOLDLOCK);
        INSERT INTO dbo.categoria_telefone (id_categoria, categoria_telefone) VALUES (@id, @nome);
    END
    ELSE
        UPDATE dbo.categoria_telefone SET categoria_telefone = @nome WHERE id_categoria = @aCategoria;
    COMMIT TRANSACTION;
    -- result
    SELECT @id AS id_categoria;
END;
GO
