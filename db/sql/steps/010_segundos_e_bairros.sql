-- Step 10: the neighbourhoods' duplicate check seeks one key of an index: the name without the
-- blanks around it, accents and case aside (chave_bairro, db/Functions.cpp), as dbo.chave_bairro on
-- PostgreSQL and BAIRRO_CHAVE on SQL Server. (SQL Server's step 10 also cuts its stamps to whole
-- seconds, which this engine always stored.)
CREATE INDEX IF NOT EXISTS ix_bairro_chave ON bairro (chave_bairro(BAIRRO));
