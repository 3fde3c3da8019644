-- Procedures of the radio rental and of the couriers' money: rentals, returns, the courier's
-- account, the cash book, limits, counts, the radio partners and the daily-fee statement.
--
-- The account of a courier is tb_motoqueiro_movimento: credits add, debits take away, and the
-- balance is their difference. Who books what:
--   rental, price above zero: the window debits the price (type 3); pri_locacao credits what was
--                             paid now (type 1), so the balance moves by payment - price;
--   rental, price zero:       the window credits what was paid now (type 1); pri_locacao books none;
--   return:                   the window credits what was paid now (type 1);
--   separate receipt:         the window credits the amount (type 3, no rental).
-- Whatever was paid goes into the cash book through pri_movimento_Caixa, called by the window.
-- A radio is free when the registry has it available (1) or back from a rental (5) and no
-- rental of it is open (2).

CREATE OR REPLACE FUNCTION dbo.courier_balance(matricula bigint) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT coalesce(sum(CASE WHEN mm.Fl_Credito THEN mm.Vl_Movimento ELSE -mm.Vl_Movimento END), 0)
    FROM dbo.tb_motoqueiro_movimento mm WHERE mm.Nr_Matricula = $1
$$;

-- The text typed by the operator as the start of a partner column: "%" and "_" are plain.
CREATE OR REPLACE FUNCTION dbo.prefix_pattern(typed text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT replace(replace(replace(coalesce($1, ''), '\', '\\'), '%', '\%'), '_', '\_') || '%'
$$;

DROP FUNCTION IF EXISTS PRC_SEL_RADIO_DISPONIVEL;
CREATE FUNCTION PRC_SEL_RADIO_DISPONIVEL(aRadio text DEFAULT NULL)
RETURNS TABLE ("NR_SERIAL" text, "Cd_Radio" integer)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT r.NR_SERIAL::text, r.Cd_Radio FROM tb_radio r
    WHERE r.Cd_Radio = dbo.as_number($1) AND r.Id_Status_Radio IN (1, 5)
      AND NOT EXISTS (SELECT 1 FROM tb_locacao_radio l WHERE l.Cd_Radio = r.Cd_Radio AND l.Id_Status_Radio = 2);
END $$;

DROP FUNCTION IF EXISTS PRC_SALDO_MOTOQUEIRO;
CREATE FUNCTION PRC_SALDO_MOTOQUEIRO(aSaldo text DEFAULT NULL)
RETURNS TABLE ("Vl_Saldo" numeric)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY SELECT coalesce(dbo.courier_balance(dbo.as_number($1)), 0)::numeric;
END $$;

-- The limit a courier is to have after a rental: one step of his category higher while he owes
-- nothing, the same limit while he is in debt, so a debt never buys a larger one.
DROP FUNCTION IF EXISTS Proc_atualiza_limite_motoqueiro;
CREATE FUNCTION Proc_atualiza_limite_motoqueiro(aMotoqueiro text DEFAULT NULL)
RETURNS TABLE ("nr_matricula" integer, "vl_limite_debito" numeric, "vl_atualiza_limite_debito" numeric,
               "novo_limite" numeric)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT m.Nr_Matricula, m.Vl_Limite_Debito::numeric, coalesce(cm.Vl_Atualiza_Limite_Debito, 0)::numeric,
           (CASE WHEN dbo.courier_balance(m.Nr_Matricula) >= 0
                 THEN m.Vl_Limite_Debito + coalesce(cm.Vl_Atualiza_Limite_Debito, 0)
                 ELSE m.Vl_Limite_Debito END)::numeric
    FROM tb_motoqueiro m
    LEFT JOIN tb_categoria_motoqueiro cm ON cm.Id_Categoria = m.Id_Categoria
    WHERE m.Nr_Matricula = dbo.as_number($1);
END $$;

DROP FUNCTION IF EXISTS proc_Total_locacao_motoqueiro;
CREATE FUNCTION proc_Total_locacao_motoqueiro(aMoto text DEFAULT NULL)
RETURNS TABLE ("total" integer)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT count(*)::integer FROM tb_locacao_radio l WHERE l.Nr_Matricula = dbo.as_number($1);
END $$;

DROP FUNCTION IF EXISTS proc_Total_locacao_motoqueiro_mes;
CREATE FUNCTION proc_Total_locacao_motoqueiro_mes(moto text DEFAULT NULL, DataI text DEFAULT NULL,
                                                  dataF text DEFAULT NULL)
RETURNS TABLE ("total" integer)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT count(*)::integer FROM tb_locacao_radio l
    WHERE l.Nr_Matricula = dbo.as_number($1) AND l.Dt_Locacao BETWEEN dbo.ydm($2) AND dbo.ydm($3);
END $$;

DROP FUNCTION IF EXISTS proc_radioDia;
CREATE FUNCTION proc_radioDia(pDia text DEFAULT NULL)
RETURNS TABLE ("radio" text, "ParceiroDia" text, "Parceironoite" text, "id_parceria" integer)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT p.radio::text, p.ParceiroDia::text, p.Parceironoite::text, p.id_parceria FROM tb_Radio_Parceiro p
    WHERE p.ParceiroDia ILIKE dbo.prefix_pattern($1) ESCAPE '\' ORDER BY p.radio;
END $$;

DROP FUNCTION IF EXISTS proc_radioNoite;
CREATE FUNCTION proc_radioNoite(pNoite text DEFAULT NULL)
RETURNS TABLE ("radio" text, "ParceiroDia" text, "Parceironoite" text, "id_parceria" integer)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT p.radio::text, p.ParceiroDia::text, p.Parceironoite::text, p.id_parceria FROM tb_Radio_Parceiro p
    WHERE p.Parceironoite ILIKE dbo.prefix_pattern($1) ESCAPE '\' ORDER BY p.radio;
END $$;

-- A rental. The courier's row and then the radio's are locked before they are checked, so of
-- two seats renting the same radio, or to the same courier, at the same moment, the second sees
-- what the first did; the partial unique indexes of tb_locacao_radio stand behind that.
DROP FUNCTION IF EXISTS pri_locacao;
CREATE FUNCTION pri_locacao(aRadio integer DEFAULT NULL, aMatricula integer DEFAULT NULL,
                            aUsuario integer DEFAULT NULL, aCategoria integer DEFAULT NULL,
                            aPagamento numeric DEFAULT NULL, aValor numeric DEFAULT NULL,
                            aStatus integer DEFAULT NULL)
RETURNS TABLE ("ID_LOCACAO" integer)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    paid numeric := round(coalesce($5, 0), 2);
    price numeric := round(coalesce($6, 0), 2);
    status integer := coalesce($7, 2);
    id integer;
    violated text;
BEGIN
    IF $1 IS NULL OR $2 IS NULL OR $3 IS NULL THEN
        RAISE EXCEPTION 'pri_locacao: informe o rádio, o motoqueiro e o usuário.';
    END IF;
    IF paid < 0 THEN
        RAISE EXCEPTION 'pri_locacao: o valor pago não pode ser negativo.';
    END IF;
    PERFORM 1 FROM tb_motoqueiro m WHERE m.Nr_Matricula = $2 AND m.Dt_Saida IS NULL FOR NO KEY UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Motoqueiro não localizado,verifique o numero da matricula !';
    END IF;
    PERFORM 1 FROM tb_radio r WHERE r.Cd_Radio = $1 AND r.Id_Status_Radio IN (1, 5) FOR NO KEY UPDATE;
    IF NOT FOUND OR EXISTS (SELECT 1 FROM tb_locacao_radio l WHERE l.Cd_Radio = $1 AND l.Id_Status_Radio = 2) THEN
        RAISE EXCEPTION 'O Rádio selecionado não esta disponivel ';
    END IF;
    IF EXISTS (SELECT 1 FROM tb_locacao_radio l WHERE l.Nr_Matricula = $2 AND l.Id_Status_Radio = 2) THEN
        RAISE EXCEPTION 'Motoqueiro já tem Rádio locado ';
    END IF;
    BEGIN
        INSERT INTO tb_locacao_radio (Cd_Radio, Nr_Matricula, Cd_Usuario, Id_Categoria, Vl_Pagamento, Vl_Locacao,
                                      Id_Status_Radio)
        VALUES ($1, $2, $3, coalesce($4, 1), paid, price, status)
        RETURNING Id_Locacao INTO id;
    EXCEPTION WHEN unique_violation THEN
        GET STACKED DIAGNOSTICS violated = CONSTRAINT_NAME;
        IF violated = 'ux_locacao_aberta_motoqueiro' THEN
            RAISE EXCEPTION 'Motoqueiro já tem Rádio locado ';
        END IF;
        RAISE EXCEPTION 'O Rádio selecionado não esta disponivel ';
    END;
    UPDATE tb_radio SET Id_Status_Radio = status WHERE Cd_Radio = $1;
    IF price > 0 AND paid > 0 THEN
        INSERT INTO tb_motoqueiro_movimento (Nr_Matricula, Id_Locacao, Fl_Credito, Vl_Movimento, Id_Tipo_Lancamento,
                                             Cd_Usuario)
        VALUES ($2, id, true, paid, 1, $3);
    END IF;
    RETURN QUERY SELECT id;
END $$;

-- A return; of two seats returning one rental at once the second is refused.
DROP FUNCTION IF EXISTS pri_devolucao;
CREATE FUNCTION pri_devolucao(aIdLocacao integer DEFAULT NULL, aUsuario integer DEFAULT NULL,
                              aVlpagamento numeric DEFAULT NULL, aIdstatusRadio integer DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    paid numeric := round(coalesce($3, 0), 2);
    status integer := coalesce($4, 5);
    radio integer;
BEGIN
    IF $2 IS NULL THEN
        RAISE EXCEPTION 'pri_devolucao: informe o usuário.';
    END IF;
    IF paid < 0 THEN
        RAISE EXCEPTION 'pri_devolucao: o valor pago não pode ser negativo.';
    END IF;
    -- The radio before its rental, as pri_locacao locks them: renting and returning one radio at
    -- once wait for each other instead of deadlocking. A rental's radio never changes, so it is
    -- read unlocked, and the rental checked again once the radio is held.
    SELECT l.Cd_Radio INTO radio FROM tb_locacao_radio l WHERE l.Id_Locacao = $1 AND l.Id_Status_Radio = 2;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Locação não encontrada ou já devolvida !';
    END IF;
    PERFORM 1 FROM tb_radio r WHERE r.Cd_Radio = radio FOR NO KEY UPDATE;
    PERFORM 1 FROM tb_locacao_radio l WHERE l.Id_Locacao = $1 AND l.Id_Status_Radio = 2 FOR NO KEY UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Locação não encontrada ou já devolvida !';
    END IF;
    UPDATE tb_locacao_radio
    SET Id_Status_Radio = status, Dt_Devolucao = localtimestamp(0), Vl_Pagamento_Devolucao = paid,
        Cd_Usuario_Devolucao = $2
    WHERE Id_Locacao = $1;
    UPDATE tb_radio SET Id_Status_Radio = status WHERE Cd_Radio = radio;
END $$;

-- One procedure for both spellings: the rental windows call it by statement, the separate receipt
-- by its own parameter names.
DROP FUNCTION IF EXISTS pri_motoqueiro_movimento;
CREATE FUNCTION pri_motoqueiro_movimento(PIntMatricula integer DEFAULT NULL, PIntLocacao integer DEFAULT NULL,
                                         PBitCredito boolean DEFAULT NULL, PDecMovimento numeric DEFAULT NULL,
                                         PSntTipoMovimento integer DEFAULT NULL, PIndUsuario integer DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    amount numeric := round($4, 2);
BEGIN
    IF $3 IS NULL OR $4 IS NULL OR $5 IS NULL OR $6 IS NULL THEN
        RAISE EXCEPTION 'pri_motoqueiro_movimento: informe crédito, valor, tipo e usuário.';
    END IF;
    IF amount < 0 THEN
        RAISE EXCEPTION 'pri_motoqueiro_movimento: o valor não pode ser negativo.';
    END IF;
    IF $1 IS NULL OR NOT EXISTS (SELECT 1 FROM tb_motoqueiro m WHERE m.Nr_Matricula = $1) THEN
        RAISE EXCEPTION 'Motoqueiro não localizado,verifique o numero da matricula !';
    END IF;
    -- A movement of a rental belongs to that rental's courier, never to another.
    IF $2 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM tb_locacao_radio l WHERE l.Id_Locacao = $2 AND l.Nr_Matricula = $1) THEN
        RAISE EXCEPTION 'pri_motoqueiro_movimento: a locação informada não é deste motoqueiro.';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM tb_tipo_lancamento t WHERE t.id_tipo_lancamento = $5) THEN
        RAISE EXCEPTION 'pri_motoqueiro_movimento: tipo de movimento desconhecido.';
    END IF;
    INSERT INTO tb_motoqueiro_movimento (Nr_Matricula, Id_Locacao, Fl_Credito, Vl_Movimento, Id_Tipo_Lancamento,
                                         Cd_Usuario)
    VALUES ($1, $2, $3, amount, $5, $6);
END $$;

DROP FUNCTION IF EXISTS pri_movimento_Caixa;
CREATE FUNCTION pri_movimento_Caixa(aidcaixa integer DEFAULT NULL, atipoLancamento integer DEFAULT NULL,
                                    aValor numeric DEFAULT NULL, aMatricula integer DEFAULT NULL,
                                    aUsuario integer DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    amount numeric := round(coalesce($3, 0), 2);
    history text;
BEGIN
    IF $1 IS NULL OR $2 IS NULL OR $5 IS NULL THEN
        RAISE EXCEPTION 'pri_movimento_Caixa: informe o caixa, o tipo de lançamento e o usuário.';
    END IF;
    IF amount <= 0 THEN
        RAISE EXCEPTION 'pri_movimento_Caixa: o valor do lançamento deve ser maior que zero.';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM tb_caixa c WHERE c.Id_Caixa = $1) THEN
        RAISE EXCEPTION 'pri_movimento_Caixa: caixa desconhecido.';
    END IF;
    SELECT rtrim(t.ds_tipo_lancamento) INTO history FROM tb_tipo_lancamento t WHERE t.id_tipo_lancamento = $2;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'pri_movimento_Caixa: tipo de lançamento desconhecido.';
    END IF;
    -- The history tells a rental from a return: right after a rental the courier holds a radio.
    IF $2 = 1 AND $4 IS NOT NULL THEN
        history := CASE WHEN EXISTS (SELECT 1 FROM tb_locacao_radio l WHERE l.Nr_Matricula = $4 AND l.Id_Status_Radio = 2)
                        THEN 'LOCAÇÃO DE RÁDIO' ELSE 'DEVOLUÇÃO DE RÁDIO' END;
    ELSIF $2 = 3 THEN
        history := 'RECEBIMENTO AVULSO';
    END IF;
    INSERT INTO tb_caixa_movimento (Id_Caixa, Id_Tipo_Lancamento, Vl_Lancamento, Nr_Matricula, Cd_Usuario, Ds_Historico)
    VALUES ($1, $2, amount, $4, $5, history);
END $$;

-- The courier's account movements: credits as positive amounts, debits as negative, so that
-- their sum is what his balance changed by in the period.
DROP FUNCTION IF EXISTS proc_extrato_diaria;
CREATE FUNCTION proc_extrato_diaria(Moto integer DEFAULT NULL, DataInicio text DEFAULT NULL,
                                    DataFim text DEFAULT NULL)
RETURNS TABLE ("NR_MATRICULA" integer, "ID_MOVIMENTACAO" integer, "ID_TIPO_LANCAMENTO" integer,
               "DT_LANCAMENTO" timestamp(0), "VL_LANCAMENTO" numeric, "ID_FUNCIONARIO" integer)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT mm.Nr_Matricula, mm.ID_MOVIMENTACAO, mm.Id_Tipo_Lancamento::integer, mm.Dt_Movimento,
           (CASE WHEN mm.Fl_Credito THEN mm.Vl_Movimento ELSE -mm.Vl_Movimento END)::numeric, u.id_funcionario
    FROM tb_motoqueiro_movimento mm
    LEFT JOIN usuario u ON u.id_usuario = mm.Cd_Usuario
    WHERE mm.Nr_Matricula = $1 AND mm.Dt_Movimento BETWEEN dbo.ydm($2) AND dbo.ydm($3)
    ORDER BY mm.Dt_Movimento, mm.ID_MOVIMENTACAO;
END $$;
