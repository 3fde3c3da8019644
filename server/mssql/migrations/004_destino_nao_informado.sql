-- Step 4 on SQL Server: the destination not given, as step 4 of the embedded schema: a
-- neighbourhood, a fare category and a route named "NÃO INFORMADO" under key 0, at fare 0, so that
-- an order whose destination was left empty is stored with keys of its own. A company that
-- registered the neighbourhood or the route itself keeps its own. Names compare by the database's
-- case-insensitive collation.
INSERT INTO dbo.categoria_valor (id_categoria_valor, valorDia, valorNoite, Descricao)
SELECT 0, 0, 0, N'NÃO INFORMADO'
WHERE NOT EXISTS (SELECT 1 FROM dbo.categoria_valor WHERE id_categoria_valor = 0);
GO
-- No registration moment: the row is the same in every database.
-- Key 0 is below the identity's seed: the company's next neighbourhood still takes the next number.
SET IDENTITY_INSERT dbo.bairro ON;
INSERT INTO dbo.bairro (ID_BAIRRO, BAIRRO, PONTO, datacad)
SELECT 0, N'NÃO INFORMADO', NULL, NULL
WHERE NOT EXISTS (SELECT 1 FROM dbo.bairro WHERE ID_BAIRRO = 0 OR RTRIM(BAIRRO) = N'NÃO INFORMADO');
SET IDENTITY_INSERT dbo.bairro OFF;
GO
INSERT INTO dbo.trajeto2009 (id_trajeto, trajeto, id_categoria_Valor, id_bairro_origem, id_bairro_destino)
SELECT 0, N'NÃO INFORMADO', 0, NULL, NULL
WHERE NOT EXISTS (SELECT 1 FROM dbo.trajeto2009 WHERE id_trajeto = 0 OR RTRIM(trajeto) = N'NÃO INFORMADO');
GO
