-- The six views the program reads, made again at every install. Texts come back trimmed of
-- trailing blanks (as citext again, so that the program's "like" and "=" on them ignore case);
-- money, date-time and integer columns read the table column, so the client sees their type.

DROP VIEW IF EXISTS VW_CONSULTA_CLIENTE_TEL;
-- The customer under a telephone number: one row, or none for a number nobody registered. The
-- count of calls is the telephone's row of tb_chamadas_telefone.
CREATE VIEW VW_CONSULTA_CLIENTE_TEL AS
SELECT
    c.TELEFONE                                  AS TELEFONE,
    c.TELEFONE                                  AS fone,
    rtrim(c.NOME)::citext                       AS nome,
    rtrim(l.LOGRADOURO)::citext                 AS logradouro,
    rtrim(l.NOME_LOGRADOURO)::citext            AS nome_logradouro,
    rtrim(c.NUMERO)::citext                     AS numero,
    rtrim(c.ANTIGA)::citext                     AS antiga,
    rtrim(c.COMPLEMENTO)::citext                AS complemento,
    rtrim(b.BAIRRO)::citext                     AS bairro,
    rtrim(ci.cidade)::citext                    AS cidade,
    rtrim(c.UF)::citext                         AS uf,
    rtrim(c.CEP)::citext                        AS cep,
    rtrim(ct.categoria_telefone)::citext        AS CATEGORIA_TELEFONE,
    coalesce((SELECT ch.chamadas FROM tb_chamadas_telefone ch WHERE ch.telefone = c.TELEFONE), 0)
                                                AS CHAMADAS,
    rtrim(b.PONTO)::citext                      AS PONTO,
    c.ID_LOGRADOURO                             AS id_logradouro,
    c.ID_BAIRRO                                 AS id_bairro,
    c.ID_CIDADE                                 AS id_cidade,
    c.ID_CATEGORIA                              AS id_categoria,
    c.DATACAD                                   AS DATACAD,
    rtrim(c.REFERENCIA)::citext                 AS REFERENCIA,
    rtrim(u.usuario)::citext                    AS USUARIO
FROM cliente c
LEFT JOIN logradouro l ON l.ID_LOGRADOURO = c.ID_LOGRADOURO
LEFT JOIN bairro b ON b.ID_BAIRRO = c.ID_BAIRRO
LEFT JOIN cidade ci ON ci.id_cidade = c.ID_CIDADE
LEFT JOIN categoria_telefone ct ON ct.id_categoria = c.ID_CATEGORIA
LEFT JOIN usuario u ON u.id_usuario = c.ID_USUARIO;

DROP VIEW IF EXISTS VW_PEDIDO_NEW;
-- Orders in force with the names of what they refer to: a cancelled order is no trip of the
-- caller's to take again. A caller's newest orders are read through the pedido(telefone,
-- id_pedido) index.
CREATE VIEW VW_PEDIDO_NEW AS
SELECT
    p.id_pedido                                 AS ID_PEDIDO,
    p.telefone                                  AS TELEFONE,
    rtrim(p.solicitante)::citext                AS SOLICITANTE,
    (btrim(coalesce(rtrim(l.LOGRADOURO), '') || ' ' || coalesce(rtrim(l.NOME_LOGRADOURO), ''))
        || coalesce(', ' || rtrim(p.numero), ''))::citext AS "ENDEREÇO",
    rtrim(p.antiga)::citext                     AS ANTIGA,
    rtrim(b.BAIRRO)::citext                     AS BAIRRO,
    rtrim(t.trajeto)::citext                    AS TRAJETO,
    p.VALOR                                     AS VALOR,
    rtrim(ct.categoria_telefone)::citext        AS CATEGORIA_TELEFONE,
    rtrim(u.usuario)::citext                    AS USUARIO,
    p.datacad                                   AS Data,
    rtrim(p.OBS)::citext                        AS OBS,
    p.ID_MOTOQUEIRO::text::citext               AS ID_MOTOQUEIRO
FROM pedido p
LEFT JOIN logradouro l ON l.ID_LOGRADOURO = p.id_logradouro
LEFT JOIN bairro b ON b.ID_BAIRRO = p.id_bairro
LEFT JOIN trajeto2009 t ON t.id_trajeto = p.id_trajeto
LEFT JOIN categoria_telefone ct ON ct.id_categoria = p.ID_CATEGORIA
LEFT JOIN usuario u ON u.id_usuario = p.ID_USUARIO
WHERE p.dt_cancelamento IS NULL;

DROP VIEW IF EXISTS vw_trajeto;
-- Every route once, with the day and night fares of its fare category; its readers order it.
CREATE VIEW vw_trajeto AS
SELECT
    t.id_trajeto                                AS id_trajeto,
    rtrim(t.trajeto)::citext                    AS TRAJETO,
    cv.valorDia                                 AS VALORDIA,
    cv.valorNoite                               AS VALORNOITE,
    rtrim(cv.Descricao)::citext                 AS DESCRICAO,
    t.id_categoria_Valor                        AS id_categoria_valor
FROM trajeto2009 t
LEFT JOIN categoria_valor cv ON cv.id_categoria_valor = t.id_categoria_Valor;

DROP VIEW IF EXISTS VW_Consulta_Pedido;
-- One row per order, as the movement list and the order search show it; the pickup address put
-- together here, the courier number as text (the reassignment writes it as text). Outer joins:
-- an order whose street, neighbourhood or route was never resolved still shows. CANCELADO: null
-- for an order in force; for one cancelled, the reason it was given.
CREATE VIEW VW_Consulta_Pedido AS
SELECT
    p.id_pedido                                 AS ID_PEDIDO,
    p.telefone                                  AS TELEFONE,
    p.solicitante                               AS SOLICITANTE,
    btrim(coalesce(rtrim(l.LOGRADOURO) || ' ', '')
          || coalesce(rtrim(l.NOME_LOGRADOURO), '')
          || coalesce(', ' || nullif(rtrim(p.numero), ''), '')
          || coalesce(' - ' || nullif(rtrim(p.complemento), ''), ''))::citext AS Endereco,
    p.antiga                                    AS ANTIGA,
    b.BAIRRO                                    AS BAIRRO,
    t.trajeto                                   AS TRAJETO,
    p.VALOR                                     AS VALOR,
    ct.categoria_telefone                       AS CATEGORIA_TELEFONE,
    u.usuario::citext                           AS USUARIO,
    p.datacad                                   AS Data,
    p.OBS                                       AS OBS,
    p.ID_MOTOQUEIRO::text::citext               AS ID_MOTOQUEIRO,
    CASE WHEN p.dt_cancelamento IS NOT NULL THEN
        coalesce((SELECT (a.motivo || coalesce(': ' || nullif(a.observacao, ''), ''))::citext
                  FROM pedido_alteracao a WHERE a.id_pedido = p.id_pedido AND a.tipo = 'CANCELAMENTO'
                  ORDER BY a.id_alteracao DESC LIMIT 1), 'CANCELADO'::citext) END AS CANCELADO
FROM pedido p
LEFT JOIN logradouro l ON l.ID_LOGRADOURO = p.id_logradouro
LEFT JOIN bairro b ON b.ID_BAIRRO = p.id_bairro
LEFT JOIN trajeto2009 t ON t.id_trajeto = p.id_trajeto
LEFT JOIN categoria_telefone ct ON ct.id_categoria = p.ID_CATEGORIA
LEFT JOIN usuario u ON u.id_usuario = p.ID_USUARIO;

DROP VIEW IF EXISTS VW_Consulta_Motoqueiro;
-- The couriers at work, for the courier list.
CREATE VIEW VW_Consulta_Motoqueiro AS
SELECT
    m.Nr_Matricula          AS Matricula,
    m.Nm_Motoqueiro         AS Nome,
    m.Ds_Endereco           AS Endereco,
    m.numero                AS Numero,
    m.Complemento           AS Complemento,
    m.Nm_Bairro             AS Bairro,
    m.Nr_CEP                AS Cep,
    m.Nm_Cidade             AS Cidade,
    m.Ds_Estado             AS UF,
    m.Ds_Foto               AS Foto,
    m.Nr_Telefone           AS Telefone,
    m.Nr_Celular            AS Celular,
    ec.Ds_Estado_Civil      AS Estado_Civel,
    m.VEICULO_ANO           AS Veiculo_Ano,
    m.Veiculoplaca          AS Placa,
    vc.cor                  AS Cor,
    vd.documentacao         AS Documentacao,
    vm.modelo               AS Modelo,
    t.Ds_Turno              AS Turno,
    m.Fl_Servico_Entrega    AS Fl_Servico_Entrega
FROM tb_motoqueiro m
LEFT JOIN tb_estado_civil ec ON ec.Cd_Estado_Civil = m.Cd_Estado_Civil
LEFT JOIN veiculo_cor vc ON vc.id_cor = m.Id_veiculocor
LEFT JOIN veiculo_documentacao vd ON vd.id_documentacao = m.Id_veiculo_Documentacao
LEFT JOIN veiculo_Modelo vm ON vm.id_modelo = m.Id_Veiculomodelo
LEFT JOIN tb_turno t ON t.Cd_Turno = m.Cd_Turno
WHERE m.Dt_Saida IS NULL;

DROP VIEW IF EXISTS VW_CAD_MOTOQUEIRO;
-- Every courier, working or gone (dt_saida set), with the daily category that prices a radio
-- rental and the debit limit; registration number and name first.
CREATE VIEW VW_CAD_MOTOQUEIRO AS
SELECT
    m.Nr_Matricula          AS matricula,
    m.Nm_Motoqueiro         AS nome,
    cm.Diaria               AS Diaria,
    cm.Vl_Categoria         AS Vl_Categoria,
    m.Vl_Limite_Debito      AS LIMITE_DEBITO,
    t.Ds_Turno              AS turno,
    m.Nr_Telefone           AS telefone,
    m.Nr_Celular            AS celular,
    m.Veiculoplaca          AS placa,
    m.Id_Categoria::integer AS id_categoria,
    m.Dt_Saida              AS dt_saida
FROM tb_motoqueiro m
LEFT JOIN tb_categoria_motoqueiro cm ON cm.Id_Categoria = m.Id_Categoria
LEFT JOIN tb_turno t ON t.Cd_Turno = m.Cd_Turno;
