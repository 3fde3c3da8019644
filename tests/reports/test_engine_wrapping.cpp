// Nothing printed is lost: texts wider than their column wrap onto more lines of their row, and
// totals never stand on a page with fewer than two of the rows they close.
#include <QFile>
#include <QFont>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

#include "data/Clock.h"
#include "reports/engine/ReportLayout.h"
#include "reports/engine/ReportRenderer.h"
#include "tests/reports/test_engine_fixture.h"
#include "tests/support/TestRegistry.h"

using namespace enginetest;
using reports::ItemRole;

namespace {

// This address, kRequester and kRemarks hold blanks between short words, so each can be broken at
// a blank. orderReportsPrintWholeTexts later splits them at those same blanks and looks for each
// piece in the printed page.
const QString kAddress =
    "AVENIDA ANTÔNIO CARLOS MAGALHÃES, 3244 - EDIFÍCIO CENTRO EMPRESARIAL IGUATEMI, SALA 1502, BLOCO B";
const QString kRequester = "MARIA APARECIDA DOS SANTOS CONCEIÇÃO FILHA";
const QString kRemarks = "CLIENTE PEDE PARA TOCAR O INTERFONE DO BLOCO B E AGUARDAR NA PORTARIA";

// An empty list of lines stands for a text that fits on one line, so the whole text is returned as
// that line. The result therefore has at least one entry, and a cell height worked out from its
// size is never zero.
QStringList printedLines(const reports::LaidOutText& t) {
    return t.lines.isEmpty() ? QStringList{t.text} : t.lines;
}

// Runs pdftotext with "-" as its output, so the text arrives on standard output, and asks for
// UTF-8 because the bytes are decoded as such. A tool that cannot start, runs past 30 seconds or
// exits with an error gives an empty string, which the caller has to check before it searches for
// anything.
QString pdfText(const QString& file) {
    QProcess p;
    p.start("pdftotext", {"-layout", "-enc", "UTF-8", file, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The rows of the order reports: every column any of them prints.
MemoryDataSet* orderRows() {
    using T = db::ColumnType;
    // The order of these fifteen columns is the order in which addOrder lists its values; a column
    // added or moved here must be changed there too. The caller takes ownership of the returned
    // set, as init does by handing it to rows_.
    auto* ds = new MemoryDataSet(idleConnection(), {{"ID_PEDIDO", T::Integer},
                                                    {"TELEFONE", T::Integer},
                                                    {"SOLICITANTE", T::Text},
                                                    {"ENDEREÇO", T::Text},
                                                    {"ANTIGA", T::Text},
                                                    {"BAIRRO", T::Text},
                                                    {"TRAJETO", T::Text},
                                                    {"VALOR", T::Money},
                                                    {"CATEGORIA_TELEFONE", T::Text},
                                                    {"USUARIO", T::Text},
                                                    {"OBS", T::Text},
                                                    {"hora", T::Text},
                                                    {"datacad", T::DateTime},
                                                    {"Data", T::DateTime},
                                                    {"ID_MOTOQUEIRO", T::Text}});
    // RecNo is not one of the stored columns above, so addOrder supplies no value for it.
    ds->setRowNumberColumn("RecNo");
    return ds;
}

// Adds one row by position, not by column name. The telephone derives from the id (id 2 gives
// 33330002) and the price is a constant 12.5; requester, address and remarks are what the tests
// vary.
void addOrder(MemoryDataSet& ds, int id, const QString& solicitante, const QString& endereco,
              const QString& obs = {}) {
    // The remainder keeps the minute within 0 to 59 for large ids: id 75 is entered at 08:15. A
    // minute of 60 or more would make the time invalid.
    const QDateTime when(QDate(2024, 12, 20), QTime(8, id % 60));
    ds.addRow({id, 33330000 + id, solicitante, endereco, QVariant(), "ITAPUÃ", "NAZARÉ/ITAPUÃ", 12.5,
               "RESIDENCIAL", "OPERADOR", obs, when.toString("HH:mm"), when, when, "7"});
}

}  // namespace

// Most tests fill rows_, open it, lay out a report from XML and then inspect the pages as data;
// the last one goes on to a real PDF. Qt Test calls init before and cleanup after every test
// function and every data row, so no rows carry over from one to the next.
class ReportWrappingTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MemoryDataSet> rows_;
    // Maps connection names to plain pointers, which own nothing: the data set behind a name must
    // still exist whenever layOut is called.
    ReportProjectInfo info_;

    // Without a name the first report of the project is laid out, which suits the one-report XML
    // written in the tests; the shipped projects are asked for a report by name.
    reports::LaidOutReport layOut(const QByteArray& xml, const QString& report = {}) {
        const auto project = reports::ReportProject::parse(xml, "teste.rav");
        const auto* def = report.isEmpty() ? &project.reports().at(0) : project.find(report);
        return reports::layoutReport(*def, info_);
    }

  private slots:
    void init() {
        // A fixed clock keeps anything that depends on the current time the same from run to run.
        appclock::set([] { return QDateTime(QDate(2024, 12, 20), QTime(10, 30, 5)); });
        rows_.reset(orderRows());
        info_ = {};
        // All four names lead to the same rows. The XML in these tests asks for RvDsTeste, and a
        // report naming any of the other three gets identical data.
        for (const char* connection :
             {"RvDsTeste", "RvDsPedidoData", "RvDsConsultaPedido", "rvdsExtratoCorrida"})
            info_.connections.push_back({connection, rows_.get()});
    }
    void cleanup() {
        rows_.reset();
        appclock::set({});
    }

    // At 7 pt a long address and requester wrap inside their columns, the row growing to hold
    // them; a word wider than its column is split rather than cut.
    void longTextsWrapInsideTheirColumns() {
        // Seventy letters without a blank leave no place to wrap, so the only way to fit them is
        // to split the word itself.
        const QString oneWord(70, u'X');
        addOrder(*rows_, 1, kRequester, kAddress);
        addOrder(*rows_, 2, oneWord, "RUA CHILE, 10");
        rows_->open();
        const auto r = layOut(R"(<reportProject><report name="p" connection="RvDsTeste">
  <page fontSize="7"/>
  <columns><column field="SOLICITANTE" width="25"/><column field="ENDEREÇO" width="40"/>
    <column field="VALOR" width="20" align="right"/></columns>
</report></reportProject>)");
        // The same family and size as the report prints with, so that wrapText below measures the
        // lines as the layout did. The XML sets no row height, and one line is expected to take
        // 1.5 times the font size: 10.5 for 7 pt, hence 31.5 for a cell of three lines.
        QFont font("DejaVu Sans");
        font.setPointSizeF(7);
        const double rowHeight = 7 * 1.5;
        QMap<int, double> rowTop, rowBottom;
        for (const auto& t : r.pages[0].texts) {
            if (t.role != ItemRole::Detail) continue;
            const QStringList lines = printedLines(t);
            // Wrapping a printed line again at the width of its cell must give back that line
            // alone; a line too wide for the cell would come back as several.
            for (const QString& line : lines)
                QVERIFY2(reports::wrapText(line, t.rect.width(), font) == QStringList{line},
                         qPrintable(line));
            // Breaking at a blank drops the blank, so joining with one restores the text. The
            // split word had none, and a blank put between its pieces would make the comparison
            // fail.
            QCOMPARE(lines.join(t.text == oneWord ? "" : " "), t.text);
            // Each cell is as tall as its own lines, not as its row. That is why the bottom of the
            // row has to be the maximum over its cells.
            QCOMPARE(t.rect.height(), rowHeight * lines.size());
            rowTop[t.row] = t.rect.top();
            rowBottom[t.row] = qMax(rowBottom.value(t.row), t.rect.bottom());
        }
        // rowTexts gives the whole text of each cell, unbroken, whatever number of lines it was
        // printed on.
        QCOMPARE(r.pages[0].rowTexts(0), (QStringList{kRequester, kAddress, "R$ 12,50"}));
        QVERIFY(rowBottom[0] - rowTop[0] >= 3 * rowHeight);  // the address takes three lines or more
        QCOMPARE(rowTop[1], rowBottom[0]);                   // the next row starts below the tallest cell
        QVERIFY(rowBottom[1] - rowTop[1] >= 2 * rowHeight);
    }

    void wrapBreaksAtBlanksAndKeepsLineBreaks() {
        QFont font("DejaVu Sans");
        font.setPointSizeF(9);
        QCOMPARE(reports::wrapText("RUA CHILE", 500, font), QStringList{"RUA CHILE"});
        // A line break in the text is kept even though both words would fit side by side in 500.
        QCOMPARE(reports::wrapText("RUA\nCHILE", 500, font), (QStringList{"RUA", "CHILE"}));
        const QStringList narrow = reports::wrapText("RUA DAS FLORES", 40, font);
        QVERIFY(narrow.size() >= 2);
        // Exactly one blank between the lines restores the text, so no line keeps a blank at its
        // start or end.
        QCOMPARE(narrow.join(' '), QString("RUA DAS FLORES"));
        // An empty text yields one empty line rather than an empty list.
        QCOMPARE(reports::wrapText("", 40, font), QStringList{""});
    }

    // Every row count from one to three pages: the summary's page holds the last two rows.
    void summaryKeepsTwoRowsWithIt() {
        const QByteArray xml = R"(<reportProject><report name="p" connection="RvDsTeste">
  <page size="A5" rowHeight="6"/>
  <columns><column field="ID_PEDIDO" width="20"/><column field="VALOR" width="30" format="currency"/></columns>
  <summary><total label="Total" rule="above"><cell column="VALOR"/></total>
    <total label="Pedidos"><cell column="ID_PEDIDO" function="count"/></total></summary>
  <pageFooter><line><right>Página {page} de {pages}</right></line></pageFooter>
</report></reportProject>)";
        int pages = 0;
        // The condition looks at the page count of the round before, so the loop ends after the
        // first row count that needs three pages. Growing one row at a time passes through the
        // counts where the summary just fits and where it just does not.
        for (int n = 1; pages < 3; ++n) {
            // The same set serves every round, so the old rows must go first; otherwise n would no
            // longer be the number of rows in it.
            rows_->close();
            rows_->clearRows();
            for (int i = 0; i < n; ++i) addOrder(*rows_, i, "ANA", "RUA CHILE");
            rows_->open();
            const auto r = layOut(xml);
            pages = int(r.pages.size());
            // Row numbers collected page by page: there must be n of them, and they may not go
            // backwards from one page to the next.
            QVector<int> printed;
            for (const auto& page : r.pages) printed += page.rows();
            QCOMPARE(printed.size(), n);
            QVERIFY(std::is_sorted(printed.begin(), printed.end()));
            const auto& last = r.pages.back();
            // Two totals, each printing its label and one cell, make four texts.
            QCOMPARE(last.textsOf(ItemRole::Summary).size(), 4);
            // With a single order there is no second row to keep, so the minimum drops to one.
            QVERIFY2(last.rows().size() >= qMin(n, 2), qPrintable(QString("%1 rows").arg(n)));
            // Pages before the last carry no part of the summary, and moving rows along to join it
            // must not leave a page without any.
            for (int p = 0; p + 1 < r.pages.size(); ++p) {
                QVERIFY(r.pages[p].textsOf(ItemRole::Summary).isEmpty());
                QVERIFY(!r.pages[p].rows().isEmpty());
            }
        }
    }

    // Groups of three orders a day: each day's total is printed with that day's last two rows, and
    // a header never ends a page.
    void groupTotalsKeepTwoRowsWithThem() {
        const QByteArray xml = R"(<reportProject><report name="p" connection="RvDsTeste">
  <page size="A5" rowHeight="6"/>
  <columns><column field="ID_PEDIDO" width="20"/><column field="VALOR" width="30" format="currency"/></columns>
  <group field="datacad" format="date">
    <header><line><left>Data: {group}</left></line></header>
    <footer><total label="Dia"><cell column="VALOR"/></total></footer>
  </group>
  <summary><total label="Período"><cell column="VALOR"/></total></summary>
</report></reportProject>)";
        using T = db::ColumnType;
        int pages = 0;
        for (int days = 1; pages < 3; ++days) {
            MemoryDataSet orders(idleConnection(),
                                 {{"ID_PEDIDO", T::Integer}, {"datacad", T::DateTime}, {"VALOR", T::Money}});
            // Dividing by 3 gives the day and the remainder the minute: row 4 falls on 2 January
            // at 08:01. Day d thus owns rows 3d to 3d + 2.
            for (int i = 0; i < 3 * days; ++i)
                orders.addRow({i, QDateTime(QDate(2024, 1, 1).addDays(i / 3), QTime(8, i % 3)), 1.0});
            orders.open();
            // Replaces the connections made by init. The set is local to this round, so the
            // pointer has to be renewed in each one.
            info_.connections = {{"RvDsTeste", &orders}};
            const auto r = layOut(xml);
            pages = int(r.pages.size());
            // Runs on across the pages, because footers appear in the order of the days: the first
            // "Dia" closes day 0, the next day 1. Only the label is matched, as the amount beside
            // it is a footer text too and would count the day twice.
            int day = 0;
            for (const auto& page : r.pages) {
                const QVector<int> onPage = page.rows();
                for (const auto& t : page.texts)
                    if (t.role == ItemRole::GroupFooter && t.text == "Dia") {
                        // For day 1 the rows required on the page are 4 and 5, the last two of its
                        // rows 3 to 5.
                        QVERIFY2(onPage.contains(3 * day + 1) && onPage.contains(3 * day + 2),
                                 qPrintable(QString("day %1 of %2").arg(day).arg(days)));
                        ++day;
                    }
                const QStringList headers = page.textsOf(ItemRole::GroupHeader);
                // A page that prints a group header must hold at least one row as well.
                if (!headers.isEmpty()) QVERIFY(!onPage.isEmpty());
            }
            // Without this count, a footer that was never printed would go unnoticed by the loop
            // above.
            QCOMPARE(day, days);
        }
    }

    // The shipped order reports at 7 pt, printed and read back: every word of the address, the
    // requester and the remarks is on the page, and nothing is cut with an ellipsis.
    void orderReportsPrintWholeTexts_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("report");
        QTest::newRow("orders of a period") << "pedidos.rav"
                                            << "rptpedidodata";
        QTest::newRow("order search") << "ConsultaPedido.rav"
                                      << "rptConsultaPedido";
        QTest::newRow("courier's orders") << "Motoqueiro.rav"
                                          << "rptExtratoCorridas";
    }
    void orderReportsPrintWholeTexts() {
        QFETCH(QString, file);
        QFETCH(QString, report);
        // One row with all three long texts, then one with short texts that follows it on the
        // page.
        addOrder(*rows_, 1, kRequester, kAddress, kRemarks);
        addOrder(*rows_, 2, "JOSÉ", "RUA CHILE, 10");
        rows_->open();
        QFile f(shippedProjectsDir() + "/" + file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const auto r = layOut(f.readAll(), report);
        QCOMPARE(r.rowCount, 2);

        // The directory and the PDF in it are deleted when the test function ends, so the text is
        // read before that.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(report + ".pdf");
        reports::writePdf(r, pdf);
        const QString text = pdfText(pdf);
        QVERIFY2(!text.isEmpty(), "pdftotext read nothing");
        QVERIFY2(!text.contains(u'…'), qPrintable(text));
        // Words are looked up one at a time because wrapping spreads a text over several lines,
        // and pdftotext puts the neighbouring columns between them; the whole address would not be
        // found in one piece. A word broken in the middle counts as missing.
        const QString words = kAddress + ' ' + kRequester + ' ' + kRemarks;
        for (const QString& word : words.split(' ', Qt::SkipEmptyParts))
            QVERIFY2(text.contains(word), qPrintable(word + " missing from:\n" + text));
    }
};

// The class is declared in a .cpp file, so the output of moc has to be included after it.
MOTOTAXI_TEST(ReportWrappingTest)
#include "test_engine_wrapping.moc"
