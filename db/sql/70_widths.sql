-- Text widths of the columns the program writes. SQLite keeps any length in a CHAR(n); the
-- company's server refuses a text longer than its column instead of cutting it, and so does this
-- database: the statement fails with the server's message and nothing of it is written.
-- Widths count characters, as the declared types give them.

DROP TRIGGER IF EXISTS tw_pedido_insert;
CREATE TRIGGER tw_pedido_insert BEFORE INSERT ON pedido
WHEN length(NEW.solicitante) > 50 OR length(NEW.numero) > 20 OR length(NEW.complemento) > 50
  OR length(NEW.antiga) > 20 OR length(NEW.OBS) > 200
BEGIN SELECT RAISE(ABORT, 'String or binary data would be truncated.'); END;

DROP TRIGGER IF EXISTS tw_pedido_update;
CREATE TRIGGER tw_pedido_update BEFORE UPDATE OF solicitante, numero, complemento, antiga, OBS ON pedido
WHEN length(NEW.solicitante) > 50 OR length(NEW.numero) > 20 OR length(NEW.complemento) > 50
  OR length(NEW.antiga) > 20 OR length(NEW.OBS) > 200
BEGIN SELECT RAISE(ABORT, 'String or binary data would be truncated.'); END;

DROP TRIGGER IF EXISTS tw_cliente_insert;
CREATE TRIGGER tw_cliente_insert BEFORE INSERT ON cliente
WHEN length(NEW.NOME) > 50 OR length(NEW.NUMERO) > 50 OR length(NEW.COMPLEMENTO) > 50
  OR length(NEW.ANTIGA) > 10 OR length(NEW.UF) > 20 OR length(NEW.CEP) > 50 OR length(NEW.REFERENCIA) > 300
BEGIN SELECT RAISE(ABORT, 'String or binary data would be truncated.'); END;

DROP TRIGGER IF EXISTS tw_cliente_update;
CREATE TRIGGER tw_cliente_update BEFORE UPDATE OF NOME, NUMERO, COMPLEMENTO, ANTIGA, UF, CEP, REFERENCIA ON cliente
WHEN length(NEW.NOME) > 50 OR length(NEW.NUMERO) > 50 OR length(NEW.COMPLEMENTO) > 50
  OR length(NEW.ANTIGA) > 10 OR length(NEW.UF) > 20 OR length(NEW.CEP) > 50 OR length(NEW.REFERENCIA) > 300
BEGIN SELECT RAISE(ABORT, 'String or binary data would be truncated.'); END;

DROP TRIGGER IF EXISTS tw_bairro_insert;
CREATE TRIGGER tw_bairro_insert BEFORE INSERT ON bairro
WHEN length(NEW.BAIRRO) > 50 OR length(NEW.PONTO) > 50
BEGIN SELECT RAISE(ABORT, 'String or binary data would be truncated.'); END;

DROP TRIGGER IF EXISTS tw_bairro_update;
CREATE TRIGGER tw_bairro_update BEFORE UPDATE OF BAIRRO, PONTO ON bairro
WHEN length(NEW.BAIRRO) > 50 OR length(NEW.PONTO) > 50
BEGIN SELECT RAISE(ABORT, 'String or binary data would be truncated.'); END;

DROP TRIGGER IF EXISTS tw_funcionario_insert;
CREATE TRIGGER tw_funcionario_insert BEFORE INSERT ON tb_funcionario
WHEN length(NEW.nm_funcionario) > 100 OR length(NEW.Ds_Endereco) > 100 OR length(NEW.Nm_Bairro) > 100
  OR length(NEW.Ds_Email) > 100
BEGIN SELECT RAISE(ABORT, 'String or binary data would be truncated.'); END;

DROP TRIGGER IF EXISTS tw_radio_parceiro_insert;
CREATE TRIGGER tw_radio_parceiro_insert BEFORE INSERT ON tb_Radio_Parceiro
WHEN length(NEW.radio) > 20 OR length(NEW.ParceiroDia) > 20 OR length(NEW.Parceironoite) > 20
BEGIN SELECT RAISE(ABORT, 'String or binary data would be truncated.'); END;

DROP TRIGGER IF EXISTS tw_radio_parceiro_update;
CREATE TRIGGER tw_radio_parceiro_update BEFORE UPDATE OF radio, ParceiroDia, Parceironoite ON tb_Radio_Parceiro
WHEN length(NEW.radio) > 20 OR length(NEW.ParceiroDia) > 20 OR length(NEW.Parceironoite) > 20
BEGIN SELECT RAISE(ABORT, 'String or binary data would be truncated.'); END;
