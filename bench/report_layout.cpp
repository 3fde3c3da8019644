// Times the cash report of 10,000 entries: layout, then rendering to a PDF file.
// Usage: bench_report_layout [DATABASE [output.pdf]]   (goal: under 3 s in all)
// The rows are generated here: the database scripts/bench.sh passes every benchmark is not read.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "data/Connection.h"
#include "data/DataSet.h"
#include "data/modules/ReportProjectInfo.h"
#include "reports/engine/ReportDefinition.h"
#include "reports/engine/ReportLayout.h"
#include "reports/engine/ReportRenderer.h"

namespace {

constexpr int kRows = 10000;

// A dataset whose rows come from a formula instead of a query, so every run lays out the same
// report.
class GeneratedCash : public DataSet {
  public:
    explicit GeneratedCash(Connection& c) : DataSet(c, "cdsCaixa") { setRowNumberColumn("RecNo"); }

  protected:
    db::ResultSet fetch() override {
        using T = db::ColumnType;
        db::ResultSet rs;
        // The values of each row below are matched to these columns by position, so both lists
        // must change together.
        rs.columns = {{"HORA", T::Text},           {"DS_TIPO_LANCAMENTO", T::Text},
                      {"VL_LANCAMENTO", T::Money}, {"NR_MATRICULA", T::Integer},
                      {"Nm_Usuario", T::Text},     {"VL_DESPESA", T::Money},
                      {"VL_RECEITA", T::Money},    {"VL_SALDO", T::Money},
                      {"Fl_Receita", T::Bool}};
        double saldo = 0;
        for (int i = 0; i < kRows; ++i) {
            // Every fourth row, starting with the first, is an expense: 2,500 expenses and 7,500
            // receipts in 10,000 rows.
            const bool receita = i % 4 != 0;
            // Amounts run from 5.00 to 14.00 in steps of 0.25, which a double holds exactly, so
            // the running balance gathers no rounding error. The first three rows give -5.00, 0.25
            // and 5.75.
            const double valor = 5 + (i % 37) * 0.25;
            saldo += receita ? valor : -valor;
            // Hours cycle from 08 to 19 and minutes from 00 to 59; row 75 gets "11:15". The amount
            // goes into either the expense or the receipt column, with zero in the other.
            rs.rows.push_back(
                {QString("%1:%2").arg(8 + i % 12, 2, 10, QChar('0')).arg(i % 60, 2, 10, QChar('0')),
                 receita ? QString("RECEBIMENTO DE DIÁRIA") : QString("PAGAMENTO DE LOCAÇÃO"), valor,
                 100 + i % 250, QString("OPERADOR %1").arg(i % 7), receita ? 0.0 : valor,
                 receita ? valor : 0.0, saldo, receita});
        }
        return rs;
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Must be set before QGuiApplication is constructed, which picks its platform plugin then.
    // Offscreen lets the benchmark run without a display; a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // The path is taken from where this source was compiled, not from the working directory, so
    // the source tree must still be there at run time.
    const QString projectFile = QDir::cleanPath(QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
                                                "/../RELATORIOS/rvFinanceiro.rav");
    QFile f(projectFile);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(projectFile));
        return 1;
    }
    const auto project = reports::ReportProject::parse(f.readAll(), projectFile);
    const reports::ReportDefinition* report = project.find("rptRelatorioCaixa");

    QTemporaryDir tmp;
    // Only there because the DataSet constructor requires a connection; fetch() does not use it.
    Connection unused(tmp.filePath("unused.ini"));
    GeneratedCash cdsCaixa(unused);
    // Opened before the timer starts, to keep this step out of the measured time.
    cdsCaixa.open();
    ReportProjectInfo info;
    // Holds a plain pointer, so cdsCaixa must outlive the layout.
    info.connections = {{"RvDsCaixa", &cdsCaixa}};
    const QString pdf = argc > 2 ? QString::fromLocal8Bit(argv[2]) : tmp.filePath("caixa.pdf");

    QElapsedTimer timer;
    timer.start();
    const reports::LaidOutReport laidOut = reports::layoutReport(*report, info);
    // The timer is not restarted after the layout, so the second reading is the total and the
    // PDF's share is the difference: 1.2 s and then 2.0 s means 0.8 s for the PDF.
    const double layoutSeconds = timer.nsecsElapsed() / 1e9;
    reports::writePdf(laidOut, pdf, "Rave Report");
    const double totalSeconds = timer.nsecsElapsed() / 1e9;

    std::printf("rows: %d, pages: %d\n", laidOut.rowCount, int(laidOut.pages.size()));
    std::printf("layout: %.3f s, pdf: %.3f s, total: %.3f s (goal 3 s: %s)\n", layoutSeconds,
                totalSeconds - layoutSeconds, totalSeconds, totalSeconds < 3 ? "met" : "missed");
    // Printed whether or not the goal was met; a missed goal does not change the exit code.
    std::printf("figure report_layout_s %.3f s\n", totalSeconds);
    return 0;
}
