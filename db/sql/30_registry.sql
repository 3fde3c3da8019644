-- Views of the order follow-up and the registries.

-- One row per order, as the movement list and the order search show it. Columns that the
-- client needs typed (money, date-time, integers) read their table column directly; the
-- pickup address is put together here so that every list shows it the same way, and the
-- courier number goes out as text because the reassignment writes it as text.
-- Outer joins: an order whose street, neighbourhood or route was never resolved still shows.
-- CANCELADO: null for an order in force; for one cancelled, the reason it was given.
DROP VIEW IF EXISTS VW_Consulta_Pedido;
CREATE VIEW VW_Consulta_Pedido AS
SELECT
    p.id_pedido                 AS ID_PEDIDO,
    p.telefone                  AS TELEFONE,
    p.solicitante               AS SOLICITANTE,
    trim(coalesce(rtrim(l.LOGRADOURO) || ' ', '')
         || coalesce(rtrim(l.NOME_LOGRADOURO), '')
         || coalesce(', ' || nullif(rtrim(p.numero), ''), '')
         || coalesce(' - ' || nullif(rtrim(p.complemento), ''), ''))
                                AS Endereco,
    p.antiga                    AS ANTIGA,
    b.BAIRRO                    AS BAIRRO,
    t.trajeto                   AS TRAJETO,
    p.VALOR                     AS VALOR,
    ct.categoria_telefone       AS CATEGORIA_TELEFONE,
    u.usuario                   AS USUARIO,
    p.datacad                   AS Data,
    p.OBS                       AS OBS,
    CAST(p.ID_MOTOQUEIRO AS TEXT) AS ID_MOTOQUEIRO,
    CASE WHEN p.dt_cancelamento IS NOT NULL THEN
        coalesce((SELECT a.motivo || coalesce(': ' || nullif(a.observacao, ''), '') FROM pedido_alteracao a
                  WHERE a.id_pedido = p.id_pedido AND a.tipo = 'CANCELAMENTO'
                  ORDER BY a.id_alteracao DESC LIMIT 1), 'CANCELADO') END
                                AS CANCELADO
FROM pedido p
LEFT JOIN logradouro l ON l.ID_LOGRADOURO = p.id_logradouro
LEFT JOIN bairro b ON b.ID_BAIRRO = p.id_bairro
LEFT JOIN trajeto2009 t ON t.id_trajeto = p.id_trajeto
LEFT JOIN categoria_telefone ct ON ct.id_categoria = p.ID_CATEGORIA
LEFT JOIN usuario u ON u.id_usuario = p.ID_USUARIO;

-- The customer list reads the customers in name order (proc_consulta_DadosCliente).
CREATE INDEX IF NOT EXISTS ix_cliente_nome ON cliente (NOME, TELEFONE);
