-- Step 8 on SQL Server: an operator deactivated in the back office keeps his row (his orders and
-- cash entries refer to it) but can no longer log in. As step 8 of the embedded schema.
IF COL_LENGTH(N'dbo.usuario', N'fl_ativo') IS NULL
    ALTER TABLE dbo.usuario ADD fl_ativo bit NOT NULL CONSTRAINT DF_usuario_fl_ativo DEFAULT (1);
