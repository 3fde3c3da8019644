-- Step 8: a name registered twice is found by an index seek, not by reading the whole table; as
-- step 8 of the embedded schema, the same expressions the procedures compare. Safe to run again.
CREATE INDEX IF NOT EXISTS ix_logradouro_chave
    ON logradouro (ID_BAIRRO, upper(ltrim(rtrim(NOME_LOGRADOURO))), upper(ltrim(rtrim(LOGRADOURO))));
CREATE INDEX IF NOT EXISTS ix_trajeto2009_chave ON trajeto2009 (upper(rtrim(trajeto)));
CREATE INDEX IF NOT EXISTS ix_trajeto2009_bairros ON trajeto2009 (id_bairro_origem, id_bairro_destino);
