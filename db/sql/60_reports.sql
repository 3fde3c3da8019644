-- Index of the order statistics: every column they group by, after the registration time
-- and the fare, so that a summary reads the period's orders from the index alone, in time
-- order, without touching the table (db/procs_reports.cpp).
CREATE INDEX IF NOT EXISTS ix_pedido_estatistica ON pedido
    (datacad, VALOR, id_bairro, ID_MOTOQUEIRO, ID_CATEGORIA, ID_USUARIO, id_logradouro, telefone);
