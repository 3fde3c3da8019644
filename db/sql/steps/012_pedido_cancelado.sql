-- Step 12: an order cancelled stays, marked with the moment it was cancelled, so that the
-- statement, the statistics and the caller's last trips pass it over while the movement list and
-- the search still show it. Each cancellation and each correction of destination, route and fare
-- is kept in pedido_alteracao with the operator, the moment and the reason or the values it had.
ALTER TABLE pedido ADD COLUMN dt_cancelamento DATETIME;

CREATE TABLE IF NOT EXISTS pedido_alteracao (
    id_alteracao        INTEGER PRIMARY KEY AUTOINCREMENT,
    id_pedido           INT NOT NULL REFERENCES pedido (id_pedido),
    -- CANCELAMENTO or CORRECAO
    tipo                VARCHAR(12) NOT NULL,
    motivo              VARCHAR(30),
    observacao          VARCHAR(200),
    -- what a correction replaced
    id_destino_anterior INT,
    id_trajeto_anterior INT,
    valor_anterior      MONEY,
    id_usuario          INT NOT NULL REFERENCES usuario (id_usuario),
    dt_alteracao        DATETIME NOT NULL DEFAULT (datetime('now','localtime'))
);
CREATE INDEX IF NOT EXISTS ix_pedido_alteracao_pedido ON pedido_alteracao (id_pedido, id_alteracao);

-- Index of the order statistics: every column they group by, after the registration time and
-- the fare, and last the mark, which none of them counts, so that a summary reads the period's
-- orders in force from the index alone, in time order, without touching the table.
DROP INDEX IF EXISTS ix_pedido_estatistica;
CREATE INDEX ix_pedido_estatistica ON pedido
    (datacad, VALOR, id_bairro, ID_MOTOQUEIRO, ID_CATEGORIA, ID_USUARIO, id_logradouro, telefone,
     dt_cancelamento);
