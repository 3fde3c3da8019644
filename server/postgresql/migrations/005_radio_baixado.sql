-- Step 5: a retired radio ("baixado") keeps its rentals and leaves those that can be rented; the
-- radio registry retires one with this status. As step 5 of the embedded schema. Safe to run again.
INSERT INTO tb_status_radio (Id_Status_Radio, Ds_Status_Radio) VALUES (6, 'BAIXADO')
ON CONFLICT (Id_Status_Radio) DO NOTHING;
