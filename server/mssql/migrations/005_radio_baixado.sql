-- Step 5 on SQL Server: a retired radio ("baixado") keeps its rentals and leaves those that can
-- be rented; the radio registry retires one with this status. As step 5 of the embedded schema.
INSERT INTO dbo.tb_status_radio (Id_Status_Radio, Ds_Status_Radio)
SELECT 6, N'BAIXADO'
WHERE NOT EXISTS (SELECT 1 FROM dbo.tb_status_radio WHERE Id_Status_Radio = 6);
