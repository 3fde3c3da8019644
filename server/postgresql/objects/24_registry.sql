-- The back office's registries: couriers joining, changed and leaving, their categories, and the
-- radios added, changed by hand and retired. As the embedded stand-ins (db/procs_couriers.cpp,
-- db/procs_radio_registry.cpp): texts stored trimmed, a blank box stored as none where the column
-- allows none and as an empty text where it does not; every refusal before anything is written.

DROP VIEW IF EXISTS VW_Consulta_Radio;
-- Every radio, retired ones too, with its status and the courier who holds it on an open rental.
CREATE VIEW VW_Consulta_Radio AS
SELECT
    r.Cd_Radio                  AS Radio,
    r.NR_SERIAL                 AS Serial,
    r.Ds_Modelo                 AS Modelo,
    r.Id_Status_Radio::integer  AS Id_Status_Radio,
    s.Ds_Status_Radio           AS Status,
    l.Nr_Matricula              AS Matricula,
    m.Nm_Motoqueiro             AS Motoqueiro,
    r.Dt_Cadastro               AS Dt_Cadastro
FROM tb_radio r
LEFT JOIN tb_status_radio s ON s.Id_Status_Radio = r.Id_Status_Radio
LEFT JOIN tb_locacao_radio l ON l.Cd_Radio = r.Cd_Radio AND l.Id_Status_Radio = 2
LEFT JOIN tb_motoqueiro m ON m.Nr_Matricula = l.Nr_Matricula;

-- A text trimmed of blanks; none when nothing is left.
CREATE OR REPLACE FUNCTION dbo.blank_as_null(value text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT nullif(btrim($1), '') $$;

-- The lowest number of four digits no courier has, those who left included: the rental window
-- looks a courier up from the fourth digit typed. None when all are taken.
DROP FUNCTION IF EXISTS prs_proxima_matricula;
CREATE FUNCTION prs_proxima_matricula()
RETURNS TABLE ("Nr_Matricula" integer)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM tb_motoqueiro WHERE Nr_Matricula = 1000) THEN 1000
           ELSE (SELECT min(m.Nr_Matricula + 1) FROM tb_motoqueiro m
                 WHERE m.Nr_Matricula BETWEEN 1000 AND 9998
                   AND NOT EXISTS (SELECT 1 FROM tb_motoqueiro n WHERE n.Nr_Matricula = m.Nr_Matricula + 1)) END;
END $$;

-- A courier joining (aNovo true) or his registry changed (aNovo false).
DROP FUNCTION IF EXISTS proc_cad_motoqueiro;
CREATE FUNCTION proc_cad_motoqueiro(
    aNovo boolean DEFAULT NULL, aMatricula integer DEFAULT NULL, aNome text DEFAULT NULL,
    aTurno integer DEFAULT NULL, aCategoria integer DEFAULT NULL, aLimiteDebito numeric DEFAULT NULL,
    aTelefone text DEFAULT NULL, aCelular text DEFAULT NULL, aEndereco text DEFAULT NULL,
    aNumero text DEFAULT NULL, aComplemento text DEFAULT NULL, aBairro text DEFAULT NULL,
    aCep integer DEFAULT NULL, aCidade text DEFAULT NULL, aUF text DEFAULT NULL, aCPF text DEFAULT NULL,
    aIdentidade text DEFAULT NULL, aOrgaoEmissor text DEFAULT NULL, aNascimento text DEFAULT NULL,
    aEstadoCivil integer DEFAULT NULL, aPai text DEFAULT NULL, aMae text DEFAULT NULL, aCNH text DEFAULT NULL,
    aCategoriaCNH text DEFAULT NULL, aValidadeCNH text DEFAULT NULL, aColete text DEFAULT NULL,
    aEntrega boolean DEFAULT NULL, aModelo integer DEFAULT NULL, aCor integer DEFAULT NULL,
    aConservacao integer DEFAULT NULL, aDocumentacao integer DEFAULT NULL, aPlaca text DEFAULT NULL,
    aAno text DEFAULT NULL, aEmail text DEFAULT NULL, aObs text DEFAULT NULL, aUsuario integer DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    nascimento timestamp(0) := dbo.ydm(aNascimento);
    validade timestamp(0) := dbo.ydm(aValidadeCNH);
    limite numeric := round(aLimiteDebito, 2);
BEGIN
    IF aNovo IS NULL OR aMatricula IS NULL OR aTurno IS NULL OR aCategoria IS NULL OR aLimiteDebito IS NULL
       OR aEstadoCivil IS NULL OR aUsuario IS NULL OR nascimento IS NULL OR validade IS NULL
       OR dbo.blank_as_null(aNome) IS NULL OR dbo.blank_as_null(aTelefone) IS NULL
       OR dbo.blank_as_null(aCPF) IS NULL OR dbo.blank_as_null(aCNH) IS NULL
       OR dbo.blank_as_null(aCategoriaCNH) IS NULL THEN
        RAISE EXCEPTION 'proc_cad_motoqueiro: informe matrícula, nome, turno, categoria, limite de débito, telefone, CPF, nascimento, estado civil e os dados da CNH.';
    END IF;
    IF aMatricula < 1 OR aMatricula > 9999 THEN
        RAISE EXCEPTION 'A matrícula deve ser um número de 1 a 9999 !';
    END IF;
    IF limite < 0 THEN
        RAISE EXCEPTION 'proc_cad_motoqueiro: o limite de débito não pode ser negativo.';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM tb_turno t WHERE t.Cd_Turno = aTurno) THEN
        RAISE EXCEPTION 'proc_cad_motoqueiro: turno desconhecido.';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM tb_categoria_motoqueiro cm WHERE cm.Id_Categoria = aCategoria) THEN
        RAISE EXCEPTION 'proc_cad_motoqueiro: categoria de motoqueiro desconhecida.';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM tb_estado_civil ec WHERE ec.Cd_Estado_Civil = aEstadoCivil) THEN
        RAISE EXCEPTION 'proc_cad_motoqueiro: estado civil desconhecido.';
    END IF;
    IF (aModelo IS NOT NULL AND NOT EXISTS (SELECT 1 FROM veiculo_Modelo v WHERE v.id_modelo = aModelo))
       OR (aCor IS NOT NULL AND NOT EXISTS (SELECT 1 FROM veiculo_cor v WHERE v.id_cor = aCor))
       OR (aConservacao IS NOT NULL
           AND NOT EXISTS (SELECT 1 FROM veiculo_conservacao v WHERE v.id_conservacao = aConservacao))
       OR (aDocumentacao IS NOT NULL
           AND NOT EXISTS (SELECT 1 FROM veiculo_documentacao v WHERE v.id_documentacao = aDocumentacao)) THEN
        RAISE EXCEPTION 'proc_cad_motoqueiro: modelo, cor, conservação ou documentação do veículo desconhecida.';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM usuario u WHERE u.id_usuario = aUsuario) THEN
        RAISE EXCEPTION 'proc_cad_motoqueiro: usuário desconhecido.';
    END IF;
    IF aNovo THEN
        IF EXISTS (SELECT 1 FROM tb_motoqueiro m WHERE m.Nr_Matricula = aMatricula) THEN
            RAISE EXCEPTION 'A matrícula % já está cadastrada !', aMatricula;
        END IF;
        BEGIN
            INSERT INTO tb_motoqueiro (
                Nm_Motoqueiro, Cd_Turno, Id_Categoria, Vl_Limite_Debito, Nr_Telefone, Nr_Celular, Ds_Endereco,
                numero, Complemento, Nm_Bairro, Nr_CEP, Nm_Cidade, Ds_Estado, Nr_CPF, Ds_Identidade,
                Ds_Orgao_Emissor_RG, Dt_Nascimento, Cd_Estado_Civil, Nm_Pai, Nm_Mae, Nr_CNH, Cd_Categoria_CNH,
                Dt_Validade_CNH, Qt_Colete, Fl_Servico_Entrega, Id_Veiculomodelo, Id_veiculocor,
                Id_veiculoConservacao, Id_veiculo_Documentacao, Veiculoplaca, VEICULO_ANO, Ds_Email, Ds_OBS,
                Nr_Matricula, Cd_Usuario, Dt_Cadastro)
            VALUES (
                btrim(aNome), aTurno, aCategoria, limite, btrim(aTelefone), dbo.blank_as_null(aCelular),
                dbo.blank_as_null(aEndereco), dbo.blank_as_null(aNumero), dbo.blank_as_null(aComplemento),
                dbo.blank_as_null(aBairro), coalesce(aCep, 0), dbo.blank_as_null(aCidade), dbo.blank_as_null(aUF),
                btrim(aCPF), coalesce(btrim(aIdentidade), ''), dbo.blank_as_null(aOrgaoEmissor), nascimento,
                aEstadoCivil, coalesce(btrim(aPai), ''), coalesce(btrim(aMae), ''), btrim(aCNH),
                btrim(aCategoriaCNH), validade, coalesce(btrim(aColete), ''), aEntrega, aModelo, aCor,
                aConservacao, aDocumentacao, dbo.blank_as_null(aPlaca), dbo.blank_as_null(aAno),
                dbo.blank_as_null(aEmail), dbo.blank_as_null(aObs), aMatricula, aUsuario, localtimestamp(0));
        EXCEPTION WHEN unique_violation THEN
            RAISE EXCEPTION 'A matrícula % já está cadastrada !', aMatricula;
        END;
    ELSE
        UPDATE tb_motoqueiro SET
            Nm_Motoqueiro = btrim(aNome), Cd_Turno = aTurno, Id_Categoria = aCategoria, Vl_Limite_Debito = limite,
            Nr_Telefone = btrim(aTelefone), Nr_Celular = dbo.blank_as_null(aCelular),
            Ds_Endereco = dbo.blank_as_null(aEndereco), numero = dbo.blank_as_null(aNumero),
            Complemento = dbo.blank_as_null(aComplemento), Nm_Bairro = dbo.blank_as_null(aBairro),
            Nr_CEP = coalesce(aCep, 0), Nm_Cidade = dbo.blank_as_null(aCidade), Ds_Estado = dbo.blank_as_null(aUF),
            Nr_CPF = btrim(aCPF), Ds_Identidade = coalesce(btrim(aIdentidade), ''),
            Ds_Orgao_Emissor_RG = dbo.blank_as_null(aOrgaoEmissor), Dt_Nascimento = nascimento,
            Cd_Estado_Civil = aEstadoCivil, Nm_Pai = coalesce(btrim(aPai), ''), Nm_Mae = coalesce(btrim(aMae), ''),
            Nr_CNH = btrim(aCNH), Cd_Categoria_CNH = btrim(aCategoriaCNH), Dt_Validade_CNH = validade,
            Qt_Colete = coalesce(btrim(aColete), ''), Fl_Servico_Entrega = aEntrega, Id_Veiculomodelo = aModelo,
            Id_veiculocor = aCor, Id_veiculoConservacao = aConservacao, Id_veiculo_Documentacao = aDocumentacao,
            Veiculoplaca = dbo.blank_as_null(aPlaca), VEICULO_ANO = dbo.blank_as_null(aAno),
            Ds_Email = dbo.blank_as_null(aEmail), Ds_OBS = dbo.blank_as_null(aObs)
        WHERE Nr_Matricula = aMatricula;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'Motoqueiro não localizado,verifique o numero da matricula !';
        END IF;
    END IF;
END $$;

-- A courier leaves: he drops out of the lists of couriers at work and keeps his history. One who
-- holds a radio gives it back first. His row is locked before the rentals are looked at, so a
-- rental made meanwhile (which locks it too) is either seen here or refused there.
DROP FUNCTION IF EXISTS proc_baixa_motoqueiro;
CREATE FUNCTION proc_baixa_motoqueiro(aMatricula integer DEFAULT NULL, aDataSaida text DEFAULT NULL,
                                      aMotivo text DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    saida timestamp(0) := dbo.ydm(aDataSaida);
    saiu timestamp(0);
    radio integer;
BEGIN
    IF aMatricula IS NULL OR saida IS NULL OR dbo.blank_as_null(aMotivo) IS NULL THEN
        RAISE EXCEPTION 'proc_baixa_motoqueiro: informe a matrícula, a data e o motivo da saída.';
    END IF;
    SELECT m.Dt_Saida INTO saiu FROM tb_motoqueiro m WHERE m.Nr_Matricula = aMatricula FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Motoqueiro não localizado,verifique o numero da matricula !';
    END IF;
    IF saiu IS NOT NULL THEN
        RAISE EXCEPTION 'O motoqueiro % já saiu da empresa em % !', aMatricula, to_char(saiu, 'DD/MM/YYYY');
    END IF;
    SELECT min(l.Cd_Radio) INTO radio FROM tb_locacao_radio l
    WHERE l.Nr_Matricula = aMatricula AND l.Id_Status_Radio = 2;
    IF radio IS NOT NULL THEN
        RAISE EXCEPTION 'O motoqueiro % está com o rádio % locado: receba o rádio antes de registrar a saída !',
            aMatricula, radio;
    END IF;
    UPDATE tb_motoqueiro SET Dt_Saida = saida, Ds_Saida = btrim(aMotivo) WHERE Nr_Matricula = aMatricula;
END $$;

-- A courier who left comes back: his exit date and reason are cleared, and he is in the lists of
-- couriers at work again under his own number, his history with him.
DROP FUNCTION IF EXISTS proc_readmite_motoqueiro;
CREATE FUNCTION proc_readmite_motoqueiro(aMatricula integer DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    saiu timestamp(0);
BEGIN
    IF aMatricula IS NULL THEN
        RAISE EXCEPTION 'proc_readmite_motoqueiro: informe a matrícula.';
    END IF;
    SELECT m.Dt_Saida INTO saiu FROM tb_motoqueiro m WHERE m.Nr_Matricula = aMatricula FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Motoqueiro não localizado,verifique o numero da matricula !';
    END IF;
    IF saiu IS NULL THEN
        RAISE EXCEPTION 'O motoqueiro % não saiu da empresa !', aMatricula;
    END IF;
    UPDATE tb_motoqueiro SET Dt_Saida = NULL, Ds_Saida = NULL WHERE Nr_Matricula = aMatricula;
END $$;

-- A category's name, rental price and the step by which a courier's limit grows; a name already
-- given to another category is refused (the rental window shows the name).
DROP FUNCTION IF EXISTS proc_cad_categoria_motoqueiro;
CREATE FUNCTION proc_cad_categoria_motoqueiro(aCategoria integer DEFAULT NULL, aDiaria text DEFAULT NULL,
                                              aValor numeric DEFAULT NULL, aAtualizaLimite numeric DEFAULT NULL)
RETURNS TABLE ("Id_Categoria" integer)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    nome text := btrim(aDiaria);
    valor numeric := round(aValor, 2);
    passo numeric := round(coalesce(aAtualizaLimite, 0), 2);
    id integer := aCategoria;
BEGIN
    IF dbo.blank_as_null(aDiaria) IS NULL OR aValor IS NULL THEN
        RAISE EXCEPTION 'proc_cad_categoria_motoqueiro: informe o nome e o valor da categoria.';
    END IF;
    IF valor < 0 OR passo < 0 THEN
        RAISE EXCEPTION 'proc_cad_categoria_motoqueiro: os valores não podem ser negativos.';
    END IF;
    IF aCategoria IS NOT NULL AND NOT EXISTS (SELECT 1 FROM tb_categoria_motoqueiro cm
                                              WHERE cm.Id_Categoria = aCategoria) THEN
        RAISE EXCEPTION 'proc_cad_categoria_motoqueiro: categoria desconhecida.';
    END IF;
    -- Two seats giving one name at once: the second waits here and then sees the first.
    PERFORM pg_advisory_xact_lock(hashtext('categoria_motoqueiro'));
    IF EXISTS (SELECT 1 FROM tb_categoria_motoqueiro cm
               WHERE upper(btrim(cm.Diaria)) = upper(nome) AND cm.Id_Categoria <> coalesce(aCategoria, -1)) THEN
        RAISE EXCEPTION 'A categoria % já está cadastrada !', nome;
    END IF;
    IF aCategoria IS NULL THEN
        SELECT coalesce(max(cm.Id_Categoria), 0) + 1 INTO id FROM tb_categoria_motoqueiro cm;
        INSERT INTO tb_categoria_motoqueiro (Id_Categoria, Diaria, Vl_Categoria, Vl_Atualiza_Limite_Debito)
        VALUES (id, nome, valor, passo);
    ELSE
        UPDATE tb_categoria_motoqueiro SET Diaria = nome, Vl_Categoria = valor, Vl_Atualiza_Limite_Debito = passo
        WHERE Id_Categoria = aCategoria;
    END IF;
    RETURN QUERY SELECT id;
END $$;

-- A new radio is available at once, and gets its (empty) row of partners.
DROP FUNCTION IF EXISTS proc_cad_radio;
CREATE FUNCTION proc_cad_radio(aRadio integer DEFAULT NULL, aSerial text DEFAULT NULL, aModelo text DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    serial text := btrim(aSerial);
    owner integer;
BEGIN
    IF aRadio IS NULL OR dbo.blank_as_null(aSerial) IS NULL THEN
        RAISE EXCEPTION 'proc_cad_radio: informe o número e o serial do rádio.';
    END IF;
    IF aRadio < 1 OR aRadio > 999 THEN
        RAISE EXCEPTION 'O número do rádio deve ser de 1 a 999 !';
    END IF;
    PERFORM pg_advisory_xact_lock(hashtext('radio'));
    IF EXISTS (SELECT 1 FROM tb_radio r WHERE r.Cd_Radio = aRadio) THEN
        RAISE EXCEPTION 'O rádio % já está cadastrado !', aRadio;
    END IF;
    SELECT min(r.Cd_Radio) INTO owner FROM tb_radio r WHERE upper(btrim(r.NR_SERIAL)) = upper(serial);
    IF owner IS NOT NULL THEN
        RAISE EXCEPTION 'O serial % já é do rádio % !', serial, owner;
    END IF;
    INSERT INTO tb_radio (Cd_Radio, NR_SERIAL, Id_Status_Radio, Ds_Modelo)
    VALUES (aRadio, serial, 1, dbo.blank_as_null(aModelo));
    INSERT INTO tb_Radio_Parceiro (radio, ParceiroDia, Parceironoite)
    SELECT aRadio::text, '', ''
    WHERE NOT EXISTS (SELECT 1 FROM tb_Radio_Parceiro p WHERE btrim(p.radio) = aRadio::text);
END $$;

-- A serial typed wrong, or a radio whose board was changed: its serial and model corrected,
-- whatever its standing. A serial stays one radio's (the lock of proc_cad_radio).
DROP FUNCTION IF EXISTS proc_altera_radio;
CREATE FUNCTION proc_altera_radio(aRadio integer DEFAULT NULL, aSerial text DEFAULT NULL, aModelo text DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    serial text := btrim(aSerial);
    owner integer;
BEGIN
    IF aRadio IS NULL OR dbo.blank_as_null(aSerial) IS NULL THEN
        RAISE EXCEPTION 'proc_altera_radio: informe o número e o serial do rádio.';
    END IF;
    PERFORM pg_advisory_xact_lock(hashtext('radio'));
    IF NOT EXISTS (SELECT 1 FROM tb_radio r WHERE r.Cd_Radio = aRadio) THEN
        RAISE EXCEPTION 'Rádio % não cadastrado !', aRadio;
    END IF;
    SELECT min(r.Cd_Radio) INTO owner FROM tb_radio r
    WHERE upper(btrim(r.NR_SERIAL)) = upper(serial) AND r.Cd_Radio <> aRadio;
    IF owner IS NOT NULL THEN
        RAISE EXCEPTION 'O serial % já é do rádio % !', serial, owner;
    END IF;
    UPDATE tb_radio SET NR_SERIAL = serial, Ds_Modelo = dbo.blank_as_null(aModelo) WHERE Cd_Radio = aRadio;
END $$;

-- The status of a radio that is neither rented nor retired, to one an operator may set by hand.
-- The radio's row is locked first, as a rental locks it.
CREATE OR REPLACE FUNCTION dbo.radio_to_change(aRadio integer, rented text, retired text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    status_now integer;
BEGIN
    SELECT r.Id_Status_Radio INTO status_now FROM dbo.tb_radio r WHERE r.Cd_Radio = aRadio FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Rádio % não cadastrado !', aRadio;
    END IF;
    IF status_now = 6 THEN
        RAISE EXCEPTION '%', replace(retired, '%1', aRadio::text);
    END IF;
    IF EXISTS (SELECT 1 FROM dbo.tb_locacao_radio l WHERE l.Cd_Radio = aRadio AND l.Id_Status_Radio = 2) THEN
        RAISE EXCEPTION '%', replace(rented, '%1', aRadio::text);
    END IF;
END $$;

DROP FUNCTION IF EXISTS proc_status_radio;
CREATE FUNCTION proc_status_radio(aRadio integer DEFAULT NULL, aStatus integer DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    IF aRadio IS NULL OR aStatus IS NULL THEN
        RAISE EXCEPTION 'proc_status_radio: informe o rádio e o status.';
    END IF;
    IF aStatus NOT IN (1, 3, 4) THEN
        RAISE EXCEPTION 'proc_status_radio: status inválido; use DISPONÍVEL, EM MANUTENÇÃO ou EXTRAVIADO.';
    END IF;
    PERFORM dbo.radio_to_change(aRadio, 'O rádio %1 está locado: o status muda na devolução !',
                                'O rádio %1 foi baixado !');
    UPDATE tb_radio SET Id_Status_Radio = aStatus WHERE Cd_Radio = aRadio;
END $$;

-- A retired radio keeps its rentals and drops out of those that can be rented.
DROP FUNCTION IF EXISTS proc_baixa_radio;
CREATE FUNCTION proc_baixa_radio(aRadio integer DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    IF aRadio IS NULL THEN
        RAISE EXCEPTION 'proc_baixa_radio: informe o rádio.';
    END IF;
    PERFORM dbo.radio_to_change(aRadio, 'O rádio %1 está locado e não pode ser baixado !',
                                'O rádio %1 já foi baixado !');
    UPDATE tb_radio SET Id_Status_Radio = 6 WHERE Cd_Radio = aRadio;
END $$;
