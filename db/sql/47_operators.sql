-- The operators as the back office lists them: name, level and whether he may log in; the
-- password verifiers stay in the table.
DROP VIEW IF EXISTS VW_Consulta_Usuario;
CREATE VIEW VW_Consulta_Usuario AS
SELECT
    u.id_usuario            AS id_usuario,
    rtrim(u.usuario)        AS usuario,
    u.acesso                AS acesso,
    u.fl_ativo              AS fl_ativo,
    u.Dt_Cadastro           AS Dt_Cadastro
FROM usuario u;
