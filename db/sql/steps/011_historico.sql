-- Step 11: the history of changes to orders and money (orders taken and reassigned, the cash
-- book, the couriers' movements, rentals and returns): who, when, what, written by the
-- triggers of 48_historico.sql only. The file's boundary is its permissions: whoever may write
-- the file may write this table too.
CREATE TABLE IF NOT EXISTS historico (
    id_historico    INTEGER PRIMARY KEY AUTOINCREMENT,
    dt_historico    DATETIME NOT NULL DEFAULT (datetime('now','localtime')),
    id_usuario      INT,
    ds_login        VARCHAR(128) NOT NULL DEFAULT '',
    ds_tabela       VARCHAR(40) NOT NULL,
    nr_chave        INT NOT NULL,
    id_pedido       INT,
    ds_acao         VARCHAR(40) NOT NULL,
    nr_matricula    INT,
    vl_valor        MONEY,
    ds_detalhe      VARCHAR(300)
);
CREATE INDEX IF NOT EXISTS ix_historico_pedido ON historico (id_pedido, id_historico);
