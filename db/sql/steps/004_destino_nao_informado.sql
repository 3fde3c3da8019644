-- Step 4: the destination not given. The order panel names a destination left empty "Não
-- Informado" and its route "não informado" at fare 0: a neighbourhood, a fare category and a
-- route of that name, under key 0 (no company's own rows use it), give such an order real keys.
-- A company that registered the neighbourhood or the route itself keeps its own.
INSERT INTO categoria_valor (id_categoria_valor, valorDia, valorNoite, Descricao)
SELECT 0, 0, 0, 'NÃO INFORMADO'
WHERE NOT EXISTS (SELECT 1 FROM categoria_valor WHERE id_categoria_valor = 0);

-- No registration moment: the row is the same in every database.
INSERT INTO bairro (ID_BAIRRO, BAIRRO, PONTO, datacad)
SELECT 0, 'NÃO INFORMADO', NULL, NULL
WHERE NOT EXISTS (SELECT 1 FROM bairro WHERE ID_BAIRRO = 0 OR upper(rtrim(BAIRRO)) = 'NÃO INFORMADO');

INSERT INTO trajeto2009 (id_trajeto, trajeto, id_categoria_Valor, id_bairro_origem, id_bairro_destino)
SELECT 0, 'NÃO INFORMADO', 0, NULL, NULL
WHERE NOT EXISTS (SELECT 1 FROM trajeto2009 WHERE id_trajeto = 0 OR upper(rtrim(trajeto)) = 'NÃO INFORMADO');
