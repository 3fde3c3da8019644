-- Step 14: a raise of the fares dated ahead is kept until its day, then applied once by the first
-- seat that finds it due; as step 14 of the embedded schema. Safe to run again.
CREATE TABLE IF NOT EXISTS reajuste_agendado (
    id_reajuste          integer PRIMARY KEY,
    id_categoria_valor   integer,
    percentual           numeric(9,4) NOT NULL,
    dt_vigencia          timestamp(0) NOT NULL,
    id_usuario_agendou   integer,
    dt_agendamento       timestamp(0) NOT NULL DEFAULT localtimestamp(0),
    id_usuario_aplicou   integer,
    dt_aplicacao         timestamp(0),
    id_usuario_cancelou  integer,
    dt_cancelamento      timestamp(0)
);
