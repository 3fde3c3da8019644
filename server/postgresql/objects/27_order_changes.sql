-- An order's changes after the call, as the embedded stand-ins (db/procs_orders.cpp): cancelled
-- with a reason, or its destination, route and fare corrected; each change kept in
-- pedido_alteracao with the operator and the moment. A cancelled order stays, marked, and the
-- counts pass it over; only a level 3 operator corrects. The order's row is locked first, so two seats cancelling it at once take
-- turns and the second is refused; every refusal comes before anything is written.

-- Whether the order is cancelled, its row locked; refused when there is no such order.
CREATE OR REPLACE FUNCTION dbo.order_cancelled(aPedido integer) RETURNS boolean
LANGUAGE plpgsql VOLATILE SET search_path = dbo, public, pg_temp AS $$
DECLARE
    v_mark timestamp(0);
BEGIN
    SELECT p.dt_cancelamento INTO v_mark FROM pedido p WHERE p.id_pedido = aPedido FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Pedido % não encontrado !', aPedido;
    END IF;
    RETURN v_mark IS NOT NULL;
END $$;

DROP FUNCTION IF EXISTS proc_cancela_pedido;
CREATE FUNCTION proc_cancela_pedido(aPedido integer DEFAULT NULL, aMotivo text DEFAULT NULL,
                                    aObs text DEFAULT NULL, aUsuario integer DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    v_reason text := upper(btrim(coalesce(aMotivo, '')));
    v_note text := nullif(btrim(coalesce(aObs, '')), '');
    v_at timestamp(0) := localtimestamp(0);
BEGIN
    IF v_reason NOT IN ('CLIENTE DESISTIU', 'MOTO NÃO CHEGOU', 'PEDIDO DUPLICADO', 'OUTRO') THEN
        RAISE EXCEPTION 'Motivo de cancelamento desconhecido: % !', btrim(coalesce(aMotivo, ''));
    END IF;
    IF v_reason = 'OUTRO' AND v_note IS NULL THEN
        RAISE EXCEPTION 'Descreva o motivo do cancelamento !';
    END IF;
    IF char_length(v_note) > 200 THEN
        RAISE EXCEPTION 'proc_cancela_pedido: a descrição do motivo vai até 200 caracteres.';
    END IF;
    IF dbo.order_cancelled(aPedido) THEN
        RAISE EXCEPTION 'O pedido % já está cancelado !', aPedido;
    END IF;
    INSERT INTO pedido_alteracao (id_pedido, tipo, motivo, observacao, id_usuario, dt_alteracao)
    VALUES (aPedido, 'CANCELAMENTO', v_reason, v_note, aUsuario, v_at);
    UPDATE pedido SET dt_cancelamento = v_at WHERE id_pedido = aPedido;
END $$;

-- What the order had is kept with the change; a correction that changes nothing is not one.
DROP FUNCTION IF EXISTS proc_corrige_pedido;
CREATE FUNCTION proc_corrige_pedido(aPedido integer DEFAULT NULL, aDestino integer DEFAULT NULL,
                                    aTrajeto integer DEFAULT NULL, aValor numeric DEFAULT NULL,
                                    aUsuario integer DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
    o pedido;
BEGIN
    IF dbo.order_cancelled(aPedido) THEN
        RAISE EXCEPTION 'O pedido % está cancelado e não pode ser corrigido !', aPedido;
    END IF;
    IF aValor < 0 THEN
        RAISE EXCEPTION 'O valor do pedido não pode ser negativo !';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM usuario u WHERE u.id_usuario = aUsuario AND btrim(u.acesso) = '3') THEN
        RAISE EXCEPTION 'Só o nível 3 corrige destino, trajeto e valor de um pedido !';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM bairro b WHERE b.ID_BAIRRO = aDestino) THEN
        RAISE EXCEPTION 'Destino % não cadastrado !', aDestino;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM trajeto2009 t WHERE t.id_trajeto = aTrajeto) THEN
        RAISE EXCEPTION 'Trajeto % não cadastrado !', aTrajeto;
    END IF;
    SELECT * INTO o FROM pedido p WHERE p.id_pedido = aPedido;
    IF o.id_destino IS NOT DISTINCT FROM aDestino AND o.id_trajeto IS NOT DISTINCT FROM aTrajeto
       AND o.VALOR = aValor THEN
        RETURN;
    END IF;
    UPDATE pedido SET id_destino = aDestino, id_trajeto = aTrajeto, VALOR = aValor WHERE id_pedido = aPedido;
    INSERT INTO pedido_alteracao (id_pedido, tipo, id_destino_anterior, id_trajeto_anterior, valor_anterior,
                                  id_usuario)
    VALUES (aPedido, 'CORRECAO', o.id_destino, o.id_trajeto, o.VALOR, aUsuario);
END $$;

-- The orders of the period cancelled since, with the reason, who cancelled them and when.
DROP FUNCTION IF EXISTS PRS_REL_PEDIDO_CANCELADO;
CREATE FUNCTION PRS_REL_PEDIDO_CANCELADO(DataInicio text DEFAULT NULL, DataFim text DEFAULT NULL)
RETURNS TABLE ("ID_PEDIDO" integer, "Data" timestamp(0), "TELEFONE" integer, "ID_MOTOQUEIRO" text,
               "VALOR" numeric, "MOTIVO" text, "OBSERVACAO" text, "USUARIO" text, "DT_CANCELAMENTO" timestamp(0))
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT p.id_pedido, p.datacad, p.telefone, p.ID_MOTOQUEIRO::text, p.VALOR::numeric, a.motivo::text,
           a.observacao::text, rtrim(u.usuario)::text, p.dt_cancelamento
    FROM pedido p
    LEFT JOIN LATERAL (SELECT x.* FROM pedido_alteracao x
                       WHERE x.id_pedido = p.id_pedido AND x.tipo = 'CANCELAMENTO'
                       ORDER BY x.id_alteracao DESC LIMIT 1) a ON true
    LEFT JOIN usuario u ON u.id_usuario = a.id_usuario
    WHERE p.datacad BETWEEN dbo.ydm($1) AND dbo.ydm($2) AND p.dt_cancelamento IS NOT NULL
    ORDER BY p.datacad, p.id_pedido;
END $$;
