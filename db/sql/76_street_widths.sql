-- Text widths of the street registry's writes (streets, old names, cities, telephone
-- categories), held as 70_widths.sql holds those of the other columns the program writes.

DROP TRIGGER IF EXISTS tw_logradouro_insert;
CREATE TRIGGER tw_logradouro_insert BEFORE INSERT ON logradouro
WHEN length(NEW.LOGRADOURO) > 10 OR length(NEW.NOME_LOGRADOURO) > 70 OR length(NEW.BAIRRO_INICIO) > 50
  OR length(NEW.BAIRRO_FIM) > 50 OR length(NEW.REFERENCIA) > 50 OR length(NEW.CIDADE) > 50
  OR length(NEW.UF) > 20 OR length(NEW.CEP) > 20
BEGIN SELECT RAISE(ABORT, 'String or binary data would be truncated.'); END;

DROP TRIGGER IF EXISTS tw_logradouro_update;
CREATE TRIGGER tw_logradouro_update BEFORE UPDATE OF LOGRADOURO, NOME_LOGRADOURO, BAIRRO_INICIO, BAIRRO_FIM,
    REFERENCIA, CIDADE, UF, CEP ON logradouro
WHEN length(NEW.LOGRADOURO) > 10 OR length(NEW.NOME_LOGRADOURO) > 70 OR length(NEW.BAIRRO_INICIO) > 50
  OR length(NEW.BAIRRO_FIM) > 50 OR length(NEW.REFERENCIA) > 50 OR length(NEW.CIDADE) > 50
  OR length(NEW.UF) > 20 OR length(NEW.CEP) > 20
BEGIN SELECT RAISE(ABORT, 'String or binary data would be truncated.'); END;

DROP TRIGGER IF EXISTS tw_rua_antiga_insert;
CREATE TRIGGER tw_rua_antiga_insert BEFORE INSERT ON RUA_ANTIGA
WHEN length(NEW.ANTIGA) > 70 OR length(NEW.NOME) > 80 OR length(NEW.BAIRRO) > 50 OR length(NEW.SETOR) > 20
  OR length(NEW.CEP) > 10
BEGIN SELECT RAISE(ABORT, 'String or binary data would be truncated.'); END;

DROP TRIGGER IF EXISTS tw_rua_antiga_update;
CREATE TRIGGER tw_rua_antiga_update BEFORE UPDATE OF ANTIGA, NOME, BAIRRO, SETOR, CEP ON RUA_ANTIGA
WHEN length(NEW.ANTIGA) > 70 OR length(NEW.NOME) > 80 OR length(NEW.BAIRRO) > 50 OR length(NEW.SETOR) > 20
  OR length(NEW.CEP) > 10
BEGIN SELECT RAISE(ABORT, 'String or binary data would be truncated.'); END;

DROP TRIGGER IF EXISTS tw_cidade_insert;
CREATE TRIGGER tw_cidade_insert BEFORE INSERT ON cidade
WHEN length(NEW.cidade) > 50 OR length(NEW.Uf) > 2
BEGIN SELECT RAISE(ABORT, 'String or binary data would be truncated.'); END;

DROP TRIGGER IF EXISTS tw_cidade_update;
CREATE TRIGGER tw_cidade_update BEFORE UPDATE OF cidade, Uf ON cidade
WHEN length(NEW.cidade) > 50 OR length(NEW.Uf) > 2
BEGIN SELECT RAISE(ABORT, 'String or binary data would be truncated.'); END;

DROP TRIGGER IF EXISTS tw_categoria_telefone_insert;
CREATE TRIGGER tw_categoria_telefone_insert BEFORE INSERT ON categoria_telefone
WHEN length(NEW.categoria_telefone) > 30
BEGIN SELECT RAISE(ABORT, 'String or binary data would be truncated.'); END;

DROP TRIGGER IF EXISTS tw_categoria_telefone_update;
CREATE TRIGGER tw_categoria_telefone_update BEFORE UPDATE OF categoria_telefone ON categoria_telefone
WHEN length(NEW.categoria_telefone) > 30
BEGIN SELECT RAISE(ABORT, 'String or binary data would be truncated.'); END;
