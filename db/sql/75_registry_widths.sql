-- Text widths of the back office's registries (couriers, their categories, radios), held as
-- 70_widths.sql holds those of the other columns the program writes.

DROP TRIGGER IF EXISTS tw_motoqueiro_insert;
CREATE TRIGGER tw_motoqueiro_insert BEFORE INSERT ON tb_motoqueiro
WHEN length(NEW.Nm_Motoqueiro) > 80 OR length(NEW.Ds_Endereco) > 100 OR length(NEW.numero) > 10
  OR length(NEW.Complemento) > 20 OR length(NEW.Nm_Bairro) > 40 OR length(NEW.Nm_Cidade) > 40
  OR length(NEW.Ds_Origem) > 30 OR length(NEW.Ds_Estado) > 2 OR length(NEW.Nr_Telefone) > 100
  OR length(NEW.Nr_CPF) > 30 OR length(NEW.Ds_Identidade) > 20 OR length(NEW.Nm_Pai) > 80
  OR length(NEW.Nm_Mae) > 80 OR length(NEW.Cd_Categoria_CNH) > 10 OR length(NEW.Ds_Email) > 40
  OR length(NEW.Nr_CNH) > 13 OR length(NEW.Qt_Colete) > 20 OR length(NEW.Nr_Celular) > 40
  OR length(NEW.Ds_Saida) > 80 OR length(NEW.Ds_OBS) > 200 OR length(NEW.Veiculoplaca) > 50
  OR length(NEW.Ds_Orgao_Emissor_RG) > 20 OR length(NEW.VEICULO_ANO) > 15
BEGIN SELECT RAISE(ABORT, 'String or binary data would be truncated.'); END;

DROP TRIGGER IF EXISTS tw_motoqueiro_update;
CREATE TRIGGER tw_motoqueiro_update BEFORE UPDATE OF Nm_Motoqueiro, Ds_Endereco, numero, Complemento,
    Nm_Bairro, Nm_Cidade, Ds_Origem, Ds_Estado, Nr_Telefone, Nr_CPF, Ds_Identidade, Nm_Pai, Nm_Mae,
    Cd_Categoria_CNH, Ds_Email, Nr_CNH, Qt_Colete, Nr_Celular, Ds_Saida, Ds_OBS, Veiculoplaca,
    Ds_Orgao_Emissor_RG, VEICULO_ANO ON tb_motoqueiro
WHEN length(NEW.Nm_Motoqueiro) > 80 OR length(NEW.Ds_Endereco) > 100 OR length(NEW.numero) > 10
  OR length(NEW.Complemento) > 20 OR length(NEW.Nm_Bairro) > 40 OR length(NEW.Nm_Cidade) > 40
  OR length(NEW.Ds_Origem) > 30 OR length(NEW.Ds_Estado) > 2 OR length(NEW.Nr_Telefone) > 100
  OR length(NEW.Nr_CPF) > 30 OR length(NEW.Ds_Identidade) > 20 OR length(NEW.Nm_Pai) > 80
  OR length(NEW.Nm_Mae) > 80 OR length(NEW.Cd_Categoria_CNH) > 10 OR length(NEW.Ds_Email) > 40
  OR length(NEW.Nr_CNH) > 13 OR length(NEW.Qt_Colete) > 20 OR length(NEW.Nr_Celular) > 40
  OR length(NEW.Ds_Saida) > 80 OR length(NEW.Ds_OBS) > 200 OR length(NEW.Veiculoplaca) > 50
  OR length(NEW.Ds_Orgao_Emissor_RG) > 20 OR length(NEW.VEICULO_ANO) > 15
BEGIN SELECT RAISE(ABORT, 'String or binary data would be truncated.'); END;

DROP TRIGGER IF EXISTS tw_categoria_motoqueiro_insert;
CREATE TRIGGER tw_categoria_motoqueiro_insert BEFORE INSERT ON tb_categoria_motoqueiro
WHEN length(NEW.Diaria) > 30
BEGIN SELECT RAISE(ABORT, 'String or binary data would be truncated.'); END;

DROP TRIGGER IF EXISTS tw_categoria_motoqueiro_update;
CREATE TRIGGER tw_categoria_motoqueiro_update BEFORE UPDATE OF Diaria ON tb_categoria_motoqueiro
WHEN length(NEW.Diaria) > 30
BEGIN SELECT RAISE(ABORT, 'String or binary data would be truncated.'); END;

DROP TRIGGER IF EXISTS tw_radio_insert;
CREATE TRIGGER tw_radio_insert BEFORE INSERT ON tb_radio
WHEN length(NEW.NR_SERIAL) > 20 OR length(NEW.Ds_Modelo) > 30
BEGIN SELECT RAISE(ABORT, 'String or binary data would be truncated.'); END;

DROP TRIGGER IF EXISTS tw_radio_update;
CREATE TRIGGER tw_radio_update BEFORE UPDATE OF NR_SERIAL, Ds_Modelo ON tb_radio
WHEN length(NEW.NR_SERIAL) > 20 OR length(NEW.Ds_Modelo) > 30
BEGIN SELECT RAISE(ABORT, 'String or binary data would be truncated.'); END;
