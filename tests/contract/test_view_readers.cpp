// A view has no order of its own (SQL Server ignores an ORDER BY inside one, even under TOP): the
// statements that list a view's rows say their order, and no engine's view pretends to.
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTest>

#include "data/modules/DataModules.h"
#include "tests/contract/EngineSeats.h"
#include "tests/support/TestRegistry.h"

namespace {

using contractfixture::EngineSeats;

// Checks from three sides that the order of a view's rows comes from the statement reading it. The
// view scripts are searched as text for an ORDER BY outside parentheses, the data modules'
// statements for one wherever they list a view, and the lists are then opened on each engine over
// rows written out of order. Engine adds to the fixture the settings file the data modules need to
// open the same database.
struct Engine : EngineSeats {
    using EngineSeats::EngineSeats;
    // The fixture holds either a server or a file database; the server's settings are used when
    // there is one.
    QString seatSettings() const { return server_ ? server_->settingsFile() : file_->settingsFile(); }
};

// The body of each CREATE VIEW of a script, up to the statement's end.
QStringList viewBodies(const QString& text) {
    static const QRegularExpression view(R"(\bCREATE\s+(?:OR\s+REPLACE\s+)?VIEW\b)",
                                         QRegularExpression::CaseInsensitiveOption);
    // Multiline mode lets ^ and $ match at each line, so a GO on its own line ends a view that has
    // no semicolon.
    static const QRegularExpression end(R"(;|^GO\s*$)", QRegularExpression::MultilineOption);
    QStringList out;
    for (auto it = view.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const qsizetype stop = text.indexOf(end, m.capturedEnd());
        // With neither end found, -1 makes mid() take the rest of the text, so the last view of a
        // file is still read whole.
        out << text.mid(m.capturedStart(), stop < 0 ? -1 : stop - m.capturedStart());
    }
    return out;
}

// ORDER BY outside parentheses (a window function's OVER (ORDER BY ...) orders nothing it returns).
bool ordersAtTopLevel(const QString& body) {
    // "OVER (ORDER BY x)" is met at depth 1 and skipped, while "FROM t ORDER BY x" is met at depth
    // 0 and reported.
    int depth = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] == u'(') ++depth;
        if (body[i] == u')') --depth;
        if (depth == 0 && body.mid(i, 8).compare("ORDER BY", Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// Closes and reopens the set first, so a parameter given since the last opening takes effect. The
// cursor is left at the end.
QStringList column(CommandDataSet& ds, const QString& name) {
    QStringList out;
    ds.close();
    ds.open();
    for (ds.first(); !ds.eof(); ds.next()) out << ds.text(name).trimmed();
    return out;
}

}  // namespace

class ViewReadersTest : public QObject {
    Q_OBJECT
  private slots:
    void noViewOrdersItself_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("SQL Server") << "server/mssql/objects";
        QTest::newRow("PostgreSQL") << "server/postgresql/objects";
        QTest::newRow("embedded") << "db/sql";
    }
    void noViewOrdersItself() {
        QFETCH(QString, folder);
        // The count keeps a wrong path or a folder without views from passing as a success.
        int views = 0;
        QDirIterator it(qEnvironmentVariable("MOTOTAXI_SOURCE_DIR") + "/" + folder, {"*.sql"}, QDir::Files);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            for (const QString& body : viewBodies(QString::fromUtf8(f.readAll()))) {
                ++views;
                // The first 80 characters of the body include the view's name, enough to find it
                // in the file.
                QVERIFY2(!ordersAtTopLevel(body), qPrintable(it.fileName() + ": " + body.left(80)));
            }
        }
        QVERIFY2(views > 0, qPrintable("no views under " + folder + " (MOTOTAXI_SOURCE_DIR)"));
    }

    // Every data module's statement that lists a view's rows (not one row by its key) orders them.
    void everyListOfAViewIsOrdered() {
        // Declared before the modules, so the database outlives them when the test ends.
        TempDatabase file;
        DataModules modules(file.settingsFile());
        static const QRegularExpression readsView(R"(\bfrom\s+(dbo\.)?vw_\w+)",
                                                  QRegularExpression::CaseInsensitiveOption);
        // Matches an equality with a parameter right after where, bare or inside one function,
        // such as "where id = :i" or "where upper(nome) = :n". A "like :p" does not match, so that
        // statement still counts as a list and needs its order.
        static const QRegularExpression oneByKey(R"(\bwhere\s+(\w+\(\s*)?\w+\s*\)?\s*=\s*:\w+)",
                                                 QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression ordered(R"(\border\s+by\b)",
                                                QRegularExpression::CaseInsensitiveOption);
        int lists = 0;
        for (QObject* module : modules.inCreationOrder())
            for (const CommandDataSet* ds : module->findChildren<CommandDataSet*>()) {
                const QString& sql = ds->commandText();
                if (!sql.contains(readsView) || sql.contains(oneByKey)) continue;
                ++lists;
                QVERIFY2(sql.contains(ordered), qPrintable(ds->objectName() + ": " + sql));
            }
        // Guards against a pattern or a module search that finds nothing to check.
        QVERIFY(lists >= 4);
    }

    // On an engine that returns a view's rows as they lie (in the order they were written), the
    // lists still come in their own order.
    void listsComeInTheirOrder_data() {
        QTest::addColumn<QString>("engine");
        for (const QString& e : contractfixture::engineNames()) QTest::newRow(qPrintable(e)) << e;
    }
    void listsComeInTheirOrder() {
        QFETCH(QString, engine);
        Engine db(engine);
        db.sql(
            "insert into categoria_valor (id_categoria_valor, valorDia, valorNoite, Descricao) "
            "values (1, 8, 10, 'PERTO')");
        int key = 1;  // after the destination not given, key 0
        // Written out of alphabetical order, as the couriers below are out of number order; a list
        // returned as its rows lie would then fail.
        for (const char* route :
             {"ZONA NORTE/CENTRO", "BARRA/CENTRO", "MATA ESCURA/CENTRO", "BARRA/ZONA NORTE"})
            db.sql("insert into trajeto2009 (id_trajeto, trajeto, id_categoria_Valor) values (:i, :t, 1)",
                   {key++, QString::fromLatin1(route)});
        db.sql("insert into usuario (usuario, senha, acesso) values ('ADMIN', 'x', '3')");
        // Category 2 has to exist before the couriers, whose Id_Categoria names it.
        db.sql(
            "insert into tb_categoria_motoqueiro (Id_Categoria, Diaria, Vl_Categoria, "
            "Vl_Atualiza_Limite_Debito) values (2, 'DIARIA', 15, 10)");
        const int user = db.sql("select min(id_usuario) from usuario").rows[0][0].toInt();
        for (int matricula : {3030, 1010, 2020})
            db.sql(
                "insert into tb_motoqueiro (Nr_Matricula, Nm_Motoqueiro, Cd_Turno, Nr_CEP, Nr_Telefone, "
                "Nr_CPF, Ds_Identidade, Dt_Nascimento, Nm_Pai, Nm_Mae, Cd_Categoria_CNH, Cd_Usuario, "
                "Dt_Cadastro, Vl_Limite_Debito, Nr_CNH, Dt_Validade_CNH, Qt_Colete, Cd_Estado_Civil, "
                "Id_Categoria, Id_veiculocor) "
                "values (:m, 'JOSE', 1, 40000000, '3333', '1', '1', :n, 'P', 'M', 'A', :u, :c, 50, '1', "
                ":v, '1', 1, 2, NULL)",
                {matricula, QDateTime(QDate(1980, 1, 1), QTime(0, 0)), user,
                 QDateTime(QDate(2008, 1, 1), QTime(9, 0)), QDateTime(QDate(2012, 1, 1), QTime(0, 0))});

        // Opened on the fixture's own database once the rows are in; the modules reached through
        // get() below exist only from here on.
        DataModules modules(db.seatSettings());
        // NÃO INFORMADO is the destination with key 0, which the test did not insert. It must sort
        // by its text between MATA and ZONA, not come first by key.
        QCOMPARE(column(*TDMBUSCA::get().cdsListatrajeto, "TRAJETO"),
                 QStringList({"BARRA/CENTRO", "BARRA/ZONA NORTE", "MATA ESCURA/CENTRO", "NÃO INFORMADO",
                              "ZONA NORTE/CENTRO"}));
        CommandDataSet& byPrefix = *TDMBUSCA::get().cdsTRAJETO2009;
        // The pattern keeps the three routes ending in CENTRO and drops BARRA/ZONA NORTE and NÃO
        // INFORMADO.
        byPrefix.setParam("pTrajeto", "%CENTRO");
        QCOMPARE(column(byPrefix, "TRAJETO"),
                 QStringList({"BARRA/CENTRO", "MATA ESCURA/CENTRO", "ZONA NORTE/CENTRO"}));
        QCOMPARE(column(*TDMMOTOQUEIRO::get().cdsTodosMotoqueirosATivos, "Matricula"),
                 QStringList({"1010", "2020", "3030"}));
        CommandDataSet& couriers = *TDMBUSCA::get().cdsConsultaMotoqueiro;
        // All three numbers end in 0, so the filter keeps every courier and only the order is put
        // to the test.
        couriers.setParam("matricula", "%0");
        QCOMPARE(column(couriers, "matricula"), QStringList({"1010", "2020", "3030"}));
    }
};

MOTOTAXI_TEST(ViewReadersTest)
#include "test_view_readers.moc"
