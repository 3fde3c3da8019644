-- Step 13: rides booked ahead. Every ride of a booking is a row of its own (a repetition books
-- one row for each day it falls on, sharing id_serie), so that each is dispatched, missed or
-- cancelled by itself; the order a ride became is id_pedido.
CREATE TABLE IF NOT EXISTS agenda_corrida (
    id_agenda           INTEGER PRIMARY KEY AUTOINCREMENT,
    id_serie            INT NOT NULL,
    dt_corrida          DATETIME NOT NULL,
    telefone            INT NOT NULL,
    solicitante         VARCHAR(50) NOT NULL,
    id_logradouro       INT REFERENCES logradouro (ID_LOGRADOURO),
    numero              VARCHAR(20),
    complemento         VARCHAR(50),
    antiga              VARCHAR(20),
    id_destino          INT REFERENCES bairro (ID_BAIRRO),
    id_trajeto          INT REFERENCES trajeto2009 (id_trajeto),
    VALOR               MONEY NOT NULL,
    ID_MOTOQUEIRO       INT,
    OBS                 VARCHAR(200),
    ID_USUARIO          INT NOT NULL REFERENCES usuario (id_usuario),
    datacad             DATETIME NOT NULL DEFAULT (datetime('now','localtime')),
    fl_cancelada        BIT NOT NULL DEFAULT 0,
    id_usuario_cancela  INT REFERENCES usuario (id_usuario),
    dt_cancela          DATETIME,
    id_pedido           INT REFERENCES pedido (id_pedido),
    dt_despacho         DATETIME
);
CREATE INDEX IF NOT EXISTS ix_agenda_corrida_data ON agenda_corrida (dt_corrida);
CREATE INDEX IF NOT EXISTS ix_agenda_corrida_serie ON agenda_corrida (id_serie, dt_corrida);
-- An order is the dispatch of one ride at most.
CREATE UNIQUE INDEX IF NOT EXISTS ux_agenda_corrida_pedido ON agenda_corrida (id_pedido)
    WHERE id_pedido IS NOT NULL;
