-- The operators' registry: an operator added, his password reset, his level changed, deactivated
-- or active again. As the embedded stand-ins (db/procs_operators.cpp): names found case aside, as
-- the login finds them; only the verifier the client made is kept; the last active administrator
-- keeps his level and stays active, nobody deactivates himself; every refusal before anything is
-- written. The rows a check reads are held (UPDLOCK, HOLDLOCK) until the write.

DROP VIEW IF EXISTS dbo.VW_Consulta_Usuario;
GO
-- The operators as the back office lists them; never their password verifiers.
CREATE VIEW dbo.VW_Consulta_Usuario AS
SELECT
    u.id_usuario            AS id_usuario,
    RTRIM(u.usuario)        AS usuario,
    u.acesso                AS acesso,
    u.fl_ativo              AS fl_ativo,
    u.Dt_Cadastro           AS Dt_Cadastro
FROM dbo.usuario u;
GO

IF OBJECT_ID(N'dbo.proc_cad_usuario', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_cad_usuario AS RETURN 0');
GO
ALTER PROCEDURE dbo.proc_cad_usuario
    @aUsuario nvarchar(4000) = NULL,
    @aSenha nvarchar(4000) = NULL,
    @aAcesso int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @nome nvarchar(4000) = LTRIM(RTRIM(ISNULL(@aUsuario, N'')));
    DECLARE @recusa nvarchar(4000);
    IF @nome = N'' THROW 50001, N'Informe o nome do operador !', 1;
    IF LEN(@nome) > 20 THROW 50001, N'O nome do operador deve ter até 20 caracteres !', 1;
    IF @aSenha IS NULL OR LEFT(@aSenha, 10) <> N'$argon2id$'
        THROW 50001, N'proc_cad_usuario: a senha deve chegar cifrada pelo programa.', 1;
    IF @aAcesso IS NULL OR @aAcesso NOT IN (1, 2, 3)
        THROW 50001, N'O nível de acesso deve ser 1 (operador) ou 3 (administrador) !', 1;
    BEGIN TRANSACTION;
    IF EXISTS (SELECT 1 FROM dbo.usuario WITH (UPDLOCK, HOLDLOCK) WHERE UPPER(RTRIM(usuario)) = UPPER(@nome))
    BEGIN
        SET @recusa = CONCAT(N'O operador ', @nome, N' já está cadastrado !');
        THROW 50001, @recusa, 1;
    END;
    INSERT INTO dbo.usuario (usuario, senha, acesso, fl_ativo)
    VALUES (@nome, @aSenha, CASE WHEN @aAcesso = 3 THEN '3' ELSE '1' END, 1);
    COMMIT TRANSACTION;
END;
GO

IF OBJECT_ID(N'dbo.proc_senha_usuario', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_senha_usuario AS RETURN 0');
GO
ALTER PROCEDURE dbo.proc_senha_usuario
    @aUsuario nvarchar(4000) = NULL,
    @aSenha nvarchar(4000) = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @nome nvarchar(4000) = LTRIM(RTRIM(ISNULL(@aUsuario, N'')));
    DECLARE @id int;
    DECLARE @recusa nvarchar(4000);
    IF @aSenha IS NULL OR LEFT(@aSenha, 10) <> N'$argon2id$'
        THROW 50001, N'proc_senha_usuario: a senha deve chegar cifrada pelo programa.', 1;
    BEGIN TRANSACTION;
    SELECT @id = id_usuario FROM dbo.usuario WITH (UPDLOCK, HOLDLOCK) WHERE UPPER(RTRIM(usuario)) = UPPER(@nome);
    IF @id IS NULL
    BEGIN
        SET @recusa = CONCAT(N'Operador ', @nome, N' não cadastrado !');
        THROW 50001, @recusa, 1;
    END;
    UPDATE dbo.usuario SET senha = @aSenha WHERE id_usuario = @id;
    COMMIT TRANSACTION;
END;
GO

IF OBJECT_ID(N'dbo.proc_nivel_usuario', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_nivel_usuario AS RETURN 0');
GO
ALTER PROCEDURE dbo.proc_nivel_usuario
    @aUsuario nvarchar(4000) = NULL,
    @aAcesso int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @nome nvarchar(4000) = LTRIM(RTRIM(ISNULL(@aUsuario, N'')));
    DECLARE @id int;
    DECLARE @admin bit;
    DECLARE @ativo bit;
    DECLARE @recusa nvarchar(4000);
    IF @aAcesso IS NULL OR @aAcesso NOT IN (1, 2, 3)
        THROW 50001, N'O nível de acesso deve ser 1 (operador) ou 3 (administrador) !', 1;
    BEGIN TRANSACTION;
    SELECT @id = id_usuario, @nome = RTRIM(usuario), @ativo = fl_ativo,
           @admin = CASE WHEN LTRIM(RTRIM(acesso)) = '3' THEN 1 ELSE 0 END
    FROM dbo.usuario WITH (UPDLOCK, HOLDLOCK) WHERE UPPER(RTRIM(usuario)) = UPPER(@nome);
    IF @id IS NULL
    BEGIN
        SET @recusa = CONCAT(N'Operador ', @nome, N' não cadastrado !');
        THROW 50001, @recusa, 1;
    END;
    IF @admin = 1 AND @ativo = 1 AND @aAcesso <> 3
       AND NOT EXISTS (SELECT 1 FROM dbo.usuario WITH (UPDLOCK, HOLDLOCK)
                       WHERE LTRIM(RTRIM(acesso)) = '3' AND fl_ativo = 1 AND id_usuario <> @id)
    BEGIN
        SET @recusa = CONCAT(@nome, N' é o último administrador ativo e não pode perder o nível 3 !');
        THROW 50001, @recusa, 1;
    END;
    UPDATE dbo.usuario SET acesso = CASE WHEN @aAcesso = 3 THEN '3' ELSE '1' END WHERE id_usuario = @id;
    COMMIT TRANSACTION;
END;
GO

IF OBJECT_ID(N'dbo.proc_ativa_usuario', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_ativa_usuario AS RETURN 0');
GO
ALTER PROCEDURE dbo.proc_ativa_usuario
    @aUsuario nvarchar(4000) = NULL,
    @aAtivo bit = NULL,
    @aOperador int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @nome nvarchar(4000) = LTRIM(RTRIM(ISNULL(@aUsuario, N'')));
    DECLARE @id int;
    DECLARE @admin bit;
    DECLARE @ativo bit;
    DECLARE @recusa nvarchar(4000);
    IF @aAtivo IS NULL THROW 50001, N'proc_ativa_usuario: informe o operador e se fica ativo.', 1;
    BEGIN TRANSACTION;
    SELECT @id = id_usuario, @nome = RTRIM(usuario), @ativo = fl_ativo,
           @admin = CASE WHEN LTRIM(RTRIM(acesso)) = '3' THEN 1 ELSE 0 END
    FROM dbo.usuario WITH (UPDLOCK, HOLDLOCK) WHERE UPPER(RTRIM(usuario)) = UPPER(@nome);
    IF @id IS NULL
    BEGIN
        SET @recusa = CONCAT(N'Operador ', @nome, N' não cadastrado !');
        THROW 50001, @recusa, 1;
    END;
    IF @aAtivo = 0 AND @aOperador = @id THROW 50001, N'O operador não pode desativar a si mesmo !', 1;
    IF @aAtivo = 0 AND @admin = 1 AND @ativo = 1
       AND NOT EXISTS (SELECT 1 FROM dbo.usuario WITH (UPDLOCK, HOLDLOCK)
                       WHERE LTRIM(RTRIM(acesso)) = '3' AND fl_ativo = 1 AND id_usuario <> @id)
    BEGIN
        SET @recusa = CONCAT(@nome, N' é o último administrador ativo e não pode ser desativado !');
        THROW 50001, @recusa, 1;
    END;
    UPDATE dbo.usuario SET fl_ativo = @aAtivo WHERE id_usuario = @id;
    COMMIT TRANSACTION;
END;
GO
