-- Step 5: a retired radio ("baixado") keeps its rentals and leaves those that can be rented;
-- the radio registry retires one with this status.
INSERT OR IGNORE INTO tb_status_radio (Id_Status_Radio, Ds_Status_Radio) VALUES (6, 'BAIXADO');
