-- The operators' role: what the program needs and nothing more. It calls the procedures (which
-- write the rentals, movements and cash book with their owner's rights), reads the views and the
-- tables the program reads itself, and writes only where the program writes with its own
-- statements. Each seat's login is a member of it:
--   CREATE ROLE seat_name LOGIN PASSWORD '...' IN ROLE mototaxi_operador;
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'mototaxi_operador') THEN
        CREATE ROLE mototaxi_operador NOLOGIN;
    END IF;
END $$;

REVOKE ALL ON SCHEMA dbo FROM PUBLIC;
GRANT USAGE ON SCHEMA dbo TO mototaxi_operador;
REVOKE EXECUTE ON ALL FUNCTIONS IN SCHEMA dbo FROM PUBLIC;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA dbo TO mototaxi_operador;

GRANT SELECT ON VW_CONSULTA_CLIENTE_TEL, VW_PEDIDO_NEW, vw_trajeto, VW_Consulta_Pedido, VW_Consulta_Motoqueiro,
                VW_CAD_MOTOQUEIRO, VW_Consulta_Radio TO mototaxi_operador;
GRANT SELECT ON VW_Consulta_Usuario TO mototaxi_operador;
-- The lists the registries pick from.
GRANT SELECT ON tb_turno, tb_estado_civil, tb_categoria_motoqueiro, tb_status_radio TO mototaxi_operador;
GRANT SELECT ON categoria_valor, trajeto2009 TO mototaxi_operador;
GRANT SELECT ON tb_tipo_lancamento TO mototaxi_operador;
GRANT SELECT ON usuario, cliente, pedido, tb_motoqueiro, logradouro, bairro, cidade, categoria_telefone, trajeto,
                tb_locacao_radio, tb_radio, tb_Radio_Parceiro, RUA_ANTIGA, veiculo_Modelo, veiculo_cor,
                veiculo_conservacao, veiculo_documentacao TO mototaxi_operador;
GRANT INSERT, UPDATE ON pedido, cliente TO mototaxi_operador;
GRANT UPDATE (Vl_Limite_Debito) ON tb_motoqueiro TO mototaxi_operador;
GRANT UPDATE (ParceiroDia, Parceironoite) ON tb_Radio_Parceiro TO mototaxi_operador;
-- lastval() after the order insert tells the seat its new order's number.
DO $$
BEGIN
    EXECUTE format('GRANT SELECT ON SEQUENCE %s TO mototaxi_operador',
                   pg_get_serial_sequence('dbo.pedido', 'id_pedido'));
END $$;
