// The route fare table: search from the fifth character, "&Consulta" and the printed table.
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "data/DataSet.h"
#include "data/modules/UDMBUSCA.h"
#include "registry/ufrmConsultaTrajeto.h"
#include "reports/engine/ProjectFiles.h"
#include "reports/engine/ReportRunner.h"
#include "tests/registry/RegistryFixture.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"

namespace {

// Types into the route search box and follows the text into two separate lists: the one behind the
// grid, searched while typing, and an earlier route table, read by the buttons. Both are compared
// through routes(), which takes their TRAJETO column. Printing is caught by a preview handler that
// stores each laid-out report instead of showing it. The data sets live in a module that outlasts
// the window, so their state can be checked after it is gone. The rows are seeded before the
// window is built.
QStringList routes(const DataSet& ds) {
    QStringList out;
    for (int row = 0; row < ds.recordCount(); ++row) out << ds.textAt(row, ds.columnIndex("TRAJETO"));
    return out;
}

// The working directory of the program, where its RELATORIOS folder is.
class ProgramDir {
  public:
    // The old directory is saved before the change. Without the environment variable, the root is
    // found from this source file: two levels up from tests/registry.
    ProgramDir() : previous_(QDir::currentPath()) {
        const QString fromEnv = qEnvironmentVariable("MOTOTAXI_SOURCE_DIR");
        QDir::setCurrent(fromEnv.isEmpty() ? QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../.."
                                           : fromEnv);
        // Projects already loaded are dropped, so that reports are read again from the new
        // directory.
        reports::forgetLoadedProjects();
    }
    // Restores the directory and drops the projects loaded meanwhile, even when a failed check
    // leaves the test early.
    ~ProgramDir() {
        QDir::setCurrent(previous_);
        reports::forgetLoadedProjects();
    }

  private:
    QString previous_;
};

}  // namespace

class ConsultaTrajetoTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> app_;
    std::unique_ptr<TfrmConsultaTrajeto> w_;
    QList<reports::LaidOutReport> printed_;
    // The handler that was set before init(), kept so that cleanup() can put it back.
    reports::PreviewHandler previousPreview_;

    QLineEdit* box() { return w_->findChild<QLineEdit*>("edtTrajeto"); }
    QAbstractItemModel* grid() { return w_->findChild<QTableView*>("DBGrid1")->model(); }

  private slots:
    void init() {
        app_ = std::make_unique<TestApp>();
        auto& db = app_->database();
        registryfixture::references(db);  // route 1 CENTRO/CERRADO AZUL in category 1 (7,50 / 9,00)
        db.sql(
            "insert into categoria_valor (id_categoria_valor, valorDia, valorNoite, Descricao)"
            " values (2, 12, 15, 'LONGA')");
        // The two tables differ on purpose in what they hold: SETOR CENTRAL appears only here and
        // SETOR OESTE only in trajeto, so reading the wrong one gives other routes.
        db.sql(
            "insert into trajeto2009 (id_trajeto, trajeto, id_categoria_Valor) values"
            " (2, 'CENTRO/SETOR CENTRAL', 2), (3, 'CERRADO AZUL/CENTRO', 1), (4, 'SETOR CENTRAL/CENTRO', 2)");
        db.sql(
            "insert into trajeto (ID_TRAJETO, TRAJETO, valorDia, ValorNoite, PONTO) values"
            " (1, 'CENTRO/CERRADO AZUL', 8, 10, 'P1'), (2, 'CENTRO/SETOR OESTE', 9, 11, 'P1'),"
            " (3, 'SETOR OESTE/CENTRO', 9, 11, 'P3')");
        w_ = std::make_unique<TfrmConsultaTrajeto>();
        printed_.clear();
        // The handler captures this object and adds to printed_, so it must not stay set after the
        // test.
        previousPreview_ = reports::setPreviewHandler(
            [this](const reports::LaidOutReport& r, const ReportProjectInfo&) { printed_ << r; });
    }
    void cleanup() {
        reports::setPreviewHandler(previousPreview_);
        w_.reset();
        app_.reset();
    }

    void searchesFromTheFifthCharacter_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("searched");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("four characters do not search") << "CENT" << false << QStringList{};
        QTest::newRow("the fifth does")
            << "CENTR" << true << QStringList{"CENTRO/CERRADO AZUL", "CENTRO/SETOR CENTRAL"};
        QTest::newRow("any letter case") << "cerra" << true << QStringList{"CERRADO AZUL/CENTRO"};
        // The box's text gets a "%" at its end, so "%/CEN" searches for "%/CEN%": any route whose
        // part after the slash begins with CEN. CENTRO/SETOR CENTRAL does not qualify.
        QTest::newRow("a typed % widens the pattern")
            << "%/CEN" << true << QStringList{"CERRADO AZUL/CENTRO", "SETOR CENTRAL/CENTRO"};
    }
    void searchesFromTheFifthCharacter() {
        QFETCH(QString, typed);
        QFETCH(bool, searched);
        QFETCH(QStringList, found);
        QTest::keyClicks(box(), typed);
        QVERIFY2(app_->messages().said.isEmpty(), qPrintable(app_->messages().last()));
        CommandDataSet* fares = TDMBUSCA::get().cdsTRAJETO2009;
        // With four characters the list has not even been opened, so routes() finds no records and
        // returns an empty list.
        QCOMPARE(fares->isOpen(), searched);
        // The parameter keeps the letters as typed, "cerra%" for instance; the case is ignored by
        // the search, not changed in the box.
        if (searched) QCOMPARE(fares->params().get("pTrajeto").toString(), typed + "%");
        QCOMPARE(routes(*fares), found);
        QCOMPARE(grid()->rowCount(), found.size());
    }

    void gridShowsTheCategoryFares() {
        // Eight characters narrow the two CENTRO routes to CENTRO/SETOR CENTRAL, of category 2,
        // whose fares of 12 and 15 appear below as currency.
        QTest::keyClicks(box(), "CENTRO/S");
        QStringList titles;
        for (int c = 0; c < grid()->columnCount(); ++c)
            titles << grid()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{"RecNO", "TRAJETO", "Dia", "Noite", "DESCRICAO", "Revisada"}));
        QCOMPARE(grid()->rowCount(), 1);
        QCOMPARE(grid()->index(0, 0).data().toString(), "1");
        QCOMPARE(grid()->index(0, 2).data().toString(), "R$ 12,00");
        QCOMPARE(grid()->index(0, 3).data().toString(), "R$ 15,00");
        QCOMPARE(grid()->index(0, 4).data().toString(), "LONGA");
        QCOMPARE(grid()->index(0, 5).data().toString(), "");  // the view has no revision date
        // Only the row number column has a background of its own; the route column next to it must
        // return none.
        QVERIFY(grid()->index(0, 0).data(Qt::BackgroundRole).isValid());
        QVERIFY(!grid()->index(0, 1).data(Qt::BackgroundRole).isValid());
    }

    void shorteningKeepsTheLastResult() {
        QTest::keyClicks(box(), "CENTRO/S");
        QTest::keyClick(box(), Qt::Key_Backspace);  // "CENTRO/": searched again
        QCOMPARE(grid()->rowCount(), 2);
        // Typing over the selection leaves one to four letters in the box, so no search runs and
        // the two routes found for "CENTRO/" stay.
        box()->selectAll();
        QTest::keyClicks(box(), "SETO");  // four characters or fewer all the way
        QCOMPARE(box()->text(), "SETO");
        QCOMPARE(routes(*TDMBUSCA::get().cdsTRAJETO2009),
                 (QStringList{"CENTRO/CERRADO AZUL", "CENTRO/SETOR CENTRAL"}));
    }

    void printsTheEarlierRouteTable_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("printedRows");  // -1: nothing printed
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("four characters print nothing") << "CENT"
                                                       << "btnImprimir" << -1 << QStringList{};
        // "CENTR" matches the first two rows of trajeto, so the report must hold 2 rows.
        QTest::newRow("printed from the fifth")
            << "CENTR"
            << "btnImprimir" << 2 << QStringList{"CENTRO/CERRADO AZUL", "CENTRO/SETOR OESTE"};
        QTest::newRow("Consulta reads without printing")
            << "SETOR"
            << "btnConsulta" << -1 << QStringList{"SETOR OESTE/CENTRO"};
    }
    void printsTheEarlierRouteTable() {
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(int, printedRows);
        QFETCH(QStringList, listed);
        // Set before the button is clicked, since the report is looked up from the working
        // directory; it lasts until the test returns.
        ProgramDir dir;
        QTest::keyClicks(box(), typed);
        // Taken before the click, to show afterwards that the button filled its own list and left
        // the one on screen alone.
        const QStringList onScreen = routes(*TDMBUSCA::get().cdsTRAJETO2009);
        w_->findChild<QPushButton*>(button)->click();
        QVERIFY2(app_->messages().said.isEmpty(), qPrintable(app_->messages().last()));

        QCOMPARE(routes(*TDMBUSCA::get().cdsTbTrajeto), listed);
        QCOMPARE(routes(*TDMBUSCA::get().cdsTRAJETO2009), onScreen);
        if (printedRows < 0) {
            QVERIFY(printed_.isEmpty());
        } else {
            // The count is checked before the first report is read, because a failed comparison
            // returns here.
            QCOMPARE(printed_.size(), 1);
            QCOMPARE(printed_[0].reportName, "rptTbTrajeto");
            QCOMPARE(printed_[0].rowCount, printedRows);
        }
    }

    void destroyingClosesTheGridList() {
        QTest::keyClicks(box(), "CENTR");
        QVERIFY(TDMBUSCA::get().cdsTRAJETO2009->isOpen());
        // The window closes the module's list as it is destroyed. cleanup() resets the pointer
        // again, which does nothing when it is already null.
        w_.reset();
        QVERIFY(!TDMBUSCA::get().cdsTRAJETO2009->isOpen());
    }
};

MOTOTAXI_TEST(ConsultaTrajetoTest)
#include "test_trajeto.moc"
