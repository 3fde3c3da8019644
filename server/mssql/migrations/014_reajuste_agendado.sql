-- Step 14 on SQL Server: a raise of the fares dated ahead is kept until its day, then applied once
-- by the first seat that finds it due. As step 14 of the embedded schema.
IF OBJECT_ID(N'dbo.reajuste_agendado', N'U') IS NULL
CREATE TABLE dbo.reajuste_agendado (
    id_reajuste          int NOT NULL PRIMARY KEY,
    id_categoria_valor   int NULL,
    percentual           numeric(9,4) NOT NULL,
    dt_vigencia          datetime NOT NULL,
    id_usuario_agendou   int NULL,
    dt_agendamento       datetime NOT NULL CONSTRAINT DF_reajuste_agendado_dt_agendamento DEFAULT (CONVERT(datetime, CONVERT(char(19), GETDATE(), 120), 120)),
    id_usuario_aplicou   int NULL,
    dt_aplicacao         datetime NULL,
    id_usuario_cancelou  int NULL,
    dt_cancelamento      datetime NULL
);
