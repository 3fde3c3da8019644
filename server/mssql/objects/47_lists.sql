-- The back office's small lists: the kinds of cash entry and the four vehicle lists of the courier
-- registry. As the embedded stand-ins (db/procs_lists.cpp): a name kept once, case and blanks
-- aside; a row removed only while nothing refers to it; the kinds the program books under itself
-- (1 rental and return payments, 3 separate receipts and rental debits, 5 employees' advances)
-- keep their name and side. Texts stored trimmed; every refusal before anything is written. The
-- rows a check reads are held (UPDLOCK, HOLDLOCK) until the write.

IF OBJECT_ID(N'dbo.proc_cad_tipo_lancamento', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_cad_tipo_lancamento AS RETURN 0');
GO
ALTER PROCEDURE dbo.proc_cad_tipo_lancamento
    @aTipo int = NULL,
    @aNome nvarchar(4000) = NULL,
    @aReceita bit = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @nome nvarchar(4000) = LTRIM(RTRIM(@aNome));
    DECLARE @id int = @aTipo;
    DECLARE @antes nvarchar(4000), @receita bit;
    DECLARE @recusa nvarchar(4000);
    IF NULLIF(@nome, N'') IS NULL OR @aReceita IS NULL
        THROW 50001, N'proc_cad_tipo_lancamento: informe o nome e se é receita ou despesa.', 1;
    IF LEN(@nome) > 100 THROW 50001, N'proc_cad_tipo_lancamento: o nome tem no máximo 100 caracteres.', 1;
    BEGIN TRANSACTION;
    IF @aTipo IS NOT NULL
    BEGIN
        SELECT @antes = RTRIM(LTRIM(ds_tipo_lancamento)), @receita = fl_receita
        FROM dbo.tb_tipo_lancamento WITH (UPDLOCK, HOLDLOCK) WHERE id_tipo_lancamento = @aTipo;
        IF @antes IS NULL THROW 50001, N'proc_cad_tipo_lancamento: tipo de lançamento desconhecido.', 1;
        IF @aTipo IN (1, 3, 5) AND (UPPER(@antes) <> UPPER(@nome) OR @receita <> @aReceita)
        BEGIN
            SET @recusa = CONCAT(N'O tipo de lançamento ', @antes,
                                 N' é usado pelo próprio sistema e não pode ser alterado !');
            THROW 50001, @recusa, 1;
        END;
    END;
    IF EXISTS (SELECT 1 FROM dbo.tb_tipo_lancamento WITH (UPDLOCK, HOLDLOCK)
               WHERE UPPER(LTRIM(RTRIM(ds_tipo_lancamento))) = UPPER(@nome)
                 AND id_tipo_lancamento <> ISNULL(@aTipo, -1))
    BEGIN
        SET @recusa = CONCAT(N'O tipo de lançamento ', @nome, N' já está cadastrado !');
        THROW 50001, @recusa, 1;
    END;
    IF @aTipo IS NULL
    BEGIN
        SELECT @id = ISNULL(MAX(id_tipo_lancamento), 0) + 1 FROM dbo.tb_tipo_lancamento WITH (UPDLOCK, HOLDLOCK);
        INSERT INTO dbo.tb_tipo_lancamento (id_tipo_lancamento, ds_tipo_lancamento, fl_receita)
        VALUES (@id, @nome, @aReceita);
    END
    ELSE
        UPDATE dbo.tb_tipo_lancamento SET ds_tipo_lancamento = @nome, fl_receita = @aReceita
        WHERE id_tipo_lancamento = @aTipo;
    COMMIT TRANSACTION;
    -- result
    SELECT @id AS id_tipo_lancamento;
END;
GO

IF OBJECT_ID(N'dbo.proc_exclui_tipo_lancamento', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_exclui_tipo_lancamento AS RETURN 0');
GO
ALTER PROCEDURE dbo.proc_exclui_tipo_lancamento
    @aTipo int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @nome nvarchar(4000);
    DECLARE @recusa nvarchar(4000);
    IF @aTipo IS NULL THROW 50001, N'proc_exclui_tipo_lancamento: informe o tipo de lançamento.', 1;
    BEGIN TRANSACTION;
    SELECT @nome = RTRIM(LTRIM(ds_tipo_lancamento))
    FROM dbo.tb_tipo_lancamento WITH (UPDLOCK, HOLDLOCK) WHERE id_tipo_lancamento = @aTipo;
    IF @nome IS NULL THROW 50001, N'proc_exclui_tipo_lancamento: tipo de lançamento desconhecido.', 1;
    IF @aTipo IN (1, 3, 5)
    BEGIN
        SET @recusa = CONCAT(N'O tipo de lançamento ', @nome, N' é usado pelo próprio sistema e não pode ser excluído !');
        THROW 50001, @recusa, 1;
    END;
    IF EXISTS (SELECT 1 FROM dbo.tb_caixa_movimento WHERE Id_Tipo_Lancamento = @aTipo)
       OR EXISTS (SELECT 1 FROM dbo.tb_motoqueiro_movimento WHERE Id_Tipo_Lancamento = @aTipo)
    BEGIN
        SET @recusa = CONCAT(N'O tipo de lançamento ', @nome, N' tem lançamentos e não pode ser excluído !');
        THROW 50001, @recusa, 1;
    END;
    DELETE FROM dbo.tb_tipo_lancamento WHERE id_tipo_lancamento = @aTipo;
    COMMIT TRANSACTION;
END;
GO

-- The vehicle lists name their table and columns in @aLista's row below; the statements on them
-- are built with QUOTENAME from those rows only.
IF OBJECT_ID(N'dbo.proc_cad_veiculo_lista', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_cad_veiculo_lista AS RETURN 0');
GO
ALTER PROCEDURE dbo.proc_cad_veiculo_lista
    @aLista nvarchar(4000) = NULL,
    @aItem int = NULL,
    @aNome nvarchar(4000) = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @nome nvarchar(4000) = LTRIM(RTRIM(@aNome));
    DECLARE @id int = @aItem;
    DECLARE @tabela sysname, @chave sysname, @coluna sysname, @largura int, @coisa nvarchar(40), @genero nchar(1);
    DECLARE @sql nvarchar(max), @achou bit = 0;
    DECLARE @outro int = ISNULL(@aItem, -1);  -- EXEC takes variables, not expressions
    DECLARE @recusa nvarchar(4000);
    SELECT @tabela = v.tabela, @chave = v.chave, @coluna = v.coluna, @largura = v.largura, @coisa = v.coisa,
           @genero = v.genero
    FROM (VALUES (N'MODELO', N'veiculo_Modelo', N'id_modelo', N'modelo', 50, N'O modelo', N'o'),
                 (N'COR', N'veiculo_cor', N'id_cor', N'cor', 30, N'A cor', N'a'),
                 (N'CONSERVACAO', N'veiculo_conservacao', N'id_conservacao', N'conservacao', 30, N'A conservação', N'a'),
                 (N'DOCUMENTACAO', N'veiculo_documentacao', N'id_documentacao', N'documentacao', 30,
                  N'A documentação', N'a'))
         AS v (lista, tabela, chave, coluna, largura, coisa, genero)
    WHERE v.lista = UPPER(LTRIM(RTRIM(@aLista)));
    IF @tabela IS NULL THROW 50001, N'proc_cad_veiculo_lista: lista desconhecida.', 1;
    IF NULLIF(@nome, N'') IS NULL THROW 50001, N'proc_cad_veiculo_lista: informe o nome.', 1;
    IF LEN(@nome) > @largura
    BEGIN
        SET @recusa = CONCAT(N'proc_cad_veiculo_lista: o nome tem no máximo ', @largura, N' caracteres.');
        THROW 50001, @recusa, 1;
    END;
    BEGIN TRANSACTION;
    IF @aItem IS NOT NULL
    BEGIN
        SET @sql = N'SELECT @achou = 1 FROM dbo.' + QUOTENAME(@tabela) + N' WITH (UPDLOCK, HOLDLOCK) WHERE '
                   + QUOTENAME(@chave) + N' = @item';
        EXEC sp_executesql @sql, N'@item int, @achou bit OUTPUT', @item = @aItem, @achou = @achou OUTPUT;
        IF @achou = 0 THROW 50001, N'proc_cad_veiculo_lista: item desconhecido.', 1;
        SET @achou = 0;
    END;
    SET @sql = N'SELECT @achou = 1 FROM dbo.' + QUOTENAME(@tabela) + N' WITH (UPDLOCK, HOLDLOCK) WHERE UPPER(LTRIM(RTRIM('
               + QUOTENAME(@coluna) + N'))) = UPPER(@nome) AND ' + QUOTENAME(@chave) + N' <> @item';
    EXEC sp_executesql @sql, N'@nome nvarchar(4000), @item int, @achou bit OUTPUT', @nome = @nome,
         @item = @outro, @achou = @achou OUTPUT;
    IF @achou = 1
    BEGIN
        SET @recusa = CONCAT(@coisa, N' ', @nome, N' já está cadastrad', @genero, N' !');
        THROW 50001, @recusa, 1;
    END;
    IF @aItem IS NULL
    BEGIN
        SET @sql = N'SELECT @id = ISNULL(MAX(' + QUOTENAME(@chave) + N'), 0) + 1 FROM dbo.' + QUOTENAME(@tabela)
                   + N' WITH (UPDLOCK, HOLDLOCK); INSERT INTO dbo.' + QUOTENAME(@tabela) + N' (' + QUOTENAME(@chave)
                   + N', ' + QUOTENAME(@coluna) + N') VALUES (@id, @nome);';
        EXEC sp_executesql @sql, N'@nome nvarchar(4000), @id int OUTPUT', @nome = @nome, @id = @id OUTPUT;
    END
    ELSE
    BEGIN
        SET @sql = N'UPDATE dbo.' + QUOTENAME(@tabela) + N' SET ' + QUOTENAME(@coluna) + N' = @nome WHERE '
                   + QUOTENAME(@chave) + N' = @item';
        EXEC sp_executesql @sql, N'@nome nvarchar(4000), @item int', @nome = @nome, @item = @aItem;
    END;
    COMMIT TRANSACTION;
    -- result
    SELECT @id AS id_item;
END;
GO

IF OBJECT_ID(N'dbo.proc_exclui_veiculo_lista', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_exclui_veiculo_lista AS RETURN 0');
GO
ALTER PROCEDURE dbo.proc_exclui_veiculo_lista
    @aLista nvarchar(4000) = NULL,
    @aItem int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @tabela sysname, @chave sysname, @coluna sysname, @motoqueiro sysname, @coisa nvarchar(40),
            @genero nchar(1);
    DECLARE @sql nvarchar(max), @nome nvarchar(4000), @usado bit = 0;
    DECLARE @recusa nvarchar(4000);
    SELECT @tabela = v.tabela, @chave = v.chave, @coluna = v.coluna, @motoqueiro = v.motoqueiro, @coisa = v.coisa,
           @genero = v.genero
    FROM (VALUES (N'MODELO', N'veiculo_Modelo', N'id_modelo', N'modelo', N'Id_Veiculomodelo', N'O modelo', N'o'),
                 (N'COR', N'veiculo_cor', N'id_cor', N'cor', N'Id_veiculocor', N'A cor', N'a'),
                 (N'CONSERVACAO', N'veiculo_conservacao', N'id_conservacao', N'conservacao', N'Id_veiculoConservacao',
                  N'A conservação', N'a'),
                 (N'DOCUMENTACAO', N'veiculo_documentacao', N'id_documentacao', N'documentacao',
                  N'Id_veiculo_Documentacao', N'A documentação', N'a'))
         AS v (lista, tabela, chave, coluna, motoqueiro, coisa, genero)
    WHERE v.lista = UPPER(LTRIM(RTRIM(@aLista)));
    IF @tabela IS NULL THROW 50001, N'proc_exclui_veiculo_lista: lista desconhecida.', 1;
    IF @aItem IS NULL THROW 50001, N'proc_exclui_veiculo_lista: informe o item.', 1;
    BEGIN TRANSACTION;
    SET @sql = N'SELECT @nome = RTRIM(LTRIM(' + QUOTENAME(@coluna) + N')) FROM dbo.' + QUOTENAME(@tabela)
               + N' WITH (UPDLOCK, HOLDLOCK) WHERE ' + QUOTENAME(@chave) + N' = @item';
    EXEC sp_executesql @sql, N'@item int, @nome nvarchar(4000) OUTPUT', @item = @aItem, @nome = @nome OUTPUT;
    IF @nome IS NULL THROW 50001, N'proc_exclui_veiculo_lista: item desconhecido.', 1;
    SET @sql = N'SELECT @usado = 1 FROM dbo.tb_motoqueiro WHERE ' + QUOTENAME(@motoqueiro) + N' = @item';
    EXEC sp_executesql @sql, N'@item int, @usado bit OUTPUT', @item = @aItem, @usado = @usado OUTPUT;
    IF @usado = 1
    BEGIN
        SET @recusa = CONCAT(@coisa, N' ', @nome, N' é usad', @genero, N' por motoqueiros e não pode ser excluíd',
                             @genero, N' !');
        THROW 50001, @recusa, 1;
    END;
    SET @sql = N'DELETE FROM dbo.' + QUOTENAME(@tabela) + N' WHERE ' + QUOTENAME(@chave) + N' = @item';
    EXEC sp_executesql @sql, N'@item int', @item = @aItem;
    COMMIT TRANSACTION;
END;
GO
