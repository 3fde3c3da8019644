// Laying reports out from dataset rows: formats, exact totals, groups and pages.
#include <QTest>
#include <algorithm>
#include <memory>
#include <numeric>

#include "data/Clock.h"
#include "reports/engine/ReportLayout.h"
#include "tests/reports/test_engine_fixture.h"
#include "tests/support/TestRegistry.h"

using namespace enginetest;
using reports::ItemRole;

namespace {

// The cash columns in a report with totals; the page setup comes from the test.
QByteArray cashReport(const QString& page, const QString& extra = {}) {
    // The two-argument arg() fills %1 and %2 in one pass, so a percent sign followed by a digit in
    // the page setup is not expanded again. VL_RECEITA has no format on purpose-like terms with
    // its neighbours: it still prints as "R$ 1.234,50", because its dataset column is of type
    // Money.
    return QStringLiteral(R"(<reportProject><report name="rptCaixa" connection="RvDsCaixa">
  %1
  <pageHeader><line><left>Zelvora Moto Táxi Ltda.</left><right>Emitido em {now}</right></line></pageHeader>
  <title><line><center>Caixa de {today}: {count} lançamentos</center></line></title>
  <columns>
    <column field="RecNo" heading="Nº" width="10" align="right"/>
    <column field="HORA" heading="Hora" width="15"/>
    <column field="DS_TIPO_LANCAMENTO" heading="Tipo" width="50"/>
    <column field="NR_MATRICULA" heading="Matrícula" width="20" format="integer"/>
    <column field="VL_RECEITA" heading="Receita" width="30" align="right"/>
    <column field="VL_DESPESA" heading="Despesa" width="30" align="right" format="currency"/>
    <column field="VL_SALDO" heading="Saldo" width="30" align="right" format="currency"/>
  </columns>
  %2
  <summary>
    <total label="Totais" rule="above">
      <cell column="VL_RECEITA" function="sum"/><cell column="VL_DESPESA" function="sum"/>
      <cell column="VL_SALDO" function="last"/>
    </total>
    <total label="Lançamentos" labelColumn="HORA"><cell column="NR_MATRICULA" function="count"/></total>
  </summary>
  <pageFooter><line><right>Página {page} de {pages}</right></line></pageFooter>
</report></reportProject>)")
        .arg(page, extra)
        .toUtf8();
}

}  // namespace

// Each test fills a memory dataset, opens it, lays out a report written as XML in the test, and
// compares the texts and rectangles of the resulting pages. No project file and no preview take
// part, so a failure here points at parsing or layout.
class ReportLayoutTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MemoryDataSet> caixa;
    // Maps the connection name written in the XML to a dataset. It holds plain pointers and owns
    // nothing, so each dataset must live until layOut has returned.
    ReportProjectInfo info;

    // Parses straight from bytes, so the cache of loaded projects is not involved. Only the first
    // report is laid out, and the result is returned by value because the parsed project ends with
    // this call.
    reports::LaidOutReport layOut(const QByteArray& xml) {
        const auto project = reports::ReportProject::parse(xml, "teste.rav");
        return reports::layoutReport(project.reports().at(0), info);
    }

  private slots:
    void init() {
        // A fixed clock makes {now} and {today} predictable: they print as 20/12/2024 10:30:05 and
        // 20/12/2024.
        appclock::set([] { return QDateTime(QDate(2024, 12, 20), QTime(10, 30, 5)); });
        // The dataset starts closed and without rows. A test must add its rows before open(),
        // since opening is what fetches them.
        caixa.reset(cashDataSet());
        info = {};
        // Must follow the reset above, because the pointer from the previous test no longer refers
        // to a living dataset.
        info.connections = {{"RvDsCaixa", caixa.get()}};
    }
    void cleanup() {
        caixa.reset();
        // Takes the fixed time away again, so that it does not carry over into test classes that
        // run later in the same program.
        appclock::set({});
    }

    void rowsPrintInOrderInTheirFormats() {
        // The time carries a trailing blank that must not reach the page: "08:15 " prints as
        // "08:15". The second row has a null NR_MATRICULA, which must give an empty cell and not a
        // zero.
        addCashRow(*caixa, "08:15 ", "RECEBIMENTO DE DIÁRIA", 1234, "ANA", 1234.5, 0, 1234.5);
        addCashRow(*caixa, "09:40", "PAGAMENTO À VISTA", QVariant(), "JOÃO", 0, 0.75, 1233.75);
        caixa->open();
        // Puts the cursor on the second row before the layout. A layout that began at the current
        // row would lose row 0, and one that left the cursor elsewhere would fail the check on
        // currentRow() below.
        caixa->setCurrentRow(1);
        const auto r = layOut(cashReport("<page/>"));

        QCOMPARE(r.pages.size(), 1);
        const auto& page = r.pages[0];
        QCOMPARE(page.textsOf(ItemRole::Heading),
                 (QStringList{"Nº", "Hora", "Tipo", "Matrícula", "Receita", "Despesa", "Saldo"}));
        QCOMPARE(page.rows(), (QVector<int>{0, 1}));
        // Row indexes count from 0 but RecNo counts from 1, so row 0 prints "1". The integer
        // format puts no thousands separator in 1234, while the currency format does.
        QCOMPARE(page.rowTexts(0), (QStringList{"1", "08:15", "RECEBIMENTO DE DIÁRIA", "1234", "R$ 1.234,50",
                                                "R$ 0,00", "R$ 1.234,50"}));
        QCOMPARE(page.rowTexts(1),
                 (QStringList{"2", "09:40", "PAGAMENTO À VISTA", "", "R$ 0,00", "R$ 0,75", "R$ 1.233,75"}));
        QCOMPARE(page.textsOf(ItemRole::PageHeader),
                 (QStringList{"Zelvora Moto Táxi Ltda.", "Emitido em 20/12/2024 10:30:05"}));
        QCOMPARE(page.textsOf(ItemRole::Title), QStringList{"Caixa de 20/12/2024: 2 lançamentos"});
        QCOMPARE(caixa->currentRow(), 1);  // a grid showing the dataset keeps its row

        // Rows go down the page, columns across it, all inside the paper.
        const auto cells = page.texts;
        QRectF first, second;
        for (const auto& t : cells) {
            // The conditional picks the variable to assign to: row 0 fills first, and any other
            // row fills second. That is enough because this report has exactly two rows.
            if (t.role == ItemRole::Detail && t.field == "HORA") (t.row == 0 ? first : second) = t.rect;
            QVERIFY(QRectF(QPointF(0, 0), r.pageSizePoints()).contains(t.rect));
        }
        // Touching edges are allowed, overlapping ones are not. Equal left edges show that a
        // column keeps its place from row to row.
        QVERIFY(second.top() >= first.bottom());
        QCOMPARE(second.left(), first.left());
    }

    void moneyTotalsAreExact() {
        // 0.10 has no exact binary form, so adding it as a double a thousand times drifts away
        // from 100. The balance grows with each row and reaches 100.00 at the last of them.
        for (int i = 0; i < 1000; ++i)
            addCashRow(*caixa, "10:00", "RECEITA", i, "ANA", 0.10, 0, 0.10 * (i + 1));
        // The closing expense of 0.01 brings the balance to 99.99. VL_SALDO uses the function
        // "last", so this row alone decides its total.
        addCashRow(*caixa, "23:59", "DESPESA", 1, "ANA", 0, 0.01, 99.99);
        caixa->open();
        const auto r = layOut(cashReport("<page/>"));
        const auto summary = r.pages.back().textsOf(ItemRole::Summary);
        // Each total lists its cells first and its label after them. The count is 1001, which
        // includes the first row, whose NR_MATRICULA is 0: a zero counts as a value.
        QCOMPARE(summary, (QStringList{"R$ 100,00", "R$ 0,01", "R$ 99,99", "Totais", "1001", "Lançamentos"}));
        // Goes over every page but the last, which is the only one allowed to carry the summary.
        for (int p = 0; p + 1 < r.pages.size(); ++p) QVERIFY(r.pages[p].textsOf(ItemRole::Summary).isEmpty());
    }

    void pagesBreakAndNumberThemselves() {
        for (int i = 0; i < 150; ++i) addCashRow(*caixa, "10:00", "RECEITA", i, "ANA", 1, 0, i + 1);
        caixa->open();
        // Small paper and a set row height spread the 150 rows over at least three pages, so there
        // is a first page, a last page and one between them.
        const auto r = layOut(cashReport(R"(<page size="A5" margins="10" rowHeight="6"/>)"));

        QVERIFY(r.pages.size() > 2);
        QVector<int> printed;
        for (int p = 0; p < r.pages.size(); ++p) {
            const auto& page = r.pages[p];
            // Appends the page's row indexes to those of the pages before it, building the order
            // in which a reader meets the rows.
            printed += page.rows();
            QCOMPARE(page.textsOf(ItemRole::PageFooter),
                     QStringList{QString("Página %1 de %2").arg(p + 1).arg(r.pages.size())});
            QCOMPARE(page.textsOf(ItemRole::Heading).size(), 7);
            // The title belongs to the first page only, unlike the seven headings and the footer,
            // which repeat on each page.
            QCOMPARE(page.textsOf(ItemRole::Title).size(), p == 0 ? 1 : 0);
            // The start values are extremes that any real text replaces. A page without a footer
            // would keep 1e9 and pass the comparison, but the footer's text has already been
            // checked above.
            double footerTop = 1e9, lowest = 0;
            for (const auto& t : page.texts) {
                if (t.role == ItemRole::PageFooter)
                    footerTop = qMin(footerTop, t.rect.top());
                else
                    lowest = qMax(lowest, t.rect.bottom());
            }
            QVERIFY(lowest <= footerTop);  // nothing runs into the footer
        }
        QVector<int> all(150);
        // Fills 0 to 149. A row that was lost, printed twice across a page break or moved would
        // make the two lists differ.
        std::iota(all.begin(), all.end(), 0);
        QCOMPARE(printed, all);  // every row once, in order
    }

    void noRowsGiveOnePageWithZeroTotals() {
        caixa->open();
        const auto r = layOut(cashReport("<page/>"));
        QCOMPARE(r.pages.size(), 1);
        QVERIFY(r.pages[0].rows().isEmpty());
        // Over no rows a sum is zero and a count is 0, but "last" has no row to take its value
        // from, so the balance stays blank.
        QCOMPARE(r.pages[0].textsOf(ItemRole::Summary),
                 (QStringList{"R$ 0,00", "R$ 0,00", "", "Totais", "0", "Lançamentos"}));
        QCOMPARE(r.pages[0].textsOf(ItemRole::PageFooter), QStringList{"Página 1 de 1"});

        info.connections = {{"RvDsCaixa", nullptr}};  // a connection without a dataset reads nothing
        QCOMPARE(layOut(cashReport("<page/>")).rowCount, 0);
    }

    void groupsCloseWithTheirOwnTotals() {
        using T = db::ColumnType;
        // Local to the test, so info points at a dataset that is gone once the test returns. That
        // holds because init() replaces info before the next layout.
        MemoryDataSet pedidos(idleConnection(),
                              {{"ID_PEDIDO", T::Integer}, {"datacad", T::DateTime}, {"VALOR", T::Money}});
        const QDate d1(2024, 12, 19), d2(2024, 12, 20);
        pedidos.addRow({1, QDateTime(d1, QTime(8, 0)), 7.5});
        // One minute before midnight and, in the next row, one minute after. Rows 1 and 2 differ
        // in time but share a group, so groups must follow the printed date and not the full
        // date-time.
        pedidos.addRow({2, QDateTime(d1, QTime(23, 59)), 10});
        pedidos.addRow({3, QDateTime(d2, QTime(0, 1)), 12.25});
        pedidos.open();
        info.connections = {{"RvDsPedidoData", &pedidos}};
        // The total cells name no function and are expected to add up: 7.50 + 10.00 = 17.50 for
        // the first day, 12.25 for the second and 29.75 for the period. {count} stands in the
        // header, so a group's size has to be known before its rows are placed.
        const auto r = layOut(R"(<reportProject><report name="p" connection="RvDsPedidoData">
  <columns><column field="ID_PEDIDO"/><column field="VALOR" format="currency"/></columns>
  <group field="datacad" format="date">
    <header><line><left>Data: {group} ({count})</left></line></header>
    <footer><total label="Dia"><cell column="VALOR"/></total></footer>
  </group>
  <summary><total label="Período"><cell column="VALOR"/></total></summary>
</report></reportProject>)");
        const auto& page = r.pages[0];
        QCOMPARE(page.textsOf(ItemRole::GroupHeader),
                 (QStringList{"Data: 19/12/2024 (2)", "Data: 20/12/2024 (1)"}));
        QCOMPARE(page.textsOf(ItemRole::GroupFooter), (QStringList{"R$ 17,50", "Dia", "R$ 12,25", "Dia"}));
        QCOMPARE(page.textsOf(ItemRole::Summary), (QStringList{"R$ 29,75", "Período"}));

        // Each group's header sits above its rows and its total below them.
        QVector<double> tops;
        // Takes one field per row, so that each row adds one position. The tops are gathered in
        // the order the texts were laid out, and equal tops pass, as for a total's cell and label
        // on one line.
        for (const auto& t : page.texts)
            if (t.role == ItemRole::GroupHeader || t.role == ItemRole::GroupFooter ||
                (t.role == ItemRole::Detail && t.field == "ID_PEDIDO"))
                tops << t.rect.top();
        QVERIFY(std::is_sorted(tops.begin(), tops.end()));
    }
};

MOTOTAXI_TEST(ReportLayoutTest)
#include "test_engine_layout.moc"
