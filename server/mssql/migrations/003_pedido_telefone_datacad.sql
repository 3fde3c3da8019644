-- Step 3 on SQL Server: each telephone's orders in time order, the latest of a caller in a
-- period found with one seek. As step 3 of the embedded schema.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_pedido_telefone_datacad' AND object_id = OBJECT_ID(N'dbo.pedido'))
CREATE INDEX ix_pedido_telefone_datacad ON dbo.pedido (telefone, datacad);
