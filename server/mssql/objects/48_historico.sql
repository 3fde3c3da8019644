-- The server decides who wrote: every order, customer, cash entry, courier movement, rental and
-- return is stamped with the operator of the session's own login (ORIGINAL_LOGIN(), the SQL
-- login or DOMAIN\account named as the operator), whatever user id the caller passed; a shared
-- seat login names no operator and the caller's id stands. Each of those changes also goes into
-- dbo.historico (migrations/011). The triggers are dbo's: ownership chaining lets them write
-- what no operator's role may.

IF OBJECT_ID(N'dbo.fn_operador_sessao', N'FN') IS NULL
    EXEC (N'CREATE FUNCTION dbo.fn_operador_sessao() RETURNS int AS BEGIN RETURN NULL END');
GO
ALTER FUNCTION dbo.fn_operador_sessao() RETURNS int
AS
BEGIN
    DECLARE @login nvarchar(128) = ORIGINAL_LOGIN();
    DECLARE @conta nvarchar(128) = SUBSTRING(@login, CHARINDEX(N'\', @login) + 1, 128);
    RETURN (SELECT TOP (1) id_usuario FROM dbo.usuario WHERE usuario = @login OR usuario = @conta);
END;
GO

IF OBJECT_ID(N'dbo.th_pedido', N'TR') IS NULL
    EXEC (N'CREATE TRIGGER dbo.th_pedido ON dbo.pedido AFTER INSERT, UPDATE AS SET NOCOUNT ON;');
GO
ALTER TRIGGER dbo.th_pedido ON dbo.pedido AFTER INSERT, UPDATE
AS
BEGIN
    SET NOCOUNT ON;
    IF TRIGGER_NESTLEVEL(@@PROCID) > 1 RETURN;
    DECLARE @operador int = dbo.fn_operador_sessao();
    IF NOT EXISTS (SELECT 1 FROM deleted)
    BEGIN
        IF @operador IS NOT NULL
            UPDATE p SET ID_USUARIO = @operador FROM dbo.pedido p JOIN inserted i ON i.id_pedido = p.id_pedido;
        INSERT INTO dbo.historico (id_usuario, ds_tabela, nr_chave, id_pedido, ds_acao, nr_matricula, vl_valor,
                                   ds_detalhe)
        SELECT ISNULL(@operador, i.ID_USUARIO), 'pedido', i.id_pedido, i.id_pedido, N'INCLUSÃO', i.ID_MOTOQUEIRO,
               i.VALOR, RTRIM(i.solicitante)
        FROM inserted i;
    END
    ELSE
        INSERT INTO dbo.historico (id_usuario, ds_tabela, nr_chave, id_pedido, ds_acao, nr_matricula, vl_valor,
                                   ds_detalhe)
        SELECT @operador, 'pedido', i.id_pedido, i.id_pedido, N'REATRIBUIÇÃO', i.ID_MOTOQUEIRO, i.VALOR,
               CONCAT(N'Motoqueiro anterior: ', d.ID_MOTOQUEIRO)
        FROM inserted i JOIN deleted d ON d.id_pedido = i.id_pedido
        WHERE ISNULL(d.ID_MOTOQUEIRO, -1) <> ISNULL(i.ID_MOTOQUEIRO, -1);
END;
GO

IF OBJECT_ID(N'dbo.th_cliente', N'TR') IS NULL
    EXEC (N'CREATE TRIGGER dbo.th_cliente ON dbo.cliente AFTER INSERT AS SET NOCOUNT ON;');
GO
ALTER TRIGGER dbo.th_cliente ON dbo.cliente AFTER INSERT
AS
BEGIN
    SET NOCOUNT ON;
    IF TRIGGER_NESTLEVEL(@@PROCID) > 1 RETURN;
    DECLARE @operador int = dbo.fn_operador_sessao();
    IF @operador IS NOT NULL
        UPDATE c SET ID_USUARIO = @operador FROM dbo.cliente c JOIN inserted i ON i.TELEFONE = c.TELEFONE;
END;
GO

IF OBJECT_ID(N'dbo.th_caixa_movimento', N'TR') IS NULL
    EXEC (N'CREATE TRIGGER dbo.th_caixa_movimento ON dbo.tb_caixa_movimento AFTER INSERT AS SET NOCOUNT ON;');
GO
ALTER TRIGGER dbo.th_caixa_movimento ON dbo.tb_caixa_movimento AFTER INSERT
AS
BEGIN
    SET NOCOUNT ON;
    IF TRIGGER_NESTLEVEL(@@PROCID) > 1 RETURN;
    DECLARE @operador int = dbo.fn_operador_sessao();
    IF @operador IS NOT NULL
        UPDATE c SET Cd_Usuario = @operador
        FROM dbo.tb_caixa_movimento c JOIN inserted i ON i.Id_Movimento_Caixa = c.Id_Movimento_Caixa;
    INSERT INTO dbo.historico (id_usuario, ds_tabela, nr_chave, ds_acao, nr_matricula, vl_valor, ds_detalhe)
    SELECT ISNULL(@operador, i.Cd_Usuario), 'tb_caixa_movimento', i.Id_Movimento_Caixa, N'LANÇAMENTO DE CAIXA',
           i.Nr_Matricula, i.Vl_Lancamento, RTRIM(i.Ds_Historico)
    FROM inserted i;
END;
GO

IF OBJECT_ID(N'dbo.th_motoqueiro_movimento', N'TR') IS NULL
    EXEC (N'CREATE TRIGGER dbo.th_motoqueiro_movimento ON dbo.tb_motoqueiro_movimento AFTER INSERT AS SET NOCOUNT ON;');
GO
ALTER TRIGGER dbo.th_motoqueiro_movimento ON dbo.tb_motoqueiro_movimento AFTER INSERT
AS
BEGIN
    SET NOCOUNT ON;
    IF TRIGGER_NESTLEVEL(@@PROCID) > 1 RETURN;
    DECLARE @operador int = dbo.fn_operador_sessao();
    IF @operador IS NOT NULL
        UPDATE m SET Cd_Usuario = @operador
        FROM dbo.tb_motoqueiro_movimento m JOIN inserted i ON i.ID_MOVIMENTACAO = m.ID_MOVIMENTACAO;
    INSERT INTO dbo.historico (id_usuario, ds_tabela, nr_chave, ds_acao, nr_matricula, vl_valor, ds_detalhe)
    SELECT ISNULL(@operador, i.Cd_Usuario), 'tb_motoqueiro_movimento', i.ID_MOVIMENTACAO,
           CASE WHEN i.Fl_Credito = 1 THEN N'CRÉDITO AO MOTOQUEIRO' ELSE N'DÉBITO DO MOTOQUEIRO' END,
           i.Nr_Matricula, i.Vl_Movimento, CONCAT(N'Tipo de lançamento ', i.Id_Tipo_Lancamento)
    FROM inserted i;
END;
GO

IF OBJECT_ID(N'dbo.th_locacao_radio', N'TR') IS NULL
    EXEC (N'CREATE TRIGGER dbo.th_locacao_radio ON dbo.tb_locacao_radio AFTER INSERT, UPDATE AS SET NOCOUNT ON;');
GO
ALTER TRIGGER dbo.th_locacao_radio ON dbo.tb_locacao_radio AFTER INSERT, UPDATE
AS
BEGIN
    SET NOCOUNT ON;
    IF TRIGGER_NESTLEVEL(@@PROCID) > 1 RETURN;
    DECLARE @operador int = dbo.fn_operador_sessao();
    IF NOT EXISTS (SELECT 1 FROM deleted)
    BEGIN
        IF @operador IS NOT NULL
            UPDATE l SET Cd_Usuario = @operador
            FROM dbo.tb_locacao_radio l JOIN inserted i ON i.Id_Locacao = l.Id_Locacao;
        INSERT INTO dbo.historico (id_usuario, ds_tabela, nr_chave, ds_acao, nr_matricula, vl_valor, ds_detalhe)
        SELECT ISNULL(@operador, i.Cd_Usuario), 'tb_locacao_radio', i.Id_Locacao, N'LOCAÇÃO DE RÁDIO',
               i.Nr_Matricula, i.Vl_Locacao, CONCAT(N'Rádio ', i.Cd_Radio)
        FROM inserted i;
    END
    ELSE
    BEGIN
        IF @operador IS NOT NULL
            UPDATE l SET Cd_Usuario_Devolucao = @operador
            FROM dbo.tb_locacao_radio l JOIN inserted i ON i.Id_Locacao = l.Id_Locacao
            JOIN deleted d ON d.Id_Locacao = i.Id_Locacao
            WHERE d.Dt_Devolucao IS NULL AND i.Dt_Devolucao IS NOT NULL;
        INSERT INTO dbo.historico (id_usuario, ds_tabela, nr_chave, ds_acao, nr_matricula, vl_valor, ds_detalhe)
        SELECT ISNULL(@operador, i.Cd_Usuario_Devolucao), 'tb_locacao_radio', i.Id_Locacao, N'DEVOLUÇÃO DE RÁDIO',
               i.Nr_Matricula, i.Vl_Pagamento_Devolucao, CONCAT(N'Rádio ', i.Cd_Radio)
        FROM inserted i JOIN deleted d ON d.Id_Locacao = i.Id_Locacao
        WHERE d.Dt_Devolucao IS NULL AND i.Dt_Devolucao IS NOT NULL;
    END;
END;
GO

IF OBJECT_ID(N'dbo.proc_historico_pedido', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.proc_historico_pedido AS RETURN 0');
GO
ALTER PROCEDURE dbo.proc_historico_pedido
    @aPedido int = NULL
AS
BEGIN
    SET NOCOUNT ON;
    -- result
    SELECT h.dt_historico AS Dt_Historico, ISNULL(RTRIM(u.usuario), h.ds_login) AS Usuario, h.ds_acao AS Ds_Acao,
           h.nr_matricula AS Nr_Matricula, h.vl_valor AS Vl_Valor, h.ds_detalhe AS Ds_Detalhe
    FROM dbo.historico h
    LEFT JOIN dbo.usuario u ON u.id_usuario = h.id_usuario
    WHERE h.id_pedido = @aPedido
    ORDER BY h.id_historico;
END;
GO

-- A cancellation or a correction of destination, route and fare (pedido_alteracao, step 12).
IF OBJECT_ID(N'dbo.th_pedido_alteracao', N'TR') IS NULL
    EXEC (N'CREATE TRIGGER dbo.th_pedido_alteracao ON dbo.pedido_alteracao AFTER INSERT AS SET NOCOUNT ON;');
GO
ALTER TRIGGER dbo.th_pedido_alteracao ON dbo.pedido_alteracao AFTER INSERT
AS
BEGIN
    SET NOCOUNT ON;
    INSERT INTO dbo.historico (id_usuario, ds_tabela, nr_chave, id_pedido, ds_acao, nr_matricula, vl_valor,
                               ds_detalhe)
    SELECT ISNULL(dbo.fn_operador_sessao(), i.id_usuario), 'pedido_alteracao', i.id_alteracao, i.id_pedido,
           CASE i.tipo WHEN 'CANCELAMENTO' THEN N'CANCELAMENTO' ELSE N'CORREÇÃO' END, p.ID_MOTOQUEIRO, p.VALOR,
           CASE i.tipo WHEN 'CANCELAMENTO'
                THEN CONCAT(RTRIM(i.motivo), N': ' + RTRIM(i.observacao))
                ELSE CONCAT(N'Antes: destino ', i.id_destino_anterior, N', trajeto ', i.id_trajeto_anterior,
                            N', valor ', i.valor_anterior) END
    FROM inserted i JOIN dbo.pedido p ON p.id_pedido = i.id_pedido;
END;
GO
