// The kinds of cash entry and vehicle lists' procedures held to one behaviour on every engine the
// suite runs: each refusal in the same words with nothing written, typical calls taken. Calls go
// through a seat's login, the fixture through the administrator's. SQL Server's scripts are held
// to the catalogue by test_tsql_scripts.cpp.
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

// The installed kinds of cash entry, kind 7 with a cash entry; colours 1 PRETA (courier 1234's)
// and 2 BRANCA.
class Lists : public EngineSeats {
  public:
    explicit Lists(const QString& engine) : EngineSeats(engine) {
        // The texts are decoded as UTF-8 because of the accent in DIÁRIA. Colour 1 and category 2
        // have to exist before the courier below names them.
        for (const char* text : {"insert into usuario (usuario, senha, acesso) values ('ADMIN', 'x', '3')",
                                 "insert into veiculo_cor (id_cor, cor) values (1, 'PRETA')",
                                 "insert into veiculo_cor (id_cor, cor) values (2, 'BRANCA')",
                                 "insert into tb_categoria_motoqueiro (Id_Categoria, Diaria, Vl_Categoria, "
                                 "Vl_Atualiza_Limite_Debito) values (2, 'DIÁRIA DIA', 15, 10)"})
            sql(QString::fromUtf8(text));
        // The user was inserted without a key, so the one the engine gave is read back for the
        // rows that need it. There is only one user to find.
        const int user = sql("select id_usuario from usuario").rows[0][0].toInt();
        // Some engines' installed data may already hold cash box 15, so it is added only where it
        // is absent; a second insert could clash with the existing key.
        if (sql("select 1 from tb_caixa where Id_Caixa = 15").rows.isEmpty())
            sql("insert into tb_caixa (Id_Caixa) values (15)");
        // This entry is what makes kind 7 impossible to remove. Kind 6 gets none, so the typical
        // call can remove it.
        sql("insert into tb_caixa_movimento (Id_Caixa, Id_Tipo_Lancamento, Vl_Lancamento, Cd_Usuario) "
            "values (15, 7, 20, :u)",
            {user});
        // The last value links the courier to colour 1, which makes PRETA a colour in use and
        // leaves BRANCA free to be removed.
        sql("insert into tb_motoqueiro (Nr_Matricula, Nm_Motoqueiro, Cd_Turno, Nr_CEP, Nr_Telefone, Nr_CPF, "
            "Ds_Identidade, Dt_Nascimento, Nm_Pai, Nm_Mae, Cd_Categoria_CNH, Cd_Usuario, Dt_Cadastro, "
            "Vl_Limite_Debito, Nr_CNH, Dt_Validade_CNH, Qt_Colete, Cd_Estado_Civil, Id_Categoria, "
            "Id_veiculocor) "
            "values (1234, 'JOSE', 1, 40000000, '3333', '1', '1', :n, 'P', 'M', 'A', :u, :c, 50, '1', :v, "
            "'1', "
            "1, 2, 1)",
            {QDateTime(QDate(1980, 1, 1), QTime(0, 0)), user, QDateTime(QDate(2008, 1, 1), QTime(9, 0)),
             QDateTime(QDate(2012, 1, 1), QTime(0, 0))});
    }
    // Null is written as "<null>" so that it differs from an empty text. Cells are trimmed, so
    // blanks around a value do not count in a comparison.
    QStringList rows(const char* query) {
        QStringList out;
        for (const auto& row : sql(QString::fromLatin1(query)).rows) {
            QStringList cells;
            for (const QVariant& v : row) cells << (v.isNull() ? "<null>" : v.toString().trimmed());
            out << cells.join("|");
        }
        return out;
    }
    // The state compared before and after a refusal: all kinds of entry with their side, then all
    // colours, each by key, so an added, renamed or removed row shows up.
    QStringList registry() {
        QStringList out;
        for (const char* q :
             {"select id_tipo_lancamento, ds_tipo_lancamento, fl_receita from tb_tipo_lancamento "
              "order by id_tipo_lancamento",
              "select id_cor, cor from veiculo_cor order by id_cor"})
            out << rows(q);
        return out;
    }
};

// Arguments each procedure accepts as they stand; a refusal case replaces or adds only those it
// needs. The last return serves proc_exclui_veiculo_lista, and any other name would fall through
// to it as well.
Args typicalCall(const QString& procedure) {
    if (procedure == "proc_cad_tipo_lancamento") return {{"@anome", "TAXA DE PONTO"}, {"@areceita", true}};
    if (procedure == "proc_exclui_tipo_lancamento") return {{"@atipo", 6}};
    if (procedure == "proc_cad_veiculo_lista") return {{"@alista", "cor"}, {"@anome", " azul "}};
    return {{"@alista", "COR"}, {"@aitem", 2}};
}

const QVector<Refusal>& refusals() {
    // Each case gives a label, the procedure, the arguments to change and the expected words.
    // "colour named twice" changes only @anome, so the call becomes list "cor" with name "preta".
    // The vector is built once, and test rows refer to its cases by index.
    static const QVector<Refusal> cases = {
        {"kind without a side",
         "proc_cad_tipo_lancamento",
         {{"@areceita", QVariant()}},
         "proc_cad_tipo_lancamento: informe o nome e se é receita ou despesa."},
        {"kind named twice",
         "proc_cad_tipo_lancamento",
         {{"@anome", " combustível "}},
         "O tipo de lançamento combustível já está cadastrado !"},
        {"kind renamed into another's name",
         "proc_cad_tipo_lancamento",
         {{"@atipo", 6}, {"@anome", "COMBUSTÍVEL"}},
         "O tipo de lançamento COMBUSTÍVEL já está cadastrado !"},
        {"unknown kind",
         "proc_cad_tipo_lancamento",
         {{"@atipo", 99}},
         "proc_cad_tipo_lancamento: tipo de lançamento desconhecido."},
        {"rental payments renamed",
         "proc_cad_tipo_lancamento",
         {{"@atipo", 1}, {"@anome", "OUTRA"}},
         "O tipo de lançamento PAGAMENTO DE DIÁRIA DE RÁDIO é usado pelo próprio sistema e não pode ser "
         "alterado !"},
        {"separate receipts made an expense",
         "proc_cad_tipo_lancamento",
         {{"@atipo", 3}, {"@anome", "LANÇAMENTO AVULSO"}, {"@areceita", false}},
         "O tipo de lançamento LANÇAMENTO AVULSO é usado pelo próprio sistema e não pode ser alterado !"},
        {"employees' advances removed",
         "proc_exclui_tipo_lancamento",
         {{"@atipo", 5}},
         "O tipo de lançamento VALE FUNCIONÁRIO é usado pelo próprio sistema e não pode ser excluído !"},
        {"kind with entries removed",
         "proc_exclui_tipo_lancamento",
         {{"@atipo", 7}},
         "O tipo de lançamento COMBUSTÍVEL tem lançamentos e não pode ser excluído !"},
        {"unknown list",
         "proc_cad_veiculo_lista",
         {{"@alista", "RODA"}},
         "proc_cad_veiculo_lista: lista desconhecida."},
        {"colour named twice",
         "proc_cad_veiculo_lista",
         {{"@anome", "preta"}},
         "A cor preta já está cadastrada !"},
        {"model name too long",
         "proc_cad_veiculo_lista",
         {{"@alista", "MODELO"}, {"@anome", QString(51, u'X')}},
         "proc_cad_veiculo_lista: o nome tem no máximo 50 caracteres."},
        {"unknown colour changed",
         "proc_cad_veiculo_lista",
         {{"@aitem", 9}},
         "proc_cad_veiculo_lista: item desconhecido."},
        {"colour a courier has removed",
         "proc_exclui_veiculo_lista",
         {{"@aitem", 1}},
         "A cor PRETA é usada por motoqueiros e não pode ser excluída !"},
    };
    return cases;
}

}  // namespace

class ListProceduresTest : public QObject {
    Q_OBJECT

  private slots:
    void refusalsInTheSameWordsWriteNothing_data() {
        refusalRows(refusals());
    }
    void refusalsInTheSameWordsWriteNothing() {
        QFETCH(QString, engine);
        QFETCH(int, refusal);
        // The row carries only the index, so the data function and the test must read the same
        // vector in the same order.
        const Refusal& r = refusals()[refusal];
        Lists s(engine);
        // The case's own arguments are laid over the typical call. Call and registry are handed
        // over as functions, so that the helper can decide when each runs.
        expectRefused(
            r, [&] { s.call(r.procedure, with(typicalCall(r.procedure), r.args)); }, [&] { return s.registry(); });
    }

    // Added under the next key, trimmed (case as given: the windows type upper case); the program's own kind
    // saved as it stands; removed while unused.
    void typicalCallsAreTaken_data() {
        QTest::addColumn<QString>("engine");
        for (const QString& e : engineNames()) QTest::newRow(qPrintable(e)) << e;
    }
    void typicalCallsAreTaken() {
        QFETCH(QString, engine);
        Lists s(engine);
        // The installed kinds end at 7, so the new one takes key 8.
        QCOMPARE(
            s.call("proc_cad_tipo_lancamento", typicalCall("proc_cad_tipo_lancamento")).rows[0][0].toInt(),
            8);
        // Kind 1 belongs to the program and may not be renamed, but here name and side are
        // unchanged apart from the case of the letters, so saving it is accepted.
        s.call("proc_cad_tipo_lancamento", {{"@atipo", 1},
                                            {"@anome", QString::fromUtf8("pagamento de diária de rádio")},
                                            {"@areceita", true}});
        s.call("proc_exclui_tipo_lancamento", typicalCall("proc_exclui_tipo_lancamento"));
        // Colours 1 and 2 exist, so the new one gets 3. It is added before BRANCA is removed; the
        // other way round, the next key might not be the same.
        QCOMPARE(s.call("proc_cad_veiculo_lista", typicalCall("proc_cad_veiculo_lista")).rows[0][0].toInt(),
                 3);
        s.call("proc_exclui_veiculo_lista", typicalCall("proc_exclui_veiculo_lista"));
        // Of the three keys asked for, 6 is gone, while 1 survived being saved again and 8 is the
        // one added.
        QCOMPARE(
            s.rows("select id_tipo_lancamento from tb_tipo_lancamento where id_tipo_lancamento in (1, 6, 8)"),
            QStringList({"1", "8"}));
        // BRANCA is gone, PRETA stays because it was not touched, and azul keeps its small
        // letters.
        QCOMPARE(s.rows("select cor from veiculo_cor order by id_cor"), QStringList({"PRETA", "azul"}));
    }
};

MOTOTAXI_TEST(ListProceduresTest)
#include "test_list_procedures.moc"
