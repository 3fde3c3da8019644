-- Step 3: each telephone's orders in time order, the latest of a caller in a period found with
-- one seek; as step 3 of the embedded schema. Safe to run again.
CREATE INDEX IF NOT EXISTS ix_pedido_telefone_datacad ON pedido (telefone, datacad);
