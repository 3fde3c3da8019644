-- Step 8 on SQL Server: a name registered twice is found by an index seek, not by reading the
-- whole table. As step 8 of the embedded schema, whose expression indexes SQL Server keeps as
-- computed columns of the same expressions (the optimizer also matches the expressions to them).
-- An index on a computed column is made, and its table written, only under these options: the
-- ODBC connection's defaults, said here for a console that has others.
SET ANSI_NULLS ON;
SET ANSI_PADDING ON;
SET ANSI_WARNINGS ON;
SET ARITHABORT ON;
SET CONCAT_NULL_YIELDS_NULL ON;
SET QUOTED_IDENTIFIER ON;
SET NUMERIC_ROUNDABORT OFF;
GO
IF COL_LENGTH(N'dbo.logradouro', N'NOME_LOGRADOURO_CHAVE') IS NULL
    ALTER TABLE dbo.logradouro ADD NOME_LOGRADOURO_CHAVE AS UPPER(LTRIM(RTRIM(NOME_LOGRADOURO)));
GO
IF COL_LENGTH(N'dbo.logradouro', N'LOGRADOURO_CHAVE') IS NULL
    ALTER TABLE dbo.logradouro ADD LOGRADOURO_CHAVE AS UPPER(LTRIM(RTRIM(LOGRADOURO)));
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_logradouro_chave' AND object_id = OBJECT_ID(N'dbo.logradouro'))
CREATE INDEX ix_logradouro_chave ON dbo.logradouro (ID_BAIRRO, NOME_LOGRADOURO_CHAVE, LOGRADOURO_CHAVE);
GO
IF COL_LENGTH(N'dbo.trajeto2009', N'TRAJETO_CHAVE') IS NULL
    ALTER TABLE dbo.trajeto2009 ADD TRAJETO_CHAVE AS UPPER(RTRIM(trajeto));
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_trajeto2009_chave' AND object_id = OBJECT_ID(N'dbo.trajeto2009'))
CREATE INDEX ix_trajeto2009_chave ON dbo.trajeto2009 (TRAJETO_CHAVE);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_trajeto2009_bairros' AND object_id = OBJECT_ID(N'dbo.trajeto2009'))
CREATE INDEX ix_trajeto2009_bairros ON dbo.trajeto2009 (id_bairro_origem, id_bairro_destino);
GO
