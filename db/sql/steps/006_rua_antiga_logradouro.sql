-- Step 6: an old street name belongs to the street it is now, so that the street registry keeps
-- its old names and a renamed street carries them along. Rows written at the console before
-- keep no street.
ALTER TABLE RUA_ANTIGA ADD COLUMN ID_LOGRADOURO INT REFERENCES logradouro (ID_LOGRADOURO);
CREATE INDEX IF NOT EXISTS ix_rua_antiga_logradouro ON RUA_ANTIGA (ID_LOGRADOURO);
