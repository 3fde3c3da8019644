-- Step 4: the destination not given, as step 4 of the embedded schema: a neighbourhood, a fare
-- category and a route named "NÃO INFORMADO" under key 0, at fare 0, so that an order whose
-- destination was left empty is stored with keys of its own. A company that registered the
-- neighbourhood or the route itself keeps its own. Safe to run again.
INSERT INTO categoria_valor (id_categoria_valor, valorDia, valorNoite, Descricao)
SELECT 0, 0, 0, 'NÃO INFORMADO'
WHERE NOT EXISTS (SELECT 1 FROM categoria_valor WHERE id_categoria_valor = 0);

-- No registration moment: the row is the same in every database.
-- An explicit key leaves the identity's sequence where it was: the company's next
-- neighbourhood still takes the next number.
INSERT INTO bairro (ID_BAIRRO, BAIRRO, PONTO, datacad)
SELECT 0, 'NÃO INFORMADO', NULL, NULL
WHERE NOT EXISTS (SELECT 1 FROM bairro WHERE ID_BAIRRO = 0 OR rtrim(BAIRRO) = 'NÃO INFORMADO');

INSERT INTO trajeto2009 (id_trajeto, trajeto, id_categoria_Valor, id_bairro_origem, id_bairro_destino)
SELECT 0, 'NÃO INFORMADO', 0, NULL, NULL
WHERE NOT EXISTS (SELECT 1 FROM trajeto2009 WHERE id_trajeto = 0 OR rtrim(trajeto) = 'NÃO INFORMADO');
