// A tabular report saved as CSV from its preview: the rows of its dataset as the report lays
// them out, across pages and groups.
#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include "tests/reports/test_engine_fixture.h"
#include "tests/support/TestRegistry.h"
#include "ui/GridExport.h"
#include "ui/Messages.h"
#include "ui/SaveFileDialog.h"

using namespace enginetest;

namespace {

// Two layouts over the same data: a flat list with a row number, a total and a page footer, and a
// list grouped by day with header and footer. Totals, footers and page numbers are there so that
// the tests can show they do not end up among the exported rows.
const QByteArray kProject = R"(<?xml version="1.0" encoding="UTF-8"?>
<reportProject name="RvTeste">
  <report name="rptLista" connection="RvDsTeste">
    <title><line><center>Lista</center></line></title>
    <columns>
      <column field="RecNo" heading="Nº" width="10" align="right" format="integer"/>
      <column field="NOME" heading="Nome" width="60"/>
      <column field="VALOR" heading="Valor" width="30" align="right" format="currency"/>
    </columns>
    <summary><total label="Total"><cell column="VALOR" function="sum"/></total></summary>
    <pageFooter><line><right>Página {page} de {pages}</right></line></pageFooter>
  </report>
  <report name="rptPorDia" connection="RvDsTeste">
    <columns>
      <column field="NOME" heading="Nome" width="60"/>
      <column field="VALOR" heading="Valor" width="30" align="right" format="currency"/>
    </columns>
    <group field="DIA" format="date">
      <header><line bold="true"><left>Dia: {group}</left></line></header>
      <footer><total label="Do dia"><cell column="VALOR" function="sum"/></total></footer>
    </group>
  </report>
</reportProject>
)";

// Lays out the named report over rows without taking ownership. An unknown name would be
// dereferenced, so it has to be one of the two in kProject.
reports::LaidOutReport laidOut(const char* name, DataSet& rows) {
    const auto project = reports::ReportProject::parse(kProject, "teste.rav");
    return reports::layoutReport(*project.find(name), reports::DataSetRows(&rows));
}

// Returns an open data set that the caller must delete. Integer division puts three orders on each
// day: with four orders, the first three fall on 1 March and the fourth on 2 March. Amounts start
// at 1000.50 and rise by 1, so an amount identifies its row.
MemoryDataSet* orders(int count) {
    using T = db::ColumnType;
    auto* ds =
        new MemoryDataSet(idleConnection(), {{"DIA", T::DateTime}, {"NOME", T::Text}, {"VALOR", T::Money}});
    ds->setRowNumberColumn("RecNo");
    for (int i = 0; i < count; ++i)
        ds->addRow({QDateTime(QDate(2009, 3, 1 + i / 3), QTime(8, 0)),
                    QStringLiteral("CLIENTE %1").arg(i + 1), 1000.5 + i});
    ds->open();
    return ds;
}

}  // namespace

// Follows the rows from data set to laid-out report, then to a table with reportTable, and at last
// to a file through the preview's export action. The table keeps the texts as printed, whereas the
// file has plain numbers.
class ReportCsvTest : public QObject {
    Q_OBJECT
  private slots:
    void everyRowOnceAcrossPages() {
        std::unique_ptr<MemoryDataSet> rows(orders(150));
        const reports::LaidOutReport report = laidOut("rptLista", *rows);
        // Makes sure the report really breaks across pages; on a single page the test would prove
        // nothing about repeated or lost rows.
        QVERIFY(report.pages.size() > 1);
        const csv::Table table = reports::reportTable(report);
        QCOMPARE(table.headings, (QStringList{"Nº", "Nome", "Valor"}));
        // Exactly one row per order, so neither the headings of further pages nor the total line
        // are counted. The last amount follows from 1000.50 + 149 = 1149.50.
        QCOMPARE(table.rows.size(), 150);
        QCOMPARE(table.rows.front(), (QStringList{"1", "CLIENTE 1", "R$ 1.000,50"}));
        QCOMPARE(table.rows.back(), (QStringList{"150", "CLIENTE 150", "R$ 1.149,50"}));
    }

    // The group's printed header becomes a first column named Grupo, repeated on each of its rows,
    // so a row still tells its day once the header lines are gone. The "Do dia" totals are left
    // out.
    void groupedRowsCarryTheirGroup() {
        std::unique_ptr<MemoryDataSet> rows(orders(4));
        const csv::Table table = reports::reportTable(laidOut("rptPorDia", *rows));
        QCOMPARE(table.headings, (QStringList{"Grupo", "Nome", "Valor"}));
        const QVector<QStringList> expected{{"Dia: 01/03/2009", "CLIENTE 1", "R$ 1.000,50"},
                                            {"Dia: 01/03/2009", "CLIENTE 2", "R$ 1.001,50"},
                                            {"Dia: 01/03/2009", "CLIENTE 3", "R$ 1.002,50"},
                                            {"Dia: 02/03/2009", "CLIENTE 4", "R$ 1.003,50"}};
        QCOMPARE(table.rows, expected);
    }

    void previewSavesTheCsv() {
        std::unique_ptr<MemoryDataSet> rows(orders(2));
        rows->close();
        // A text that a spreadsheet would take for a formula, next to a negative amount that must
        // stay a number.
        rows->addRow({QDateTime(QDate(2009, 3, 2), QTime(9, 0)), "=1+1", -3.0});
        rows->open();
        const reports::LaidOutReport report = laidOut("rptLista", *rows);
        ReportProjectInfo project;
        QPrinter printer;
        QPrintPreviewDialog dialog(&printer);
        reports::addPreviewActions(dialog, report, project);
        // The action is found by its text, since the dialog also holds the actions Qt gives it.
        QAction* exportCsv = nullptr;
        for (QAction* a : dialog.findChildren<QAction*>())
            if (a->text() == ui::kExportCsvText) exportCsv = a;
        QVERIFY(exportCsv);

        QTemporaryDir dir;
        // The scripted dialogs must exist, with the answer queued, before the trigger, which asks
        // for the file name and saves in the same call.
        ui::ScriptedSaveFileDialog files;
        ui::ScriptedMessages boxes;
        files.answer(dir.filePath("lista.csv"));
        exportCsv->trigger();
        QVERIFY(boxes.said.isEmpty());
        QCOMPARE(QFileInfo(files.asked.value(0).suggested).fileName(), QStringLiteral("rptLista.csv"));
        QFile file(dir.filePath("lista.csv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file starts with the UTF-8 byte order mark, separates with semicolons and ends lines
        // with CR LF. Amounts lose the currency sign and the thousands point, so R$ 1.000,50
        // becomes 1000,50. The text =1+1 gets a leading apostrophe, while -3,00 does not, although
        // it begins with a sign.
        QCOMPARE(file.readAll(), QByteArray("\xEF\xBB\xBF"
                                            "Nº;Nome;Valor\r\n"
                                            "1;CLIENTE 1;1000,50\r\n"
                                            "2;CLIENTE 2;1001,50\r\n"
                                            "3;'=1+1;-3,00\r\n"));
    }
};

MOTOTAXI_TEST(ReportCsvTest)
#include "test_engine_csv.moc"
