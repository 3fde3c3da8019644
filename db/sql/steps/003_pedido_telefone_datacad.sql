-- Step 3: each telephone's orders in time order, so that the summary of the most frequent
-- callers (PRS_REL_CLIENTE_PEDIDO) reads the latest order of each of them in the period with one
-- seek, instead of carrying every order's number through the year's scan.
CREATE INDEX IF NOT EXISTS ix_pedido_telefone_datacad ON pedido (telefone, datacad);
