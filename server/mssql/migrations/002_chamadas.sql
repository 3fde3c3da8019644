-- Step 2 on SQL Server: the number of orders of each telephone, kept by the trigger
-- dbo.tc_pedido_chamadas (objects/10_views.sql) as orders come and go, so that the caller lookup
-- and the customer list read one row instead of counting the caller's whole history on every
-- keystroke; and the customers by name for the list. As step 2 of the embedded schema.
IF OBJECT_ID(N'dbo.tb_chamadas_telefone', N'U') IS NULL
CREATE TABLE dbo.tb_chamadas_telefone (
    telefone    int NOT NULL PRIMARY KEY,
    chamadas    int NOT NULL
);
GO
DELETE FROM dbo.tb_chamadas_telefone;
INSERT INTO dbo.tb_chamadas_telefone (telefone, chamadas)
SELECT telefone, COUNT(*) FROM dbo.pedido WHERE telefone IS NOT NULL GROUP BY telefone;
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_cliente_nome' AND object_id = OBJECT_ID(N'dbo.cliente'))
CREATE INDEX ix_cliente_nome ON dbo.cliente (NOME, TELEFONE);
