-- Views opened by the data modules at start-up.

-- The couriers at work, for the courier list. Every column reads a table column directly, so
-- the client sees its declared type.
DROP VIEW IF EXISTS VW_Consulta_Motoqueiro;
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
