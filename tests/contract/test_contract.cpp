// The server contract, held against every engine: each catalogue object, called with null and
// with typical parameters, answers with the catalogue's columns; writes are all or nothing; two
// connections cannot rent one radio.
//
// One row per engine. The embedded one always runs; a server runs when its variable names a
// settings file of a scratch database with the objects installed (`mototaxi-admin server
// install`), whose rows the suite deletes: MOTOTAXI_TEST_MSSQL for SQL Server. PostgreSQL runs on
// the test server scripts/test.sh starts (MOTOTAXI_TEST_PG), in a fresh database per test.
// Another engine adds its row in contractEngines().
#include <QHash>
#include <QTest>
#include <functional>

#include "data/Connection.h"
#include "data/Errors.h"
#include "db/Catalogue.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestServer.h"

namespace {

// The two fields together choose among three kinds of database: no file and no flag is the
// embedded file, a file names a lasting scratch database, and the flag asks for a new PostgreSQL
// one. ContractDb turns this choice into a connection.
struct Engine {
    QString name;
    QString settingsFile;              // empty: a fresh embedded file per test
    // When set, ContractDb takes the settings from the database it creates and does not look at
    // settingsFile, which stays empty in that row.
    bool freshServerDatabase = false;  // a fresh database on the PostgreSQL test server per test
};

// Built once for the whole run. The tests pass an engine as an index into this list, so it must
// not change between filling the data rows and running them; it also means each skipped server is
// reported a single time.
const QVector<Engine>& contractEngines() {
    static const QVector<Engine> engines = [] {
        QVector<Engine> out{{"embedded", {}}};
        for (const auto& [name, variable] : {std::pair{"mssql", "MOTOTAXI_TEST_MSSQL"}}) {
            // A variable set to nothing counts like one not set: the engine is left out of the
            // run.
            const QString ini = qEnvironmentVariable(variable);
            if (ini.isEmpty())
                std::printf("contract: %s skipped (%s names no settings file)\n", name, variable);
            else
                out.push_back({name, ini});
        }
        // Asked only while the list is first built. The empty path in this row is deliberate, the
        // flag after it being what makes ContractDb create a database.
        if (testserver::available())
            out.push_back({"postgresql", {}, true});
        else
            std::printf("contract: postgresql skipped (%s)\n", qPrintable(testserver::unavailableReason()));
        return out;
    }();
    return engines;
}

// Every table the fixture writes, children first.
const char* const kTables[] = {"reajuste_agendado",
                               "tb_caixa_movimento",
                               "tb_motoqueiro_movimento",
                               "tb_locacao_radio",
                               "tb_Radio_Parceiro",
                               "tb_radio",
                               "pedido",
                               "cliente",
                               "tb_motoqueiro",
                               "veiculo_cor",
                               "trajeto2009",
                               "categoria_valor",
                               "RUA_ANTIGA",
                               "logradouro",
                               "bairro",
                               "categoria_telefone",
                               "cidade",
                               "usuario",
                               "tb_categoria_motoqueiro"};

// A database on one engine with a small company: user, two couriers at work (1234 and 5678) and
// one who left (4000), radios 157 and 158, a street, a customer and two orders in March 2009 on
// route 1 (route 3 has none).
class ContractDb {
  public:
    explicit ContractDb(const Engine& e) {
        QString ini = e.settingsFile;
        // Tested before the empty path because the PostgreSQL row has an empty path as well; the
        // other way round it would quietly run on the embedded file.
        if (e.freshServerDatabase) {
            server_ = std::make_unique<TempServerDatabase>();
            // The administrator's login, since the fixture inserts straight into the tables as
            // well as calling procedures.
            ini = server_->adminSettingsFile();
        } else if (ini.isEmpty()) {
            temp_ = std::make_unique<TempDatabase>();
            ini = temp_->settingsFile();
        }
        // Kept as a member so that connect() can open more connections to the same database later.
        settings_ = ConnectionSettings::fromFile(ini);
        db_ = connect();
        // A temporary database starts without the fixture's rows, but a scratch server keeps those
        // of the previous test. They are removed in the list's order, children first, so no row
        // goes while another still refers to it.
        if (!temp_ && !server_)
            for (const char* t : kTables) db_->run(QString("delete from ") + t, {});
        seed();
    }
    // Each call gives a new, already opened connection that the caller owns. The test of two seats
    // relies on getting separate ones.
    std::unique_ptr<Backend> connect() const {
        auto b = makeBackend(settings_);
        b->open();
        return b;
    }
    Backend& db() { return *db_; }
    // The table's name is pasted into the statement, because a name cannot be a bound value;
    // callers pass fixed names from this file.
    qint64 count(const QString& table) {
        return db_->run("select count(*) from " + table, {}).rows[0][0].toLongLong();
    }
    // The number the database gave user ADMIN, read back in seed(); typical() uses it for
    // parameters that name a user.
    int user = 0;
    // The rental seed() opens for courier 5678 on radio 157. Tests need its number to hand the
    // radio back, and typical() supplies it for the rental parameter.
    int openRental = 0;

  private:
    void run(const QString& text, const QVector<QVariant>& values = {}) { db_->run(text, values); }
    // Fills the tables from parents to children, so each row finds those it names. Several numbers
    // written here are repeated in typical() and typicalFor(), which expect, for example, street 2
    // and route 3 to be free for deletion; change them in both places.
    void seed() {
        // The hiring date lies before 2009, so the couriers are already registered in the period
        // the listings are asked about.
        const QDateTime birth(QDate(1980, 1, 1), QTime(0, 0)), hired(QDate(2008, 1, 1), QTime(9, 0));
        run("insert into usuario (usuario, senha, acesso) values ('ADMIN', 'x', '3')");
        user = db_->run("select id_usuario from usuario where usuario = 'ADMIN'", {}).rows[0][0].toInt();
        run("insert into tb_categoria_motoqueiro (Id_Categoria, Diaria, Vl_Categoria, "
            "Vl_Atualiza_Limite_Debito) "
            "values (2, 'DIÁRIA DIA', 15, 10)");
        // All three couriers share one set of data apart from their number. The licence is valid
        // for thirty years from the hiring date, until 2038.
        for (int m : {1234, 5678, 4000})
            run("insert into tb_motoqueiro (Nr_Matricula, Nm_Motoqueiro, Cd_Turno, Nr_CEP, Nr_Telefone, "
                "Nr_CPF, "
                "Ds_Identidade, Dt_Nascimento, Nm_Pai, Nm_Mae, Cd_Categoria_CNH, Cd_Usuario, Dt_Cadastro, "
                "Vl_Limite_Debito, Nr_CNH, Dt_Validade_CNH, Qt_Colete, Cd_Estado_Civil, Id_Categoria) values "
                "(:m, 'JOSÉ DA SILVA', 1, 40000000, '3333-0000', '1', '1', :n, 'P', 'M', 'A', :u, :c, 50, "
                "'1', :v, "
                "'1', 1, 2)",
                {m, birth, user, hired, hired.addYears(30)});
        run("update tb_motoqueiro set Dt_Saida = :d, Ds_Saida = 'PEDIU' where Nr_Matricula = 4000",
            {hired.addYears(1)});  // he left, and may come back
        run("insert into tb_radio (Cd_Radio, NR_SERIAL) values (157, '426TKM0157')");
        run("insert into tb_radio (Cd_Radio, NR_SERIAL) values (158, '426TKM0158')");
        run("insert into tb_Radio_Parceiro (radio, ParceiroDia, Parceironoite) values ('157', '1234', "
            "'5678')");
        run("insert into cidade (id_cidade, cidade, Uf) values (1, 'SALVADOR', 'BA')");
        run("insert into veiculo_cor (id_cor, cor) values (1, 'PRETA')");
        run("insert into bairro (BAIRRO, PONTO) values ('BARRA', 'PONTO 01')");
        // The neighbourhood's number is given by the database, not by the insert, so it is looked
        // up and then bound into the streets, the customer and the orders.
        const int bairro =
            db_->run("select ID_BAIRRO from bairro where BAIRRO = 'BARRA'", {}).rows[0][0].toInt();
        run("insert into categoria_telefone (id_categoria, categoria_telefone) values (1, 'RESIDENCIAL')");
        run("insert into logradouro (ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO, id_cidade) "
            "values (1, 'RUA', 'DAS FLORES', :b, 1)",
            {bairro});
        // A street nobody's address or order names yet, with an old name.
        run("insert into logradouro (ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO, id_cidade) "
            "values (2, 'AV', 'SETE DE SETEMBRO', :b, 1)",
            {bairro});
        // The old name hangs on street 2. The typical call of PROC_EXCLUI_RUA_ANTIGA removes it as
        // number 1, so it has to remain the first old name inserted.
        run("insert into RUA_ANTIGA (ANTIGA, NOME, ID_LOGRADOURO) "
            "values ('RUA DO CANO', 'SETE DE SETEMBRO', 2)");
        run("insert into categoria_valor (id_categoria_valor, valorDia, valorNoite, Descricao) values (1, 8, "
            "10, 'A')");
        // Both routes below use category 1, which leaves this one unused; the typical call that
        // deletes a fare category takes number 2 for that reason. No night fare is given, so the
        // column is left to its default.
        run("insert into categoria_valor (id_categoria_valor, valorDia, Descricao) values (2, 9, 'B')");
        // Both orders use this route, while route 3 below has none and is the one the typical
        // deletion takes.
        run("insert into trajeto2009 (id_trajeto, trajeto, id_categoria_Valor) values (1, 'BARRA/BARRA', 1)");
        run("insert into trajeto2009 (id_trajeto, trajeto, id_categoria_Valor) values (3, 'SEM/PEDIDOS', 1)");
        // A raise of category A waiting for a day a month ahead.
        run("insert into reajuste_agendado (id_reajuste, id_categoria_valor, percentual, dt_vigencia) "
            "values (1, 1, 10, :d)",
            {QDateTime(QDate::currentDate().addDays(30), QTime(0, 0))});
        // The telephone 32001234 comes back in the orders, in the booked ride and in the typical
        // arguments of the procedures that need a registered customer.
        run("insert into cliente (TELEFONE, NOME, ID_LOGRADOURO, NUMERO, ID_BAIRRO, ID_CIDADE, ID_CATEGORIA, "
            "ID_USUARIO) values (32001234, 'ANA', 1, '10', :b, 1, 1, :u)",
            {bairro, user});
        // Two equal orders, both given to courier 1234 at 8 each, so that the listings have more
        // than one row to work on. Their date is moved to March 2009 right after.
        for (int i = 0; i < 2; ++i)
            run("insert into pedido (telefone, solicitante, id_logradouro, numero, id_bairro, id_trajeto, "
                "VALOR, "
                "ID_MOTOQUEIRO, ID_CATEGORIA, ID_USUARIO) values (32001234, 'ANA', 1, '10', :b, 1, 8, 1234, "
                "1, :u)",
                {bairro, user});
        // The registration time is the server's; the period listings look at March 2009.
        run("update pedido set datacad = :d", {QDateTime(QDate(2009, 3, 2), QTime(10, 0))});
        // A ride booked for that day, still waiting: ride 1 of its own repetition.
        run("insert into agenda_corrida (id_serie, dt_corrida, telefone, solicitante, id_logradouro, numero, "
            "id_trajeto, VALOR, ID_USUARIO) values (1, :d, 32001234, 'ANA', 1, '10', 1, 8, :u)",
            {QDateTime(QDate(2009, 3, 2), QTime(10, 30)), user});
        // Courier 5678 holds radio 157; 1234 and radio 158 are free.
        openRental =
            db_->run("exec pri_locacao :r,:m,:u,:c,:p,:v,:s", {157, 5678, user, 1, 0.0, 0.0, QVariant()})
                .rows[0][0]
                .toInt();
    }
    // Members are destroyed in reverse order of declaration, so db_, the last one, closes its
    // connection before either temporary database is removed. Keep the two databases above it.
    std::unique_ptr<TempDatabase> temp_;
    std::unique_ptr<TempServerDatabase> server_;
    ConnectionSettings settings_;
    std::unique_ptr<Backend> db_;
};

// A typical value for a parameter of the fixture's company, by its name and type.
QVariant typical(const db::CatalogueParam& p, int user, int openRental) {
    // The checks below run from top to bottom and the first that fits decides, so their order is
    // part of the rule: a name holding both "usuario" and "tipo" would get the user's number, not
    // 1.
    const QString n = p.name.toLower();
    // Dates are written year, day, month. A name with an "f" is taken as the end of a period, so
    // @datafim gets 31 December 2009, while @datainicio gets 1 January; together they enclose the
    // orders of March 2009.
    if (p.type == db::ColumnType::DateTime)
        return n.contains("f") && !n.contains("inicio") && n != "@datai" ? QString("2009/31/12 23:59:59")
                                                                         : QString("2009/01/01 00:00:00");
    if (n.contains("usuario")) return user;
    // Radio 158 is free in the fixture, so a rental of it can succeed. Names with "status" are
    // passed over here, because they carry a state and not a radio's number. The value follows the
    // declared type, as some parameters take the number as text.
    if (n.contains("radio") && !n.contains("status"))
        return p.type == db::ColumnType::Integer ? QVariant(158) : "158";
    // Courier 1234 holds no radio and has both orders, so he suits a new rental as well as the
    // listings.
    if (n.contains("matricula") || n.contains("moto") || n.contains("saldo"))
        return p.type == db::ColumnType::Integer ? QVariant(1234) : QVariant("1234");
    // Year and month point at March 2009, where seed() puts the orders.
    if (n == "@ano") return 2009;
    if (n == "@mes") return 3;
    if (n == "@turno") return 5;
    // A rental that is still open, so returning it is a valid call.
    if (n.contains("idlocacao")) return openRental;
    if (n.contains("caixa")) return 15;
    // Number 1 exists in the fixture for the telephone and fare categories. Procedures that need
    // another number have their own entry in typicalFor().
    if (n.contains("tipo") || n.contains("categoria")) return 1;
    if (n.contains("credito")) return true;
    if (p.type == db::ColumnType::Money) return 10.0;
    // An integer or flag that none of the names above caught goes as null even in the typical
    // call; a procedure that requires it needs an entry in typicalFor().
    if (p.type == db::ColumnType::Integer || p.type == db::ColumnType::Bool) return QVariant();
    // A search pattern with wildcards on both sides, which finds the seeded street DAS FLORES.
    if (n == "@endereco") return "%FLORES%";
    if (n == "@bairro" || n == "@nome") return "NOVO BAIRRO";
    return QString();
}

// The registries' writes with typical values of their own: a courier number and a radio number
// nobody has, the texts and codes they require. Any other parameter as typical() gives it.
const char* const kVerifier =
    "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0c2FsdA$aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g";

// A procedure's own values come first and typical() fills in the rest. They lean on the seeded
// rows: courier 4000 is the one who left and can be readmitted, while courier 4321 and radio 159
// do not exist yet and can be registered.
QVariant typicalFor(const db::ServerObject& o, const db::CatalogueParam& p, int user, int openRental) {
    // Keyed by procedure in upper case and parameter in lower case; an entry written otherwise
    // would not be found and typical() would answer in its place. The table is built at the first
    // call, which also fixes the date seven days ahead.
    static const QHash<QString, QHash<QString, QVariant>> own = {
        {"PROC_CAD_MOTOQUEIRO",
         {{"@anovo", true},
          {"@amatricula", 4321},
          {"@anome", "ANTÔNIO NOVO"},
          {"@aturno", 1},
          {"@acategoria", 2},
          {"@alimitedebito", 30.0},
          {"@atelefone", "7133334444"},
          {"@acpf", "123.456.789-00"},
          {"@anascimento", "1985/20/05 00:00:00"},
          {"@aestadocivil", 1},
          {"@acnh", "01234567890"},
          {"@acategoriacnh", "A"},
          {"@avalidadecnh", "2012/31/12 00:00:00"},
          {"@aentrega", false}}},
        {"PROC_BAIXA_MOTOQUEIRO", {{"@amotivo", "MUDOU DE CIDADE"}}},
        {"PROC_READMITE_MOTOQUEIRO", {{"@amatricula", 4000}}},
        {"PROC_CAD_CATEGORIA_MOTOQUEIRO", {{"@acategoria", QVariant()}, {"@adiaria", "DIÁRIA NOITE"}}},
        {"PROC_CAD_RADIO", {{"@aradio", 159}, {"@aserial", "426TKM0159"}}},
        {"PROC_ALTERA_RADIO", {{"@aserial", "426TKM0999"}}},
        {"PROC_STATUS_RADIO", {{"@astatus", 3}}},
        // A verifier of the password "NOVA", as the client makes it.
        {"PROC_CAD_USUARIO", {{"@ausuario", "NOVO"}, {"@asenha", kVerifier}, {"@aacesso", 1}}},
        {"PROC_SENHA_USUARIO", {{"@ausuario", "ADMIN"}, {"@asenha", kVerifier}}},
        {"PROC_NIVEL_USUARIO", {{"@ausuario", "ADMIN"}, {"@aacesso", 3}}},
        {"PROC_ATIVA_USUARIO", {{"@ausuario", "ADMIN"}, {"@aativo", true}, {"@aoperador", QVariant()}}},
        {"PROC_CAD_CATEGORIA_VALOR", {{"@acategoria", QVariant()}, {"@adescricao", "NOVA CATEGORIA"}}},
        {"PROC_CAD_TRAJETO", {{"@atrajeto", 1}, {"@aorigem", 1}, {"@adestino", 1}}},
        {"PROC_EXCLUI_CATEGORIA_VALOR", {{"@acategoria", 2}}},
        {"PROC_EXCLUI_TRAJETO", {{"@atrajeto", 3}}},
        {"PRS_PREVIA_REAJUSTE_VALOR", {{"@acategoria", QVariant()}}},
        {"PROC_REAJUSTE_VALOR", {{"@acategoria", QVariant()}}},
        {"PROC_AGENDA_REAJUSTE_VALOR",
         {{"@acategoria", QVariant()},
          {"@adata", QDate::currentDate().addDays(7).toString("yyyy/dd/MM") + " 00:00:00"}}},
        {"PROC_CANCELA_REAJUSTE_AGENDADO", {{"@areajuste", 1}}},
        {"PROC_CAD_LOGRADOURO",
         {{"@alogradouro", QVariant()},
          {"@atipo", "RUA"},
          {"@anome", "CHILE"},
          {"@abairro", 1},
          {"@acidade", 1}}},
        {"PROC_EXCLUI_LOGRADOURO", {{"@alogradouro", 2}}},
        {"PROC_CAD_RUA_ANTIGA",
         {{"@aruaantiga", QVariant()}, {"@alogradouro", 2}, {"@aantiga", "RUA DO PASSO"}}},
        {"PROC_EXCLUI_RUA_ANTIGA", {{"@aruaantiga", 1}}},
        {"PROC_CAD_CIDADE", {{"@acidade", QVariant()}, {"@anome", "CAMAÇARI"}, {"@auf", "BA"}}},
        {"PROC_CAD_CATEGORIA_TELEFONE", {{"@acategoria", QVariant()}, {"@anome", "COMERCIAL"}}},
        {"PROC_CAD_TIPO_LANCAMENTO",
         {{"@atipo", QVariant()}, {"@anome", "TAXA DE PONTO"}, {"@areceita", true}}},
        {"PROC_EXCLUI_TIPO_LANCAMENTO", {{"@atipo", 7}}},
        {"PROC_CAD_VEICULO_LISTA", {{"@alista", "COR"}, {"@aitem", QVariant()}, {"@anome", "AZUL"}}},
        {"PROC_EXCLUI_VEICULO_LISTA", {{"@alista", "COR"}, {"@aitem", 1}}},
        {"PROC_CAD_AGENDA",
         {{"@aagenda", QVariant()},
          {"@adata", "2030/01/01 10:00:00"},
          {"@arepeticao", 0},
          {"@atelefone", 32001234},
          {"@asolicitante", "ANA"}}},
        {"PROC_CANCELA_AGENDA", {{"@aagenda", 1}}},
        {"PROC_DESPACHA_AGENDA", {{"@aagenda", 1}, {"@atelefone", 32001234}, {"@asolicitante", "ANA"}}},
        {"PROC_CANCELA_PEDIDO", {{"@apedido", 1}, {"@amotivo", "PEDIDO DUPLICADO"}}},
        {"PROC_CORRIGE_PEDIDO", {{"@apedido", 1}, {"@adestino", 1}, {"@atrajeto", 1}}},
    };
    // Names are brought to one case before the search, so the catalogue may spell them as it
    // likes.
    const auto of = own.constFind(o.name.toUpper());
    // Asks whether the entry exists instead of whether its value is null, because some entries are
    // null on purpose. Without that, the null @acategoria of PROC_CAD_CATEGORIA_VALOR would fall
    // through to typical() and be sent as 1.
    if (of != own.constEnd() && of->contains(p.name.toLower())) return of->value(p.name.toLower());
    return typical(p, user, openRental);
}

// Marks are numbered by position, so a procedure with three parameters is called with
// ":p0,:p1,:p2". The caller has to supply the values in the catalogue's order.
QString callText(const db::ServerObject& o) {
    QStringList marks;
    for (int i = 0; i < o.params.size(); ++i) marks << QString(":p%1").arg(i);
    return "exec " + o.name + " " + marks.join(",");
}

// Turns each column into its name in upper case and its type number, then compares the lists
// whole: a column missing, added, moved or of another type fails, a difference in letter case does
// not. A failing QCOMPARE leaves only this function, so the caller has to ask whether the test has
// failed.
void compareColumns(const db::ServerObject& o, const db::ResultSet& rs) {
    QStringList got, want;
    for (const auto& c : rs.columns) got << c.name.toUpper() + ":" + QString::number(int(c.type));
    for (const auto& c : o.columns) want << c.name.toUpper() + ":" + QString::number(int(c.type));
    QCOMPARE(got, want);
}

}  // namespace

// Each test builds a new ContractDb for the engine in its data row, so it starts from the seeded
// company whatever the test before it wrote.
class ContractTest : public QObject {
    Q_OBJECT

    void engines() {
        // The column holds an index into contractEngines(), since a plain int can travel through a
        // data table without registering Engine as a type.
        QTest::addColumn<int>("engine");
        const auto all = contractEngines();
        for (int i = 0; i < all.size(); ++i) QTest::newRow(qPrintable(all[i].name)) << i;
    }

  private slots:
    // Every install writes the destination not given: the order panel stores a destination left
    // empty under these keys, on the route's fare 0.
    void destinationNotGivenIsInstalled_data() { engines(); }
    void destinationNotGivenIsInstalled() {
        QFETCH(int, engine);
        const Engine& e = contractEngines()[engine];
        if (!e.settingsFile.isEmpty()) QSKIP("the suite empties this database's tables");
        ContractDb c(e);
        const db::ResultSet neighbourhood =
            c.db().run("select rtrim(BAIRRO) from bairro where ID_BAIRRO = 0", {});
        // value() gives an empty default when the row is not there, so a missing neighbourhood
        // shows as a failed comparison and not as an access outside the list.
        QCOMPARE(neighbourhood.rows.value(0).value(0).toString(), QString("NÃO INFORMADO"));
        // Read through the view, which brings the route together with its fares, so both the route
        // numbered 0 and the fares behind it must be installed.
        const db::ResultSet route =
            c.db().run("select TRAJETO, valorDia, valorNoite from vw_trajeto where id_trajeto = 0", {});
        // Checked before the cells are read, because the lines below index row 0 directly.
        QCOMPARE(route.rows.size(), 1);
        QCOMPARE(route.rows[0][0].toString(), QString("NÃO INFORMADO"));
        QCOMPARE(route.rows[0][1].toDouble(), 0.0);
        QCOMPARE(route.rows[0][2].toDouble(), 0.0);
        // The company's own neighbourhoods still take their numbers from 1.
        QCOMPARE(c.db().run("select ID_BAIRRO from bairro where BAIRRO = 'BARRA'", {}).rows[0][0].toInt(), 1);
    }

    void everyObjectAnswersWithItsColumns_data() { engines(); }
    void everyObjectAnswersWithItsColumns() {
        QFETCH(int, engine);
        // One database serves the entire catalogue. That works because each procedure call below
        // is rolled back, so a deletion tried for one object does not take away a row the next one
        // needs.
        ContractDb c(contractEngines()[engine]);
        for (const db::ServerObject& o : db::catalogue()) {
            if (o.isView()) {
                // A view takes no parameters, so selecting from it once is enough and there is
                // nothing to roll back.
                compareColumns(o, c.db().run("select * from " + o.name, {}));
                continue;
            }
            // Two passes over each procedure: first with every argument null, then with the
            // typical values.
            for (const bool nulls : {true, false}) {
                QVector<QVariant> args;
                for (const auto& p : o.params)
                    args << (nulls ? QVariant() : typicalFor(o, p, c.user, c.openRental));
                // A refusal is right only in the pass with nulls, and only for an object whose
                // catalogue entry says it does not take them. In that case an answer is as much a
                // failure as an error is in the others.
                const bool refuses = nulls && !o.acceptsNulls();
                c.db().beginTransaction();
                try {
                    const db::ResultSet rs = c.db().run(callText(o), args);
                    QVERIFY2(!refuses, qPrintable(o.name + " accepted nulls it is declared to refuse"));
                    // Skipped when neither side has columns, as for a procedure that only writes.
                    // If just one side has some, the comparison runs and fails.
                    if (!o.columns.isEmpty() || !rs.columns.isEmpty()) compareColumns(o, rs);
                } catch (const DatabaseError& e) {
                    // The pass is named in the text, so a failure tells whether the nulls or the
                    // typical values caused it.
                    QVERIFY2(refuses, qPrintable(o.name + (nulls ? " with nulls: " : ": ") + e.message()));
                }
                // Runs after an answer and after an expected refusal alike, closing the
                // transaction before the next pass begins another.
                c.db().rollback();
                // compareColumns() may have failed without stopping this function. Leaving here
                // names the object and keeps the later ones from burying the first failure.
                if (QTest::currentTestFailed()) {
                    qWarning("object %s", qPrintable(o.name));
                    return;
                }
            }
        }
    }

    // A refused write leaves nothing behind.
    void refusedWritesLeaveNothing_data() { engines(); }
    void refusedWritesLeaveNothing() {
        QFETCH(int, engine);
        ContractDb c(contractEngines()[engine]);
        // This rental is meant to succeed: courier 1234 takes the free radio 158, while 5678
        // already has 157 from seed().
        c.db().run("exec pri_locacao :r,:m,:u,:c,:p,:v,:s", {158, 1234, c.user, 1, 15.0, 15.0, QVariant()});
        // Counted after the valid rental, so its own rows are part of the figure and anything
        // beyond it comes from a refused call.
        const qint64 rentals = c.count("tb_locacao_radio"), moves = c.count("tb_motoqueiro_movimento");
        // Both couriers hold a radio now, and both radios are rented.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, c.db().run("exec pri_locacao :r,:m,:u,:c,:p,:v,:s",
                                                           {157, 1234, c.user, 1, 15.0, 15.0, QVariant()}));
        // The same courier asking again for the radio he already holds.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, c.db().run("exec pri_locacao :r,:m,:u,:c,:p,:v,:s",
                                                           {157, 5678, c.user, 1, 15.0, 15.0, QVariant()}));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, c.db().run("exec pri_movimento_Caixa :a,:b,:c,:d,:e",
                                                           {99, 1, 10.0, 1234, c.user}));
        QCOMPARE(c.count("tb_locacao_radio"), rentals);
        QCOMPARE(c.count("tb_motoqueiro_movimento"), moves);
        // Compared with zero and not with an earlier count, because neither seed() nor the rental
        // above puts a row in this table.
        QCOMPARE(c.count("tb_caixa_movimento"), qint64(0));
    }

    // PostgreSQL keeps a text only up to a NUL character, SQLite keeps it whole: every engine
    // refuses it instead, before anything is written, in a statement and in a procedure call.
    void textWithANulCharacterIsRefused_data() {
        QTest::addColumn<int>("engine");
        QTest::addColumn<bool>("procedure");
        const auto all = contractEngines();
        for (int i = 0; i < all.size(); ++i) {
            // Two rows per engine, since a statement and a procedure call enter the backend by
            // different functions and each must refuse the text.
            QTest::addRow("%s, statement", qPrintable(all[i].name)) << i << false;
            QTest::addRow("%s, procedure", qPrintable(all[i].name)) << i << true;
        }
    }
    void textWithANulCharacterIsRefused() {
        QFETCH(int, engine);
        QFETCH(bool, procedure);
        ContractDb c(contractEngines()[engine]);
        // The character sits in the middle, with "PORTAO AZUL" before it and "FUNDOS" after it, so
        // a text cut short at that point could be told from one stored whole.
        const QString withNul = QStringLiteral("PORTAO AZUL") + QChar(0) + QStringLiteral("FUNDOS");
        // Sends a given text by the path under test. Using one function for the refused and the
        // accepted text means that the NUL character is the only difference between the two calls.
        const auto write = [&](const QString& text) {
            if (procedure)
                c.db().callProcedure("proc_cad_bairro", {{"@bairro", text}, {"@ponto", QString("PONTO 02")}});
            else
                c.db().run(
                    "insert into pedido (telefone, solicitante, VALOR, OBS) "
                    "values (32001234, 'ANA', 8, :pObs)",
                    {text});
        };
        // The table each path writes to, so that the counts before and after look in the right
        // place.
        const QString table = procedure ? "bairro" : "pedido";
        const qint64 before = c.count(table);
        try {
            write(withNul);
            QFAIL("a text holding a NUL character was taken");
        } catch (const DatabaseError& e) {
            QVERIFY2(e.message().contains("caractere nulo (U+0000)"), qPrintable(e.message()));
            // The message has to name the parameter at fault as the caller wrote it: "@bairro" in
            // the procedure call, ":pObs" in the statement.
            QVERIFY2(e.message().contains(procedure ? "@bairro" : ":pObs"), qPrintable(e.message()));
        }
        QCOMPARE(c.count(table), before);
        // The same text without it goes in whole.
        write(QString(withNul).replace(QChar(0), u' '));
        // Shows that the refusal was about the character: with a blank in its place the same call
        // adds its row.
        QCOMPARE(c.count(table), before + 1);
        const QString stored = procedure ? "select BAIRRO from bairro where BAIRRO like 'PORTAO%'"
                                         : "select OBS from pedido where OBS like 'PORTAO%'";
        // Trailing blanks are trimmed so that a padded column compares equal; the words after the
        // blank prove that nothing was cut off.
        QCOMPARE(c.db().run(stored, {}).rows.value(0).value(0).toString().trimmed(),
                 QString("PORTAO AZUL FUNDOS"));
    }

    void twoConnectionsCannotRentOneRadio_data() { engines(); }
    void twoConnectionsCannotRentOneRadio() {
        QFETCH(int, engine);
        ContractDb c(contractEngines()[engine]);
        // Two connections beside the fixture's own, standing for two seats of the switchboard.
        auto first = c.connect(), second = c.connect();
        // Returning the seeded rental frees radio 157 and also courier 5678. He holds no radio
        // when the second seat tries, so the refusal can only concern the radio.
        first->run("exec pri_devolucao :l,:u,:p,:s", {c.openRental, c.user, 0.0, QVariant()});
        first->run("exec pri_locacao :r,:m,:u,:c,:p,:v,:s", {157, 1234, c.user, 1, 0.0, 0.0, QVariant()});
        try {
            second->run("exec pri_locacao :r,:m,:u,:c,:p,:v,:s",
                        {157, 5678, c.user, 1, 0.0, 0.0, QVariant()});
            QFAIL("the second seat rented a radio already rented");
        } catch (const DatabaseError& e) {
            // Checks the words as well as the refusal, so an error about something else, such as a
            // lock, does not pass for it.
            QVERIFY2(e.message().contains("não esta disponivel"), qPrintable(e.message()));
        }
        // Not even a statement past the procedure can open a second rental of it.
        QVERIFY_THROWS_EXCEPTION(
            DatabaseError,
            second->run("insert into tb_locacao_radio (Cd_Radio, Nr_Matricula, Cd_Usuario, "
                        "Id_Categoria, Vl_Locacao, Id_Status_Radio) values (157, 5678, :u, 1, 0, 2)",
                        {c.user}));
        // Status 2 marks an open rental. The one left is the first seat's, the seeded rental
        // having been returned, and it is counted over a third connection.
        QCOMPARE(c.db()
                     .run("select count(*) from tb_locacao_radio where Id_Status_Radio = 2", {})
                     .rows[0][0]
                     .toInt(),
                 1);
    }
};

MOTOTAXI_TEST(ContractTest)
#include "test_contract.moc"
