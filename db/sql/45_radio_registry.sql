-- The radio registry's list: every radio, retired ones too, with its status and the courier who
-- holds it on an open rental (none when it is free).
DROP VIEW IF EXISTS VW_Consulta_Radio;
CREATE VIEW VW_Consulta_Radio AS
SELECT
    r.Cd_Radio              AS Radio,
    r.NR_SERIAL             AS Serial,
    r.Ds_Modelo             AS Modelo,
    r.Id_Status_Radio       AS Id_Status_Radio,
    s.Ds_Status_Radio       AS Status,
    l.Nr_Matricula          AS Matricula,
    m.Nm_Motoqueiro         AS Motoqueiro,
    r.Dt_Cadastro           AS Dt_Cadastro
FROM tb_radio r
LEFT JOIN tb_status_radio s ON s.Id_Status_Radio = r.Id_Status_Radio
LEFT JOIN tb_locacao_radio l ON l.Cd_Radio = r.Cd_Radio AND l.Id_Status_Radio = 2
LEFT JOIN tb_motoqueiro m ON m.Nr_Matricula = l.Nr_Matricula;
