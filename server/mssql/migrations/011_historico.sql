-- Step 11 on SQL Server: the history of changes to orders and money (orders taken and
-- reassigned, the cash book, the couriers' movements, rentals and returns): who, when, what.
-- Written only by the triggers of objects/48_historico.sql; no operator's role may write it,
-- level 3 reads it through proc_historico_pedido. As step 11 of the embedded schema. Its keys come
-- from a sequence, not an identity: the program reads an order's new number with @@IDENTITY,
-- which an identity row written by the order's trigger would take over.
IF OBJECT_ID(N'dbo.seq_historico', N'SO') IS NULL
    EXEC (N'CREATE SEQUENCE dbo.seq_historico AS int START WITH 1 INCREMENT BY 1');
IF OBJECT_ID(N'dbo.historico', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.historico (
        id_historico    int NOT NULL CONSTRAINT PK_historico PRIMARY KEY,
        dt_historico    datetime NOT NULL CONSTRAINT DF_historico_dt DEFAULT (CONVERT(datetime, CONVERT(char(19), GETDATE(), 120), 120)),
        id_usuario      int NULL,
        ds_login        nvarchar(128) NOT NULL CONSTRAINT DF_historico_login DEFAULT (ORIGINAL_LOGIN()),
        ds_tabela       varchar(40) NOT NULL,
        nr_chave        int NOT NULL,
        id_pedido       int NULL,
        ds_acao         nvarchar(40) NOT NULL,
        nr_matricula    int NULL,
        vl_valor        money NULL,
        ds_detalhe      nvarchar(300) NULL
    );
    CREATE INDEX ix_historico_pedido ON dbo.historico (id_pedido, id_historico);
    EXEC (N'ALTER TABLE [dbo].[historico] ADD CONSTRAINT DF_historico_id DEFAULT (NEXT VALUE FOR dbo.seq_historico) FOR id_historico');
END;
