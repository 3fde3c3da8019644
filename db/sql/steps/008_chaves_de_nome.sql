-- Step 8: a name registered twice is found by an index seek, not by reading the whole table (an
-- import of thousands of streets checks each one): a street by its neighbourhood, name and kind,
-- a route by its name and by its two neighbourhoods, in the very form the procedures compare
-- (blanks trimmed, upper case); a neighbourhood by its key is step 10's. SQL Server keeps the same keys as computed
-- columns.
CREATE INDEX IF NOT EXISTS ix_logradouro_chave
    ON logradouro (ID_BAIRRO, upper(ltrim(rtrim(NOME_LOGRADOURO))), upper(ltrim(rtrim(LOGRADOURO))));
CREATE INDEX IF NOT EXISTS ix_trajeto2009_chave ON trajeto2009 (upper(rtrim(trajeto)));
CREATE INDEX IF NOT EXISTS ix_trajeto2009_bairros ON trajeto2009 (id_bairro_origem, id_bairro_destino);
