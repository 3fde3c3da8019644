-- Step 1 of the MotoTaxi schema on SQL Server 2016 or later: the tables, their keys, the indexes
-- the hot paths read and the reference rows whose keys the program relies on.
-- Every statement is guarded, so the step also completes a database that already holds some of
-- these tables (a company's existing server) without touching what is there.
-- Widths are those of the embedded schema (db/sql/steps/001_tables.sql); the server refuses a
-- longer text ("String or binary data would be truncated.") instead of cutting it.
-- Keys the server assigns are identities: they grow with the order of insertion, which the
-- lists of the newest orders and rentals rely on.

IF OBJECT_ID(N'dbo.schema_version', N'U') IS NULL
CREATE TABLE dbo.schema_version (
    version     int NOT NULL PRIMARY KEY,
    description nvarchar(200) NOT NULL,
    applied_at  datetime NOT NULL DEFAULT (GETDATE())
);

-- Reference tables ------------------------------------------------------------------------

IF OBJECT_ID(N'dbo.tb_funcionario', N'U') IS NULL
CREATE TABLE dbo.tb_funcionario (
    id_funcionario  int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    nm_funcionario  varchar(100) NOT NULL,
    Ds_Endereco     varchar(100) NULL,
    Nm_Bairro       varchar(100) NULL,
    Nr_Telefone     int NULL,
    Nr_Celular      int NULL,
    Ds_Email        varchar(100) NULL,
    Dt_Cadastro     datetime NOT NULL DEFAULT (GETDATE())
);

IF OBJECT_ID(N'dbo.usuario', N'U') IS NULL
CREATE TABLE dbo.usuario (
    id_usuario      int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    usuario         char(20) NOT NULL UNIQUE,
    -- libsodium crypto_pwhash_str text of the upper-cased password
    senha           varchar(128) NOT NULL,
    acesso          char(20) NOT NULL DEFAULT ('1'),
    id_funcionario  int NULL REFERENCES dbo.tb_funcionario (id_funcionario),
    Dt_Cadastro     datetime NOT NULL DEFAULT (GETDATE())
);

IF OBJECT_ID(N'dbo.cidade', N'U') IS NULL
CREATE TABLE dbo.cidade (
    id_cidade   int NOT NULL PRIMARY KEY,
    cidade      varchar(50) NOT NULL,
    Uf          char(2) NULL
);

IF OBJECT_ID(N'dbo.bairro', N'U') IS NULL
CREATE TABLE dbo.bairro (
    ID_BAIRRO   int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    BAIRRO      char(50) NOT NULL,
    PONTO       char(50) NULL,
    datacad     char(50) NULL DEFAULT (CONVERT(char(19), GETDATE(), 120))
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_bairro_nome' AND object_id = OBJECT_ID(N'dbo.bairro'))
CREATE INDEX ix_bairro_nome ON dbo.bairro (BAIRRO);

IF OBJECT_ID(N'dbo.logradouro', N'U') IS NULL
CREATE TABLE dbo.logradouro (
    ID_LOGRADOURO   int NOT NULL PRIMARY KEY,
    LOGRADOURO      char(10) NULL,
    NOME_LOGRADOURO char(70) NULL,
    ID_BAIRRO       int NULL REFERENCES dbo.bairro (ID_BAIRRO),
    BAIRRO_INICIO   char(50) NULL,
    BAIRRO_FIM      char(50) NULL,
    REFERENCIA      char(50) NULL,
    CIDADE          char(50) NULL,
    UF              char(20) NULL,
    CEP             char(20) NULL,
    ANTIGA          char(20) NULL,
    id_cidade       int NULL REFERENCES dbo.cidade (id_cidade)
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_logradouro_nome' AND object_id = OBJECT_ID(N'dbo.logradouro'))
CREATE INDEX ix_logradouro_nome ON dbo.logradouro (NOME_LOGRADOURO);

IF OBJECT_ID(N'dbo.RUA_ANTIGA', N'U') IS NULL
CREATE TABLE dbo.RUA_ANTIGA (
    ID_RUA_ANTIGA   int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ANTIGA          varchar(70) NULL,
    NOME            varchar(80) NULL,
    BAIRRO          varchar(50) NULL,
    SETOR           varchar(20) NULL,
    CEP             varchar(10) NULL
);

IF OBJECT_ID(N'dbo.categoria_telefone', N'U') IS NULL
CREATE TABLE dbo.categoria_telefone (
    id_categoria        int NOT NULL PRIMARY KEY,
    categoria_telefone  char(30) NOT NULL
);

-- Fare categories: every route of a category costs the category's fares.
IF OBJECT_ID(N'dbo.categoria_valor', N'U') IS NULL
CREATE TABLE dbo.categoria_valor (
    id_categoria_valor  int NOT NULL PRIMARY KEY,
    valorDia            numeric(9,2) NOT NULL,
    valorNoite          numeric(9,2) NULL,
    Descricao           char(100) NULL
);

IF OBJECT_ID(N'dbo.trajeto2009', N'U') IS NULL
CREATE TABLE dbo.trajeto2009 (
    id_trajeto          int NOT NULL PRIMARY KEY,
    trajeto             nvarchar(200) NOT NULL,
    id_categoria_Valor  int NOT NULL REFERENCES dbo.categoria_valor (id_categoria_valor),
    id_bairro_origem    int NULL REFERENCES dbo.bairro (ID_BAIRRO),
    id_bairro_destino   int NULL REFERENCES dbo.bairro (ID_BAIRRO)
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_trajeto2009_nome' AND object_id = OBJECT_ID(N'dbo.trajeto2009'))
CREATE INDEX ix_trajeto2009_nome ON dbo.trajeto2009 (trajeto);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_trajeto2009_categoria' AND object_id = OBJECT_ID(N'dbo.trajeto2009'))
CREATE INDEX ix_trajeto2009_categoria ON dbo.trajeto2009 (id_categoria_Valor, trajeto);

-- The earlier route table, whose rows carry their own fares.
IF OBJECT_ID(N'dbo.trajeto', N'U') IS NULL
CREATE TABLE dbo.trajeto (
    ID_TRAJETO  int NOT NULL PRIMARY KEY,
    TRAJETO     nvarchar(255) NULL,
    valorDia    money NULL,
    ValorNoite  money NULL,
    PONTO       char(50) NULL,
    DATACAD     datetime NULL
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_trajeto_nome' AND object_id = OBJECT_ID(N'dbo.trajeto'))
CREATE INDEX ix_trajeto_nome ON dbo.trajeto (TRAJETO);

-- Kinds of cash entry; also the movement types of the couriers' accounts.
IF OBJECT_ID(N'dbo.tb_tipo_lancamento', N'U') IS NULL
CREATE TABLE dbo.tb_tipo_lancamento (
    id_tipo_lancamento  smallint NOT NULL PRIMARY KEY,
    ds_tipo_lancamento  char(100) NOT NULL,
    fl_receita          bit NOT NULL
);
INSERT INTO dbo.tb_tipo_lancamento (id_tipo_lancamento, ds_tipo_lancamento, fl_receita)
SELECT v.id, v.ds, v.receita
FROM (VALUES (1, N'PAGAMENTO DE DIÁRIA DE RÁDIO', 1), (2, N'MENSALIDADE DE RÁDIO', 1),
             (3, N'LANÇAMENTO AVULSO', 1), (4, N'DESPESA DIVERSA', 0), (5, N'VALE FUNCIONÁRIO', 0),
             (6, N'MANUTENÇÃO DE RÁDIO', 0), (7, N'COMBUSTÍVEL', 0)) AS v (id, ds, receita)
WHERE NOT EXISTS (SELECT 1 FROM dbo.tb_tipo_lancamento t WHERE t.id_tipo_lancamento = v.id);

-- Cash boxes; the radio windows book into box 15.
IF OBJECT_ID(N'dbo.tb_caixa', N'U') IS NULL
CREATE TABLE dbo.tb_caixa (
    Id_Caixa    int NOT NULL PRIMARY KEY,
    Ds_Caixa    char(50) NOT NULL
);
INSERT INTO dbo.tb_caixa (Id_Caixa, Ds_Caixa)
SELECT 15, N'CAIXA CENTRAL' WHERE NOT EXISTS (SELECT 1 FROM dbo.tb_caixa WHERE Id_Caixa = 15);

IF OBJECT_ID(N'dbo.tb_turno', N'U') IS NULL
CREATE TABLE dbo.tb_turno (
    Cd_Turno    smallint NOT NULL PRIMARY KEY,
    Ds_Turno    char(20) NOT NULL
);
INSERT INTO dbo.tb_turno (Cd_Turno, Ds_Turno)
SELECT v.id, v.ds FROM (VALUES (1, N'DIA'), (2, N'NOITE'), (3, N'FREE LANCER'), (4, N'24 HORAS')) AS v (id, ds)
WHERE NOT EXISTS (SELECT 1 FROM dbo.tb_turno t WHERE t.Cd_Turno = v.id);

IF OBJECT_ID(N'dbo.tb_estado_civil', N'U') IS NULL
CREATE TABLE dbo.tb_estado_civil (
    Cd_Estado_Civil smallint NOT NULL PRIMARY KEY,
    Ds_Estado_Civil char(20) NOT NULL
);
INSERT INTO dbo.tb_estado_civil (Cd_Estado_Civil, Ds_Estado_Civil)
SELECT v.id, v.ds
FROM (VALUES (1, N'SOLTEIRO'), (2, N'CASADO'), (3, N'DIVORCIADO'), (4, N'VIÚVO'), (5, N'UNIÃO ESTÁVEL')) AS v (id, ds)
WHERE NOT EXISTS (SELECT 1 FROM dbo.tb_estado_civil t WHERE t.Cd_Estado_Civil = v.id);

-- Courier categories: the daily category and the price of one radio rental.
IF OBJECT_ID(N'dbo.tb_categoria_motoqueiro', N'U') IS NULL
CREATE TABLE dbo.tb_categoria_motoqueiro (
    Id_Categoria                smallint NOT NULL PRIMARY KEY,
    Diaria                      char(30) NOT NULL,
    Vl_Categoria                numeric(12,2) NOT NULL,
    Vl_Atualiza_Limite_Debito   numeric(12,2) NOT NULL DEFAULT (0)
);

-- Rental categories (pri_locacao is given category 1).
IF OBJECT_ID(N'dbo.tb_categoria_locacao', N'U') IS NULL
CREATE TABLE dbo.tb_categoria_locacao (
    Id_Categoria    smallint NOT NULL PRIMARY KEY,
    Ds_Categoria    char(30) NOT NULL
);
INSERT INTO dbo.tb_categoria_locacao (Id_Categoria, Ds_Categoria)
SELECT 1, N'DIÁRIA' WHERE NOT EXISTS (SELECT 1 FROM dbo.tb_categoria_locacao WHERE Id_Categoria = 1);

-- Radio statuses: a rental is open while its status is 2; a return sets 5.
IF OBJECT_ID(N'dbo.tb_status_radio', N'U') IS NULL
CREATE TABLE dbo.tb_status_radio (
    Id_Status_Radio smallint NOT NULL PRIMARY KEY,
    Ds_Status_Radio char(30) NOT NULL
);
INSERT INTO dbo.tb_status_radio (Id_Status_Radio, Ds_Status_Radio)
SELECT v.id, v.ds
FROM (VALUES (1, N'DISPONÍVEL'), (2, N'LOCADO'), (3, N'EM MANUTENÇÃO'), (4, N'EXTRAVIADO'), (5, N'DEVOLVIDO')) AS v (id, ds)
WHERE NOT EXISTS (SELECT 1 FROM dbo.tb_status_radio t WHERE t.Id_Status_Radio = v.id);

IF OBJECT_ID(N'dbo.veiculo_Modelo', N'U') IS NULL
CREATE TABLE dbo.veiculo_Modelo (id_modelo int NOT NULL PRIMARY KEY, modelo varchar(50) NOT NULL);
IF OBJECT_ID(N'dbo.veiculo_cor', N'U') IS NULL
CREATE TABLE dbo.veiculo_cor (id_cor int NOT NULL PRIMARY KEY, cor varchar(30) NOT NULL);
IF OBJECT_ID(N'dbo.veiculo_conservacao', N'U') IS NULL
CREATE TABLE dbo.veiculo_conservacao (id_conservacao int NOT NULL PRIMARY KEY, conservacao varchar(30) NOT NULL);
IF OBJECT_ID(N'dbo.veiculo_documentacao', N'U') IS NULL
CREATE TABLE dbo.veiculo_documentacao (id_documentacao int NOT NULL PRIMARY KEY, documentacao varchar(30) NOT NULL);

-- Customers and orders ----------------------------------------------------------------------

IF OBJECT_ID(N'dbo.cliente', N'U') IS NULL
CREATE TABLE dbo.cliente (
    TELEFONE        int NOT NULL PRIMARY KEY,
    NOME            char(50) NOT NULL,
    ID_LOGRADOURO   int NOT NULL REFERENCES dbo.logradouro (ID_LOGRADOURO),
    NUMERO          char(50) NOT NULL,
    COMPLEMENTO     char(50) NULL,
    ANTIGA          char(10) NULL,
    ID_BAIRRO       int NOT NULL REFERENCES dbo.bairro (ID_BAIRRO),
    ID_CIDADE       int NOT NULL REFERENCES dbo.cidade (id_cidade),
    UF              varchar(20) NULL,
    CEP             char(50) NULL,
    ID_CATEGORIA    int NOT NULL REFERENCES dbo.categoria_telefone (id_categoria),
    ID_USUARIO      int NULL REFERENCES dbo.usuario (id_usuario),
    DATACAD         datetime NOT NULL DEFAULT (GETDATE()),
    REFERENCIA      char(300) NULL
);

IF OBJECT_ID(N'dbo.pedido', N'U') IS NULL
CREATE TABLE dbo.pedido (
    id_pedido       int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    telefone        int NULL,
    solicitante     char(50) NULL,
    id_logradouro   int NULL REFERENCES dbo.logradouro (ID_LOGRADOURO),
    numero          varchar(20) NULL,
    complemento     varchar(50) NULL,
    antiga          char(20) NULL,
    id_bairro       int NULL REFERENCES dbo.bairro (ID_BAIRRO),
    id_destino      int NULL REFERENCES dbo.bairro (ID_BAIRRO),
    id_trajeto      int NULL REFERENCES dbo.trajeto2009 (id_trajeto),
    VALOR           money NOT NULL,
    -- courier registration number; 0 when the order has no courier yet
    ID_MOTOQUEIRO   int NULL,
    ID_CATEGORIA    int NULL REFERENCES dbo.categoria_telefone (id_categoria),
    ID_USUARIO      int NULL REFERENCES dbo.usuario (id_usuario),
    OBS             char(200) NULL,
    datacad         datetime NOT NULL DEFAULT (GETDATE())
);
-- A caller's newest orders (the keystroke lookup) and every listing by period.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_pedido_telefone' AND object_id = OBJECT_ID(N'dbo.pedido'))
CREATE INDEX ix_pedido_telefone ON dbo.pedido (telefone, id_pedido);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_pedido_datacad' AND object_id = OBJECT_ID(N'dbo.pedido'))
CREATE INDEX ix_pedido_datacad ON dbo.pedido (datacad)
    INCLUDE (VALOR, id_bairro, ID_MOTOQUEIRO, ID_CATEGORIA, ID_USUARIO, id_logradouro, telefone);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_pedido_motoqueiro' AND object_id = OBJECT_ID(N'dbo.pedido'))
CREATE INDEX ix_pedido_motoqueiro ON dbo.pedido (ID_MOTOQUEIRO, datacad);

-- Couriers, radios and money ----------------------------------------------------------------

IF OBJECT_ID(N'dbo.tb_motoqueiro', N'U') IS NULL
CREATE TABLE dbo.tb_motoqueiro (
    Nr_Matricula            int NOT NULL PRIMARY KEY,
    Nm_Motoqueiro           char(80) NOT NULL,
    Cd_Turno                smallint NOT NULL REFERENCES dbo.tb_turno (Cd_Turno),
    Ds_Endereco             char(100) NULL,
    Id_Logradouro           int NULL REFERENCES dbo.logradouro (ID_LOGRADOURO),
    numero                  char(10) NULL,
    Complemento             nvarchar(20) NULL,
    Nm_Bairro               char(40) NULL,
    id_bairro               int NULL REFERENCES dbo.bairro (ID_BAIRRO),
    Nr_CEP                  int NOT NULL,
    Nm_Cidade               char(40) NULL,
    ID_cidade               int NULL REFERENCES dbo.cidade (id_cidade),
    Ds_Origem               char(30) NULL,
    Ds_Estado               char(2) NULL,
    Nr_Telefone             char(100) NOT NULL,
    Nr_CPF                  char(30) NOT NULL,
    Ds_Identidade           char(20) NOT NULL,
    Fl_Sexo                 bit NULL,
    Dt_Nascimento           datetime NOT NULL,
    Nm_Pai                  char(80) NOT NULL,
    Nm_Mae                  char(80) NOT NULL,
    Cd_Categoria_CNH        char(10) NOT NULL,
    Cd_Usuario              int NOT NULL REFERENCES dbo.usuario (id_usuario),
    Dt_Cadastro             datetime NOT NULL,
    Ds_Email                char(40) NULL,
    Vl_Limite_Debito        numeric(12,2) NOT NULL,
    Nr_CNH                  char(13) NOT NULL,
    Dt_Validade_CNH         datetime NOT NULL,
    Qt_Colete               char(20) NOT NULL,
    Nr_Celular              char(40) NULL,
    Cd_Estado_Civil         smallint NOT NULL REFERENCES dbo.tb_estado_civil (Cd_Estado_Civil),
    Ds_Foto                 image NULL,
    Fl_Servico_Entrega      bit NULL,
    Dt_Saida                datetime NULL,
    Ds_Saida                char(80) NULL,
    Ds_OBS                  char(200) NULL,
    Veiculoplaca            char(50) NULL,
    Id_Categoria            smallint NOT NULL REFERENCES dbo.tb_categoria_motoqueiro (Id_Categoria),
    Id_Veiculomodelo        int NULL REFERENCES dbo.veiculo_Modelo (id_modelo),
    Id_veiculocor           int NULL REFERENCES dbo.veiculo_cor (id_cor),
    Id_veiculoConservacao   int NULL REFERENCES dbo.veiculo_conservacao (id_conservacao),
    Id_veiculo_Documentacao int NULL REFERENCES dbo.veiculo_documentacao (id_documentacao),
    Id_Veiculo_Municipio    int NULL,
    id_veiculoCidade        int NULL REFERENCES dbo.cidade (id_cidade),
    Ds_Orgao_Emissor_RG     nvarchar(20) NULL,
    cd_localnascimento      int NULL,
    Rg_dataexpedicao        datetime NULL,
    VEICULO_ANO             char(15) NULL
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_motoqueiro_saida' AND object_id = OBJECT_ID(N'dbo.tb_motoqueiro'))
CREATE INDEX ix_motoqueiro_saida ON dbo.tb_motoqueiro (Dt_Saida, Cd_Turno);

-- Radio registry. Cd_Radio is the number the operators type.
IF OBJECT_ID(N'dbo.tb_radio', N'U') IS NULL
CREATE TABLE dbo.tb_radio (
    Cd_Radio        int NOT NULL PRIMARY KEY,
    NR_SERIAL       char(20) NOT NULL UNIQUE,
    Id_Status_Radio smallint NOT NULL DEFAULT (1) REFERENCES dbo.tb_status_radio (Id_Status_Radio),
    Ds_Modelo       char(30) NULL,
    Dt_Cadastro     datetime NOT NULL DEFAULT (GETDATE())
);

IF OBJECT_ID(N'dbo.tb_locacao_radio', N'U') IS NULL
CREATE TABLE dbo.tb_locacao_radio (
    Id_Locacao              int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Cd_Radio                int NOT NULL REFERENCES dbo.tb_radio (Cd_Radio),
    Nr_Matricula            int NOT NULL REFERENCES dbo.tb_motoqueiro (Nr_Matricula),
    Dt_Locacao              datetime NOT NULL DEFAULT (GETDATE()),
    Cd_Usuario              int NOT NULL REFERENCES dbo.usuario (id_usuario),
    Id_Categoria            smallint NOT NULL REFERENCES dbo.tb_categoria_locacao (Id_Categoria),
    Vl_Pagamento            numeric(12,2) NULL,
    Vl_Locacao              numeric(12,2) NOT NULL,
    Id_Status_Radio         smallint NOT NULL REFERENCES dbo.tb_status_radio (Id_Status_Radio),
    Dt_Devolucao            datetime NULL,
    Vl_Pagamento_Devolucao  numeric(12,2) NULL,
    Cd_Usuario_Devolucao    int NULL REFERENCES dbo.usuario (id_usuario)
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_locacao_motoqueiro' AND object_id = OBJECT_ID(N'dbo.tb_locacao_radio'))
CREATE INDEX ix_locacao_motoqueiro ON dbo.tb_locacao_radio (Nr_Matricula, Id_Locacao);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_locacao_data' AND object_id = OBJECT_ID(N'dbo.tb_locacao_radio'))
CREATE INDEX ix_locacao_data ON dbo.tb_locacao_radio (Dt_Locacao);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_locacao_radio' AND object_id = OBJECT_ID(N'dbo.tb_locacao_radio'))
CREATE INDEX ix_locacao_radio ON dbo.tb_locacao_radio (Cd_Radio, Dt_Locacao);
-- One open rental per radio and per courier, also when two seats rent at the same moment.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ux_locacao_aberta_radio' AND object_id = OBJECT_ID(N'dbo.tb_locacao_radio'))
CREATE UNIQUE INDEX ux_locacao_aberta_radio ON dbo.tb_locacao_radio (Cd_Radio) WHERE Id_Status_Radio = 2;
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ux_locacao_aberta_motoqueiro' AND object_id = OBJECT_ID(N'dbo.tb_locacao_radio'))
CREATE UNIQUE INDEX ux_locacao_aberta_motoqueiro ON dbo.tb_locacao_radio (Nr_Matricula) WHERE Id_Status_Radio = 2;

IF OBJECT_ID(N'dbo.tb_Radio_Parceiro', N'U') IS NULL
CREATE TABLE dbo.tb_Radio_Parceiro (
    id_parceria     int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    radio           char(20) NOT NULL UNIQUE,
    ParceiroDia     char(20) NOT NULL DEFAULT (''),
    Parceironoite   char(20) NOT NULL DEFAULT ('')
);

-- Movements of the couriers' accounts: a credit adds to the balance, a debit takes from it.
IF OBJECT_ID(N'dbo.tb_motoqueiro_movimento', N'U') IS NULL
CREATE TABLE dbo.tb_motoqueiro_movimento (
    ID_MOVIMENTACAO     int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Nr_Matricula        int NOT NULL REFERENCES dbo.tb_motoqueiro (Nr_Matricula),
    Id_Locacao          int NULL REFERENCES dbo.tb_locacao_radio (Id_Locacao),
    Fl_Credito          bit NOT NULL,
    Vl_Movimento        numeric(12,2) NOT NULL,
    Id_Tipo_Lancamento  smallint NOT NULL REFERENCES dbo.tb_tipo_lancamento (id_tipo_lancamento),
    Cd_Usuario          int NOT NULL REFERENCES dbo.usuario (id_usuario),
    Dt_Movimento        datetime NOT NULL DEFAULT (GETDATE())
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_movimento_motoqueiro' AND object_id = OBJECT_ID(N'dbo.tb_motoqueiro_movimento'))
CREATE INDEX ix_movimento_motoqueiro ON dbo.tb_motoqueiro_movimento (Nr_Matricula, Dt_Movimento);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_movimento_data' AND object_id = OBJECT_ID(N'dbo.tb_motoqueiro_movimento'))
CREATE INDEX ix_movimento_data ON dbo.tb_motoqueiro_movimento (Dt_Movimento);

-- The cash book. The courier is only noted (no key): a receipt from a number that is not
-- registered still goes into the cash.
IF OBJECT_ID(N'dbo.tb_caixa_movimento', N'U') IS NULL
CREATE TABLE dbo.tb_caixa_movimento (
    Id_Movimento_Caixa  int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Id_Caixa            int NOT NULL REFERENCES dbo.tb_caixa (Id_Caixa),
    Id_Tipo_Lancamento  smallint NOT NULL REFERENCES dbo.tb_tipo_lancamento (id_tipo_lancamento),
    Vl_Lancamento       numeric(12,2) NOT NULL,
    Nr_Matricula        int NULL,
    Id_Funcionario      int NULL REFERENCES dbo.tb_funcionario (id_funcionario),
    Cd_Usuario          int NOT NULL REFERENCES dbo.usuario (id_usuario),
    Ds_Historico        varchar(200) NULL,
    Dt_Lancamento       datetime NOT NULL DEFAULT (GETDATE())
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_caixa_data' AND object_id = OBJECT_ID(N'dbo.tb_caixa_movimento'))
CREATE INDEX ix_caixa_data ON dbo.tb_caixa_movimento (Dt_Lancamento);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_caixa_funcionario' AND object_id = OBJECT_ID(N'dbo.tb_caixa_movimento'))
CREATE INDEX ix_caixa_funcionario ON dbo.tb_caixa_movimento (Id_Funcionario, Dt_Lancamento);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_caixa_motoqueiro' AND object_id = OBJECT_ID(N'dbo.tb_caixa_movimento'))
CREATE INDEX ix_caixa_motoqueiro ON dbo.tb_caixa_movimento (Nr_Matricula, Dt_Lancamento);
