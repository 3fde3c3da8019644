-- Step 8: an operator deactivated in the back office keeps his row (his orders and cash entries
-- refer to it) but can no longer log in. As step 8 of the embedded schema. Safe to run again.
ALTER TABLE usuario ADD COLUMN IF NOT EXISTS fl_ativo boolean NOT NULL DEFAULT true;
