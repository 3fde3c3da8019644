-- Step 12 on SQL Server: an order cancelled stays, marked with the moment it was cancelled; each
-- cancellation and each correction of destination, route and fare is kept in pedido_alteracao
-- with the operator, the moment and the reason or the values it had. As step 12 of the embedded
-- schema.
IF COL_LENGTH(N'dbo.pedido', N'dt_cancelamento') IS NULL
    ALTER TABLE dbo.pedido ADD dt_cancelamento datetime NULL;
GO
IF OBJECT_ID(N'dbo.pedido_alteracao', N'U') IS NULL
CREATE TABLE dbo.pedido_alteracao (
    id_alteracao        int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    id_pedido           int NOT NULL REFERENCES dbo.pedido (id_pedido),
    tipo                varchar(12) NOT NULL CHECK (tipo IN ('CANCELAMENTO', 'CORRECAO')),
    motivo              varchar(30) NULL,
    observacao          varchar(200) NULL,
    id_destino_anterior int NULL,
    id_trajeto_anterior int NULL,
    valor_anterior      money NULL,
    id_usuario          int NOT NULL REFERENCES dbo.usuario (id_usuario),
    dt_alteracao        datetime NOT NULL DEFAULT (CONVERT(datetime, CONVERT(char(19), GETDATE(), 120), 120))
);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_pedido_alteracao_pedido' AND object_id = OBJECT_ID(N'dbo.pedido_alteracao'))
CREATE INDEX ix_pedido_alteracao_pedido ON dbo.pedido_alteracao (id_pedido, id_alteracao);
GO
-- The listings by period read the mark from the index as the other columns they group by.
IF NOT EXISTS (SELECT 1 FROM sys.index_columns ic JOIN sys.indexes i ON i.object_id = ic.object_id AND i.index_id = ic.index_id
               WHERE i.name = N'ix_pedido_datacad' AND i.object_id = OBJECT_ID(N'dbo.pedido')
                 AND COL_NAME(ic.object_id, ic.column_id) = N'dt_cancelamento')
BEGIN
    DROP INDEX IF EXISTS ix_pedido_datacad ON dbo.pedido;
    CREATE INDEX ix_pedido_datacad ON dbo.pedido (datacad)
        INCLUDE (VALOR, id_bairro, ID_MOTOQUEIRO, ID_CATEGORIA, ID_USUARIO, id_logradouro, telefone, dt_cancelamento);
END
