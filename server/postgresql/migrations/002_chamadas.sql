-- Step 2: the number of orders of each telephone, kept by a trigger on pedido as orders come and
-- go, so that the caller lookup and the customer list read one row instead of counting the
-- caller's whole history on every keystroke; and the customers by name for the list. A telephone
-- holds its count also before (and after) it is a registered customer, as the orders do. Safe to
-- run again: the counts are made again from the orders.
CREATE TABLE IF NOT EXISTS tb_chamadas_telefone (
    telefone    integer NOT NULL PRIMARY KEY,
    chamadas    integer NOT NULL
);

-- Owner's rights: the operators write orders, never the counts themselves.
CREATE OR REPLACE FUNCTION dbo.tc_pedido_chamadas() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
    IF TG_OP IN ('DELETE', 'UPDATE') AND OLD.telefone IS NOT NULL THEN
        UPDATE tb_chamadas_telefone SET chamadas = chamadas - 1 WHERE telefone = OLD.telefone;
    END IF;
    IF TG_OP IN ('INSERT', 'UPDATE') AND NEW.telefone IS NOT NULL THEN
        -- Two seats writing the first orders of one telephone at once add up.
        INSERT INTO tb_chamadas_telefone (telefone, chamadas) VALUES (NEW.telefone, 1)
        ON CONFLICT (telefone) DO UPDATE SET chamadas = tb_chamadas_telefone.chamadas + 1;
    END IF;
    RETURN NULL;
END $$;

DROP TRIGGER IF EXISTS tc_pedido_chamadas ON pedido;
DROP TRIGGER IF EXISTS tc_pedido_telefone ON pedido;
CREATE TRIGGER tc_pedido_chamadas AFTER INSERT OR DELETE ON pedido
    FOR EACH ROW EXECUTE FUNCTION dbo.tc_pedido_chamadas();
CREATE TRIGGER tc_pedido_telefone AFTER UPDATE OF telefone ON pedido
    FOR EACH ROW WHEN (OLD.telefone IS DISTINCT FROM NEW.telefone) EXECUTE FUNCTION dbo.tc_pedido_chamadas();

LOCK TABLE pedido IN SHARE MODE;
DELETE FROM tb_chamadas_telefone;
INSERT INTO tb_chamadas_telefone (telefone, chamadas)
SELECT telefone, count(*) FROM pedido WHERE telefone IS NOT NULL GROUP BY telefone;

CREATE INDEX IF NOT EXISTS ix_cliente_nome ON cliente (NOME, TELEFONE);
