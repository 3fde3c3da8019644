// The registries' procedures held to one behaviour on every engine the suite runs: the next free
// registration number, a courier joining, changed and leaving, categories, radios added, changed
// and retired; each refusal in the same words, with nothing written. The calls go through a
// seat's login (on PostgreSQL the operators' role), the fixtures through the administrator's.
// SQL Server's scripts are held to the catalogue by test_tsql_scripts.cpp and the syntax check.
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

// A small company on one engine: courier 1234 at work, 5678 at work holding radio 157, 4000 gone
// since 10 January 2009; radio 158 free, 160 retired; one category, one vehicle model and colour.
class Company : public EngineSeats {
  public:
    // Adds no rows, unlike seedCompany(), because the test of the next free number needs a company
    // whose couriers are only the ones it lists.
    explicit Company(const QString& engine) : EngineSeats(engine) {}
    // The steps depend on one another: courier() writes the user's id and category 2, so both come
    // before the couriers, and the rental at the end needs courier 5678 and radio 157 in place.
    // The counts and ids that tests expect, such as three couriers and one rental, come from here.
    void seedCompany() {
        sql("insert into usuario (usuario, senha, acesso) values ('ADMIN', 'x', '3')");
        user = sql("select id_usuario from usuario", {}).rows[0][0].toInt();
        sql("insert into tb_categoria_motoqueiro (Id_Categoria, Diaria, Vl_Categoria, "
            "Vl_Atualiza_Limite_Debito) "
            "values (2, 'DIÁRIA DIA', 15, 5)");
        sql("insert into veiculo_Modelo (id_modelo, modelo) values (1, 'HONDA CG 125')");
        sql("insert into veiculo_cor (id_cor, cor) values (1, 'PRETA')");
        for (int m : {1234, 5678, 4000}) courier(m);
        // Courier 4000 is first entered like the others and then marked as gone. The refusal of a
        // second leaving quotes this date as 10/01/2009.
        sql("update tb_motoqueiro set Dt_Saida = :d, Ds_Saida = 'PEDIU' where Nr_Matricula = 4000",
            {QDateTime(QDate(2009, 1, 10), QTime(10, 0))});
        sql("insert into tb_radio (Cd_Radio, NR_SERIAL) values (157, '426TKM0157')");
        sql("insert into tb_radio (Cd_Radio, NR_SERIAL) values (158, '426TKM0158')");
        sql("insert into tb_radio (Cd_Radio, NR_SERIAL, Id_Status_Radio) values (160, '426TKM0160', 6)");
        // The values follow the placeholders in order: radio 157, courier 5678, the user, then the
        // rest. This open rental is what blocks the leaving of 5678 and the retiring or status
        // change of 157.
        sql("exec pri_locacao :r,:m,:u,:c,:p,:v,:s", {157, 5678, user, 1, 0.0, 0.0, QVariant()});
    }
    // Writes a courier straight into the table, past the procedure's checks. `user` must be set
    // and category 2 inserted before. The licence ends 30 years after the hiring, on 1 January
    // 2038.
    void courier(int matricula) {
        const QDateTime birth(QDate(1980, 1, 1), QTime(0, 0)), hired(QDate(2008, 1, 1), QTime(9, 0));
        sql("insert into tb_motoqueiro (Nr_Matricula, Nm_Motoqueiro, Cd_Turno, Nr_CEP, Nr_Telefone, Nr_CPF, "
            "Ds_Identidade, Dt_Nascimento, Nm_Pai, Nm_Mae, Cd_Categoria_CNH, Cd_Usuario, Dt_Cadastro, "
            "Vl_Limite_Debito, Nr_CNH, Dt_Validade_CNH, Qt_Colete, Cd_Estado_Civil, Id_Categoria) values "
            "(:m, 'JOSÉ DA SILVA', 1, 40000000, '3333-0000', '1', '1', :n, 'P', 'M', 'A', :u, :c, 50, '1', "
            ":v, "
            "'1', 1, 2)",
            {matricula, birth, user, hired, hired.addYears(30)});
    }

    // The first cell of the first row, or a null value when no row comes back. Through toInt() a
    // missing row therefore reads as 0, the same as a stored 0.
    QVariant scalar(const QString& text, const QVector<QVariant>& values = {}) {
        const db::ResultSet rs = sql(text, values);
        return rs.rows.isEmpty() ? QVariant() : rs.rows[0][0];
    }
    // A catalogue procedure called by a seat, its parameters by name, the others null.
    // The registries' rows, to tell that a refused call left them as they were.
    QStringList registries() {
        // The rows of four tables go into one list: couriers, categories, radios, then radio
        // partners, each sorted by its key so that two readings compare line by line.
        // categoriesJoinAndChange relies on this order to find the categories after the three
        // couriers. Rentals are not included.
        QStringList out;
        for (const char* q :
             {"select Nr_Matricula, Nm_Motoqueiro, Cd_Turno, Id_Categoria, Vl_Limite_Debito, Nr_Telefone, "
              "Dt_Saida, Ds_Saida from tb_motoqueiro order by Nr_Matricula",
              "select Id_Categoria, Diaria, Vl_Categoria, Vl_Atualiza_Limite_Debito from "
              "tb_categoria_motoqueiro "
              "order by Id_Categoria",
              "select Cd_Radio, NR_SERIAL, Id_Status_Radio, Ds_Modelo from tb_radio order by Cd_Radio",
              "select radio, ParceiroDia, Parceironoite from tb_Radio_Parceiro order by radio"})
            for (const auto& row : sql(QString::fromLatin1(q)).rows) {
                QStringList cells;
                // Null is written out, so that a column going from null to an empty text counts as
                // a change.
                for (const QVariant& v : row) cells << (v.isNull() ? "<null>" : v.toString().trimmed());
                out << cells.join(" | ");
            }
        return out;
    }
    // A courier's columns as a seat's write leaves them.
    QStringList courierRow(int matricula) {
        // The order of the columns is relied on by index in the tests: 0 is the name, 3 the debit
        // limit, 17 the delivery flag, 19 the vehicle colour, and 22 and 23 the date and reason of
        // leaving. A column added in the middle shifts them.
        const db::ResultSet rs = sql(
            "select Nm_Motoqueiro, Cd_Turno, Id_Categoria, Vl_Limite_Debito, Nr_Telefone, Nr_Celular, "
            "Ds_Endereco, "
            "Nr_CEP, Nr_CPF, Ds_Identidade, Nm_Pai, Dt_Nascimento, Cd_Estado_Civil, Nr_CNH, "
            "Cd_Categoria_CNH, "
            "Dt_Validade_CNH, Qt_Colete, Fl_Servico_Entrega, Id_Veiculomodelo, Id_veiculocor, Veiculoplaca, "
            "Cd_Usuario, Dt_Saida, Ds_Saida from tb_motoqueiro where Nr_Matricula = :m",
            {matricula});
        QStringList cells;
        // value(0) gives an empty row for an unknown registration number, so the result is an
        // empty list rather than a failure here.
        for (const QVariant& v : rs.rows.value(0)) {
            // Engines may hand back the same column in different types. Moments are reduced to the
            // day and booleans to 1 or 0, so that a flag given as a number and one given as a
            // boolean make the same text.
            if (v.isNull())
                cells << "<null>";
            else if (v.typeId() == QMetaType::QDateTime)
                cells << v.toDateTime().toString("dd/MM/yyyy");
            else if (v.typeId() == QMetaType::Bool)
                cells << (v.toBool() ? "1" : "0");
            else
                cells << v.toString();
        }
        return cells;
    }

    // 0 until seedCompany() or the test itself sets it; calls that need an operator must come
    // after that.
    int user = 0;
};

// Everything a joining courier needs, as the window sends it; blank texts where boxes are empty.
Args newCourier(int user, int matricula) {
    // The values are chosen for what the procedure does to them. Dates are year/day/month, so
    // "1985/20/05" is 20 May 1985. The name has blanks to trim, the mobile number is blank and
    // ends as null, while the null postcode ends as 0 and the null father's name as an empty text.
    return {{"@anovo", true},
            {"@amatricula", matricula},
            {"@anome", "  ANTÔNIO NOVO "},
            {"@aturno", 2},
            {"@acategoria", 2},
            {"@alimitedebito", 30.5},
            {"@atelefone", "7133334444"},
            {"@acelular", "   "},
            {"@aendereco", "RUA DAS FLORES, 10"},
            {"@acep", QVariant()},
            {"@acpf", "123.456.789-00"},
            {"@aidentidade", ""},
            {"@apai", QVariant()},
            {"@anascimento", "1985/20/05 00:00:00"},
            {"@aestadocivil", 2},
            {"@acnh", "01234567890"},
            {"@acategoriacnh", "A"},
            {"@avalidadecnh", "2012/31/12 00:00:00"},
            {"@acolete", "2"},
            {"@aentrega", true},
            {"@amodelo", 1},
            {"@acor", 1},
            {"@aplaca", "JKA-1234"},
            {"@ausuario", user}};
}

// The typical call of each procedure, that the refusals alter.
Args typicalCall(const QString& procedure, int user) {
    // 4321 is a number the seeded company does not use, so this joins a new courier.
    if (procedure == "proc_cad_motoqueiro") return newCourier(user, 4321);
    // Courier 1234 is at work and holds no radio, which are the conditions for leaving. The date
    // is 2 March 2009.
    if (procedure == "proc_baixa_motoqueiro")
        return {
            {"@amatricula", 1234}, {"@adatasaida", "2009/02/03 00:00:00"}, {"@amotivo", "MUDOU DE CIDADE"}};
    // 4000 is the one seeded courier who has left, so the only one who can be readmitted.
    if (procedure == "proc_readmite_motoqueiro") return {{"@amatricula", 4000}};
    // Without @acategoria the call adds a category; with it, it changes the one named.
    if (procedure == "proc_cad_categoria_motoqueiro")
        return {{"@adiaria", "DIÁRIA NOITE"}, {"@avalor", 12.0}};
    // Neither the number 161 nor its serial is in the seeded company.
    if (procedure == "proc_cad_radio") return {{"@aradio", 161}, {"@aserial", "426TKM0161"}};
    if (procedure == "proc_altera_radio")
        return {{"@aradio", 158}, {"@aserial", "426TKM0999"}, {"@amodelo", "EP450"}};
    // Radio 158 is neither rented nor retired, so its status may be set by hand.
    if (procedure == "proc_status_radio") return {{"@aradio", 158}, {"@astatus", 3}};
    // Reached by proc_baixa_radio, but also by a name not handled above: a new procedure needs its
    // own line here.
    return {{"@aradio", 158}};
}

// Each row changes a single argument of the typical call, so that just one rule can be at fault.
// "Status of a rented radio", for example, changes the radio to 157 and keeps the status of 3,
// which is accepted for radio 158. The rows lean on the numbers in seedCompany(): 1234 and 4000 as
// taken, 5678 and 157 as rented, 160 as retired, and 4321 and 999 as unknown.
const QVector<Refusal>& refusals() {
    static const QVector<Refusal> cases = {
        {"courier without a name",
         "proc_cad_motoqueiro",
         {{"@anome", "   "}},
         "proc_cad_motoqueiro: informe matrícula, nome, turno, categoria, limite de débito, telefone, CPF, "
         "nascimento, estado civil e os dados da CNH."},
        {"courier without a licence's expiry",
         "proc_cad_motoqueiro",
         {{"@avalidadecnh", QVariant()}},
         "proc_cad_motoqueiro: informe matrícula, nome, turno, categoria, limite de débito, telefone, CPF, "
         "nascimento, estado civil e os dados da CNH."},
        {"registration number 0",
         "proc_cad_motoqueiro",
         {{"@amatricula", 0}},
         "A matrícula deve ser um número de 1 a 9999 !"},
        {"registration number of five digits",
         "proc_cad_motoqueiro",
         {{"@amatricula", 10000}},
         "A matrícula deve ser um número de 1 a 9999 !"},
        {"negative debit limit",
         "proc_cad_motoqueiro",
         {{"@alimitedebito", -0.01}},
         "proc_cad_motoqueiro: o limite de débito não pode ser negativo."},
        {"unknown shift",
         "proc_cad_motoqueiro",
         {{"@aturno", 9}},
         "proc_cad_motoqueiro: turno desconhecido."},
        {"unknown category",
         "proc_cad_motoqueiro",
         {{"@acategoria", 7}},
         "proc_cad_motoqueiro: categoria de motoqueiro desconhecida."},
        {"unknown marital status",
         "proc_cad_motoqueiro",
         {{"@aestadocivil", 9}},
         "proc_cad_motoqueiro: estado civil desconhecido."},
        {"unknown vehicle colour",
         "proc_cad_motoqueiro",
         {{"@acor", 99}},
         "proc_cad_motoqueiro: modelo, cor, conservação ou documentação do veículo desconhecida."},
        {"registration number taken",
         "proc_cad_motoqueiro",
         {{"@amatricula", 1234}},
         "A matrícula 1234 já está cadastrada !"},
        {"number of one who left taken too",
         "proc_cad_motoqueiro",
         {{"@amatricula", 4000}},
         "A matrícula 4000 já está cadastrada !"},
        {"change of an unknown courier",
         "proc_cad_motoqueiro",
         {{"@anovo", false}},
         "Motoqueiro não localizado,verifique o numero da matricula !"},
        {"name wider than its column",
         "proc_cad_motoqueiro",
         {{"@anome", QString(81, u'A')}},
         "String or binary data would be truncated."},
        {"leaving with a radio",
         "proc_baixa_motoqueiro",
         {{"@amatricula", 5678}},
         "O motoqueiro 5678 está com o rádio 157 locado: receba o rádio antes de registrar a saída !"},
        {"leaving twice",
         "proc_baixa_motoqueiro",
         {{"@amatricula", 4000}},
         "O motoqueiro 4000 já saiu da empresa em 10/01/2009 !"},
        {"unknown courier leaving",
         "proc_baixa_motoqueiro",
         {{"@amatricula", 4321}},
         "Motoqueiro não localizado,verifique o numero da matricula !"},
        {"leaving without a reason",
         "proc_baixa_motoqueiro",
         {{"@amotivo", "  "}},
         "proc_baixa_motoqueiro: informe a matrícula, a data e o motivo da saída."},
        {"readmitting a courier at work",
         "proc_readmite_motoqueiro",
         {{"@amatricula", 1234}},
         "O motoqueiro 1234 não saiu da empresa !"},
        {"unknown courier readmitted",
         "proc_readmite_motoqueiro",
         {{"@amatricula", 4321}},
         "Motoqueiro não localizado,verifique o numero da matricula !"},
        {"readmitting without a number",
         "proc_readmite_motoqueiro",
         {{"@amatricula", QVariant()}},
         "proc_readmite_motoqueiro: informe a matrícula."},
        {"category without a name",
         "proc_cad_categoria_motoqueiro",
         {{"@adiaria", ""}},
         "proc_cad_categoria_motoqueiro: informe o nome e o valor da categoria."},
        {"category of a name taken",
         "proc_cad_categoria_motoqueiro",
         {{"@adiaria", " diária dia "}},
         "A categoria diária dia já está cadastrada !"},
        {"category of a negative price",
         "proc_cad_categoria_motoqueiro",
         {{"@avalor", -1.0}},
         "proc_cad_categoria_motoqueiro: os valores não podem ser negativos."},
        {"unknown category changed",
         "proc_cad_categoria_motoqueiro",
         {{"@acategoria", 9}},
         "proc_cad_categoria_motoqueiro: categoria desconhecida."},
        {"radio number taken", "proc_cad_radio", {{"@aradio", 158}}, "O rádio 158 já está cadastrado !"},
        {"radio serial taken",
         "proc_cad_radio",
         {{"@aserial", " 426tkm0158 "}},
         "O serial 426tkm0158 já é do rádio 158 !"},
        {"radio number of four digits",
         "proc_cad_radio",
         {{"@aradio", 1000}},
         "O número do rádio deve ser de 1 a 999 !"},
        {"radio without a serial",
         "proc_cad_radio",
         {{"@aserial", " "}},
         "proc_cad_radio: informe o número e o serial do rádio."},
        {"serial of another radio given",
         "proc_altera_radio",
         {{"@aserial", " 426tkm0157 "}},
         "O serial 426tkm0157 já é do rádio 157 !"},
        {"serial of an unknown radio changed",
         "proc_altera_radio",
         {{"@aradio", 999}},
         "Rádio 999 não cadastrado !"},
        {"serial changed to none",
         "proc_altera_radio",
         {{"@aserial", " "}},
         "proc_altera_radio: informe o número e o serial do rádio."},
        {"status of a rented radio",
         "proc_status_radio",
         {{"@aradio", 157}},
         "O rádio 157 está locado: o status muda na devolução !"},
        {"status of a retired radio", "proc_status_radio", {{"@aradio", 160}}, "O rádio 160 foi baixado !"},
        {"status of an unknown radio", "proc_status_radio", {{"@aradio", 999}}, "Rádio 999 não cadastrado !"},
        {"status the rental sets",
         "proc_status_radio",
         {{"@astatus", 2}},
         "proc_status_radio: status inválido; use DISPONÍVEL, EM MANUTENÇÃO ou EXTRAVIADO."},
        {"retirement status by hand",
         "proc_status_radio",
         {{"@astatus", 6}},
         "proc_status_radio: status inválido; use DISPONÍVEL, EM MANUTENÇÃO ou EXTRAVIADO."},
        {"retiring a rented radio",
         "proc_baixa_radio",
         {{"@aradio", 157}},
         "O rádio 157 está locado e não pode ser baixado !"},
        {"retiring a radio twice", "proc_baixa_radio", {{"@aradio", 160}}, "O rádio 160 já foi baixado !"},
        {"retiring an unknown radio", "proc_baixa_radio", {{"@aradio", 999}}, "Rádio 999 não cadastrado !"},
    };
    return cases;
}

}  // namespace

// Refusals share one company per engine, which works because a refused call leaves nothing behind.
// The tests that write build a Company of their own, so they neither depend on the order of the
// slots nor disturb the refusals.
class RegistryProceduresTest : public QObject {
    Q_OBJECT
    QHash<QString, std::shared_ptr<Company>> refusing_;  // one company per engine for the refusals

    // Not among the private slots, so Qt Test does not take it for a test of its own.
    void engines() {
        QTest::addColumn<QString>("engine");
        for (const QString& e : engineNames()) QTest::newRow(qPrintable(e)) << e;
    }

  private slots:
    void refusalsInTheSameWordsWriteNothing_data() {
        refusalRows(refusals());
    }
    void refusalsInTheSameWordsWriteNothing() {
        QFETCH(QString, engine);
        QFETCH(int, refusal);
        // A reference into the hash: operator[] adds an empty pointer for a new engine, and the
        // assignment below fills that same entry for the rows that follow.
        std::shared_ptr<Company>& c = refusing_[engine];
        if (!c) {
            c = std::make_shared<Company>(engine);
            c->seedCompany();
        }
        // The row carries only an index, so refusals() must give the same list here as when the
        // rows were made.
        const Refusal& r = refusals()[refusal];
        // Read again for each row, as the company is shared: the comparison then covers this call
        // alone.
        const QStringList before = c->registries();
        try {
            c->call(r.procedure, with(typicalCall(r.procedure, c->user), r.args));
            // Reached only when the call came back without an exception.
            QFAIL("the call was not refused");
        } catch (const DatabaseError& e) {
            // The whole text is compared, not a part of it, so a word added by one engine fails
            // the row.
            QCOMPARE(e.databaseText(), QString::fromUtf8(r.message));
        }
        QCOMPARE(c->registries(), before);
    }

    void typicalCallsAreTaken_data() {
        // One row per engine and procedure. A procedure missing from this list has refusals that
        // prove little, since nothing shows that its typical call would otherwise be taken.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("procedure");
        for (const QString& e : engineNames())
            for (const char* p :
                 {"proc_cad_motoqueiro", "proc_baixa_motoqueiro", "proc_readmite_motoqueiro",
                  "proc_cad_categoria_motoqueiro",
                  "proc_cad_radio", "proc_altera_radio", "proc_status_radio", "proc_baixa_radio"})
                QTest::newRow(qPrintable(e + ": " + p)) << e << QString::fromLatin1(p);
    }
    // What the refusals alter is a call each procedure takes.
    void typicalCallsAreTaken() {
        QFETCH(QString, engine);
        QFETCH(QString, procedure);
        // A company of its own, because this call is meant to write.
        Company c(engine);
        c.seedCompany();
        const QStringList before = c.registries();
        c.call(procedure, typicalCall(procedure, c.user));
        // Only shows that something was written; what was written is checked by the tests below.
        // It works because each listed procedure changes one of the four tables that registries()
        // reads.
        QVERIFY(c.registries() != before);
    }

    void nextFreeNumber_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QList<int>>("taken");
        QTest::addColumn<int>("next");
        for (const QString& e : engineNames()) {
            // Numbers are given out from 1000 on, even when no courier exists.
            QTest::newRow(qPrintable(e + ": none yet")) << e << QList<int>{} << 1000;
            QTest::newRow(qPrintable(e + ": in a row")) << e << QList<int>{1000, 1001} << 1002;
            // The lowest free number wins, not the highest plus one: with 1000, 1002 and 1003
            // taken, the answer is 1001 and not 1004.
            QTest::newRow(qPrintable(e + ": a gap")) << e << QList<int>{1000, 1002, 1003} << 1001;
            // 7 and 999 lie below the start and are passed over; only 1000 matters here.
            QTest::newRow(qPrintable(e + ": short numbers")) << e << QList<int>{7, 999, 1000} << 1001;
            // A rule of highest plus one would give 10000, beyond the four digits a registration
            // number may have.
            QTest::newRow(qPrintable(e + ": only the last")) << e << QList<int>{9999} << 1000;
        }
    }
    void nextFreeNumber() {
        QFETCH(QString, engine);
        QFETCH(QList<int>, taken);
        QFETCH(int, next);
        // Not seeded, so that the taken numbers are exactly those of the row. The user and
        // category 2 are added by hand because courier() writes both.
        Company c(engine);
        c.sql("insert into usuario (usuario, senha, acesso) values ('ADMIN', 'x', '3')");
        c.user = c.scalar("select id_usuario from usuario").toInt();
        c.sql(
            "insert into tb_categoria_motoqueiro (Id_Categoria, Diaria, Vl_Categoria) values (2, 'DIA', 15)");
        for (int m : taken) c.courier(m);
        // An empty answer would read as 0, which no row expects, so it cannot pass by accident.
        QCOMPARE(c.call("prs_proxima_matricula", {}).rows.value(0).value(0).toInt(), next);
    }

    void courierJoinsChangesAndLeaves_data() { engines(); }
    void courierJoinsChangesAndLeaves() {
        QFETCH(QString, engine);
        Company c(engine);
        c.seedCompany();
        // The seeded couriers are 1234, 5678 and 4000, which leaves the first number free.
        const int number = c.call("prs_proxima_matricula", {}).rows[0][0].toInt();
        QCOMPARE(number, 1000);
        c.call("proc_cad_motoqueiro", newCourier(c.user, number));
        // Texts trimmed; blank boxes none where the column allows none, empty where it does not.
        QCOMPARE(c.courierRow(number), QStringList({"ANTÔNIO NOVO",
                                                    "2",
                                                    "2",
                                                    "30.5",
                                                    "7133334444",
                                                    "<null>",
                                                    "RUA DAS FLORES, 10",
                                                    "0",
                                                    "123.456.789-00",
                                                    "",
                                                    "",
                                                    "20/05/1985",
                                                    "2",
                                                    "01234567890",
                                                    "A",
                                                    "31/12/2012",
                                                    "2",
                                                    "1",
                                                    "1",
                                                    "1",
                                                    "JKA-1234",
                                                    QString::number(c.user),
                                                    "<null>",
                                                    "<null>"}));
        // The joining call sends no such date, so it must have been filled in on the database's
        // side.
        QVERIFY(!c.scalar("select Dt_Cadastro from tb_motoqueiro where Nr_Matricula = 1000").isNull());
        // The number was only proposed by the first call; it counts as taken now that the courier
        // is registered.
        QCOMPARE(c.call("prs_proxima_matricula", {}).rows[0][0].toInt(), 1001);
        QCOMPARE(c.scalar("select count(*) from VW_Consulta_Motoqueiro where Matricula = 1000").toInt(), 1);

        // A change sends the whole courier again with @anovo false. The null colour must clear the
        // stored 1 rather than leave it, which index 19 checks below.
        c.call("proc_cad_motoqueiro", with(newCourier(c.user, number), {{"@anovo", false},
                                                                        {"@anome", "ANTÔNIO VELHO"},
                                                                        {"@alimitedebito", 45},
                                                                        {"@acor", QVariant()},
                                                                        {"@aentrega", false}}));
        const QStringList changed = c.courierRow(number);
        QCOMPARE(changed[0], "ANTÔNIO VELHO");
        QCOMPARE(changed[3], "45");
        QCOMPARE(changed[17], "0");
        QCOMPARE(changed[19], "<null>");

        c.call("proc_baixa_motoqueiro", {{"@amatricula", number},
                                         {"@adatasaida", "2009/02/03 00:00:00"},
                                         {"@amotivo", " MUDOU DE CIDADE "}});
        const QStringList gone = c.courierRow(number);
        // Sent as "2009/02/03", which is year/day/month, and read back as day/month/year: 2 March
        // in both. The reason has lost its blanks.
        QCOMPARE(gone.mid(22), QStringList({"02/03/2009", "MUDOU DE CIDADE"}));
        // Out of every list of couriers at work, his number not given again.
        QCOMPARE(c.scalar("select count(*) from VW_Consulta_Motoqueiro where Matricula = 1000").toInt(), 0);
        QCOMPARE(
            c.scalar("select count(*) from VW_CAD_MOTOQUEIRO where matricula = 1000 and dt_saida is null")
                .toInt(),
            0);
        // Still 1001: the row of the courier who left goes on holding 1000.
        QCOMPARE(c.call("prs_proxima_matricula", {}).rows[0][0].toInt(), 1001);
        // Radio 158 is free, so the refusal is due to the courier.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, c.sql("exec pri_locacao :r,:m,:u,:c,:p,:v,:s",
                                                      {158, number, c.user, 1, 0.0, 0.0, QVariant()}));
    }

    // A courier who gave his radio back leaves, and his rentals stay.
    void courierLeavesAfterTheReturn_data() { engines(); }
    void courierLeavesAfterTheReturn() {
        QFETCH(QString, engine);
        Company c(engine);
        c.seedCompany();
        // The seeded company has a single rental, the one of radio 157 to courier 5678, so the
        // highest id is his.
        const int rental = c.scalar("select max(Id_Locacao) from tb_locacao_radio").toInt();
        // Must come before the leaving: with the radio still out, proc_baixa_motoqueiro refuses
        // him.
        c.sql("exec pri_devolucao :l,:u,:p,:s", {rental, c.user, 0.0, QVariant()});
        c.call("proc_baixa_motoqueiro",
               {{"@amatricula", 5678}, {"@adatasaida", "2009/02/03 00:00:00"}, {"@amotivo", "PEDIU"}});
        // Leaving must not remove the history: the returned rental is still counted under his
        // number.
        QCOMPARE(c.scalar("select count(*) from tb_locacao_radio where Nr_Matricula = 5678").toInt(), 1);
        QCOMPARE(c.scalar("select count(*) from VW_Consulta_Motoqueiro where Matricula = 5678").toInt(), 0);
    }

    // A courier who left comes back: in the lists at work again, and he may rent a radio.
    void courierWhoLeftIsReadmitted_data() { engines(); }
    void courierWhoLeftIsReadmitted() {
        QFETCH(QString, engine);
        Company c(engine);
        c.seedCompany();
        // Counted before, so that the last check shows exactly one rental more.
        const int rentals = c.scalar("select count(*) from tb_locacao_radio").toInt();
        c.call("proc_readmite_motoqueiro", {{"@amatricula", 4000}});
        // Both the date and the reason of leaving are cleared, not the date alone.
        QCOMPARE(c.courierRow(4000).mid(22), QStringList({"<null>", "<null>"}));
        QCOMPARE(c.scalar("select count(*) from VW_Consulta_Motoqueiro where Matricula = 4000").toInt(), 1);
        // The same kind of call is refused for a courier who has left, so its success shows that
        // the readmission reaches the rental rules too.
        c.sql("exec pri_locacao :r,:m,:u,:c,:p,:v,:s", {158, 4000, c.user, 1, 0.0, 0.0, QVariant()});
        QCOMPARE(c.scalar("select count(*) from tb_locacao_radio").toInt(), rentals + 1);
    }

    // A radio keeps its number, standing and rentals when its serial is corrected; its own serial
    // typed again in other letters is no other radio's.
    void radioSerialIsCorrected_data() { engines(); }
    void radioSerialIsCorrected() {
        QFETCH(QString, engine);
        Company c(engine);
        c.seedCompany();
        // Serial, status and model of a radio, at indexes 0, 1 and 2; an empty list if there is no
        // such radio.
        const auto radio = [&c](int n) {
            return c.sql("select NR_SERIAL, Id_Status_Radio, Ds_Modelo from tb_radio where Cd_Radio = :r", {n})
                .rows.value(0);
        };
        const QVariantList before = radio(157);
        // Radio 157 is rented at this point: unlike its status, its serial and model may be
        // changed meanwhile. The serial is trimmed but keeps its small letters.
        c.call("proc_altera_radio", {{"@aradio", 157}, {"@aserial", " 426tkm0157b "}, {"@amodelo", " EP450 "}});
        QCOMPARE(radio(157).value(0).toString().trimmed(), "426tkm0157b");
        QCOMPARE(radio(157).value(1), before.value(1));
        QCOMPARE(radio(157).value(2).toString().trimmed(), "EP450");
        // Differs from the stored serial in case only. Serials are compared without case, so the
        // check for a taken serial has to leave out the radio itself or this call would be
        // refused.
        c.call("proc_altera_radio", {{"@aradio", 157}, {"@aserial", "426TKM0157B"}});
        QCOMPARE(radio(157).value(0).toString().trimmed(), "426TKM0157B");
        // The call above gave no model, and that clears "EP450" instead of keeping it.
        QVERIFY(radio(157).value(2).isNull());
        QCOMPARE(c.scalar("select count(*) from tb_locacao_radio where Cd_Radio = 157 and Id_Status_Radio = 2").toInt(),
                 1);
    }

    void categoriesJoinAndChange_data() { engines(); }
    void categoriesJoinAndChange() {
        QFETCH(QString, engine);
        Company c(engine);
        c.seedCompany();
        // The procedure returns the id of the category it added: 3, as the seeded one is 2.
        const int id = c.call("proc_cad_categoria_motoqueiro",
                              {{"@adiaria", " DIÁRIA NOITE "}, {"@avalor", 12.5}, {"@aatualizalimite", 5}})
                           .rows[0][0]
                           .toInt();
        QCOMPARE(id, 3);
        // The name is the category's own in small letters, which must not count as taken by
        // another. @aatualizalimite is not given, and the stored 5 becomes 0, not null.
        c.call("proc_cad_categoria_motoqueiro",
               {{"@acategoria", 2}, {"@adiaria", "diária dia"}, {"@avalor", 16}});
        // Skips the three couriers that registries() lists first and takes the two categories
        // after them.
        QCOMPARE(c.registries().mid(3, 2),
                 QStringList({"2 | diária dia | 16 | 0", "3 | DIÁRIA NOITE | 12.5 | 5"}));
        // The rental prices a courier of the category at its new price.
        c.call("proc_cad_motoqueiro", with(newCourier(c.user, 4321), {{"@acategoria", id}}));
        QCOMPARE(c.scalar("select Vl_Categoria from VW_CAD_MOTOQUEIRO where matricula = 4321").toDouble(),
                 12.5);
    }

    void radiosJoinChangeAndRetire_data() { engines(); }
    void radiosJoinChangeAndRetire() {
        QFETCH(QString, engine);
        Company c(engine);
        c.seedCompany();
        // The serial when the procedure offers the radio for rental, an empty text when it does
        // not. The number is passed as text.
        const auto free = [&c](int radio) {
            return c.sql("exec PRC_SEL_RADIO_DISPONIVEL :r", {QString::number(radio)})
                .rows.value(0)
                .value(0)
                .toString()
                .trimmed();
        };
        // The radio as the consultation view shows it, with the courier who holds it; a radio
        // nobody holds has "<null>" in the last two cells.
        const auto listed = [&c](int radio) {
            QStringList cells;
            for (const QVariant& v : c.sql("select Radio, Serial, Modelo, Status, Matricula, Motoqueiro from "
                                           "VW_Consulta_Radio where Radio = :r",
                                           {radio})
                                         .rows.value(0))
                cells << (v.isNull() ? "<null>" : v.toString().trimmed());
            return cells.join(" | ");
        };
        // The serial has blanks to trim, and the blank model must be stored as null, as the next
        // check shows.
        c.call("proc_cad_radio", {{"@aradio", 161}, {"@aserial", " 426TKM0161 "}, {"@amodelo", " "}});
        QCOMPARE(listed(161), QString::fromUtf8("161 | 426TKM0161 | <null> | DISPONÍVEL | <null> | <null>"));
        QCOMPARE(free(161), "426TKM0161");
        // Adding a radio also adds its row of partners, in which the number is kept as text.
        QCOMPARE(c.scalar("select count(*) from tb_Radio_Parceiro where radio = '161'").toInt(), 1);
        // The counterpart of the free radio: a rented one names its courier in the same view.
        QCOMPARE(listed(157), QString::fromUtf8("157 | 426TKM0157 | <null> | LOCADO | 5678 | JOSÉ DA SILVA"));

        // Status 3 takes the radio out of those offered for rental, and status 1 puts it back.
        c.call("proc_status_radio", {{"@aradio", 161}, {"@astatus", 3}});
        QCOMPARE(free(161), QString());
        c.call("proc_status_radio", {{"@aradio", 161}, {"@astatus", 1}});
        QCOMPARE(free(161), "426TKM0161");

        // Rented, given back, retired: its rental stays, and it can no longer be rented.
        const int rental =
            c.sql("exec pri_locacao :r,:m,:u,:c,:p,:v,:s", {161, 1234, c.user, 1, 0.0, 0.0, QVariant()})
                .rows[0][0]
                .toInt();
        // Needed before the retiring, as a rented radio cannot be retired.
        c.sql("exec pri_devolucao :l,:u,:p,:s", {rental, c.user, 0.0, QVariant()});
        c.call("proc_baixa_radio", {{"@aradio", 161}});
        // The retired radio stays in the view under its new status; only the list of radios
        // offered for rental drops it.
        QCOMPARE(listed(161), QString::fromUtf8("161 | 426TKM0161 | <null> | BAIXADO | <null> | <null>"));
        QCOMPARE(free(161), QString());
        QCOMPARE(c.scalar("select count(*) from tb_locacao_radio where Cd_Radio = 161").toInt(), 1);
        // Courier 1234 rented this same radio before and gave it back, so what refuses him now is
        // the radio's retirement.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, c.sql("exec pri_locacao :r,:m,:u,:c,:p,:v,:s",
                                                      {161, 1234, c.user, 1, 0.0, 0.0, QVariant()}));
    }
};

MOTOTAXI_TEST(RegistryProceduresTest)
#include "test_registry_procedures.moc"
