-- Step 14: a raise of the fares dated ahead is kept until its day, then applied once by the first
-- seat that finds it due. No category: every category. The operators are their id_usuario, none
-- from the console.
CREATE TABLE IF NOT EXISTS reajuste_agendado (
    id_reajuste          INTEGER PRIMARY KEY,
    id_categoria_valor   INT,
    percentual           NUMERIC(9,4) NOT NULL,
    dt_vigencia          DATETIME NOT NULL,
    id_usuario_agendou   INT,
    dt_agendamento       DATETIME NOT NULL DEFAULT (datetime('now','localtime')),
    id_usuario_aplicou   INT,
    dt_aplicacao         DATETIME,
    id_usuario_cancelou  INT,
    dt_cancelamento      DATETIME
);
