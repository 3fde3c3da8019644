-- Procedures of the dispatch windows, the order follow-up and the registries.

-- The radios on rent now, one row each, by radio number. radiomoto is the line the switchboard
-- shows for the rental: radio, courier number and name.
DROP FUNCTION IF EXISTS prs_radio_locado;
CREATE FUNCTION prs_radio_locado()
RETURNS TABLE ("Nr_Matricula" integer, "radiomoto" text, "Cd_Radio" integer, "Nm_Motoqueiro" text,
               "Id_Locacao" integer, "Dt_Locacao" timestamp(0))
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT l.Nr_Matricula,
           'Rádio ' || l.Cd_Radio || ' - ' || l.Nr_Matricula || ' ' || coalesce(rtrim(m.Nm_Motoqueiro), ''),
           l.Cd_Radio, rtrim(m.Nm_Motoqueiro), l.Id_Locacao, l.Dt_Locacao
    FROM tb_locacao_radio l
    LEFT JOIN tb_motoqueiro m ON m.Nr_Matricula = l.Nr_Matricula
    WHERE l.Id_Status_Radio = 2 ORDER BY l.Cd_Radio;
END $$;

-- The orders registered from the first moment to the last, both included, oldest first.
DROP FUNCTION IF EXISTS proc_consulta_Pedido;
CREATE FUNCTION proc_consulta_Pedido(dataI text DEFAULT NULL, dataF text DEFAULT NULL)
RETURNS TABLE ("ID_PEDIDO" integer, "TELEFONE" integer, "SOLICITANTE" text, "ENDEREÇO" text, "ANTIGA" text,
               "BAIRRO" text, "TRAJETO" text, "VALOR" numeric, "CATEGORIA_TELEFONE" text, "USUARIO" text,
               "OBS" text, "ID_MOTOQUEIRO" text, "DAtacad" timestamp(0), "CANCELADO" text)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT v.ID_PEDIDO, v.TELEFONE, v.SOLICITANTE::text, v.Endereco::text, v.ANTIGA::text, v.BAIRRO::text,
           v.TRAJETO::text, v.VALOR::numeric, v.CATEGORIA_TELEFONE::text, v.USUARIO::text, v.OBS::text,
           v.ID_MOTOQUEIRO::text, v.Data, v.CANCELADO::text
    FROM VW_Consulta_Pedido v
    WHERE v.Data >= dbo.ydm($1) AND v.Data <= dbo.ydm($2)
    ORDER BY v.Data, v.ID_PEDIDO;
END $$;

-- Every customer, by name, with the number of orders taken from the customer's telephone (its
-- row of tb_chamadas_telefone). TELEFONE_1 is the number under which those orders were found (null for one who never called).
DROP FUNCTION IF EXISTS proc_consulta_DadosCliente;
CREATE FUNCTION proc_consulta_DadosCliente()
RETURNS TABLE ("DataCad" timestamp(0), "TELEFONE" integer, "NOME" text, "LOGRADOURO" text, "Endereco" text,
               "COMPLEMENTO" text, "ANTIGA" text, "BAIRRO" text, "CIDADE" text, "CEP" text,
               "CATEGORIA_TELEFONE" text, "USUARIO" text, "REFERENCIA" text, "TELEFONE_1" integer,
               "CHAMADAS" integer, "PONTO" text, "UF" text)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT c.DATACAD, c.TELEFONE, c.NOME::text, l.LOGRADOURO::text,
           btrim(coalesce(rtrim(l.NOME_LOGRADOURO), '') || coalesce(', ' || nullif(rtrim(c.NUMERO), ''), '')),
           c.COMPLEMENTO::text, c.ANTIGA::text, b.BAIRRO::text, cd.cidade::text, c.CEP::text,
           ct.categoria_telefone::text, u.usuario::text, c.REFERENCIA::text, pc.telefone,
           coalesce(pc.chamadas, 0)::integer, b.PONTO::text, c.UF::text
    FROM cliente c
    LEFT JOIN logradouro l ON l.ID_LOGRADOURO = c.ID_LOGRADOURO
    LEFT JOIN bairro b ON b.ID_BAIRRO = c.ID_BAIRRO
    LEFT JOIN cidade cd ON cd.id_cidade = c.ID_CIDADE
    LEFT JOIN categoria_telefone ct ON ct.id_categoria = c.ID_CATEGORIA
    LEFT JOIN usuario u ON u.id_usuario = c.ID_USUARIO
    LEFT JOIN tb_chamadas_telefone pc ON pc.telefone = c.TELEFONE AND pc.chamadas > 0
    ORDER BY c.NOME, c.TELEFONE;
END $$;

-- Streets whose address (kind and name, "RUA T-25") or whose name alone matches the pattern, so
-- that a street's name picked from the list finds it again. The pattern keeps the operator's "%"
-- and "_" as wildcards. No pattern, no rows.
DROP FUNCTION IF EXISTS PROC_CONSULTA_LOGRADOURO;
CREATE FUNCTION PROC_CONSULTA_LOGRADOURO(ENDERECO text DEFAULT NULL)
RETURNS TABLE ("ID_LOGRADOURO" integer, "LOGRADOURO" text, "NOME_LOGRADOURO" text, "ENDERECO" text,
               "ID_BAIRRO" integer, "BAIRRO_INICIO" text, "BAIRRO_FIM" text, "REFERENCIA" text, "CIDADE" text,
               "UF" text, "CEP" text, "ANTIGA" text, "id_cidade" integer)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT s.ID_LOGRADOURO, s.LOGRADOURO::text, s.NOME_LOGRADOURO::text, s.endereco, s.ID_BAIRRO,
           s.BAIRRO_INICIO::text, s.BAIRRO_FIM::text, s.REFERENCIA::text, s.CIDADE::text, s.UF::text, s.CEP::text,
           s.ANTIGA::text, s.id_cidade
    FROM (SELECT lg.*, btrim(coalesce(rtrim(lg.LOGRADOURO) || ' ', '') || coalesce(rtrim(lg.NOME_LOGRADOURO), ''))
                 AS endereco
          FROM logradouro lg) s
    WHERE s.endereco ILIKE $1 ESCAPE '' OR s.NOME_LOGRADOURO ILIKE $1 ESCAPE ''
    ORDER BY s.NOME_LOGRADOURO, s.ID_LOGRADOURO;
END $$;

-- Couriers of a shift who are not working: at work (no exit date) but holding no radio, since a
-- courier rides only with a rented radio; every column of the courier's row. Shift 5 asks for
-- every shift; 0 (no shift chosen) and unknown codes ask for none.
DROP FUNCTION IF EXISTS PRC_MOTOQUEIRO_AUSENTE;
CREATE FUNCTION PRC_MOTOQUEIRO_AUSENTE(turno integer DEFAULT NULL)
RETURNS SETOF tb_motoqueiro
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    IF coalesce($1, 0) < 1 OR $1 > 5 THEN
        RETURN;
    END IF;
    RETURN QUERY
    SELECT m.* FROM tb_motoqueiro m
    WHERE m.Dt_Saida IS NULL AND ($1 = 5 OR m.Cd_Turno = $1)
      AND NOT EXISTS (SELECT 1 FROM tb_locacao_radio l
                      WHERE l.Nr_Matricula = m.Nr_Matricula AND l.Id_Status_Radio = 2)
    ORDER BY m.Nr_Matricula;
END $$;

-- A neighbourhood by name and stand, the name stored without blanks around it. Lookups take the
-- first neighbourhood of a name, so a name already registered is refused, compared by its key
-- (dbo.chave_bairro, indexed: accents and case aside); two seats registering one name at once
-- wait for each other on the key.
DROP FUNCTION IF EXISTS proc_cad_bairro;
CREATE FUNCTION proc_cad_bairro(bairro text DEFAULT NULL, ponto text DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    nome text := btrim(coalesce($1, ''), ' ');
    chave text := dbo.chave_bairro(nome);
BEGIN
    IF nome = '' THEN
        RAISE EXCEPTION 'proc_cad_bairro: informe o nome do bairro.';
    END IF;
    IF char_length(nome) > 50 THEN
        RAISE EXCEPTION 'proc_cad_bairro: o nome do bairro passa de 50 caracteres.';
    END IF;
    IF char_length(coalesce($2, '')) > 10 THEN
        RAISE EXCEPTION 'proc_cad_bairro: o ponto passa de 10 caracteres.';
    END IF;
    PERFORM pg_advisory_xact_lock(hashtext('bairro:' || chave));
    IF EXISTS (SELECT 1 FROM bairro b WHERE dbo.chave_bairro(b.BAIRRO) = chave) THEN
        RAISE EXCEPTION 'proc_cad_bairro: o bairro % já está cadastrado.', nome;
    END IF;
    INSERT INTO bairro (BAIRRO, PONTO) VALUES (nome, $2);
END $$;

-- A telephone handed over as text: blank is no number; otherwise digits only, within an int.
CREATE OR REPLACE FUNCTION dbo.telephone_value(procedure_name text, parameter text, given text) RETURNS integer
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    IF btrim(coalesce(given, '')) = '' THEN
        RETURN NULL;
    END IF;
    IF btrim(given) !~ '^[0-9]{1,10}$' OR btrim(given)::bigint > 2147483647 THEN
        RAISE EXCEPTION '%: o telefone informado em % não é um número válido: ''%''.', procedure_name, parameter, given;
    END IF;
    RETURN btrim(given)::integer;
END $$;

-- An employee. The telephones come as the typed texts: blank is no number, anything but digits is
-- refused here with the parameter named.
DROP FUNCTION IF EXISTS PROC_CAD_FUNCIONARIO;
CREATE FUNCTION PROC_CAD_FUNCIONARIO(NOME text DEFAULT NULL, ENDERECO text DEFAULT NULL, BAIRRO text DEFAULT NULL,
                                     TELEFONE text DEFAULT NULL, CELULAR text DEFAULT NULL, EMAIL text DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    IF btrim(coalesce($1, '')) = '' THEN
        RAISE EXCEPTION 'PROC_CAD_FUNCIONARIO: informe o nome do funcionário.';
    END IF;
    IF char_length($1) > 100 OR char_length($2) > 100 OR char_length($3) > 100 OR char_length($6) > 100 THEN
        RAISE EXCEPTION 'PROC_CAD_FUNCIONARIO: os textos vão até 100 caracteres.';
    END IF;
    INSERT INTO tb_funcionario (nm_funcionario, Ds_Endereco, Nm_Bairro, Nr_Telefone, Nr_Celular, Ds_Email)
    VALUES ($1, $2, $3, dbo.telephone_value('PROC_CAD_FUNCIONARIO', '@TELEFONE', $4),
            dbo.telephone_value('PROC_CAD_FUNCIONARIO', '@CELULAR', $5), $6);
END $$;
