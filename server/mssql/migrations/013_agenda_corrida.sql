-- Step 13 on SQL Server: rides booked ahead, one row per ride (a repetition books one for each
-- day it falls on, sharing id_serie); the order a ride became is id_pedido. As step 13 of the
-- embedded schema.
IF OBJECT_ID(N'dbo.agenda_corrida', N'U') IS NULL
CREATE TABLE dbo.agenda_corrida (
    id_agenda           int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    id_serie            int NOT NULL,
    dt_corrida          datetime NOT NULL,
    telefone            int NOT NULL,
    solicitante         varchar(50) NOT NULL,
    id_logradouro       int NULL REFERENCES dbo.logradouro (ID_LOGRADOURO),
    numero              varchar(20) NULL,
    complemento         varchar(50) NULL,
    antiga              varchar(20) NULL,
    id_destino          int NULL REFERENCES dbo.bairro (ID_BAIRRO),
    id_trajeto          int NULL REFERENCES dbo.trajeto2009 (id_trajeto),
    VALOR               money NOT NULL,
    ID_MOTOQUEIRO       int NULL,
    OBS                 varchar(200) NULL,
    ID_USUARIO          int NOT NULL REFERENCES dbo.usuario (id_usuario),
    datacad             datetime NOT NULL CONSTRAINT DF_agenda_corrida_datacad DEFAULT (CONVERT(datetime, CONVERT(char(19), GETDATE(), 120), 120)),
    fl_cancelada        bit NOT NULL CONSTRAINT DF_agenda_corrida_cancelada DEFAULT (0),
    id_usuario_cancela  int NULL REFERENCES dbo.usuario (id_usuario),
    dt_cancela          datetime NULL,
    id_pedido           int NULL REFERENCES dbo.pedido (id_pedido),
    dt_despacho         datetime NULL
);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_agenda_corrida_data' AND object_id = OBJECT_ID(N'dbo.agenda_corrida'))
CREATE INDEX ix_agenda_corrida_data ON dbo.agenda_corrida (dt_corrida);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_agenda_corrida_serie' AND object_id = OBJECT_ID(N'dbo.agenda_corrida'))
CREATE INDEX ix_agenda_corrida_serie ON dbo.agenda_corrida (id_serie, dt_corrida);
GO
-- An order is the dispatch of one ride at most.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ux_agenda_corrida_pedido' AND object_id = OBJECT_ID(N'dbo.agenda_corrida'))
CREATE UNIQUE INDEX ux_agenda_corrida_pedido ON dbo.agenda_corrida (id_pedido) WHERE id_pedido IS NOT NULL;
GO
