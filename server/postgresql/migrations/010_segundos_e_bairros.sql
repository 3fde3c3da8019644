-- Step 10: the neighbourhoods' duplicate check reads one key of an index, not every name. The key
-- is the name without the blanks around it, the accented letters of Latin-1 taken as their plain
-- letter, in upper case: as db::neighbourhoodKey on the embedded engine and the accent- and
-- case-insensitive bairro.BAIRRO_CHAVE on SQL Server. (SQL Server's step 10 also cuts its stamps
-- to whole seconds, which the timestamp(0) columns here always were.) Safe to run again.
CREATE OR REPLACE FUNCTION dbo.chave_bairro(name text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT upper(translate(btrim(name, ' '), 'ÀÁÂÃÄÅàáâãäåÈÉÊËèéêëÌÍÎÏìíîïÒÓÔÕÖòóôõöÙÚÛÜùúûüÇçÑñÝýÿ',
                                             'AAAAAAaaaaaaEEEEeeeeIIIIiiiiOOOOOoooooUUUUuuuuCcNnYyy'))
$$;
CREATE INDEX IF NOT EXISTS ix_bairro_chave ON bairro (dbo.chave_bairro(BAIRRO));
