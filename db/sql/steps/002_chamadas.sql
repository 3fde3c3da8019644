-- Step 2: the number of orders of each telephone, kept by the triggers on pedido
-- (20_dispatch.sql) as orders come and go, so that the caller lookup and the customer list read
-- one row instead of counting the caller's whole history on every keystroke. A telephone holds
-- its count also before (and after) it is a registered customer, as the orders do.
CREATE TABLE IF NOT EXISTS tb_chamadas_telefone (
    telefone    INT NOT NULL PRIMARY KEY,
    chamadas    INT NOT NULL
);

DELETE FROM tb_chamadas_telefone;
INSERT INTO tb_chamadas_telefone (telefone, chamadas)
SELECT telefone, count(*) FROM pedido WHERE telefone IS NOT NULL GROUP BY telefone;
