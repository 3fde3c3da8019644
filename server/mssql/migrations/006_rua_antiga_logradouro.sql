-- Step 6 on SQL Server: an old street name belongs to the street it is now. As step 6 of the
-- embedded schema.
IF COL_LENGTH(N'dbo.RUA_ANTIGA', N'ID_LOGRADOURO') IS NULL
    ALTER TABLE dbo.RUA_ANTIGA ADD ID_LOGRADOURO int NULL
        CONSTRAINT fk_rua_antiga_logradouro REFERENCES dbo.logradouro (ID_LOGRADOURO);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_rua_antiga_logradouro' AND object_id = OBJECT_ID(N'dbo.RUA_ANTIGA'))
CREATE INDEX ix_rua_antiga_logradouro ON dbo.RUA_ANTIGA (ID_LOGRADOURO);
