-- Step 6: an old street name belongs to the street it is now; as step 6 of the embedded schema.
-- Safe to run again.
ALTER TABLE RUA_ANTIGA ADD COLUMN IF NOT EXISTS ID_LOGRADOURO integer REFERENCES logradouro (ID_LOGRADOURO);
CREATE INDEX IF NOT EXISTS ix_rua_antiga_logradouro ON RUA_ANTIGA (ID_LOGRADOURO);
