-- Step 10 on SQL Server.
-- Whole seconds, as the other engines stamp them: GETDATE() carries milliseconds and the periods
-- end at 23:59:59 (18:59:59, 06:59:59), so a row stamped at 23:59:59.5 was in no day's report.
-- The defaults stamp whole seconds from now on, and the stamps already written lose their
-- fraction: cut, not rounded, so that each stays in its own day.
DECLARE @stamps TABLE (tabela sysname NOT NULL, coluna sysname NOT NULL);
INSERT INTO @stamps (tabela, coluna) VALUES
    (N'schema_version', N'applied_at'), (N'tb_funcionario', N'Dt_Cadastro'), (N'usuario', N'Dt_Cadastro'),
    (N'cliente', N'DATACAD'), (N'pedido', N'datacad'), (N'trajeto', N'DATACAD'),
    (N'tb_motoqueiro', N'Dt_Cadastro'), (N'tb_radio', N'Dt_Cadastro'), (N'tb_locacao_radio', N'Dt_Locacao'),
    (N'tb_locacao_radio', N'Dt_Devolucao'), (N'tb_motoqueiro_movimento', N'Dt_Movimento'),
    (N'tb_caixa_movimento', N'Dt_Lancamento');
DECLARE @tabela sysname, @coluna sysname, @padrao sysname, @sql nvarchar(max);
DECLARE stamps CURSOR LOCAL FAST_FORWARD FOR
    SELECT s.tabela, s.coluna FROM @stamps s WHERE COL_LENGTH(N'dbo.' + s.tabela, s.coluna) IS NOT NULL;
OPEN stamps;
FETCH NEXT FROM stamps INTO @tabela, @coluna;
WHILE @@FETCH_STATUS = 0
BEGIN
    SET @padrao = (SELECT dc.name FROM sys.default_constraints dc
                   JOIN sys.columns c ON c.object_id = dc.parent_object_id AND c.column_id = dc.parent_column_id
                   WHERE dc.parent_object_id = OBJECT_ID(N'dbo.' + @tabela) AND c.name = @coluna
                     AND dc.definition LIKE N'%getdate()%');
    IF @padrao IS NOT NULL
    BEGIN
        SET @sql = N'ALTER TABLE dbo.' + QUOTENAME(@tabela) + N' DROP CONSTRAINT ' + QUOTENAME(@padrao) + N'; '
                   + N'ALTER TABLE dbo.' + QUOTENAME(@tabela) + N' ADD CONSTRAINT '
                   + QUOTENAME(N'DF_' + @tabela + N'_' + @coluna)
                   + N' DEFAULT (CONVERT(datetime, CONVERT(char(19), GETDATE(), 120), 120)) FOR '
                   + QUOTENAME(@coluna) + N';';
        EXEC sp_executesql @sql;
    END;
    SET @sql = N'UPDATE dbo.' + QUOTENAME(@tabela) + N' SET ' + QUOTENAME(@coluna)
               + N' = CONVERT(datetime, CONVERT(char(19), ' + QUOTENAME(@coluna) + N', 120), 120) '
               + N'WHERE DATEPART(millisecond, ' + QUOTENAME(@coluna) + N') <> 0;';
    EXEC sp_executesql @sql;
    FETCH NEXT FROM stamps INTO @tabela, @coluna;
END;
CLOSE stamps;
DEALLOCATE stamps;
GO

-- The neighbourhoods' duplicate check compares names by a key: without the blanks around them,
-- accents and case aside (an accent- and case-insensitive collation), as dbo.chave_bairro does on
-- PostgreSQL and db::neighbourhoodKey on the embedded engine. Indexed, so the check seeks one key
-- and holds the range of that key alone, not all of bairro.
IF COL_LENGTH(N'dbo.bairro', N'BAIRRO_CHAVE') IS NULL
    ALTER TABLE dbo.bairro ADD BAIRRO_CHAVE AS (CAST(LTRIM(RTRIM(BAIRRO)) AS nvarchar(50)) COLLATE Latin1_General_CI_AI);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_bairro_chave' AND object_id = OBJECT_ID(N'dbo.bairro'))
    CREATE INDEX ix_bairro_chave ON dbo.bairro (BAIRRO_CHAVE);
GO
