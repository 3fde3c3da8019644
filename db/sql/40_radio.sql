-- Views of the radio rental and of the couriers' money.

-- Every courier, working or gone (dt_saida set), with the daily category that prices a radio
-- rental and the debit limit. Registration number and name come first: the separate receipt
-- shows this view as it is. Columns read table columns directly so that the client sees
-- money as money and dates as dates.
DROP VIEW IF EXISTS VW_CAD_MOTOQUEIRO;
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
    m.Id_Categoria          AS id_categoria,
    m.Dt_Saida              AS dt_saida
FROM tb_motoqueiro m
LEFT JOIN tb_categoria_motoqueiro cm ON cm.Id_Categoria = m.Id_Categoria
LEFT JOIN tb_turno t ON t.Cd_Turno = m.Cd_Turno;
