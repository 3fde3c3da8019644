// mototaxi-admin import: CSV files as the program exports them, through the registry procedures;
// a dry run writes nothing, --apply writes every line or, when one is refused, none.
#include <QFile>
#include <QTableView>
#include <QTest>
#include <memory>

#include "data/Connection.h"
#include "data/CsvReader.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestServer.h"
#include "tools/admin/Cli.h"
#include "tools/admin/Import.h"
#include "ui/GridExport.h"

namespace {

using admin::import::Action;

// The UTF-8 byte order mark. Tests put it before the heading to check that it does not become part
// of the first column's name.
const QByteArray kBom = "\xEF\xBB\xBF";

// The counter gives each call a new name, so a test can write several files into one folder
// without replacing an earlier one. The file is closed when f goes out of scope, before the
// command reads it.
QString write(const QString& dir, const QByteArray& bytes) {
    static int n = 0;
    const QString path = dir + QString("/import%1.csv").arg(++n);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// The exit code of the command, as the shell sees it.
int importCommand(const QString& kind, const QString& db, const QString& file, bool apply) {
    // Without "--apply" the command is a dry run. It returns 1 when a line is refused, in a dry
    // run as well, and 0 when none is.
    QStringList args{kind, db, file};
    if (apply) args << "--apply";
    return admin::cmdImport(args);
}

// Runs the import in-process as a dry run (the false argument) and returns the report line by
// line, which the exit code alone cannot show. The kind must be a known one, as the result of
// findKind is dereferenced unchecked. undo chooses how a refused line is taken back.
admin::import::Report plan(const QString& settingsOrFile, const QString& kind, const QByteArray& bytes,
                           admin::import::RowUndo undo = admin::import::RowUndo::Savepoint) {
    auto db = admin::openTarget(settingsOrFile);
    return admin::import::run(*db, *admin::import::findKind(kind), csv::parse(bytes), false, undo);
}

// The administrator the couriers are registered by, and a courier category.
void addAdministrator(TempDatabase& t) {
    // Courier tests need both rows: the registration is made in the name of a user, and the
    // courier lines refer to category 1.
    t.sql("INSERT INTO usuario (usuario, senha, acesso) VALUES ('ADM', 'x', '3')");
    t.sql("INSERT INTO tb_categoria_motoqueiro (Id_Categoria, Diaria, Vl_Categoria, Vl_Atualiza_Limite_Debito) "
          "VALUES (1, 'DIARIA', 10, 5)");
}

// Two neighbourhoods, a city in one state and another name in two, a street, a fare category and
// a route between the neighbourhoods.
void addPlaces(TempDatabase& t) {
    // The keys are written out because the calls below refer to them: the street takes
    // neighbourhood 1 and city 1, and the route goes from 1 to 2. SANTA RITA exists in two states,
    // so its name alone does not identify a city.
    t.sql("INSERT INTO bairro (ID_BAIRRO, BAIRRO, PONTO) VALUES (1, 'CENTRO', 'P1'), (2, 'JARDIM', 'P2')");
    t.sql("INSERT INTO cidade (id_cidade, cidade, Uf) VALUES (1, 'JOÃO PESSOA', 'PB'), (2, 'SANTA RITA', 'PB'), "
          "(3, 'SANTA RITA', 'MA')");
    // The street, the fare category and the route go through the registry procedures, with a null
    // first argument since they have no key yet. The route's last argument is the key of the
    // category just made, CURTA, whose fares are 5 by day and 7 by night.
    auto& s = t.server();
    s.callProcedure("proc_cad_logradouro", {QVariant(), QString("RUA"), QString("DAS FLORES"), 1, QVariant(),
                                            QVariant(), 1, QString("58000-000")});
    s.callProcedure("proc_cad_categoria_valor", {QVariant(), QString("CURTA"), 5.0, 7.0});
    s.callProcedure("proc_cad_trajeto", {QVariant(), 1, 2, 1});
}

// Puts all streets into one text in key order, such as "RUA DAS FLORES/CENTRO/JOÃO
// PESSOA-PB/58000-000". The coalesce matters: a null CEP would make the whole concatenation null,
// and group_concat would silently leave the street out.
const char* const kStreets =
    "SELECT group_concat(s, ',') FROM (SELECT trim(LOGRADOURO) || ' ' || trim(NOME_LOGRADOURO) || '/' || "
    "trim(BAIRRO_INICIO) || '/' || trim(CIDADE) || '-' || trim(UF) || '/' || coalesce(trim(CEP), '') AS s "
    "FROM logradouro ORDER BY ID_LOGRADOURO)";
// Lists the routes in key order and then the number of fare categories, as in "CENTRO/JARDIM=CURTA
// (2)". The number reveals a category created or left behind even when no route uses it. Routes
// with a key of 0 or below are not listed.
const char* const kRoutes =
    "SELECT group_concat(s, ',') || ' (' || (SELECT count(*) FROM categoria_valor) || ')' FROM (SELECT "
    "t.trajeto || '=' || trim(c.Descricao) AS s FROM trajeto2009 t JOIN categoria_valor c "
    "ON c.id_categoria_valor = t.id_categoria_Valor WHERE t.id_trajeto > 0 ORDER BY t.id_trajeto)";

// The mobile number is the last column, so a line ending in ";" has an empty mobile. Tests for
// other dialects replace the separators or line ends in a copy of this heading.
const QByteArray kCourierHeading =
    "Nr_Matricula;Nm_Motoqueiro;Cd_Turno;Id_Categoria;Vl_Limite_Debito;Nr_Telefone;Nr_CPF;Dt_Nascimento;"
    "Cd_Estado_Civil;Nr_CNH;Cd_Categoria_CNH;Dt_Validade_CNH;Nr_Celular\r\n";

}  // namespace

// Qt Test runs each slot whose name ends in _data first and then the slot of the same name once
// per row. Most tests look at the single lines through plan() and then at the exit code and the
// stored rows through importCommand(). Each run makes its own database, so no test depends on
// another.
class TestImport : public QObject {
    Q_OBJECT

  private slots:
    // Only the beginning of each heading is given, because the check is startsWith: columns added
    // at the end of a template do not break it.
    void templateIsTheHeadingLine_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("heading");
        QTest::newRow("bairros") << "bairros" << "BAIRRO;PONTO";
        QTest::newRow("radios") << "radios" << "Cd_Radio;NR_SERIAL;Ds_Modelo;Id_Status_Radio";
        QTest::newRow("motoqueiros") << "motoqueiros" << "Nr_Matricula;Nm_Motoqueiro;Cd_Turno;Id_Categoria";
        QTest::newRow("logradouros") << "logradouros" << "LOGRADOURO;NOME_LOGRADOURO;BAIRRO;CIDADE;UF;CEP";
        QTest::newRow("trajetos") << "trajetos" << "ORIGEM;DESTINO;DESCRICAO;VALORDIA;VALORNOITE";
    }
    void templateIsTheHeadingLine() {
        QFETCH(QString, kind);
        QFETCH(QString, heading);
        const QString line = admin::import::templateLine(*admin::import::findKind(kind));
        QVERIFY2(line.startsWith(heading), qPrintable(line));
        QCOMPARE(admin::cmdImport({kind, "--template"}), 0);
        // The template read back is a file the import takes: every required column is there.
        TempDatabase t;
        // Needed for the motoqueiros row; the other kinds run with it too.
        addAdministrator(t);
        // A file with only a heading has no data lines, so an empty report shows that the columns
        // were accepted.
        QCOMPARE(plan(t.file(), kind, line.toUtf8() + "\r\n").lines.size(), 0);
    }

    void dryRunListsAndWritesNothing() {
        TempDatabase t;
        t.sql("INSERT INTO bairro (BAIRRO, PONTO) VALUES ('CENTRO', 'P1'), ('VILA RICA', 'P2')");
        const QByteArray file = kBom +
                                "BAIRRO;PONTO\r\n"
                                "NOVO HORIZONTE;P3\r\n"
                                "centro;P1\r\n"
                                "VILA RICA;P9\r\n"
                                ";P4\r\n";
        const auto report = plan(t.file(), "bairros", file);
        QCOMPARE(report.added, 1);
        QCOMPARE(report.same, 1);
        QCOMPARE(report.refused, 2);
        QCOMPARE(report.lines[0].line, 2);
        QCOMPARE(report.lines[0].action, Action::Add);
        QCOMPARE(report.lines[2].line, 4);
        // VILA RICA is stored with P2 and the file says P9. A neighbourhood is not changed by an
        // import; the procedure refuses the name as already registered.
        QCOMPARE(report.lines[2].refusal, QString("proc_cad_bairro: o bairro VILA RICA já está cadastrado."));
        QCOMPARE(report.lines[3].refusal, QString("proc_cad_bairro: informe o nome do bairro."));
        const QString listing = admin::import::describe(report);
        QVERIFY2(listing.contains("line 2: NOVO HORIZONTE add"), qPrintable(listing));
        QVERIFY2(listing.contains("line 4: VILA RICA refused: proc_cad_bairro"), qPrintable(listing));
        QVERIFY(!report.written);
        // A dry run with refused lines exits with 1, so a script can test a file before applying
        // it.
        QCOMPARE(importCommand("bairros", t.file(), write(t.dir(), file), false), 1);
        QCOMPARE(t.scalar("SELECT count(*) FROM bairro WHERE BAIRRO = 'NOVO HORIZONTE'").toInt(), 0);
    }

    void applyWritesEveryLine() {
        TempDatabase t;
        const QByteArray file = "BAIRRO;PONTO\r\nNOVO HORIZONTE;P3\r\nJARDIM;P4\r\n";
        QCOMPARE(importCommand("bairros", t.file(), write(t.dir(), file), true), 0);
        // A new database already holds the neighbourhood NÃO INFORMADO, which the query leaves
        // out. The inner ORDER BY puts JARDIM before NOVO HORIZONTE, whatever the order in the
        // file.
        QCOMPARE(t.scalar("SELECT group_concat(BAIRRO || '/' || PONTO, ',') FROM (SELECT * FROM bairro "
                          "WHERE BAIRRO <> 'NÃO INFORMADO' ORDER BY BAIRRO)")
                     .toString(),
                 QString("JARDIM/P4,NOVO HORIZONTE/P3"));
        // The same file again: every line already stored, nothing to do.
        QCOMPARE(importCommand("bairros", t.file(), write(t.dir(), file), true), 0);
        QCOMPARE(t.scalar("SELECT count(*) FROM bairro WHERE BAIRRO = 'JARDIM'").toInt(), 1);
    }

    // A refusal on the last line, a duplicate within the file, or a text that is not a number.
    void applyWithOneBadLineWritesNothing_data() {
        // In each row the earlier lines are good and the last is bad, so a leftover from the good
        // ones would show as a higher count. "a " repeats A once trimmed and compared without
        // case, and "s5" repeats the serial S5 in the same way. The long name has 51 letters.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("bairros: name too long") << "bairros"
                                                << QByteArray("BAIRRO;PONTO\nA;1\nB;2\n" + QByteArray(51, 'C') + ";3\n");
        QTest::newRow("bairros: twice in the file") << "bairros" << QByteArray("BAIRRO;PONTO\nA;1\nB;2\na ;1\n");
        QTest::newRow("radios: number not a number") << "radios" << QByteArray("Cd_Radio;NR_SERIAL\n5;S5\nx;S6\n");
        QTest::newRow("radios: serial of another") << "radios" << QByteArray("Cd_Radio;NR_SERIAL\n5;S5\n6;s5\n");
    }
    void applyWithOneBadLineWritesNothing() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, file);
        TempDatabase t;
        // The rows of both tables are added together, so the same check serves bairros and radios.
        const qint64 before = t.scalar("SELECT (SELECT count(*) FROM bairro) + (SELECT count(*) FROM tb_radio)").toLongLong();
        QCOMPARE(importCommand(kind, t.file(), write(t.dir(), file), true), 1);
        QCOMPARE(t.scalar("SELECT (SELECT count(*) FROM bairro) + (SELECT count(*) FROM tb_radio)").toLongLong(), before);
    }

    // The heading line decides: ';' with the decimal comma, or ',' with the decimal point.
    void dialects_data() {
        // All four files describe the same courier with a limit of 1234.50, written as 1.234,50,
        // R$ 1.234,50, 1234.50 and "1,234.50". The last needs its quotes, since the comma there is
        // also the separator.
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("semicolon, BOM, CRLF")
            << (kBom + kCourierHeading + "1001;JOÃO DA SILVA;1;1;1.234,50;3333-1111;123;05/03/1980;1;9;A;01/02/2030;\r\n");
        // The heading is copied into a new QByteArray because replace() changes the array it is
        // called on and kCourierHeading is const.
        QTest::newRow("semicolon, no BOM, LF, amount as shown")
            << (QByteArray(kCourierHeading).replace("\r\n", "\n") +
                "1001;JOÃO DA SILVA;1;1;R$ 1.234,50;3333-1111;123;05/03/1980;1;9;A;01/02/2030;\n");
        QTest::newRow("comma and dot")
            << (QByteArray(kCourierHeading).replace(';', ',') +
                "1001,JOÃO DA SILVA,1,1,1234.50,3333-1111,123,1980-03-05,1,9,A,01/02/2030,\r\n");
        QTest::newRow("comma, quoted thousands")
            << (QByteArray(kCourierHeading).replace(';', ',') +
                "1001,JOÃO DA SILVA,1,1,\"1,234.50\",3333-1111,123,1980-03-05,1,9,A,01/02/2030,\r\n");
    }
    void dialects() {
        QFETCH(QByteArray, file);
        TempDatabase t;
        addAdministrator(t);
        QCOMPARE(importCommand("motoqueiros", t.file(), write(t.dir(), file), true), 0);
        // date() cuts off the time of day, so the comparison concerns only the day.
        const auto rs = t.sql(
            "SELECT Nm_Motoqueiro, Vl_Limite_Debito, date(Dt_Nascimento), date(Dt_Validade_CNH), Nr_Celular "
            "FROM tb_motoqueiro WHERE Nr_Matricula = 1001");
        QCOMPARE(rs.rows.size(), 1);
        QCOMPARE(rs.rows[0][0].toString(), QString("JOÃO DA SILVA"));
        QCOMPARE(rs.rows[0][1].toDouble(), 1234.5);
        // Dates with slashes are read day first: 05/03/1980 is 5 March, the same day as 1980-03-05
        // in the comma files. 01/02/2030 is therefore 1 February.
        QCOMPARE(rs.rows[0][2].toString(), QString("1980-03-05"));
        QCOMPARE(rs.rows[0][3].toString(), QString("2030-02-01"));
        // The empty last cell is stored as null and not as an empty text.
        QVERIFY(rs.rows[0][4].isNull());
    }

    void quotedFieldsKeepSeparatorsQuotesAndLineBreaks() {
        // The first record covers quoted separators, doubled quotes and a line break inside a
        // cell. The last one has cells that begin with an apostrophe, put there to keep a
        // spreadsheet from reading them as formulas.
        const csv::Document doc = csv::parse("A;B;C\r\n\"x;y\";\"say \"\"hi\"\"\";\"two\r\nlines\"\r\nlast;'=1+2;'-7\r\n");
        QCOMPARE(doc.headings, QStringList({"A", "B", "C"}));
        QCOMPARE(doc.records.size(), 2);
        QCOMPARE(doc.records[0].cells, QStringList({"x;y", "say \"hi\"", "two\r\nlines"}));
        QCOMPARE(doc.records[1].line, 4);
        // parse() leaves the apostrophe in the cell; unprotected() removes it, giving "=1+2" and
        // "-7".
        QCOMPARE(csv::unprotected(doc.records[1].cells[1]), QString("=1+2"));
        QCOMPARE(csv::unprotected(doc.records[1].cells[2]), QString("-7"));

        TempDatabase t;
        // The same quoting through the whole command: the neighbourhood keeps its semicolon, and
        // the doubled quote is stored as a single one.
        QCOMPARE(importCommand("bairros", t.file(), write(t.dir(), "BAIRRO;PONTO\n\"VILA; NOVA\";\"P\"\"1\"\n"), true), 0);
        QCOMPARE(t.scalar("SELECT PONTO FROM bairro WHERE BAIRRO = 'VILA; NOVA'").toString(), QString("P\"1"));
    }

    void couriersAreAddedAndChanged() {
        TempDatabase t;
        addAdministrator(t);
        // The courier is stored with a mobile number, the value the later file without that column
        // must not erase.
        const QByteArray first = kCourierHeading + "1001;JOÃO;1;1;100;3333;123;05/03/1980;1;9;A;01/02/2030;9999-0000\r\n";
        QCOMPARE(importCommand("motoqueiros", t.file(), write(t.dir(), first), true), 0);
        // The second file lacks the mobile: a change keeps it; an unknown shift is the procedure's refusal.
        const QByteArray second =
            "Nr_Matricula;Nm_Motoqueiro;Cd_Turno;Id_Categoria;Vl_Limite_Debito;Nr_Telefone;Nr_CPF;Dt_Nascimento;"
            "Cd_Estado_Civil;Nr_CNH;Cd_Categoria_CNH;Dt_Validade_CNH\r\n"
            "1001;JOÃO PEDRO;2;1;150;3333;123;05/03/1980;1;9;A;01/02/2030\r\n"
            "1002;MARIA;9;1;150;3333;123;05/03/1980;1;9;A;01/02/2030\r\n";
        const auto report = plan(t.file(), "motoqueiros", second);
        // The dry run judges each line on its own: 1001 counts as a change although 1002, with the
        // unknown shift 9, is refused.
        QCOMPARE(report.changed, 1);
        QCOMPARE(report.lines[1].refusal, QString("proc_cad_motoqueiro: turno desconhecido."));
        QCOMPARE(importCommand("motoqueiros", t.file(), write(t.dir(), second), true), 1);
        // With 1002 refused the whole file is undone, so courier 1001 still has the name from the
        // first import.
        QCOMPARE(t.scalar("SELECT Nm_Motoqueiro FROM tb_motoqueiro WHERE Nr_Matricula = 1001").toString(), QString("JOÃO"));
        // Cutting the text at the last "1002" removes the refused line and leaves the heading and
        // courier 1001, which is now applied.
        QCOMPARE(importCommand("motoqueiros", t.file(), write(t.dir(), second.left(second.lastIndexOf("1002"))), true), 0);
        const auto rs = t.sql("SELECT Nm_Motoqueiro, Cd_Turno, Nr_Celular FROM tb_motoqueiro WHERE Nr_Matricula = 1001");
        QCOMPARE(rs.rows[0][0].toString(), QString("JOÃO PEDRO"));
        QCOMPARE(rs.rows[0][1].toInt(), 2);
        QCOMPARE(rs.rows[0][2].toString(), QString("9999-0000"));
    }

    // Three imports build on each other: two radios are registered, then one changes its status
    // while a third is added, then serials are corrected. The order of the steps matters, since
    // each expects what the one before has stored.
    void radiosAreAddedAndTakeTheirStatus() {
        TempDatabase t;
        const QByteArray file = "Cd_Radio;NR_SERIAL;Ds_Modelo;Id_Status_Radio\n10;S10;TK;1\n11;S11;;3\n";
        QCOMPARE(importCommand("radios", t.file(), write(t.dir(), file), true), 0);
        QCOMPARE(t.scalar("SELECT Id_Status_Radio FROM tb_radio WHERE Cd_Radio = 11").toInt(), 3);
        // Against the first file, radio 10 goes from status 1 to 6 (changed), radio 11 is
        // identical (same) and radio 12 is new with its model and status empty (added).
        const QByteArray again = "Cd_Radio;NR_SERIAL;Ds_Modelo;Id_Status_Radio\n10;S10;TK;6\n11;S11;;3\n12;S12;;\n";
        const auto report = plan(t.file(), "radios", again);
        QCOMPARE(report.changed, 1);
        QCOMPARE(report.same, 1);
        QCOMPARE(report.added, 1);
        QCOMPARE(importCommand("radios", t.file(), write(t.dir(), again), true), 0);
        QCOMPARE(t.scalar("SELECT Id_Status_Radio FROM tb_radio WHERE Cd_Radio = 10").toInt(), 6);
        QCOMPARE(t.scalar("SELECT count(*) FROM tb_radio").toInt(), 3);
        // A registered radio's serial corrected, its status kept; another radio's serial refused.
        const QByteArray boards = "Cd_Radio;NR_SERIAL;Ds_Modelo;Id_Status_Radio\n11;S11B;EP;\n12;s11b;;\n";
        const auto corrected = plan(t.file(), "radios", boards);
        QCOMPARE(corrected.changed, 1);
        // Serial S11B is given to radio 11 only one line earlier in this same file. The refusal
        // shows that a dry run lets later lines see the effect of earlier ones, and that serials
        // are compared without case.
        QCOMPARE(corrected.lines[1].refusal, QString::fromUtf8("O serial s11b já é do rádio 11 !"));
        // Only the line of radio 11 is left after the cut. Its status cell is empty, so the stored
        // status 3 remains while serial and model change.
        QCOMPARE(importCommand("radios", t.file(), write(t.dir(), boards.left(boards.lastIndexOf("12;"))), true), 0);
        QCOMPARE(t.scalar("SELECT NR_SERIAL || '/' || Ds_Modelo || '/' || Id_Status_Radio FROM tb_radio "
                          "WHERE Cd_Radio = 11")
                     .toString(),
                 QString("S11B/EP/3"));
    }

    // Grids of the program exported as the operator does (ui/GridExport) and imported into another
    // company's database.
    void gridExportedByTheProgramImportsBack_data() {
        // "grid" is the query whose rows are exported. "compared" is run on both databases and
        // gives one text per row, with no neighbourhood key in it, since the target may number its
        // rows differently.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("compared");
        QTest::newRow("bairros") << "bairros" << "select * from bairro order by bairro"
                                 << "SELECT BAIRRO || '/' || coalesce(PONTO, '') FROM bairro ORDER BY BAIRRO";
        // This grid reads a view whose code column is called Radio and not Cd_Radio, so the import
        // must also understand the headings that the program's own grids show.
        QTest::newRow("radios") << "radios" << "select * from VW_Consulta_Radio order by Radio"
                                << "SELECT Cd_Radio || '/' || NR_SERIAL || '/' || coalesce(Ds_Modelo, '') || '/' || "
                                   "Id_Status_Radio FROM tb_radio ORDER BY Cd_Radio";
        QTest::newRow("motoqueiros")
            << "motoqueiros" << "select * from tb_motoqueiro order by Nr_Matricula"
            << "SELECT Nr_Matricula || '/' || Nm_Motoqueiro || '/' || Vl_Limite_Debito || '/' || Dt_Nascimento || "
               "'/' || coalesce(Nr_Celular, '') || '/' || coalesce(Fl_Servico_Entrega, '') || '/' || Nr_CEP FROM "
               "tb_motoqueiro ORDER BY Nr_Matricula";
    }
    void gridExportedByTheProgramImportsBack() {
        QFETCH(QString, kind);
        QFETCH(QString, grid);
        QFETCH(QString, compared);
        TempDatabase source, target;
        // Both databases get an administrator of their own: the source to register its couriers,
        // the target to import them.
        addAdministrator(source);
        addAdministrator(target);
        auto& s = source.server();
        // Texts that are awkward in a CSV file: a semicolon inside a name and a value that starts
        // with "=". The next neighbourhood has no PONTO, and the second radio has no model and a
        // status set separately.
        s.callProcedure("proc_cad_bairro", {QString("SÃO JOSÉ; ALTO"), QString("=P1")});
        s.callProcedure("proc_cad_bairro", {QString("CENTRO"), QString()});
        s.callProcedure("proc_cad_radio", {7, QString("SER-7"), QString("TK 3000")});
        s.callProcedure("proc_cad_radio", {8, QString("SER-8"), QVariant()});
        s.callProcedure("proc_status_radio", {8, 3});
        const QVariant user = source.scalar("SELECT id_usuario FROM usuario");
        // The two couriers differ where a value may be lost: 1000 has a limit of 1234.5, a mobile
        // and the delivery flag 1, while 1001 has 0.1, no mobile and 0. Their names contain
        // quotes. The procedure takes its arguments by position, with the user last.
        for (int m : {1000, 1001})
            s.callProcedure("proc_cad_motoqueiro",
                            {1, m, QString("MOTOQUEIRO \"%1\"").arg(m), 1, 1, m == 1000 ? 1234.5 : 0.1, QString("3333"),
                             m == 1000 ? QVariant(QString("9999")) : QVariant(), QString(), QString(), QString(),
                             QString(), 58000, QString(), QString("PB"), QString("123"), QString("RG"), QString(),
                             QString("1980/05/03 00:00:00"), 2, QString("PAI"), QString("MÃE"), QString("9"),
                             QString("A"), QString("2030/01/02 00:00:00"), QString("1"), m == 1000 ? 1 : 0,
                             QVariant(), QVariant(), QVariant(), QVariant(), QString("ABC-1234"), QString("2008"),
                             QString(), QString("obs; com ponto e vírgula"), user});
        // The fixture gives up its own connection before the grid is read through a Connection,
        // the way the program opens its database.
        source.disconnect();

        Connection connection(source.settingsFile());
        CommandDataSet rows(connection, "cdsGrade", grid);
        rows.open();
        DataSetModel model(&rows);
        QTableView view;
        view.setModel(&model);
        // The file goes into the target's temporary folder, so it disappears together with that
        // database.
        const QString file = target.dir() + "/" + ui::csvFileName("Exportar: grade");
        csv::save(ui::gridTable(view), file);

        QCOMPARE(importCommand(kind, target.file(), file, true), 0);
        const auto dumped = [&](TempDatabase& t) {
            QStringList out;
            for (const auto& row : t.sql(compared).rows) out << row[0].toString();
            return out;
        };
        QCOMPARE(dumped(target), dumped(source));
        // Two empty results would also be equal; this makes sure that rows were really carried
        // over.
        QVERIFY(dumped(target).size() >= 2);
        // Imported again, every line is already there.
        const auto report = plan(target.file(), kind, [&] {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }());
        QCOMPARE(report.refused, 0);
        QCOMPARE(report.added, 0);
    }

    // Streets and routes name their neighbourhoods, cities and categories; each case's file through
    // a dry run, then --apply, and what is stored afterwards (as before when a line is refused).
    void placesImport_data() {
        // The three numbers are what the dry run counts, "refusal" is the message for the last
        // line (empty when the file is good), and "stored" is the text of kStreets or kRoutes
        // after --apply. A good line before a refused one still counts as added, although nothing
        // of the file is then stored.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QVector<int>>("addedChangedSame");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("stored");
        // The street addPlaces registers. It is the complete expected text whenever nothing is
        // written, and "added" starts with the comma that group_concat puts between two streets.
        const QString street = "RUA DAS FLORES/CENTRO/JOÃO PESSOA-PB/58000-000";
        const QString added = ",AVENIDA EPITÁCIO PESSOA/JARDIM/JOÃO PESSOA-PB/58030-000";
        // The neighbourhood and the city are written in another letter case than the stored names,
        // accents included, and must still be found.
        const QByteArray good = "AVENIDA;EPITÁCIO PESSOA;jardim;João Pessoa;PB;58030-000\n";
        QTest::newRow("logradouros: add") << "logradouros" << good << QVector<int>{1, 0, 0} << "" << street + added;
        // The UF is empty here, which is enough because JOÃO PESSOA exists in only one state.
        QTest::newRow("logradouros: unchanged")
            << "logradouros" << QByteArray("rua;das flores;centro;JOÃO PESSOA;;58000-000\n") << QVector<int>{0, 0, 1}
            << "" << street;
        // The street is recognised by its kind and name, so another city and CEP are a change and
        // not a second street. The UF picks the SANTA RITA of MA.
        QTest::newRow("logradouros: changed")
            << "logradouros" << QByteArray("RUA;DAS FLORES;CENTRO;SANTA RITA;MA;58300-000\n")
            << QVector<int>{0, 1, 0} << "" << "RUA DAS FLORES/CENTRO/SANTA RITA-MA/58300-000";
        QTest::newRow("logradouros: unknown neighbourhood")
            << "logradouros" << good + "RUA;NOVA;VILA;JOÃO PESSOA;PB;\n" << QVector<int>{1, 0, 0}
            << "O bairro VILA não está cadastrado !" << street;
        QTest::newRow("logradouros: unknown city")
            << "logradouros" << good + "RUA;NOVA;CENTRO;CABEDELO;PB;\n" << QVector<int>{1, 0, 0}
            << "A cidade CABEDELO - PB não está cadastrada !" << street;
        // The same city name without a UF: with PB and MA both registered, the import refuses and
        // does not pick one.
        QTest::newRow("logradouros: city in two states")
            << "logradouros" << good + "RUA;NOVA;CENTRO;SANTA RITA;;\n" << QVector<int>{1, 0, 0}
            << "A cidade SANTA RITA está cadastrada em mais de uma UF: informe a UF !" << street;
        // The CEP has 13 characters where 10 are allowed. The names resolve, so this refusal comes
        // from the procedure and not from the lookup before it.
        QTest::newRow("logradouros: the procedure's refusal")
            << "logradouros" << good + "RUA;NOVA;CENTRO;JOÃO PESSOA;PB;58000-000-000\n" << QVector<int>{1, 0, 0}
            << "proc_cad_logradouro: o CEP tem no máximo 10 caracteres." << street;

        const QString route = "CENTRO/JARDIM=CURTA";
        QTest::newRow("trajetos: add by category")
            << "trajetos" << QByteArray("JARDIM;CENTRO;curta;;\n") << QVector<int>{1, 0, 0} << ""
            << route + ",JARDIM/CENTRO=CURTA (2)";
        // No category is named, but the fares 5 and 7 are exactly those of CURTA, so it is reused
        // and the count stays at 2.
        QTest::newRow("trajetos: add by the fares of a category")
            << "trajetos" << QByteArray("JARDIM;CENTRO;;5,00;7,00\n") << QVector<int>{1, 0, 0} << ""
            << route + ",JARDIM/CENTRO=CURTA (2)";
        // 8,50 and 8,5 are the same amount, as are 10,00 and 10. The first line creates a category
        // named after its fares and the second finds it again, so the count rises by one, from 2
        // to 3.
        QTest::newRow("trajetos: add with new fares, one category for both")
            << "trajetos" << QByteArray("JARDIM;CENTRO;;8,50;10,00\nJARDIM;JARDIM;;8,5;10\n") << QVector<int>{2, 0, 0}
            << "" << route + ",JARDIM/CENTRO=DIA R$ 8,50 / NOITE R$ 10,00,JARDIM/JARDIM=DIA R$ 8,50 / NOITE R$ 10,00 (3)";
        // The fares repeat those CURTA already has, and "5;7" equals "5,00;7,00", so there is
        // nothing to change.
        QTest::newRow("trajetos: unchanged")
            << "trajetos" << QByteArray("centro;jardim;CURTA;5;7\n") << QVector<int>{0, 0, 1} << "" << route + " (2)";
        // A category name that is not registered is created when a fare comes with it: LONGA,
        // given 9,00 by day, raises the count to 3 and replaces CURTA on the route.
        QTest::newRow("trajetos: changed")
            << "trajetos" << QByteArray("CENTRO;JARDIM;LONGA;9,00;\n") << QVector<int>{0, 1, 0} << ""
            << "CENTRO/JARDIM=LONGA (3)";
        // This line needs a new category. The refused cases below expect "(2)" at the end, which
        // proves that the category is undone together with the route.
        const QByteArray goodRoute = "JARDIM;CENTRO;;8,50;10,00\n";
        QTest::newRow("trajetos: unknown neighbourhood")
            << "trajetos" << goodRoute + "VILA;CENTRO;CURTA;;\n" << QVector<int>{1, 0, 0}
            << "O bairro VILA não está cadastrado !" << route + " (2)";
        // Unlike the changed route above, LONGA comes without any fare here, so there is nothing
        // to create it from.
        QTest::newRow("trajetos: unknown category")
            << "trajetos" << goodRoute + "JARDIM;JARDIM;LONGA;;\n" << QVector<int>{1, 0, 0}
            << "A categoria de valor LONGA não está cadastrada !" << route + " (2)";
        // Naming a registered category with different fares (6 by day against its 5) is refused;
        // an import of routes does not alter the fares of a category others may use.
        QTest::newRow("trajetos: category with other fares")
            << "trajetos" << goodRoute + "JARDIM;JARDIM;CURTA;6,00;7,00\n" << QVector<int>{1, 0, 0}
            << "A categoria de valor CURTA está cadastrada com outros valores (dia R$ 5,00, noite R$ 7,00) !"
            << route + " (2)";
        QTest::newRow("trajetos: the procedure's refusal")
            << "trajetos" << goodRoute + "JARDIM;JARDIM;;;\n" << QVector<int>{1, 0, 0}
            << "Informe a categoria de valor: um trajeto sem valores não pode ser cadastrado !" << route + " (2)";
    }
    void placesImport() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, lines);
        QFETCH(QVector<int>, addedChangedSame);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        TempDatabase t;
        addPlaces(t);
        // The heading comes from the template, so the cells of each data line must stand in the
        // template's column order.
        const QByteArray file = admin::import::templateLine(*admin::import::findKind(kind)).toUtf8() + "\n" + lines;
        const auto report = plan(t.file(), kind, file);
        // The extra parentheses are needed: without them the preprocessor would split the braced
        // list at its commas into several macro arguments.
        QCOMPARE((QVector<int>{report.added, report.changed, report.same}), addedChangedSame);
        QCOMPARE(report.refused, refusal.isEmpty() ? 0 : 1);
        if (!refusal.isEmpty()) QCOMPARE(report.lines.last().refusal, refusal);
        // A line is named by the street's kind and name, a route by its neighbourhoods.
        const QString named = kind == "logradouros" ? "AVENIDA EPITÁCIO PESSOA" : "JARDIM/CENTRO";
        // Looked at only when something is added, since only then is the first line the one with
        // this key.
        if (addedChangedSame[0] > 0) QCOMPARE(report.lines[0].key, named);
        // The dry run above left the database untouched, so the command starts from the same rows
        // and its result can be compared with the plan.
        QCOMPARE(importCommand(kind, t.file(), write(t.dir(), file), true), refusal.isEmpty() ? 0 : 1);
        QCOMPARE(t.scalar(kind == "logradouros" ? kStreets : kRoutes).toString(), stored);
    }

    // The same rules on a server: refusals undone line by line inside the one transaction.
    void postgresqlDryRunAndApply() {
        if (!testserver::available()) QSKIP(qPrintable(testserver::unavailableReason()));
        TempServerDatabase server;
        server.sql("INSERT INTO bairro (BAIRRO, PONTO) VALUES ('CENTRO', 'P1')");
        // The refused line stands between two good ones. In PostgreSQL an error blocks the
        // transaction until it is rolled back, so OUTRO can count as added only if CENTRO's
        // failure was undone first.
        const QByteArray file = "BAIRRO;PONTO\r\nNOVO;P2\r\nCENTRO;P9\r\nOUTRO;P3\r\n";
        const auto report = plan(server.adminSettingsFile(), "bairros", file);
        QCOMPARE(report.added, 2);
        QCOMPARE(report.refused, 1);
        QCOMPARE(report.lines[1].refusal, QString("proc_cad_bairro: o bairro CENTRO já está cadastrado."));
        QCOMPARE(importCommand("bairros", server.settingsFile(), write(server.dir(), file), true), 1);
        // Both good lines had been accepted when the command gave up, yet neither may be stored.
        QCOMPARE(server.scalar("SELECT count(*) FROM bairro WHERE BAIRRO IN ('NOVO', 'OUTRO')").toInt(), 0);
        // Only CENTRO's PONTO differs from the refused file: P1 is what the server holds, so the
        // line counts as already there and the file can be applied.
        const QByteArray good = "BAIRRO;PONTO\r\nNOVO;P2\r\nCENTRO;P1\r\nOUTRO;P3\r\n";
        QCOMPARE(importCommand("bairros", server.settingsFile(), write(server.dir(), good), true), 0);
        QCOMPARE(server.scalar("SELECT count(*) FROM bairro WHERE BAIRRO IN ('NOVO', 'OUTRO')").toInt(), 2);
        // The replay a server without savepoints takes gives the same listing.
        const QByteArray mixed = "BAIRRO;PONTO\r\nNOVO 2;P\r\nCENTRO;P9\r\nOUTRO 2;P\r\n";
        const auto replayed = plan(server.adminSettingsFile(), "bairros", mixed, admin::import::RowUndo::Replay);
        QCOMPARE(replayed.added, 2);
        QCOMPARE(replayed.refused, 1);
    }

    // Streets and routes on a server: names resolved, a new category inside the one transaction,
    // and nothing of it kept when a line is refused.
    void postgresqlStreetsAndRoutes() {
        if (!testserver::available()) QSKIP(qPrintable(testserver::unavailableReason()));
        TempServerDatabase server;
        server.sql("INSERT INTO bairro (BAIRRO, PONTO) VALUES ('CENTRO', 'P1'), ('JARDIM', 'P2')");
        server.sql("INSERT INTO cidade (id_cidade, cidade, Uf) VALUES (1, 'JOÃO PESSOA', 'PB')");
        const QByteArray streets = "LOGRADOURO;NOME_LOGRADOURO;BAIRRO;CIDADE;UF;CEP\nRUA;NOVA;centro;João Pessoa;PB;58000\n";
        QCOMPARE(importCommand("logradouros", server.settingsFile(), write(server.dir(), streets), true), 0);
        // The file gives only the city's name, so finding id_cidade 1 shows that the name was
        // turned into the key.
        QCOMPARE(server.scalar("SELECT count(*) FROM logradouro WHERE id_cidade = 1").toInt(), 1);
        // Planned again, the same line is recognised as stored despite its different letter case
        // and shortened CEP.
        QCOMPARE(plan(server.adminSettingsFile(), "logradouros", streets).same, 1);

        const QByteArray routes = "ORIGEM;DESTINO;DESCRICAO;VALORDIA;VALORNOITE\n"
                                  "CENTRO;JARDIM;;8,50;10,00\nJARDIM;CENTRO;;8,50;10,00\n";
        const QString categories = "SELECT count(*) FROM categoria_valor";
        // Counted beforehand because a new database may already contain categories; the checks
        // below look only at the difference.
        const int before = server.scalar(categories).toInt();
        const QByteArray refused = routes + "VILA;CENTRO;;8,50;10,00\n";
        // The dry run under Replay must accept both routes and refuse the third line, with the
        // same message a file database gives.
        const auto replayed = plan(server.adminSettingsFile(), "trajetos", refused, admin::import::RowUndo::Replay);
        QCOMPARE(replayed.added, 2);
        QCOMPARE(replayed.lines[2].refusal, QString("O bairro VILA não está cadastrado !"));
        QCOMPARE(importCommand("trajetos", server.settingsFile(), write(server.dir(), refused), true), 1);
        // The category made for 8,50 and 10,00 belongs to the refused transaction, so the count is
        // back at its start.
        QCOMPARE(server.scalar(categories).toInt(), before);
        QCOMPARE(importCommand("trajetos", server.settingsFile(), write(server.dir(), routes), true), 0);
        QCOMPARE(server.scalar(categories).toInt(), before + 1);
        // Both routes must point to the one new category. The filter takes the routes whose text
        // has the form origin/destination.
        QCOMPARE(server.scalar("SELECT count(DISTINCT id_categoria_Valor) FROM trajeto2009 WHERE trajeto LIKE '%/%'").toInt(), 1);
    }
};

MOTOTAXI_TEST(TestImport)
#include "test_import.moc"
