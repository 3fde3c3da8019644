-- The operators' registry: an operator added, his password reset, his level changed, deactivated
-- or active again. As the embedded stand-ins (db/procs_operators.cpp): names found case aside, as
-- the login finds them; only the verifier the client made is kept; the last active administrator
-- keeps his level and stays active, nobody deactivates himself; every refusal before anything is
-- written. The active administrators' rows are locked before they are counted, so two seats
-- cannot each take away one of the last two.

DROP VIEW IF EXISTS VW_Consulta_Usuario;
-- The operators as the back office lists them; never their password verifiers.
CREATE VIEW VW_Consulta_Usuario AS
SELECT
    u.id_usuario        AS id_usuario,
    rtrim(u.usuario)    AS usuario,
    u.acesso::text      AS acesso,
    u.fl_ativo          AS fl_ativo,
    u.Dt_Cadastro       AS Dt_Cadastro
FROM usuario u;

CREATE OR REPLACE FUNCTION dbo.operator_name(value text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    v_name text := btrim(coalesce(value, ''), ' ');
BEGIN
    IF v_name = '' THEN
        RAISE EXCEPTION 'Informe o nome do operador !';
    END IF;
    IF length(v_name) > 20 THEN
        RAISE EXCEPTION 'O nome do operador deve ter até 20 caracteres !';
    END IF;
    RETURN v_name;
END $$;

CREATE OR REPLACE FUNCTION dbo.operator_level(typed integer) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    IF typed = 3 THEN RETURN '3'; END IF;
    IF typed IN (1, 2) THEN RETURN '1'; END IF;
    RAISE EXCEPTION 'O nível de acesso deve ser 1 (operador) ou 3 (administrador) !';
END $$;

CREATE OR REPLACE FUNCTION dbo.operator_verifier(procedure_name text, senha text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    -- chr(36): a dollar sign, which would end this function's text here.
    IF senha IS NULL OR left(senha, 10) <> chr(36) || 'argon2id' || chr(36) THEN
        RAISE EXCEPTION '%: a senha deve chegar cifrada pelo programa.', procedure_name;
    END IF;
    RETURN senha;
END $$;

-- The operator of that name, his row locked; a refusal when there is none.
CREATE OR REPLACE FUNCTION dbo.operator_row(value text) RETURNS usuario
LANGUAGE plpgsql VOLATILE SET search_path = dbo, public, pg_temp AS $$
DECLARE
    v_name text := btrim(coalesce(value, ''), ' ');
    v_row usuario;
BEGIN
    SELECT * INTO v_row FROM usuario u WHERE upper(rtrim(u.usuario)) = upper(v_name) FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Operador % não cadastrado !', v_name;
    END IF;
    RETURN v_row;
END $$;

-- Whether an active operator other than this one has level 3 (the active administrators locked).
CREATE OR REPLACE FUNCTION dbo.another_administrator(id integer) RETURNS boolean
LANGUAGE plpgsql VOLATILE SET search_path = dbo, public, pg_temp AS $$
DECLARE
    others integer;
BEGIN
    SELECT count(*) INTO others FROM (
        SELECT 1 FROM usuario u WHERE btrim(u.acesso) = '3' AND u.fl_ativo AND u.id_usuario <> id FOR UPDATE) a;
    RETURN others > 0;
END $$;

DROP FUNCTION IF EXISTS proc_cad_usuario;
CREATE FUNCTION proc_cad_usuario(aUsuario text DEFAULT NULL, aSenha text DEFAULT NULL,
                                 aAcesso integer DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    v_name text := dbo.operator_name(aUsuario);
    v_senha text := dbo.operator_verifier('proc_cad_usuario', aSenha);
    v_level text := dbo.operator_level(aAcesso);
BEGIN
    -- Two seats adding the same name: the second waits here and then sees the first.
    LOCK TABLE usuario IN SHARE ROW EXCLUSIVE MODE;
    IF EXISTS (SELECT 1 FROM usuario u WHERE upper(rtrim(u.usuario)) = upper(v_name)) THEN
        RAISE EXCEPTION 'O operador % já está cadastrado !', v_name;
    END IF;
    INSERT INTO usuario (usuario, senha, acesso, fl_ativo) VALUES (v_name, v_senha, v_level, true);
END $$;

DROP FUNCTION IF EXISTS proc_senha_usuario;
CREATE FUNCTION proc_senha_usuario(aUsuario text DEFAULT NULL, aSenha text DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    v_senha text := dbo.operator_verifier('proc_senha_usuario', aSenha);
    o usuario := dbo.operator_row(aUsuario);
BEGIN
    UPDATE usuario SET senha = v_senha WHERE id_usuario = o.id_usuario;
END $$;

-- With operators' own logins (mototaxi-admin user add) the operator's server login follows his row:
-- its level's role, and no login at all while he is deactivated (else psql would still let him in).
-- Only a login that is already an operator's is touched.
CREATE OR REPLACE FUNCTION dbo.keep_operator_login(o usuario) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
    v_role text := rtrim(o.usuario);
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles r ON r.oid = m.member
                   JOIN pg_roles b ON b.oid = m.roleid
                   WHERE r.rolname = v_role AND b.rolname IN ('mototaxi_nivel1', 'mototaxi_nivel3')) THEN
        RETURN;
    END IF;
    EXECUTE format('REVOKE mototaxi_nivel1, mototaxi_nivel3 FROM %I', v_role);
    EXECUTE format('GRANT %I TO %I', CASE WHEN btrim(o.acesso) = '3' THEN 'mototaxi_nivel3' ELSE 'mototaxi_nivel1' END,
                   v_role);
    EXECUTE format('ALTER ROLE %I %s', v_role, CASE WHEN o.fl_ativo THEN 'LOGIN' ELSE 'NOLOGIN' END);
END $$;

DROP FUNCTION IF EXISTS proc_nivel_usuario;
CREATE FUNCTION proc_nivel_usuario(aUsuario text DEFAULT NULL, aAcesso integer DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    v_level text := dbo.operator_level(aAcesso);
    o usuario := dbo.operator_row(aUsuario);
BEGIN
    IF btrim(o.acesso) = '3' AND o.fl_ativo AND v_level <> '3' AND NOT dbo.another_administrator(o.id_usuario) THEN
        RAISE EXCEPTION '% é o último administrador ativo e não pode perder o nível 3 !', rtrim(o.usuario);
    END IF;
    UPDATE usuario SET acesso = v_level WHERE id_usuario = o.id_usuario;
    o.acesso := v_level;
    PERFORM dbo.keep_operator_login(o);
END $$;

DROP FUNCTION IF EXISTS proc_ativa_usuario;
CREATE FUNCTION proc_ativa_usuario(aUsuario text DEFAULT NULL, aAtivo boolean DEFAULT NULL,
                                   aOperador integer DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    o usuario;
BEGIN
    IF aAtivo IS NULL THEN
        RAISE EXCEPTION 'proc_ativa_usuario: informe o operador e se fica ativo.';
    END IF;
    o := dbo.operator_row(aUsuario);
    IF NOT aAtivo THEN
        IF aOperador = o.id_usuario THEN
            RAISE EXCEPTION 'O operador não pode desativar a si mesmo !';
        END IF;
        IF btrim(o.acesso) = '3' AND o.fl_ativo AND NOT dbo.another_administrator(o.id_usuario) THEN
            RAISE EXCEPTION '% é o último administrador ativo e não pode ser desativado !', rtrim(o.usuario);
        END IF;
    END IF;
    UPDATE usuario SET fl_ativo = aAtivo WHERE id_usuario = o.id_usuario;
    o.fl_ativo := aAtivo;
    PERFORM dbo.keep_operator_login(o);
END $$;
