// Finding, reading and caching report projects, and looking their reports up.
#include <QTest>
#include <memory>

#include "data/Errors.h"
#include "reports/engine/ProjectFiles.h"
#include "reports/engine/ReportRunner.h"
#include "tests/reports/test_engine_fixture.h"
#include "tests/support/TestRegistry.h"
#include "ui/Messages.h"

using namespace enginetest;

// Each test writes a project file into its own working directory and prints it through runReport,
// with CapturedPreviews standing in for the preview. A previews object has to exist before the
// run, as it records only while it is alive.
class ReportProjectTest : public QObject {
    Q_OBJECT
    std::unique_ptr<WorkDir> work;
    // Owns the rows that info.connections points to, so it has to stay alive while reports run.
    std::unique_ptr<MemoryDataSet> rows;
    ReportProjectInfo info;

    // Sets the file and the connection together. RvDsTeste is the connection name that
    // smallProject() writes into its report.
    void useProjectFile(const QString& name) {
        info.projectFile = name;
        info.connections = {{"RvDsTeste", rows.get()}};
    }

  private slots:
    void init() {
        // Creating the working directory also forgets loaded projects. Without that, a teste.rav
        // read by an earlier test could be used in place of the one this test writes.
        work = std::make_unique<WorkDir>();
        rows.reset(cashDataSet());
        // A single row to start with, so a run that reads the dataset reports a rowCount of 1.
        addCashRow(*rows, "08:00", "RECEBIMENTO", 12, "ANA", 10, 0, 10);
        rows->open();
        info = {};
        info.previewTitle = "Caixa";
        useProjectFile("RELATORIOS\\teste.rav");
    }
    void cleanup() {
        rows.reset();
        work.reset();
    }

    void findsTheFileIgnoringCase_data() {
        // onDisk is how the file is created and asNamed is how the program asks for it. The names
        // asked for use backslashes, so each case tests the separator as well as the capitals.
        QTest::addColumn<QString>("onDisk");
        QTest::addColumn<QString>("asNamed");
        QTest::newRow("as written") << "RELATORIOS/rvFinanceiro.rav"
                                    << "RELATORIOS\\rvFinanceiro.rav";
        QTest::newRow("folder in lower case") << "RELATORIOS/pedidos.rav"
                                              << "relatorios\\pedidos.rav";
        // Folder, file name and extension all differ in case, so each part of the path has to be
        // matched on its own terms.
        QTest::newRow("both differ") << "Relatorios/Motoqueiro.rav"
                                     << "RELATORIOS\\MOTOQUEIRO.RAV";
    }
    void findsTheFileIgnoringCase() {
        QFETCH(QString, onDisk);
        QFETCH(QString, asNamed);
        work->write(onDisk, smallProject());
        useProjectFile(asNamed);
        CapturedPreviews previews;
        reports::runReport(info, "rptTeste");
        QCOMPARE(previews.reports.size(), 1);
        QCOMPARE(previews.previewTitles.value(0), QString("Caixa"));
        // The result must be a full path in the spelling found on disk, not in the one asked for.
        QCOMPARE(reports::findProjectFile(asNamed), work->path() + "/" + onDisk);
    }

    void reportNamesIgnoreCase_data() {
        QTest::addColumn<QString>("asked");
        QTest::newRow("as defined") << "rptRelatorioCaixa";
        QTest::newRow("lower case") << "rptrelatoriocaixa";
        QTest::newRow("upper case") << "RPTRELATORIOCAIXA";
    }
    void reportNamesIgnoreCase() {
        QFETCH(QString, asked);
        work->write("RELATORIOS/teste.rav", smallProject("rptRelatorioCaixa"));
        CapturedPreviews previews;
        reports::runReport(info, asked);
        QCOMPARE(previews.reports.size(), 1);
        // The laid out report carries the name from its definition, whichever spelling was asked
        // for.
        QCOMPARE(previews.reports[0].reportName, QString("rptRelatorioCaixa"));
    }

    void unknownReportPrintsNothingAndSaysNothing() {
        work->write("RELATORIOS/teste.rav", smallProject("rptTeste"));
        CapturedPreviews previews;
        // Records message boxes in place of showing them, so it must exist before the run. An
        // unknown report raises no exception and no box, unlike a missing project file, which
        // throws.
        ui::ScriptedMessages boxes;
        reports::runReport(info, "rptOutro");
        QVERIFY(previews.reports.isEmpty());
        QVERIFY(boxes.said.isEmpty());
    }

    // The message has to show the full path with forward slashes, built from the working directory
    // and the relative name, so that a user can see where the file was expected.
    void missingProjectNamesTheExpandedPath() {
        useProjectFile("RELATORIOS\\rvFinanceiro.rav");
        CapturedPreviews previews;
        try {
            reports::runReport(info, "rptRelatorioCaixa");
            QFAIL("no error");
        } catch (const AppError& e) {
            QCOMPARE(
                e.message(),
                QString("The following reporting project does not exist: \"%1/RELATORIOS/rvFinanceiro.rav\"")
                    .arg(work->path()));
        }
        QVERIFY(previews.reports.isEmpty());
        QVERIFY(rows->isOpen());  // the dataset keeps its rows

        // A failure is not remembered: once the file is there, the report prints.
        work->write("RELATORIOS/rvFinanceiro.rav", smallProject("rptRelatorioCaixa"));
        // Uses the same info as the failed run: only the file on disk has changed.
        reports::runReport(info, "rptRelatorioCaixa");
        QCOMPARE(previews.reports.size(), 1);
    }

    // Three runs share one cached project: the first reads the file, the second ignores its new
    // content, and the third works though the file is gone. The dataset is read anew each time.
    void projectIsReadOnceButRowsAreReadEachRun() {
        work->write("RELATORIOS/teste.rav", smallProject("rptTeste", "Primeira versão"));
        CapturedPreviews previews;
        reports::runReport(info, "rptTeste");

        work->write("RELATORIOS/teste.rav", smallProject("rptTeste", "Segunda versão"));
        // Rows added to an open dataset are not seen until it fetches again, so it is closed and
        // reopened around the new row.
        rows->close();
        addCashRow(*rows, "09:00", "RECEBIMENTO", 13, "BETO", 20, 0, 30);
        rows->open();
        reports::runReport(info, "rptTeste");

        work->remove("RELATORIOS/teste.rav");
        reports::runReport(info, "rptTeste");

        QCOMPARE(previews.reports.size(), 3);
        for (const auto& r : previews.reports)
            QCOMPARE(r.pages[0].textsOf(reports::ItemRole::Title), QStringList{"Primeira versão"});
        QCOMPARE(previews.reports[0].rowCount, 1);
        QCOMPARE(previews.reports[1].rowCount, 2);
        // Row index 1 is the second row, so its RecNo is 2. Just three texts appear because
        // smallProject() prints three columns.
        QCOMPARE(previews.reports[1].pages[0].rowTexts(1), (QStringList{"2", "BETO", "R$ 20,00"}));

        // With the cache emptied the file is looked for again, and since it was removed above, the
        // run now fails.
        reports::forgetLoadedProjects();
        QVERIFY_THROWS_EXCEPTION(AppError, reports::runReport(info, "rptTeste"));
    }

    void brokenProjectSaysWhereAndWhat_data() {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("expected");
        // The report element is still open when the project closes on the third line. Only the
        // position is expected here, because the rest of the wording comes from the XML reader.
        QTest::newRow("not well formed")
            << QByteArray("<reportProject>\n<report name=\"r\" connection=\"c\">\n</reportProject>")
            << "line 3:";
        // The title with {hoje} is on the third line, counted from the line breaks inside the
        // literal.
        QTest::newRow("unknown placeholder")
            << QByteArray(
                   "<reportProject>\n<report name=\"r\" connection=\"c\">\n<title><line><left>{hoje}"
                   "</left></line></title>\n<columns><column "
                   "field=\"a\"/></columns></report></reportProject>")
            << "line 3: unknown placeholder {hoje}";
        // The report has only column "a", so a total placed under "b" has nowhere to print.
        QTest::newRow("total under no column")
            << QByteArray(
                   "<reportProject><report name=\"r\" connection=\"c\">\n<columns><column field=\"a\"/>"
                   "</columns>\n<summary><total><cell "
                   "column=\"b\"/></total></summary>\n</report></reportProject>")
            << "no column \"b\" for a total";
        // A misspelt attribute must be refused and not skipped, or the column would quietly take a
        // default width.
        QTest::newRow("misspelt attribute")
            << QByteArray(
                   "<reportProject><report name=\"r\" connection=\"c\">\n<columns><column field=\"a\" "
                   "widht=\"3\"/></columns></report></reportProject>")
            << "line 2: unknown attribute \"widht\" on <column>";
    }
    void brokenProjectSaysWhereAndWhat() {
        QFETCH(QByteArray, xml);
        QFETCH(QString, expected);
        work->write("RELATORIOS/teste.rav", xml);
        try {
            // Every sample names its report "r", so the error comes from reading the project and
            // not from looking up the report.
            reports::runReport(info, "r");
            QFAIL("no error");
        } catch (const AppError& e) {
            // The message must begin with the file's full path and contain the detail somewhere
            // after it. The text between the two is left open.
            QVERIFY2(e.message().startsWith(
                         QString("Invalid report project \"%1/RELATORIOS/teste.rav\"").arg(work->path())),
                     qPrintable(e.message()));
            QVERIFY2(e.message().contains(expected), qPrintable(e.message()));
        }
    }
};

MOTOTAXI_TEST(ReportProjectTest)
#include "test_engine_project.moc"
