// The street registry's procedures held to one behaviour on every engine the suite runs: streets
// added, changed and removed while unused, their old names, cities and telephone categories; each
// refusal in the same words, with nothing written. Calls go through a seat's login (on PostgreSQL
// the operators' role), the fixture through the administrator's. SQL Server's scripts are held to
// the catalogue by test_tsql_scripts.cpp.
#include <QHash>
#include <QTest>
#include <memory>

#include "data/Connection.h"
#include "data/Errors.h"
#include "db/Catalogue.h"
#include "tests/contract/EngineSeats.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestServer.h"

namespace {

using namespace contractfixture;

// City 1 SALVADOR-BA, neighbourhoods 1 BARRA and 2 ONDINA, street 1 RUA CHILE (BARRA) where a
// customer lives, street 2 AV OCEANICA (ONDINA) nobody uses, with old name 1 "RUA DO FAROL".
class Streets : public EngineSeats {
  public:
    // The inserts run in list order, with the city, neighbourhoods and category ahead of the rows
    // that name their keys. The old name is inserted without a key, so the engine numbers it; the
    // tests rely on that number being 1.
    explicit Streets(const QString& engine) : EngineSeats(engine) {
        for (const char* text :
             {"insert into usuario (usuario, senha, acesso) values ('ADMIN', 'x', '3')",
              "insert into cidade (id_cidade, cidade, Uf) values (1, 'SALVADOR', 'BA')",
              "insert into bairro (ID_BAIRRO, BAIRRO) values (1, 'BARRA')",
              "insert into bairro (ID_BAIRRO, BAIRRO) values (2, 'ONDINA')",
              "insert into categoria_telefone (id_categoria, categoria_telefone) values (1, 'RESIDENCIAL')",
              "insert into logradouro (ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO, BAIRRO_INICIO, "
              "id_cidade, CIDADE, UF) values (1, 'RUA', 'CHILE', 1, 'BARRA', 1, 'SALVADOR', 'BA')",
              "insert into logradouro (ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO, BAIRRO_INICIO, "
              "id_cidade, CIDADE, UF) values (2, 'AV', 'OCEANICA', 2, 'ONDINA', 1, 'SALVADOR', 'BA')",
              "insert into RUA_ANTIGA (ANTIGA, NOME, BAIRRO, ID_LOGRADOURO) "
              "values ('RUA DO FAROL', 'OCEANICA', 'ONDINA', 2)"})
            sql(QString::fromUtf8(text));
        // The insert above leaves id_usuario to the engine, so the key is read back here for the
        // customer's ID_USUARIO.
        const int user = sql("select id_usuario from usuario").rows[0][0].toInt();
        // This customer is what makes street 1 impossible to remove. Without the row, the refusal
        // case for a street in use would have nothing to refuse.
        sql("insert into cliente (TELEFONE, NOME, ID_LOGRADOURO, NUMERO, ID_BAIRRO, ID_CIDADE, ID_CATEGORIA, "
            "ID_USUARIO) values (32001234, 'ANA', 1, '10', 1, 1, 1, :u)",
            {user});
    }
    // Turns each row into one string with its cells joined by a bar, so a whole result compares as
    // a list of strings. Null becomes <null>, which keeps it apart from an empty text, and
    // trimming drops any padding an engine returns with fixed-width columns.
    QStringList rows(const char* query) {
        QStringList out;
        for (const auto& row : sql(QString::fromLatin1(query)).rows) {
            QStringList cells;
            for (const QVariant& v : row) cells << (v.isNull() ? "<null>" : v.toString().trimmed());
            out << cells.join("|");
        }
        return out;
    }
    // A snapshot of the streets, old names, cities and categories in one list. Each query is
    // ordered by key, so two snapshots of unchanged tables are equal, and comparing them before
    // and after a call shows whether it wrote there. Customers and users are not part of it.
    QStringList registry() {
        QStringList out;
        for (const char* q :
             {"select ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO, BAIRRO_INICIO, BAIRRO_FIM, "
              "REFERENCIA, id_cidade, CIDADE, UF, CEP from logradouro order by ID_LOGRADOURO",
              "select ID_RUA_ANTIGA, ANTIGA, NOME, BAIRRO, SETOR, CEP, ID_LOGRADOURO from RUA_ANTIGA "
              "order by ID_RUA_ANTIGA",
              "select id_cidade, cidade, Uf from cidade order by id_cidade",
              "select id_categoria, categoria_telefone from categoria_telefone order by id_categoria"})
            out << rows(q);
        return out;
    }
};

// Arguments each procedure accepts on the fresh fixture. The refusal cases lay their own arguments
// over these, so a changed value here can alter why a case is refused. The last return serves any
// name not matched above it, which in this suite is proc_cad_categoria_telefone.
Args typicalCall(const QString& procedure) {
    if (procedure == "proc_cad_logradouro")
        return {{"@atipo", "RUA"},
                {"@anome", "DA PAZ"},
                {"@abairro", 1},
                {"@acidade", 1},
                {"@acep", "40140-000"}};
    // Street 2, since a customer lives in street 1 and its removal is refused.
    if (procedure == "proc_exclui_logradouro") return {{"@alogradouro", 2}};
    if (procedure == "proc_cad_rua_antiga") return {{"@alogradouro", 2}, {"@aantiga", "RUA NOVA"}};
    if (procedure == "proc_exclui_rua_antiga") return {{"@aruaantiga", 1}};
    if (procedure == "proc_cad_cidade") return {{"@anome", "LAURO DE FREITAS"}, {"@auf", "BA"}};
    return {{"@anome", "COMERCIAL"}};
}

// Each case gives a label, a procedure, the arguments that differ from typicalCall, and the exact
// message expected. The test rows carry an index into this list, and the static vector keeps the
// reference the test takes valid while it runs.
const QVector<Refusal>& refusals() {
    // A case names only what makes it fail. Changing street 2 to the name CHILE keeps the typical
    // kind RUA and neighbourhood 1, so it meets street 1, RUA CHILE in BARRA. With "rua " and "
    // chile" the message reads "rua chile": the blanks are gone but the caller's letter case
    // stays.
    static const QVector<Refusal> cases = {
        {"street without a neighbourhood",
         "proc_cad_logradouro",
         {{"@abairro", QVariant()}},
         "proc_cad_logradouro: informe o tipo, o nome, o bairro e a cidade do logradouro."},
        {"street with a blank name",
         "proc_cad_logradouro",
         {{"@anome", "   "}},
         "proc_cad_logradouro: informe o tipo, o nome, o bairro e a cidade do logradouro."},
        {"unknown neighbourhood",
         "proc_cad_logradouro",
         {{"@abairro", 9}},
         "proc_cad_logradouro: bairro desconhecido."},
        {"unknown city",
         "proc_cad_logradouro",
         {{"@acidade", 9}},
         "proc_cad_logradouro: cidade desconhecida."},
        {"change of an unknown street",
         "proc_cad_logradouro",
         {{"@alogradouro", 99}},
         "proc_cad_logradouro: logradouro desconhecido."},
        {"postal code too long",
         "proc_cad_logradouro",
         {{"@acep", "40140-000-00"}},
         "proc_cad_logradouro: o CEP tem no máximo 10 caracteres."},
        {"same kind, name and neighbourhood, other case",
         "proc_cad_logradouro",
         {{"@atipo", "rua "}, {"@anome", " chile"}},
         "O logradouro rua chile já está cadastrado no bairro BARRA !"},
        {"change onto another street",
         "proc_cad_logradouro",
         {{"@alogradouro", 2}, {"@anome", "CHILE"}},
         "O logradouro RUA CHILE já está cadastrado no bairro BARRA !"},
        {"name wider than its column",
         "proc_cad_logradouro",
         {{"@anome", QString(71, u'A')}},
         "String or binary data would be truncated."},
        {"removing a street a customer lives in",
         "proc_exclui_logradouro",
         {{"@alogradouro", 1}},
         "O logradouro RUA CHILE é endereço de clientes e não pode ser excluído !"},
        {"removing an unknown street",
         "proc_exclui_logradouro",
         {{"@alogradouro", 99}},
         "proc_exclui_logradouro: logradouro desconhecido."},
        {"old name of an unknown street",
         "proc_cad_rua_antiga",
         {{"@alogradouro", 99}},
         "proc_cad_rua_antiga: logradouro desconhecido."},
        {"old name blank",
         "proc_cad_rua_antiga",
         {{"@aantiga", " "}},
         "proc_cad_rua_antiga: informe o logradouro e a antiga."},
        {"old name twice on a street",
         "proc_cad_rua_antiga",
         {{"@aantiga", "rua do farol"}},
         "A antiga rua do farol já está cadastrada neste logradouro !"},
        {"removing an unknown old name",
         "proc_exclui_rua_antiga",
         {{"@aruaantiga", 99}},
         "proc_exclui_rua_antiga: antiga desconhecida."},
        {"city twice",
         "proc_cad_cidade",
         {{"@anome", "salvador"}, {"@auf", "ba"}},
         "A cidade salvador - ba já está cadastrada !"},
        {"state of three letters", "proc_cad_cidade", {{"@auf", "BAH"}}, "A UF deve ter duas letras !"},
        {"change of an unknown city",
         "proc_cad_cidade",
         {{"@acidade", 9}},
         "proc_cad_cidade: cidade desconhecida."},
        {"telephone category twice",
         "proc_cad_categoria_telefone",
         {{"@anome", "residencial"}},
         "A categoria de telefone residencial já está cadastrada !"},
    };
    return cases;
}

}  // namespace

class StreetProceduresTest : public QObject {
    Q_OBJECT

    void engines() {
        // This function stands outside the slots, so Qt Test does not run it as a test; a _data
        // slot calls it to get one row for each engine.
        QTest::addColumn<QString>("engine");
        for (const QString& e : engineNames()) QTest::newRow(qPrintable(e)) << e;
    }

  private slots:
    void refusalsInTheSameWordsWriteNothing_data() {
        refusalRows(refusals());
    }
    // The fixture is built anew for each row, so one case cannot disturb the keys or names another
    // depends on.
    void refusalsInTheSameWordsWriteNothing() {
        QFETCH(QString, engine);
        QFETCH(int, refusal);
        const Refusal& r = refusals()[refusal];
        Streets s(engine);
        // The call and the snapshot are handed over as functions, so expectRefused decides when
        // each one runs. The arguments are the procedure's typical ones with the case's own laid
        // over them.
        expectRefused(
            r, [&] { s.call(r.procedure, with(typicalCall(r.procedure), r.args)); }, [&] { return s.registry(); });
    }

    void typicalCallsAreTaken_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("procedure");
        for (const QString& e : engineNames())
            for (const char* p : {"proc_cad_logradouro", "proc_exclui_logradouro", "proc_cad_rua_antiga",
                                  "proc_exclui_rua_antiga", "proc_cad_cidade", "proc_cad_categoria_telefone"})
                QTest::newRow(qPrintable(e + ": " + p)) << e << QString(p);
    }
    // This gives the refusal cases their footing: because the typical call alone is accepted, a
    // refusal there comes from the argument the case changed and not from the rest of the call.
    void typicalCallsAreTaken() {
        QFETCH(QString, engine);
        QFETCH(QString, procedure);
        Streets s(engine);
        const QStringList before = s.registry();
        s.call(procedure, typicalCall(procedure));
        // Each of the six procedures adds or removes a row in a table registry() reads, so an
        // accepted call has to leave a different snapshot. A new procedure that writes elsewhere
        // would need its table added there.
        QVERIFY(s.registry() != before);
    }

    // A street added, renamed with its old names following; its city renamed with it; then gone.
    void streetsCitiesAndOldNamesKeepTheirCopies_data() { engines(); }
    void streetsCitiesAndOldNamesKeepTheirCopies() {
        QFETCH(QString, engine);
        Streets s(engine);
        // The name comes with blanks around it, the end neighbourhood is a blank and the reference
        // is filled in. The later change leaves the last two out, so the test can see what becomes
        // of them.
        const db::ResultSet added =
            s.call("proc_cad_logradouro",
                   with(typicalCall("proc_cad_logradouro"),
                        {{"@anome", " da paz "}, {"@abairrofim", " "}, {"@areferencia", "PERTO DO FAROL"}}));
        // The first cell of the answer is the new street's key. The fixture holds streets 1 and 2,
        // so it must be 3, and the calls and queries below use that number directly.
        QCOMPARE(added.rows.value(0).value(0).toInt(), 3);
        const db::ResultSet antiga = s.call(
            "proc_cad_rua_antiga", {{"@alogradouro", 3}, {"@aantiga", "BECO DA PAZ"}, {"@asetor", "S1"}});
        const int oldName = antiga.rows.value(0).value(0).toInt();
        // The fixture's old name already has key 1, so the new one must be numbered above it.
        QVERIFY(oldName > 1);
        // Moves the street to neighbourhood 2 and gives it a new kind, name and postal code.
        // @abairrofim and @areferencia are left out on purpose: a change writes the whole street,
        // so what is not passed ends up null.
        s.call("proc_cad_logradouro", {{"@alogradouro", 3},
                                       {"@atipo", "TRAVESSA"},
                                       {"@anome", "DA PAZ NOVA"},
                                       {"@abairro", 2},
                                       {"@acidade", 1},
                                       {"@acep", "40170-000"}});
        // The streets carry the city's name and state as text beside id_cidade, so renaming the
        // city has to rewrite those copies as well.
        s.call("proc_cad_cidade", {{"@acidade", 1}, {"@anome", "SALVADOR CAPITAL"}, {"@auf", "BA"}});
        // BAIRRO_INICIO reads ONDINA, the name of neighbourhood 2, although the call passed only
        // its key. REFERENCIA is null because the change did not repeat PERTO DO FAROL, and CIDADE
        // shows the name given to the city after the street was changed.
        QCOMPARE(
            s.rows("select ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO, BAIRRO_INICIO, BAIRRO_FIM, "
                   "REFERENCIA, CIDADE, UF, CEP from logradouro where ID_LOGRADOURO = 3"),
            QStringList{"3|TRAVESSA|DA PAZ NOVA|2|ONDINA|<null>|<null>|SALVADOR CAPITAL|BA|40170-000"});
        // NOME, BAIRRO and CEP are copies of the street's values and follow its change. ANTIGA and
        // SETOR belong to the old name itself and stay as they were entered.
        QCOMPARE(s.rows("select ANTIGA, NOME, BAIRRO, SETOR, CEP from RUA_ANTIGA where ID_LOGRADOURO = 3"),
                 QStringList{"BECO DA PAZ|DA PAZ NOVA|ONDINA|S1|40170-000"});
        // The two streets of the fixture and the added one all lie in city 1, so the rename must
        // reach three rows and not just the street changed last.
        QCOMPARE(s.rows("select count(*) from logradouro where CIDADE = 'SALVADOR CAPITAL'"),
                 QStringList{"3"});

        // Unused: the street goes with its old names.
        s.call("proc_exclui_logradouro", {{"@alogradouro", 3}});
        // Both counts are needed: the first shows the street gone, the second that BECO DA PAZ did
        // not stay behind pointing at a street that no longer exists.
        QCOMPARE(s.rows("select count(*) from logradouro where ID_LOGRADOURO = 3"), QStringList{"0"});
        QCOMPARE(s.rows("select count(*) from RUA_ANTIGA where ID_LOGRADOURO = 3"), QStringList{"0"});
    }
};

MOTOTAXI_TEST(StreetProceduresTest)
#include "test_street_procedures.moc"
