-- Rides booked ahead, as the embedded stand-ins (db/procs_agenda.cpp): a booking writes one row
-- per ride on the days of its repetition (db/BookingDays.h: Monday 1, Tuesday 2, ... Sunday 64);
-- a ride is changed or cancelled only while it waits; it is dispatched once, its order written in
-- the same transaction, the row held FOR UPDATE so that a second seat waits and is then refused.

DROP FUNCTION IF EXISTS dbo.agenda_aguardando;
CREATE FUNCTION dbo.agenda_aguardando(aAgenda integer) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path = dbo, public, pg_temp AS $$
DECLARE
    v_cancelada boolean;
    v_pedido integer;
BEGIN
    SELECT a.fl_cancelada, a.id_pedido INTO v_cancelada, v_pedido
    FROM agenda_corrida a WHERE a.id_agenda = aAgenda FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Corrida agendada não encontrada !';
    END IF;
    IF v_pedido IS NOT NULL THEN
        RAISE EXCEPTION 'A corrida agendada já foi despachada !';
    END IF;
    IF v_cancelada THEN
        RAISE EXCEPTION 'A corrida agendada está cancelada !';
    END IF;
END $$;

DROP FUNCTION IF EXISTS proc_cad_agenda;
CREATE FUNCTION proc_cad_agenda(aAgenda integer DEFAULT NULL, aData text DEFAULT NULL,
                                aRepeticao integer DEFAULT NULL, aDias integer DEFAULT NULL,
                                aAte text DEFAULT NULL, aTelefone integer DEFAULT NULL,
                                aSolicitante text DEFAULT NULL, aLogradouro integer DEFAULT NULL,
                                aNumero text DEFAULT NULL, aComplemento text DEFAULT NULL,
                                aAntiga text DEFAULT NULL, aDestino integer DEFAULT NULL,
                                aTrajeto integer DEFAULT NULL, aValor numeric DEFAULT NULL,
                                aMotoqueiro integer DEFAULT NULL, aObs text DEFAULT NULL,
                                aUsuario integer DEFAULT NULL)
RETURNS TABLE ("ID_SERIE" integer, "QT_CORRIDAS" integer)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    v_momento timestamp(0) := dbo.ydm(aData);
    v_ate date := dbo.ydm(aAte)::date;
    v_repeticao integer := coalesce(aRepeticao, 0);
    v_dias integer;
    v_serie integer;
    v_id integer;
    v_qt integer := 0;
    v_dia date;
BEGIN
    IF v_momento IS NULL THEN
        RAISE EXCEPTION 'Informe a data e a hora da corrida agendada !';
    END IF;
    IF aTelefone IS NULL OR dbo.blank_as_null(aSolicitante) IS NULL OR aValor IS NULL OR aUsuario IS NULL THEN
        RAISE EXCEPTION 'proc_cad_agenda: informe o telefone, o solicitante, o valor e o usuário.';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM cliente c WHERE c.TELEFONE = aTelefone) THEN
        RAISE EXCEPTION 'Cliente não cadastrado !';
    END IF;
    IF v_momento < localtimestamp(0) THEN
        RAISE EXCEPTION 'A data e a hora da corrida agendada já passaram !';
    END IF;
    IF aAgenda IS NOT NULL THEN  -- one ride changed, its repetition left alone
        PERFORM dbo.agenda_aguardando(aAgenda);
        UPDATE agenda_corrida SET dt_corrida = v_momento, telefone = aTelefone, solicitante = btrim(aSolicitante),
               id_logradouro = aLogradouro, numero = aNumero, complemento = aComplemento, antiga = aAntiga,
               id_destino = aDestino, id_trajeto = aTrajeto, VALOR = aValor, ID_MOTOQUEIRO = aMotoqueiro,
               OBS = aObs
        WHERE id_agenda = aAgenda;
        RETURN QUERY SELECT a.id_serie, 1 FROM agenda_corrida a WHERE a.id_agenda = aAgenda;
        RETURN;
    END IF;
    IF v_repeticao NOT BETWEEN 0 AND 3 THEN
        RAISE EXCEPTION 'proc_cad_agenda: repetição desconhecida.';
    END IF;
    v_dias := CASE v_repeticao WHEN 1 THEN 127 WHEN 2 THEN 31 WHEN 3 THEN coalesce(aDias, 0) & 127 ELSE 0 END;
    IF v_repeticao <> 0 THEN
        IF v_ate IS NULL OR v_ate < v_momento::date THEN
            RAISE EXCEPTION 'Informe até que dia a corrida se repete !';
        END IF;
        IF v_ate - v_momento::date >= 366 THEN
            RAISE EXCEPTION 'Uma corrida se repete por no máximo um ano !';
        END IF;
        IF v_dias = 0 THEN
            RAISE EXCEPTION 'Escolha os dias da semana em que a corrida se repete !';
        END IF;
    ELSE
        v_ate := v_momento::date;
    END IF;
    FOR v_dia IN SELECT d::date FROM generate_series(v_momento::date, v_ate, interval '1 day') AS g(d) LOOP
        CONTINUE WHEN v_repeticao <> 0 AND (v_dias & (1 << (extract(isodow FROM v_dia)::integer - 1))) = 0;
        INSERT INTO agenda_corrida (id_serie, dt_corrida, telefone, solicitante, id_logradouro, numero, complemento,
                                    antiga, id_destino, id_trajeto, VALOR, ID_MOTOQUEIRO, OBS, ID_USUARIO)
        VALUES (coalesce(v_serie, 0), v_dia + v_momento::time, aTelefone, btrim(aSolicitante), aLogradouro, aNumero,
                aComplemento, aAntiga, aDestino, aTrajeto, aValor, aMotoqueiro, aObs, aUsuario)
        RETURNING id_agenda INTO v_id;
        IF v_serie IS NULL THEN  -- the first ride's key names the repetition
            v_serie := v_id;
            UPDATE agenda_corrida SET id_serie = v_id WHERE id_agenda = v_id;
        END IF;
        v_qt := v_qt + 1;
    END LOOP;
    IF v_qt = 0 THEN
        RAISE EXCEPTION 'Nenhum dia do período escolhido cai na repetição !';
    END IF;
    RETURN QUERY SELECT v_serie, v_qt;
END $$;

DROP FUNCTION IF EXISTS proc_cancela_agenda;
CREATE FUNCTION proc_cancela_agenda(aAgenda integer DEFAULT NULL, aUsuario integer DEFAULT NULL,
                                    aSeguintes boolean DEFAULT NULL)
RETURNS TABLE ("QT_CORRIDAS" integer)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    v_qt integer := 1;
    v_mais integer := 0;
BEGIN
    IF aAgenda IS NULL OR aUsuario IS NULL THEN
        RAISE EXCEPTION 'proc_cancela_agenda: informe a corrida e o usuário.';
    END IF;
    PERFORM dbo.agenda_aguardando(aAgenda);
    UPDATE agenda_corrida SET fl_cancelada = true, id_usuario_cancela = aUsuario, dt_cancela = localtimestamp(0)
    WHERE id_agenda = aAgenda;
    IF coalesce(aSeguintes, false) THEN
        UPDATE agenda_corrida s SET fl_cancelada = true, id_usuario_cancela = aUsuario, dt_cancela = localtimestamp(0)
        FROM agenda_corrida a
        WHERE a.id_agenda = aAgenda AND s.id_serie = a.id_serie AND s.dt_corrida > a.dt_corrida
          AND NOT s.fl_cancelada AND s.id_pedido IS NULL;
        GET DIAGNOSTICS v_mais = ROW_COUNT;
    END IF;
    RETURN QUERY SELECT v_qt + v_mais;
END $$;

DROP FUNCTION IF EXISTS prs_agenda;
CREATE FUNCTION prs_agenda(DataInicio text DEFAULT NULL, DataFim text DEFAULT NULL)
RETURNS TABLE ("ID_AGENDA" integer, "ID_SERIE" integer, "DT_CORRIDA" timestamp(0), "TELEFONE" integer,
               "NOME" text, "SOLICITANTE" text, "ID_LOGRADOURO" integer, "LOGRADOURO" text, "NUMERO" text,
               "COMPLEMENTO" text, "ANTIGA" text, "ID_DESTINO" integer, "DESTINO" text, "ID_TRAJETO" integer,
               "TRAJETO" text, "VALOR" numeric, "ID_MOTOQUEIRO" integer, "OBS" text, "SITUACAO" text,
               "ID_PEDIDO" integer, "USUARIO" text, "QT_SEGUINTES" integer)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT a.id_agenda, a.id_serie, a.dt_corrida, a.telefone, rtrim(cl.NOME)::text, rtrim(a.solicitante)::text,
           a.id_logradouro, rtrim(l.NOME_LOGRADOURO)::text, a.numero::text, a.complemento::text, a.antiga::text,
           a.id_destino, rtrim(b.BAIRRO)::text, a.id_trajeto, rtrim(t.trajeto)::text, a.VALOR, a.ID_MOTOQUEIRO,
           a.OBS::text,
           CASE WHEN a.fl_cancelada THEN 'CANCELADA' WHEN a.id_pedido IS NOT NULL THEN 'DESPACHADA'
                WHEN a.dt_corrida < localtimestamp(0) THEN 'PERDIDA' ELSE 'AGUARDANDO' END::text,
           a.id_pedido, rtrim(u.usuario)::text,
           (SELECT count(*)::integer FROM agenda_corrida s WHERE s.id_serie = a.id_serie AND s.dt_corrida > a.dt_corrida
              AND NOT s.fl_cancelada AND s.id_pedido IS NULL)
    FROM agenda_corrida a
    LEFT JOIN cliente cl ON cl.TELEFONE = a.telefone
    LEFT JOIN logradouro l ON l.ID_LOGRADOURO = a.id_logradouro
    LEFT JOIN bairro b ON b.ID_BAIRRO = a.id_destino
    LEFT JOIN trajeto2009 t ON t.id_trajeto = a.id_trajeto
    LEFT JOIN usuario u ON u.id_usuario = a.ID_USUARIO
    WHERE a.dt_corrida >= dbo.ydm(DataInicio) AND a.dt_corrida <= dbo.ydm(DataFim)
    ORDER BY a.dt_corrida, a.id_agenda;
END $$;

DROP FUNCTION IF EXISTS proc_despacha_agenda;
CREATE FUNCTION proc_despacha_agenda(aAgenda integer DEFAULT NULL, aTelefone integer DEFAULT NULL,
                                     aSolicitante text DEFAULT NULL, aLogradouro integer DEFAULT NULL,
                                     aNumero text DEFAULT NULL, aComplemento text DEFAULT NULL,
                                     aAntiga text DEFAULT NULL, aBairro integer DEFAULT NULL,
                                     aDestino integer DEFAULT NULL, aTrajeto integer DEFAULT NULL,
                                     aValor numeric DEFAULT NULL, aMotoqueiro integer DEFAULT NULL,
                                     aCategoria integer DEFAULT NULL, aUsuario integer DEFAULT NULL,
                                     aObs text DEFAULT NULL)
RETURNS TABLE ("ID_PEDIDO" integer)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    v_pedido integer;
BEGIN
    IF aAgenda IS NULL OR aTelefone IS NULL OR coalesce(aSolicitante, '') = '' OR aValor IS NULL
       OR aUsuario IS NULL THEN
        RAISE EXCEPTION 'proc_despacha_agenda: informe a corrida, o telefone, o solicitante, o valor e o usuário.';
    END IF;
    PERFORM dbo.agenda_aguardando(aAgenda);  -- holds the ride: a second seat waits here
    INSERT INTO pedido (telefone, solicitante, id_logradouro, numero, complemento, antiga, id_bairro, id_destino,
                        id_trajeto, VALOR, ID_MOTOQUEIRO, ID_CATEGORIA, ID_USUARIO, OBS)
    VALUES (aTelefone, aSolicitante, aLogradouro, aNumero, aComplemento, aAntiga, aBairro, aDestino, aTrajeto,
            aValor, coalesce(aMotoqueiro, 0), aCategoria, aUsuario, aObs)
    RETURNING id_pedido INTO v_pedido;
    UPDATE agenda_corrida SET id_pedido = v_pedido, dt_despacho = localtimestamp(0) WHERE id_agenda = aAgenda;
    RETURN QUERY SELECT v_pedido;
END $$;
