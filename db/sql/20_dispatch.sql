-- Views of the call-taking area: the caller by telephone, the caller's last orders and the
-- route list with its fares.
-- Texts come back trimmed of trailing blanks, so that names built from them (the route
-- "ORIGEM/DESTINO") compare equal to the stored ones. Money and date-time columns read the
-- table column directly, so the client sees their declared type.

-- The customer under a telephone number: one row, or none for a number nobody registered.
-- Selected by fone or by telefone (both the key column, so either is a key lookup); the count
-- of calls is the telephone's row of tb_chamadas_telefone.
DROP VIEW IF EXISTS VW_CONSULTA_CLIENTE_TEL;
CREATE VIEW VW_CONSULTA_CLIENTE_TEL AS
SELECT
    c.TELEFONE                          AS TELEFONE,
    c.TELEFONE                          AS fone,
    rtrim(c.NOME)                       AS nome,
    rtrim(l.LOGRADOURO)                 AS logradouro,
    rtrim(l.NOME_LOGRADOURO)            AS nome_logradouro,
    rtrim(c.NUMERO)                     AS numero,
    rtrim(c.ANTIGA)                     AS antiga,
    rtrim(c.COMPLEMENTO)                AS complemento,
    rtrim(b.BAIRRO)                     AS bairro,
    rtrim(ci.cidade)                    AS cidade,
    rtrim(c.UF)                         AS uf,
    rtrim(c.CEP)                        AS cep,
    rtrim(ct.categoria_telefone)        AS CATEGORIA_TELEFONE,
    coalesce((SELECT ch.chamadas FROM tb_chamadas_telefone ch WHERE ch.telefone = c.TELEFONE), 0)
                                        AS CHAMADAS,
    rtrim(b.PONTO)                      AS PONTO,
    c.ID_LOGRADOURO                     AS id_logradouro,
    c.ID_BAIRRO                         AS id_bairro,
    c.ID_CIDADE                         AS id_cidade,
    c.ID_CATEGORIA                      AS id_categoria,
    c.DATACAD                           AS DATACAD,
    rtrim(c.REFERENCIA)                 AS REFERENCIA,
    rtrim(u.usuario)                    AS USUARIO
FROM cliente c
LEFT JOIN logradouro l ON l.ID_LOGRADOURO = c.ID_LOGRADOURO
LEFT JOIN bairro b ON b.ID_BAIRRO = c.ID_BAIRRO
LEFT JOIN cidade ci ON ci.id_cidade = c.ID_CIDADE
LEFT JOIN categoria_telefone ct ON ct.id_categoria = c.ID_CATEGORIA
LEFT JOIN usuario u ON u.id_usuario = c.ID_USUARIO;

-- The count of orders of each telephone follows every order written, removed or moved to
-- another telephone, in the statement that does it.
DROP TRIGGER IF EXISTS tc_pedido_insert;
CREATE TRIGGER tc_pedido_insert AFTER INSERT ON pedido WHEN NEW.telefone IS NOT NULL
BEGIN
    INSERT INTO tb_chamadas_telefone (telefone, chamadas) VALUES (NEW.telefone, 1)
    ON CONFLICT (telefone) DO UPDATE SET chamadas = chamadas + 1;
END;

DROP TRIGGER IF EXISTS tc_pedido_delete;
CREATE TRIGGER tc_pedido_delete AFTER DELETE ON pedido WHEN OLD.telefone IS NOT NULL
BEGIN
    UPDATE tb_chamadas_telefone SET chamadas = chamadas - 1 WHERE telefone = OLD.telefone;
END;

DROP TRIGGER IF EXISTS tc_pedido_telefone;
CREATE TRIGGER tc_pedido_telefone AFTER UPDATE OF telefone ON pedido WHEN OLD.telefone IS NOT NEW.telefone
BEGIN
    UPDATE tb_chamadas_telefone SET chamadas = chamadas - 1 WHERE telefone = OLD.telefone;
    INSERT INTO tb_chamadas_telefone (telefone, chamadas) SELECT NEW.telefone, 1 WHERE NEW.telefone IS NOT NULL
    ON CONFLICT (telefone) DO UPDATE SET chamadas = chamadas + 1;
END;

-- Orders in force with the names of what they refer to: a cancelled order is no trip of the
-- caller's to take again. A caller's newest orders are read through the pedido(telefone,
-- id_pedido) index.
DROP VIEW IF EXISTS VW_PEDIDO_NEW;
CREATE VIEW VW_PEDIDO_NEW AS
SELECT
    p.id_pedido                         AS ID_PEDIDO,
    p.telefone                          AS TELEFONE,
    rtrim(p.solicitante)                AS SOLICITANTE,
    trim(coalesce(rtrim(l.LOGRADOURO), '') || ' ' || coalesce(rtrim(l.NOME_LOGRADOURO), ''))
        || coalesce(', ' || rtrim(p.numero), '')
                                        AS "ENDEREÇO",
    rtrim(p.antiga)                     AS ANTIGA,
    rtrim(b.BAIRRO)                     AS BAIRRO,
    rtrim(t.trajeto)                    AS TRAJETO,
    p.VALOR                             AS VALOR,
    rtrim(ct.categoria_telefone)        AS CATEGORIA_TELEFONE,
    rtrim(u.usuario)                    AS USUARIO,
    p.datacad                           AS Data,
    rtrim(p.OBS)                        AS OBS,
    CAST(p.ID_MOTOQUEIRO AS CHAR(4))    AS ID_MOTOQUEIRO
FROM pedido p
LEFT JOIN logradouro l ON l.ID_LOGRADOURO = p.id_logradouro
LEFT JOIN bairro b ON b.ID_BAIRRO = p.id_bairro
LEFT JOIN trajeto2009 t ON t.id_trajeto = p.id_trajeto
LEFT JOIN categoria_telefone ct ON ct.id_categoria = p.ID_CATEGORIA
LEFT JOIN usuario u ON u.id_usuario = p.ID_USUARIO
WHERE p.dt_cancelamento IS NULL;

-- Every route once, with the day and night fares of its fare category; its readers order it.
DROP VIEW IF EXISTS vw_trajeto;
CREATE VIEW vw_trajeto AS
SELECT
    t.id_trajeto                        AS id_trajeto,
    rtrim(t.trajeto)                    AS TRAJETO,
    cv.valorDia                         AS VALORDIA,
    cv.valorNoite                       AS VALORNOITE,
    rtrim(cv.Descricao)                 AS DESCRICAO,
    t.id_categoria_Valor                AS id_categoria_valor
FROM trajeto2009 t
LEFT JOIN categoria_valor cv ON cv.id_categoria_valor = t.id_categoria_Valor;
