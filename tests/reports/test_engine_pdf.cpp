// The cash report from the database to a PDF file, read back as text.
#include <QProcess>
#include <QTest>
#include <memory>

#include "data/Clock.h"
#include "data/Connection.h"
#include "data/DataSet.h"
#include "data/DateTexts.h"
#include "data/Errors.h"
#include "reports/engine/ReportRenderer.h"
#include "reports/engine/ReportRunner.h"
#include "tests/reports/test_engine_fixture.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"

using namespace enginetest;

namespace {

// Needs the pdftotext program on the path. The -layout option keeps the columns of a row on one
// text line, and the final dash sends the text to standard output. A program that does not start,
// takes over 30 seconds or exits with an error gives an empty string, which the caller has to
// check.
QString pdfText(const QString& file) {
    QProcess p;
    p.start("pdftotext", {"-layout", "-enc", "UTF-8", file, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// Takes the whole route: rows inserted into a temporary database, read by a CommandDataSet, run
// through the project file the program ships, and handed to a preview handler that writes a PDF
// instead of showing it. The PDF is then read back as text.
class ReportPdfTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TempDatabase> tdb;
    std::unique_ptr<Connection> conn;
    std::unique_ptr<CommandDataSet> cdsCaixa;
    std::unique_ptr<WorkDir> work;
    ReportProjectInfo info;
    // The handler that was installed before the test, kept so that cleanup() can put it back.
    reports::PreviewHandler previous;
    QString pdf;
    // Set by the preview handler on each run, so it holds the page count of the latest report.
    int pages = 0;

    // An entry is either a revenue or an expense, so one of the two amounts is zero and their sum
    // is the entry's own value.
    void insert(const QString& hora, const QString& tipo, const QVariant& matricula, const QString& usuario,
                double receita, double despesa, double saldo) {
        tdb->sql(
            "insert into t_caixa (HORA, DS_TIPO_LANCAMENTO, VL_LANCAMENTO, NR_MATRICULA, Nm_Usuario, "
            "VL_DESPESA, "
            "VL_RECEITA, VL_SALDO, Fl_Receita) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {hora, tipo, receita + despesa, matricula, usuario, despesa, receita, saldo, receita > 0});
    }

    // The dataset is closed before its parameters change and opened after, so the query runs with
    // the new period. The report name is in lower case while the project spells it
    // rptRelatorioCaixa, so each run also relies on names being matched without regard to case.
    void printPeriod(const QDate& from, const QDate& to) {
        cdsCaixa->close();
        cdsCaixa->setParam("datainicial", datetexts::dayStart(from));
        cdsCaixa->setParam("datafinal", datetexts::dayEnd(to));
        cdsCaixa->open();
        reports::runReport(info, "rptrelatoriocaixa");
    }

  private slots:
    void init() {
        appclock::set([] { return QDateTime(QDate(2024, 12, 20), QTime(18, 45, 0)); });
        tdb = std::make_unique<TempDatabase>();
        tdb->sql(
            "create table t_caixa (id INTEGER PRIMARY KEY AUTOINCREMENT, HORA CHAR(6), DS_TIPO_LANCAMENTO "
            "CHAR(100), "
            "VL_LANCAMENTO NUMERIC(12,2), NR_MATRICULA INT, Nm_Usuario CHAR(100), VL_DESPESA NUMERIC(12,2), "
            "VL_RECEITA NUMERIC(12,2), VL_SALDO NUMERIC(13,2), Fl_Receita BIT)");
        // Reads the settings file of the temporary database, which therefore has to be created
        // first.
        conn = std::make_unique<Connection>(tdb->settingsFile());
        // The period only reaches the title here; the rows are the table's.
        cdsCaixa = std::make_unique<CommandDataSet>(
            *conn, "cdsCaixa",
            "select HORA, DS_TIPO_LANCAMENTO, VL_LANCAMENTO, NR_MATRICULA, Nm_Usuario, VL_DESPESA, "
            "VL_RECEITA, VL_SALDO, "
            "Fl_Receita from t_caixa where :datainicial <= :datafinal order by id",
            QVector<ParamDef>{{"datainicial", ParamType::Text}, {"datafinal", ParamType::Text}});
        // RecNo is not in the select list: the dataset numbers the rows itself.
        cdsCaixa->setRowNumberColumn("RecNo");

        // Must come before the copy and the run: it makes the temporary folder the current one,
        // against which the relative project path is resolved, and it forgets projects loaded by
        // earlier tests.
        work = std::make_unique<WorkDir>();
        work->copyShipped("rvFinanceiro.rav", "RELATORIOS/rvFinanceiro.rav");
        info = {};
        // Written with a backslash although the copy above was made with a slash, so finding the
        // file depends on the separators being converted.
        info.projectFile = "RELATORIOS\\rvFinanceiro.rav";
        info.statusTitle = "Caixa";
        info.previewTitle = "Caixa";
        info.connections = {{"RvDsCaixa", cdsCaixa.get()}};

        pdf = work->path() + "/caixa.pdf";
        // The handler captures this and writes to pdf, so that path is set beforehand and the
        // handler must be removed before the test object goes away.
        previous =
            reports::setPreviewHandler([this](const reports::LaidOutReport& r, const ReportProjectInfo& p) {
                pages = int(r.pages.size());
                reports::writePdf(r, pdf, p.printJobTitle);
            });
    }
    void cleanup() {
        // Takes down in reverse order of use: the handler first, then the dataset before the
        // connection it was built on, and the connection before its database. The working
        // directory goes last, together with the PDF inside it.
        reports::setPreviewHandler(std::move(previous));
        cdsCaixa.reset();
        conn.reset();
        tdb.reset();
        work.reset();
        appclock::set({});
    }

    void cashReportReachesThePdfWithItsAccents() {
        insert("08:15", "RECEBIMENTO DE DIÁRIA", 1234, "JOÃO CONCEIÇÃO", 1234.5, 0, 1234.5);
        // A null NR_MATRICULA goes through the database here, and accented capitals appear in both
        // text columns.
        insert("09:40", "ESTORNO DE LOCAÇÃO", QVariant(), "JOSÉ MONTÊS", 0, 34.5, 1200);
        printPeriod(QDate(2024, 12, 1), QDate(2024, 12, 20));

        const QString text = pdfText(pdf);
        // Separates a failed or missing pdftotext from a report that lacks a text.
        QVERIFY2(!text.isEmpty(), "pdftotext read nothing");
        for (const QString& expected :
             {QString("Relatório de Caixa"), QString("Período: 01/12/2024 a 20/12/2024"),
              QString("Emitido em 20/12/2024 18:45:00"), QString("RECEBIMENTO DE DIÁRIA"),
              QString("JOÃO CONCEIÇÃO"), QString("ESTORNO DE LOCAÇÃO"), QString("JOSÉ MONTÊS"),
              QString("R$ 1.234,50"), QString("R$ 34,50"), QString("R$ 1.200,00"),
              QString("Totais do período"), QString("Página 1 de 1")})
            QVERIFY2(text.contains(expected), qPrintable(expected + " missing from:\n" + text));
        // Row and total on their own lines, their columns in order.
        QVERIFY(text.contains(
            QRegularExpression("2\\s+09:40\\s+ESTORNO DE LOCAÇÃO\\s+JOSÉ MONTÊS\\s+R\\$ 0,00\\s+"
                               "R\\$ 34,50\\s+R\\$ 1.200,00")));
        // The last amount is the final row's balance, 1200.00, and not the sum of both balances,
        // which would be 2434.50.
        QVERIFY(text.contains(
            QRegularExpression("Totais do período\\s+R\\$ 1.234,50\\s+R\\$ 34,50\\s+R\\$ 1.200,00")));
    }

    void longReportNumbersEveryPageAndTotalsExactly() {
        // The same amounts as in the layout test, but stored in NUMERIC columns and read back: a
        // thousand times 0.10 must still print as 100,00.
        for (int i = 0; i < 1000; ++i) insert("10:00", "RECEITA", 7, "ANA", 0.10, 0, 0.10 * (i + 1));
        printPeriod(QDate(2024, 12, 20), QDate(2024, 12, 20));

        const QString text = pdfText(pdf);
        QVERIFY(pages > 10);
        // One match per page: a page without its number, or with two, changes the count.
        QCOMPARE(text.count(QRegularExpression("Página \\d+ de \\d+")), pages);
        // arg() replaces both places of %1, so with 12 pages the text sought is "Página 12 de 12".
        QVERIFY(text.contains(QString("Página %1 de %1").arg(pages)));
        QVERIFY(text.contains(
            QRegularExpression("Totais do período\\s+R\\$ 100,00\\s+R\\$ 0,00\\s+R\\$ 100,00")));
        QVERIFY(text.contains(QRegularExpression("Quantidade de lançamentos\\s+1000")));
    }

    void unwritablePdfIsAnError() {
        reports::LaidOutReport empty;
        // One blank page, so that the failure comes from the path and not from a report without
        // pages.
        empty.pages.resize(1);
        // The folder is real up to the working directory but the rest does not exist, and writePdf
        // must throw instead of returning quietly.
        QVERIFY_THROWS_EXCEPTION(AppError, reports::writePdf(empty, work->path() + "/no/such/dir/x.pdf"));
    }
};

MOTOTAXI_TEST(ReportPdfTest)
#include "test_engine_pdf.moc"
