-- Step 1 of the MotoTaxi database: its tables, as the first release made them (a file made
-- before the steps were numbered holds them already). A later change is a new numbered step
-- beside this one; a step runs once per file, in number order (db/Schema.cpp).
-- Types are declared the SQL Server way: the client reads a column's kind from its declared type.
-- Date-times are stored as local-time text "yyyy-MM-dd HH:mm:ss"; money as REAL of at most
-- four decimals, always added up with money_sum.

-- ---------------------------------------------------------------------------------------
-- Reference tables
-- ---------------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS usuario (
    id_usuario      INTEGER PRIMARY KEY AUTOINCREMENT,
    usuario         CHAR(20) NOT NULL UNIQUE,
    -- libsodium crypto_pwhash_str text of the upper-cased password
    senha           VARCHAR(128) NOT NULL,
    acesso          CHAR(20) NOT NULL DEFAULT '1',
    id_funcionario  INT REFERENCES tb_funcionario (id_funcionario),
    Dt_Cadastro     DATETIME NOT NULL DEFAULT (datetime('now','localtime'))
);

CREATE TABLE IF NOT EXISTS cidade (
    id_cidade   INTEGER PRIMARY KEY,
    cidade      VARCHAR(50) NOT NULL,
    Uf          CHAR(2)
);

CREATE TABLE IF NOT EXISTS bairro (
    ID_BAIRRO   INTEGER PRIMARY KEY AUTOINCREMENT,
    BAIRRO      CHAR(50) NOT NULL,
    PONTO       CHAR(50),
    datacad     CHAR(50) DEFAULT (datetime('now','localtime'))
);
CREATE INDEX IF NOT EXISTS ix_bairro_nome ON bairro (BAIRRO);

CREATE TABLE IF NOT EXISTS logradouro (
    ID_LOGRADOURO   INTEGER PRIMARY KEY,
    LOGRADOURO      CHAR(10),
    NOME_LOGRADOURO CHAR(70),
    ID_BAIRRO       INT REFERENCES bairro (ID_BAIRRO),
    BAIRRO_INICIO   CHAR(50),
    BAIRRO_FIM      CHAR(50),
    REFERENCIA      CHAR(50),
    CIDADE          CHAR(50),
    UF              CHAR(20),
    CEP             CHAR(20),
    ANTIGA          CHAR(20),
    id_cidade       INT REFERENCES cidade (id_cidade)
);
CREATE INDEX IF NOT EXISTS ix_logradouro_nome ON logradouro (NOME_LOGRADOURO);

CREATE TABLE IF NOT EXISTS RUA_ANTIGA (
    ID_RUA_ANTIGA   INTEGER PRIMARY KEY,
    ANTIGA          VARCHAR(70),
    NOME            VARCHAR(80),
    BAIRRO          VARCHAR(50),
    SETOR           VARCHAR(20),
    CEP             VARCHAR(10)
);

CREATE TABLE IF NOT EXISTS categoria_telefone (
    id_categoria        INTEGER PRIMARY KEY,
    categoria_telefone  CHAR(30) NOT NULL
);

-- Fare categories: every route of a category costs the category's fares.
CREATE TABLE IF NOT EXISTS categoria_valor (
    id_categoria_valor  INTEGER PRIMARY KEY,
    valorDia            NUMERIC(9,2) NOT NULL,
    valorNoite          NUMERIC(9,2),
    Descricao           CHAR(100)
);

-- Routes of the fare-category scheme, named "ORIGEM/DESTINO".
CREATE TABLE IF NOT EXISTS trajeto2009 (
    id_trajeto          INTEGER PRIMARY KEY,
    trajeto             NVARCHAR(200) NOT NULL,
    id_categoria_Valor  INT NOT NULL REFERENCES categoria_valor (id_categoria_valor),
    id_bairro_origem    INT REFERENCES bairro (ID_BAIRRO),
    id_bairro_destino   INT REFERENCES bairro (ID_BAIRRO)
);
CREATE INDEX IF NOT EXISTS ix_trajeto2009_nome ON trajeto2009 (trajeto);
CREATE INDEX IF NOT EXISTS ix_trajeto2009_categoria ON trajeto2009 (id_categoria_Valor, trajeto);

-- The earlier route table, whose rows carry their own fares.
CREATE TABLE IF NOT EXISTS trajeto (
    ID_TRAJETO  INTEGER PRIMARY KEY,
    TRAJETO     NVARCHAR(255),
    valorDia    MONEY,
    ValorNoite  MONEY,
    PONTO       CHAR(50),
    DATACAD     DATETIME
);
CREATE INDEX IF NOT EXISTS ix_trajeto_nome ON trajeto (TRAJETO);

CREATE TABLE IF NOT EXISTS tb_funcionario (
    id_funcionario  INTEGER PRIMARY KEY AUTOINCREMENT,
    nm_funcionario  VARCHAR(100) NOT NULL,
    Ds_Endereco     VARCHAR(100),
    Nm_Bairro       VARCHAR(100),
    Nr_Telefone     INT,
    Nr_Celular      INT,
    Ds_Email        VARCHAR(100),
    Dt_Cadastro     DATETIME NOT NULL DEFAULT (datetime('now','localtime'))
);

-- Kinds of cash entry; also the movement types of the couriers' accounts.
CREATE TABLE IF NOT EXISTS tb_tipo_lancamento (
    id_tipo_lancamento  SMALLINT NOT NULL PRIMARY KEY,
    ds_tipo_lancamento  CHAR(100) NOT NULL,
    fl_receita          BIT NOT NULL
);
INSERT OR IGNORE INTO tb_tipo_lancamento (id_tipo_lancamento, ds_tipo_lancamento, fl_receita) VALUES
    (1, 'PAGAMENTO DE DIÁRIA DE RÁDIO', 1),
    (2, 'MENSALIDADE DE RÁDIO', 1),
    (3, 'LANÇAMENTO AVULSO', 1),
    (4, 'DESPESA DIVERSA', 0),
    (5, 'VALE FUNCIONÁRIO', 0),
    (6, 'MANUTENÇÃO DE RÁDIO', 0),
    (7, 'COMBUSTÍVEL', 0);

-- Cash boxes; the radio windows book into box 15.
CREATE TABLE IF NOT EXISTS tb_caixa (
    Id_Caixa    INT NOT NULL PRIMARY KEY,
    Ds_Caixa    CHAR(50) NOT NULL
);
INSERT OR IGNORE INTO tb_caixa (Id_Caixa, Ds_Caixa) VALUES (15, 'CAIXA CENTRAL');

CREATE TABLE IF NOT EXISTS tb_turno (
    Cd_Turno    SMALLINT NOT NULL PRIMARY KEY,
    Ds_Turno    CHAR(20) NOT NULL
);
INSERT OR IGNORE INTO tb_turno (Cd_Turno, Ds_Turno) VALUES
    (1, 'DIA'), (2, 'NOITE'), (3, 'FREE LANCER'), (4, '24 HORAS');

CREATE TABLE IF NOT EXISTS tb_estado_civil (
    Cd_Estado_Civil SMALLINT NOT NULL PRIMARY KEY,
    Ds_Estado_Civil CHAR(20) NOT NULL
);
INSERT OR IGNORE INTO tb_estado_civil (Cd_Estado_Civil, Ds_Estado_Civil) VALUES
    (1, 'SOLTEIRO'), (2, 'CASADO'), (3, 'DIVORCIADO'), (4, 'VIÚVO'), (5, 'UNIÃO ESTÁVEL');

-- Courier categories: the daily category and the price of one radio rental. The limit of a
-- courier grows by Vl_Atualiza_Limite_Debito after a rental paid in full.
CREATE TABLE IF NOT EXISTS tb_categoria_motoqueiro (
    Id_Categoria                SMALLINT NOT NULL PRIMARY KEY,
    Diaria                      CHAR(30) NOT NULL,
    Vl_Categoria                NUMERIC(12,2) NOT NULL,
    Vl_Atualiza_Limite_Debito   NUMERIC(12,2) NOT NULL DEFAULT 0
);

-- Rental categories (pri_locacao is given category 1).
CREATE TABLE IF NOT EXISTS tb_categoria_locacao (
    Id_Categoria    SMALLINT NOT NULL PRIMARY KEY,
    Ds_Categoria    CHAR(30) NOT NULL
);
INSERT OR IGNORE INTO tb_categoria_locacao (Id_Categoria, Ds_Categoria) VALUES (1, 'DIÁRIA');

-- Radio statuses: a rental is open while its status is 2; a return sets 5.
CREATE TABLE IF NOT EXISTS tb_status_radio (
    Id_Status_Radio SMALLINT NOT NULL PRIMARY KEY,
    Ds_Status_Radio CHAR(30) NOT NULL
);
INSERT OR IGNORE INTO tb_status_radio (Id_Status_Radio, Ds_Status_Radio) VALUES
    (1, 'DISPONÍVEL'), (2, 'LOCADO'), (3, 'EM MANUTENÇÃO'), (4, 'EXTRAVIADO'), (5, 'DEVOLVIDO');

-- Vehicle lists
CREATE TABLE IF NOT EXISTS veiculo_Modelo (
    id_modelo   INTEGER PRIMARY KEY,
    modelo      VARCHAR(50) NOT NULL
);
CREATE TABLE IF NOT EXISTS veiculo_cor (
    id_cor  INTEGER PRIMARY KEY,
    cor     VARCHAR(30) NOT NULL
);
CREATE TABLE IF NOT EXISTS veiculo_conservacao (
    id_conservacao  INTEGER PRIMARY KEY,
    conservacao     VARCHAR(30) NOT NULL
);
CREATE TABLE IF NOT EXISTS veiculo_documentacao (
    id_documentacao INTEGER PRIMARY KEY,
    documentacao    VARCHAR(30) NOT NULL
);

-- ---------------------------------------------------------------------------------------
-- Customers and orders
-- ---------------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS cliente (
    TELEFONE        INTEGER NOT NULL PRIMARY KEY,
    NOME            CHAR(50) NOT NULL,
    ID_LOGRADOURO   INT NOT NULL REFERENCES logradouro (ID_LOGRADOURO),
    NUMERO          CHAR(50) NOT NULL,
    COMPLEMENTO     CHAR(50),
    ANTIGA          CHAR(10),
    ID_BAIRRO       INT NOT NULL REFERENCES bairro (ID_BAIRRO),
    ID_CIDADE       INT NOT NULL REFERENCES cidade (id_cidade),
    UF              VARCHAR(20),
    CEP             CHAR(50),
    ID_CATEGORIA    INT NOT NULL REFERENCES categoria_telefone (id_categoria),
    ID_USUARIO      INT REFERENCES usuario (id_usuario),
    DATACAD         DATETIME NOT NULL DEFAULT (datetime('now','localtime')),
    REFERENCIA      CHAR(300)
);

CREATE TABLE IF NOT EXISTS pedido (
    id_pedido       INTEGER PRIMARY KEY AUTOINCREMENT,
    telefone        INT,
    solicitante     CHAR(50),
    id_logradouro   INT REFERENCES logradouro (ID_LOGRADOURO),
    numero          VARCHAR(20),
    complemento     VARCHAR(50),
    antiga          CHAR(20),
    id_bairro       INT REFERENCES bairro (ID_BAIRRO),
    id_destino      INT REFERENCES bairro (ID_BAIRRO),
    id_trajeto      INT REFERENCES trajeto2009 (id_trajeto),
    VALOR           MONEY NOT NULL,
    -- courier registration number; 0 when the order has no courier yet
    ID_MOTOQUEIRO   INT,
    ID_CATEGORIA    INT REFERENCES categoria_telefone (id_categoria),
    ID_USUARIO      INT REFERENCES usuario (id_usuario),
    OBS             CHAR(200),
    datacad         DATETIME NOT NULL DEFAULT (datetime('now','localtime'))
);
CREATE INDEX IF NOT EXISTS ix_pedido_telefone ON pedido (telefone, id_pedido);
CREATE INDEX IF NOT EXISTS ix_pedido_datacad ON pedido (datacad);
CREATE INDEX IF NOT EXISTS ix_pedido_motoqueiro ON pedido (ID_MOTOQUEIRO, datacad);

-- ---------------------------------------------------------------------------------------
-- Couriers, radios and money
-- ---------------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS tb_motoqueiro (
    Nr_Matricula            INTEGER NOT NULL PRIMARY KEY,
    Nm_Motoqueiro           CHAR(80) NOT NULL,
    Cd_Turno                SMALLINT NOT NULL REFERENCES tb_turno (Cd_Turno),
    Ds_Endereco             CHAR(100),
    Id_Logradouro           INT REFERENCES logradouro (ID_LOGRADOURO),
    numero                  CHAR(10),
    Complemento             NVARCHAR(20),
    Nm_Bairro               CHAR(40),
    id_bairro               INT REFERENCES bairro (ID_BAIRRO),
    Nr_CEP                  INT NOT NULL,
    Nm_Cidade               CHAR(40),
    ID_cidade               INT REFERENCES cidade (id_cidade),
    Ds_Origem               CHAR(30),
    Ds_Estado               CHAR(2),
    Nr_Telefone             CHAR(100) NOT NULL,
    Nr_CPF                  CHAR(30) NOT NULL,
    Ds_Identidade           CHAR(20) NOT NULL,
    Fl_Sexo                 BIT,
    Dt_Nascimento           DATETIME NOT NULL,
    Nm_Pai                  CHAR(80) NOT NULL,
    Nm_Mae                  CHAR(80) NOT NULL,
    Cd_Categoria_CNH        CHAR(10) NOT NULL,
    Cd_Usuario              INT NOT NULL REFERENCES usuario (id_usuario),
    Dt_Cadastro             DATETIME NOT NULL,
    Ds_Email                CHAR(40),
    Vl_Limite_Debito        NUMERIC(12,2) NOT NULL,
    Nr_CNH                  CHAR(13) NOT NULL,
    Dt_Validade_CNH         DATETIME NOT NULL,
    Qt_Colete               CHAR(20) NOT NULL,
    Nr_Celular              CHAR(40),
    Cd_Estado_Civil         SMALLINT NOT NULL REFERENCES tb_estado_civil (Cd_Estado_Civil),
    Ds_Foto                 IMAGE,
    Fl_Servico_Entrega      BIT,
    Dt_Saida                DATETIME,
    Ds_Saida                CHAR(80),
    Ds_OBS                  CHAR(200),
    Veiculoplaca            CHAR(50),
    Id_Categoria            SMALLINT NOT NULL REFERENCES tb_categoria_motoqueiro (Id_Categoria),
    Id_Veiculomodelo        INT REFERENCES veiculo_Modelo (id_modelo),
    Id_veiculocor           INT REFERENCES veiculo_cor (id_cor),
    Id_veiculoConservacao   INT REFERENCES veiculo_conservacao (id_conservacao),
    Id_veiculo_Documentacao INT REFERENCES veiculo_documentacao (id_documentacao),
    Id_Veiculo_Municipio    INT,
    id_veiculoCidade        INT REFERENCES cidade (id_cidade),
    Ds_Orgao_Emissor_RG     NVARCHAR(20),
    cd_localnascimento      INT,
    Rg_dataexpedicao        DATETIME,
    VEICULO_ANO             CHAR(15)
);
CREATE INDEX IF NOT EXISTS ix_motoqueiro_saida ON tb_motoqueiro (Dt_Saida, Cd_Turno);

-- Radio registry. Cd_Radio is the number the operators type.
CREATE TABLE IF NOT EXISTS tb_radio (
    Cd_Radio        INT NOT NULL PRIMARY KEY,
    NR_SERIAL       CHAR(20) NOT NULL UNIQUE,
    Id_Status_Radio SMALLINT NOT NULL DEFAULT 1 REFERENCES tb_status_radio (Id_Status_Radio),
    Ds_Modelo       CHAR(30),
    Dt_Cadastro     DATETIME NOT NULL DEFAULT (datetime('now','localtime'))
);

CREATE TABLE IF NOT EXISTS tb_locacao_radio (
    Id_Locacao              INTEGER PRIMARY KEY AUTOINCREMENT,
    Cd_Radio                INT NOT NULL REFERENCES tb_radio (Cd_Radio),
    Nr_Matricula            INT NOT NULL REFERENCES tb_motoqueiro (Nr_Matricula),
    Dt_Locacao              DATETIME NOT NULL DEFAULT (datetime('now','localtime')),
    Cd_Usuario              INT NOT NULL REFERENCES usuario (id_usuario),
    Id_Categoria            SMALLINT NOT NULL REFERENCES tb_categoria_locacao (Id_Categoria),
    Vl_Pagamento            NUMERIC(12,2),
    Vl_Locacao              NUMERIC(12,2) NOT NULL,
    Id_Status_Radio         SMALLINT NOT NULL REFERENCES tb_status_radio (Id_Status_Radio),
    -- filled by the return
    Dt_Devolucao            DATETIME,
    Vl_Pagamento_Devolucao  NUMERIC(12,2),
    Cd_Usuario_Devolucao    INT REFERENCES usuario (id_usuario)
);
CREATE INDEX IF NOT EXISTS ix_locacao_motoqueiro ON tb_locacao_radio (Nr_Matricula, Id_Locacao);
CREATE INDEX IF NOT EXISTS ix_locacao_data ON tb_locacao_radio (Dt_Locacao);
CREATE INDEX IF NOT EXISTS ix_locacao_radio ON tb_locacao_radio (Cd_Radio, Dt_Locacao);
-- One open rental per radio and per courier, also when two seats rent at the same moment.
CREATE UNIQUE INDEX IF NOT EXISTS ux_locacao_aberta_radio ON tb_locacao_radio (Cd_Radio) WHERE Id_Status_Radio = 2;
CREATE UNIQUE INDEX IF NOT EXISTS ux_locacao_aberta_motoqueiro ON tb_locacao_radio (Nr_Matricula) WHERE Id_Status_Radio = 2;

CREATE TABLE IF NOT EXISTS tb_Radio_Parceiro (
    id_parceria     INTEGER PRIMARY KEY,
    radio           CHAR(20) NOT NULL UNIQUE,
    ParceiroDia     CHAR(20) NOT NULL DEFAULT '',
    Parceironoite   CHAR(20) NOT NULL DEFAULT ''
);

-- Movements of the couriers' accounts: a credit adds to the balance, a debit takes from it.
CREATE TABLE IF NOT EXISTS tb_motoqueiro_movimento (
    ID_MOVIMENTACAO     INTEGER PRIMARY KEY AUTOINCREMENT,
    Nr_Matricula        INT NOT NULL REFERENCES tb_motoqueiro (Nr_Matricula),
    Id_Locacao          INT REFERENCES tb_locacao_radio (Id_Locacao),
    Fl_Credito          BIT NOT NULL,
    Vl_Movimento        NUMERIC(12,2) NOT NULL,
    Id_Tipo_Lancamento  SMALLINT NOT NULL REFERENCES tb_tipo_lancamento (id_tipo_lancamento),
    Cd_Usuario          INT NOT NULL REFERENCES usuario (id_usuario),
    Dt_Movimento        DATETIME NOT NULL DEFAULT (datetime('now','localtime'))
);
CREATE INDEX IF NOT EXISTS ix_movimento_motoqueiro ON tb_motoqueiro_movimento (Nr_Matricula, Dt_Movimento);
CREATE INDEX IF NOT EXISTS ix_movimento_data ON tb_motoqueiro_movimento (Dt_Movimento);

-- The cash book. The courier is only noted (no key): a receipt from a number that is not
-- registered still goes into the cash.
CREATE TABLE IF NOT EXISTS tb_caixa_movimento (
    Id_Movimento_Caixa  INTEGER PRIMARY KEY AUTOINCREMENT,
    Id_Caixa            INT NOT NULL REFERENCES tb_caixa (Id_Caixa),
    Id_Tipo_Lancamento  SMALLINT NOT NULL REFERENCES tb_tipo_lancamento (id_tipo_lancamento),
    Vl_Lancamento       NUMERIC(12,2) NOT NULL,
    Nr_Matricula        INT,
    Id_Funcionario      INT REFERENCES tb_funcionario (id_funcionario),
    Cd_Usuario          INT NOT NULL REFERENCES usuario (id_usuario),
    Ds_Historico        VARCHAR(200),
    Dt_Lancamento       DATETIME NOT NULL DEFAULT (datetime('now','localtime'))
);
CREATE INDEX IF NOT EXISTS ix_caixa_data ON tb_caixa_movimento (Dt_Lancamento);
CREATE INDEX IF NOT EXISTS ix_caixa_funcionario ON tb_caixa_movimento (Id_Funcionario, Dt_Lancamento);
