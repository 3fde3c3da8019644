-- The six views the program reads, made anew at each install (the installer runs this file in
-- one transaction, so seats never miss a view; the role script grants on them again after).
-- Texts come back trimmed where the embedded views trim them; money, date-time and integer
-- columns read their table column directly.

DROP VIEW IF EXISTS dbo.VW_CONSULTA_CLIENTE_TEL;
GO
-- The customer under a telephone number; selected by fone or by telefone (both the key). The
-- count of calls is the telephone's row of dbo.tb_chamadas_telefone.
CREATE VIEW dbo.VW_CONSULTA_CLIENTE_TEL AS
SELECT
    c.TELEFONE                          AS TELEFONE,
    c.TELEFONE                          AS fone,
    RTRIM(c.NOME)                       AS nome,
    RTRIM(l.LOGRADOURO)                 AS logradouro,
    RTRIM(l.NOME_LOGRADOURO)            AS nome_logradouro,
    RTRIM(c.NUMERO)                     AS numero,
    RTRIM(c.ANTIGA)                     AS antiga,
    RTRIM(c.COMPLEMENTO)                AS complemento,
    RTRIM(b.BAIRRO)                     AS bairro,
    RTRIM(ci.cidade)                    AS cidade,
    RTRIM(c.UF)                         AS uf,
    RTRIM(c.CEP)                        AS cep,
    RTRIM(ct.categoria_telefone)        AS CATEGORIA_TELEFONE,
    ISNULL((SELECT ch.chamadas FROM dbo.tb_chamadas_telefone ch WHERE ch.telefone = c.TELEFONE), 0)
                                        AS CHAMADAS,
    RTRIM(b.PONTO)                      AS PONTO,
    c.ID_LOGRADOURO                     AS id_logradouro,
    c.ID_BAIRRO                         AS id_bairro,
    c.ID_CIDADE                         AS id_cidade,
    c.ID_CATEGORIA                      AS id_categoria,
    c.DATACAD                           AS DATACAD,
    RTRIM(c.REFERENCIA)                 AS REFERENCIA,
    RTRIM(u.usuario)                    AS USUARIO
FROM dbo.cliente c
LEFT JOIN dbo.logradouro l ON l.ID_LOGRADOURO = c.ID_LOGRADOURO
LEFT JOIN dbo.bairro b ON b.ID_BAIRRO = c.ID_BAIRRO
LEFT JOIN dbo.cidade ci ON ci.id_cidade = c.ID_CIDADE
LEFT JOIN dbo.categoria_telefone ct ON ct.id_categoria = c.ID_CATEGORIA
LEFT JOIN dbo.usuario u ON u.id_usuario = c.ID_USUARIO;
GO

DROP VIEW IF EXISTS dbo.VW_PEDIDO_NEW;
GO
-- Orders in force with the names of what they refer to (a cancelled order is no trip of the
-- caller's to take again); a caller's newest read through ix_pedido_telefone.
CREATE VIEW dbo.VW_PEDIDO_NEW AS
SELECT
    p.id_pedido                         AS ID_PEDIDO,
    p.telefone                          AS TELEFONE,
    RTRIM(p.solicitante)                AS SOLICITANTE,
    LTRIM(RTRIM(ISNULL(RTRIM(l.LOGRADOURO), '') + ' ' + ISNULL(RTRIM(l.NOME_LOGRADOURO), '')))
        + ISNULL(', ' + RTRIM(p.numero), '')
                                        AS [ENDEREÇO],
    RTRIM(p.antiga)                     AS ANTIGA,
    RTRIM(b.BAIRRO)                     AS BAIRRO,
    RTRIM(t.trajeto)                    AS TRAJETO,
    p.VALOR                             AS VALOR,
    RTRIM(ct.categoria_telefone)        AS CATEGORIA_TELEFONE,
    RTRIM(u.usuario)                    AS USUARIO,
    p.datacad                           AS Data,
    RTRIM(p.OBS)                        AS OBS,
    CAST(p.ID_MOTOQUEIRO AS char(4))    AS ID_MOTOQUEIRO
FROM dbo.pedido p
LEFT JOIN dbo.logradouro l ON l.ID_LOGRADOURO = p.id_logradouro
LEFT JOIN dbo.bairro b ON b.ID_BAIRRO = p.id_bairro
LEFT JOIN dbo.trajeto2009 t ON t.id_trajeto = p.id_trajeto
LEFT JOIN dbo.categoria_telefone ct ON ct.id_categoria = p.ID_CATEGORIA
LEFT JOIN dbo.usuario u ON u.id_usuario = p.ID_USUARIO
WHERE p.dt_cancelamento IS NULL;
GO

DROP VIEW IF EXISTS dbo.VW_Consulta_Pedido;
GO
-- One row per order as the movement list and the order search show it; the courier number goes
-- out as text because the reassignment writes it as text. CANCELADO: null for an order in force;
-- for one cancelled, the reason it was given.
CREATE VIEW dbo.VW_Consulta_Pedido AS
SELECT
    p.id_pedido                 AS ID_PEDIDO,
    p.telefone                  AS TELEFONE,
    p.solicitante               AS SOLICITANTE,
    LTRIM(RTRIM(ISNULL(RTRIM(l.LOGRADOURO) + ' ', '')
         + ISNULL(RTRIM(l.NOME_LOGRADOURO), '')
         + ISNULL(', ' + NULLIF(RTRIM(p.numero), ''), '')
         + ISNULL(' - ' + NULLIF(RTRIM(p.complemento), ''), '')))
                                AS Endereco,
    p.antiga                    AS ANTIGA,
    b.BAIRRO                    AS BAIRRO,
    t.trajeto                   AS TRAJETO,
    p.VALOR                     AS VALOR,
    ct.categoria_telefone       AS CATEGORIA_TELEFONE,
    u.usuario                   AS USUARIO,
    p.datacad                   AS Data,
    p.OBS                       AS OBS,
    CAST(p.ID_MOTOQUEIRO AS varchar(11)) AS ID_MOTOQUEIRO,
    CASE WHEN p.dt_cancelamento IS NOT NULL THEN
        ISNULL((SELECT TOP (1) a.motivo + ISNULL(': ' + NULLIF(a.observacao, ''), '') FROM dbo.pedido_alteracao a
                WHERE a.id_pedido = p.id_pedido AND a.tipo = 'CANCELAMENTO' ORDER BY a.id_alteracao DESC),
               'CANCELADO') END AS CANCELADO
FROM dbo.pedido p
LEFT JOIN dbo.logradouro l ON l.ID_LOGRADOURO = p.id_logradouro
LEFT JOIN dbo.bairro b ON b.ID_BAIRRO = p.id_bairro
LEFT JOIN dbo.trajeto2009 t ON t.id_trajeto = p.id_trajeto
LEFT JOIN dbo.categoria_telefone ct ON ct.id_categoria = p.ID_CATEGORIA
LEFT JOIN dbo.usuario u ON u.id_usuario = p.ID_USUARIO;
GO

DROP VIEW IF EXISTS dbo.vw_trajeto;
GO
-- Every route once with the fares of its category. A view has no order on SQL Server (not even
-- under TOP): its readers say "order by TRAJETO".
CREATE VIEW dbo.vw_trajeto AS
SELECT
    t.id_trajeto                        AS id_trajeto,
    RTRIM(t.trajeto)                    AS TRAJETO,
    cv.valorDia                         AS VALORDIA,
    cv.valorNoite                       AS VALORNOITE,
    RTRIM(cv.Descricao)                 AS DESCRICAO,
    t.id_categoria_Valor                AS id_categoria_valor
FROM dbo.trajeto2009 t
LEFT JOIN dbo.categoria_valor cv ON cv.id_categoria_valor = t.id_categoria_Valor;
GO

DROP VIEW IF EXISTS dbo.VW_Consulta_Motoqueiro;
GO
-- The couriers at work, for the courier list; its reader orders by registration number.
CREATE VIEW dbo.VW_Consulta_Motoqueiro AS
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
FROM dbo.tb_motoqueiro m
LEFT JOIN dbo.tb_estado_civil ec ON ec.Cd_Estado_Civil = m.Cd_Estado_Civil
LEFT JOIN dbo.veiculo_cor vc ON vc.id_cor = m.Id_veiculocor
LEFT JOIN dbo.veiculo_documentacao vd ON vd.id_documentacao = m.Id_veiculo_Documentacao
LEFT JOIN dbo.veiculo_Modelo vm ON vm.id_modelo = m.Id_Veiculomodelo
LEFT JOIN dbo.tb_turno t ON t.Cd_Turno = m.Cd_Turno
WHERE m.Dt_Saida IS NULL;
GO

DROP VIEW IF EXISTS dbo.VW_CAD_MOTOQUEIRO;
GO
-- Every courier, working or gone, with the daily category that prices a rental and the limit.
CREATE VIEW dbo.VW_CAD_MOTOQUEIRO AS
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
    CAST(m.Id_Categoria AS int) AS id_categoria,
    m.Dt_Saida              AS dt_saida
FROM dbo.tb_motoqueiro m
LEFT JOIN dbo.tb_categoria_motoqueiro cm ON cm.Id_Categoria = m.Id_Categoria
LEFT JOIN dbo.tb_turno t ON t.Cd_Turno = m.Cd_Turno;
GO

IF OBJECT_ID(N'dbo.tc_pedido_chamadas', N'TR') IS NULL
    EXEC (N'CREATE TRIGGER dbo.tc_pedido_chamadas ON dbo.pedido AFTER INSERT, UPDATE, DELETE AS SET NOCOUNT ON;');
GO
-- The count of orders of each telephone follows every order written, removed or moved to
-- another telephone, in the statement that does it. HOLDLOCK: two seats writing the first
-- orders of one telephone at once add up instead of both inserting its row.
ALTER TRIGGER dbo.tc_pedido_chamadas ON dbo.pedido AFTER INSERT, UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    -- An update that leaves the telephone alone adds and takes one: nothing to write.
    MERGE dbo.tb_chamadas_telefone WITH (HOLDLOCK) AS t
    USING (SELECT d.telefone, SUM(d.n) AS n
           FROM (SELECT telefone, 1 AS n FROM inserted WHERE telefone IS NOT NULL
                 UNION ALL
                 SELECT telefone, -1 AS n FROM deleted WHERE telefone IS NOT NULL) d
           GROUP BY d.telefone
           HAVING SUM(d.n) <> 0) AS c
       ON t.telefone = c.telefone
    WHEN MATCHED THEN UPDATE SET chamadas = t.chamadas + c.n
    WHEN NOT MATCHED THEN INSERT (telefone, chamadas) VALUES (c.telefone, c.n);
END;
GO
