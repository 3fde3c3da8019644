-- Step 8: an operator deactivated in the back office keeps his row (his orders and cash entries
-- refer to it) but can no longer log in.
ALTER TABLE usuario ADD COLUMN fl_ativo BIT NOT NULL DEFAULT 1;
