// The order count windows: orders per month of a year and per day of a month, with their
// colour rules, their charts and their refusals.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "data/DataSetModel.h"
#include "data/modules/UDMRELATORIO.h"
#include "reports/CountChart.h"
#include "reports/StatisticsRules.h"
#include "reports/ufrmTotalPedidoMes.h"
#include "reports/ufrmtotalPedidodiames.h"
#include "tests/reports/test_procedures_fixture.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"
#include "tests/ui/Themes.h"

using reports::RowShade;
Q_DECLARE_METATYPE(reports::RowShade)

namespace {

// The background the grid's model gives every cell of a row; invalid for the default look.
QColor rowColour(const QTableView* grid, int row) {
    // Reads the background role from the model, so nothing has to be painted. The first cell is
    // the measure: another cell that differs, also by having no colour, turns the result into
    // magenta.
    const QAbstractItemModel* m = grid->model();
    const QVariant first = m->data(m->index(row, 0), Qt::BackgroundRole);
    for (int c = 1; c < m->columnCount(); ++c)
        if (m->data(m->index(row, c), Qt::BackgroundRole) != first)
            return QColor(Qt::magenta);  // not one colour
    return first.isValid() ? first.value<QColor>() : QColor();
}

QStringList columnTexts(const QTableView* grid, int column) {
    QStringList out;
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r) out << m->data(m->index(r, column)).toString();
    return out;
}

}  // namespace

// One application and one database serve all the tests here. The windows work on datasets of the
// shared TDMRELATORIO, so what one test leaves open would show in the next window; init() closes
// them.
class OrderCountWindowsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> app_;

    ui::ScriptedMessages& boxes() { return app_->messages(); }

  private slots:
    void initTestCase() {
        app_ = std::make_unique<TestApp>(QDateTime(QDate(2009, 6, 10), QTime(10, 0)));
        // The World is needed only to write the orders; they stay in the application's database
        // after it goes.
        reportfixture::World world(app_->database());
        // 2009: January to April on both sides of the monthly target, the first days of May on
        // both sides of the daily limits.
        world.bulkOrders("2009-01-15", 5998);
        world.bulkOrders("2009-02-15", 5999);
        world.bulkOrders("2009-03-15", 6000);
        world.bulkOrders("2009-04-15", 6001);
        // These four days make up May: 149 + 150 + 250 + 251 = 800, the fifth total the month
        // window must show.
        world.bulkOrders("2009-05-01", 149);
        world.bulkOrders("2009-05-02", 150);
        world.bulkOrders("2009-05-03", 250);
        world.bulkOrders("2009-05-04", 251);
    }
    void cleanupTestCase() { app_.reset(); }
    // Runs before each data row too, so a row starts without messages and with both datasets
    // closed, whichever row ran before.
    void init() {
        boxes().clear();
        TDMRELATORIO::get().cdsPedidoMensal->close();
        TDMRELATORIO::get().cdsRelPedidoMes->close();
    }

    void monthWindowAsItOpens() {
        TfrmTotalPedidoMes w;
        QCOMPARE(w.windowTitle(), QString("Relatório de pedidos mensal: "));
        // The clock stands in June 2009, yet the box opens on 2008, so the tests that count set
        // the year themselves.
        QCOMPARE(w.cbbAno()->currentText(), QString("2008"));
        QCOMPARE(w.cbbAno()->count(), 13);
        QCOMPARE(w.cbbAno()->itemText(12), QString("2020"));
        QVERIFY(w.cbbAno()->isEditable());
        QCOMPARE(columnTexts(w.grdConsulta1(), 0), QStringList());
        const QStringList titles{"mes", "extenso", "total", "Meta"};
        for (int c = 0; c < titles.size(); ++c)
            QCOMPARE(w.grdConsulta1()->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
    }

    // Months over the target in one colour, under it in another; 5999 and 6000 keep the look.
    // The colours are the theme's, with text that reads on them.
    void monthsColouredByTheirTotal_data() { themes::addRows(); }
    void monthsColouredByTheirTotal() {
        QFETCH(QPalette, palette);
        TfrmTotalPedidoMes w;
        // The palette goes on before the query, and the expected shades are worked out from the
        // grid's own palette, so the checks hold for whichever theme the row brings.
        w.grdConsulta1()->setPalette(palette);
        w.cbbAno()->setEditText("2009");
        w.findChild<QPushButton*>("btnConsulta")->click();
        QVERIFY(boxes().said.isEmpty());
        QCOMPARE(columnTexts(w.grdConsulta1(), 1).mid(0, 5),
                 (QStringList{"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO"}));
        QCOMPARE(columnTexts(w.grdConsulta1(), 2).mid(0, 5),
                 (QStringList{"5998", "5999", "6000", "6001", "800"}));
        const QPalette& p = w.grdConsulta1()->palette();
        // 5998 is under the target and 6001 over it; 5999 and 6000 form the band between. May's
        // 800 is under it like January.
        const RowShade expected[] = {RowShade::InfoBackground, RowShade::Default, RowShade::Default,
                                     RowShade::InactiveCaptionText, RowShade::InfoBackground};
        for (int row = 0; row < 5; ++row) {
            QCOMPARE(rowColour(w.grdConsulta1(), row), reports::shadeColor(expected[row], p));
            QCOMPARE(themes::unreadableCells(*w.grdConsulta1()->model(), row), QString());
        }
        // The loop takes its expected colours from shadeColor(); this line ties one of them to the
        // palette itself.
        QCOMPARE(rowColour(w.grdConsulta1(), 0), palette.color(QPalette::ToolTipBase));
        // The chart beside the grid shows the same months.
        QCOMPARE(w.chart->labels().size(), 12);
        QCOMPARE(w.chart->labels().first(), QString("JAN"));
        QCOMPARE(w.chart->values().mid(0, 5), (QVector<qreal>{5998, 5999, 6000, 6001, 800}));
    }

    void monthWindowRefusals_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("rows");  // rows in the grid afterwards (2009 was shown before)
        // An empty year is stopped before the query, so the twelve months of 2009 stay on view.
        QTest::newRow("empty year") << ""
                                    << "Informe o ano correto para consutla" << 12;
        // A letter O stands in place of a zero. The failed conversion leaves the grid empty,
        // unlike the empty year.
        QTest::newRow("not a number") << "20O9"
                                      << "'20O9' is not a valid integer value" << 0;
        // A blank is not taken as empty: it goes on to the conversion and fails there.
        QTest::newRow("blank") << " "
                               << "' ' is not a valid integer value" << 0;
        // The list ends at 2020, but a typed year past it is accepted without a message.
        QTest::newRow("past the list") << "2021"
                                       << "" << 12;
    }
    void monthWindowRefusals() {
        QFETCH(QString, year);
        QFETCH(QString, said);
        QFETCH(int, rows);
        TfrmTotalPedidoMes w;
        // 2009 is shown first, so that the row counts tell a refusal that keeps the old rows from
        // one that clears them.
        w.cbbAno()->setEditText("2009");
        w.findChild<QPushButton*>("btnConsulta")->click();
        w.cbbAno()->setEditText(year);
        w.findChild<QPushButton*>("btnConsulta")->click();
        QCOMPARE(boxes().last(), said);
        // The list of messages is empty when none is expected, so its last entry may be read only
        // after this test.
        if (!said.isEmpty())
            QCOMPARE(boxes().said.last().kind, year.isEmpty() ? ui::BoxKind::Warning : ui::BoxKind::Error);
        QCOMPARE(w.grdConsulta1()->model()->rowCount(), rows);
        QCOMPARE(w.chart->values().size(), rows);
        // focusWidget() gives the child that would have the focus, so the window need not be
        // shown.
        if (year.isEmpty()) QCOMPARE(w.focusWidget(), w.cbbAno());
    }

    // The datasets live in the shared module and outlive the windows, so the windows have to close
    // them. Reject is tried on one window, accept on the other.
    void monthAndDayWindowsCloseTheirDataset() {
        auto& rel = TDMRELATORIO::get();
        {
            TfrmTotalPedidoMes w;
            w.cbbAno()->setEditText("2009");
            w.findChild<QPushButton*>("btnConsulta")->click();
            QVERIFY(rel.cdsPedidoMensal->isOpen());
            w.reject();
            QVERIFY(!rel.cdsPedidoMensal->isOpen());
        }
        TfrmtotalPedidodiames w;
        // Index 4 is MAIO, since the list starts with JANEIRO at 0.
        w.cbbmes()->setCurrentIndex(4);
        w.edtAno()->setText("2009");
        w.findChild<QPushButton*>("btnConsulta")->click();
        QVERIFY(rel.cdsRelPedidoMes->isOpen());
        w.accept();
        QVERIFY(!rel.cdsRelPedidoMes->isOpen());
    }

    void dayWindowAsItOpens() {
        TfrmtotalPedidodiames w;
        QCOMPARE(w.windowTitle(), QString("Total de pedidos por dia "));
        QCOMPARE(w.cbbmes()->count(), 13);
        QCOMPARE(w.cbbmes()->itemText(0), QString("JANEIRO"));
        QCOMPARE(w.cbbmes()->itemText(2), QString("MARÇO"));
        QCOMPARE(w.cbbmes()->itemText(11), QString("DEZEMBRO"));
        // The thirteenth entry is empty, and so is the text on opening; dayWindowRefusals picks
        // this entry as index 12.
        QCOMPARE(w.cbbmes()->itemText(12), QString());
        QCOMPARE(w.cbbmes()->currentText(), QString());
        QCOMPARE(w.edtAno()->text(), QString());
        QCOMPARE(w.grdConsulta1()->model()->headerData(0, Qt::Horizontal).toString(), QString("Dia"));
        QCOMPARE(w.grdConsulta1()->model()->headerData(1, Qt::Horizontal).toString(), QString("Total"));
        QCOMPARE(w.grdConsulta1()->model()->headerData(2, Qt::Horizontal).toString(), QString("status"));
        testsupport::typeText(w.cbbmes()->lineEdit(), "maio");
        QCOMPARE(w.cbbmes()->currentText(), QString("MAIO"));  // typed letters in capitals
    }

    // Days under 150 red, over 250 highlighted; 150 and 250 keep the look. Red stays red in
    // every theme; the highlight is the theme's; the text reads on both.
    void daysColouredByTheirTotal_data() { themes::addRows(); }
    void daysColouredByTheirTotal() {
        QFETCH(QPalette, palette);
        TfrmtotalPedidodiames w;
        w.grdConsulta1()->setPalette(palette);
        w.cbbmes()->setFocus();
        // With no entry chosen at first, the first key lands on JANEIRO, index 0, and the fifth on
        // MAIO, index 4.
        for (int i = 0; i < 5; ++i) QTest::keyClick(w.cbbmes(), Qt::Key_Down);  // down the list to MAIO
        QCOMPARE(w.cbbmes()->currentText(), QString("MAIO"));
        QTest::keyClicks(w.edtAno(), "2009");
        w.findChild<QPushButton*>("btnConsulta")->click();
        QVERIFY(boxes().said.isEmpty());
        // May gives 31 rows, days without orders included; day 5 shows 0, which is under 150 and
        // therefore red.
        QCOMPARE(w.grdConsulta1()->model()->rowCount(), 31);
        QCOMPARE(columnTexts(w.grdConsulta1(), 1).mid(0, 5), (QStringList{"149", "150", "250", "251", "0"}));
        const QPalette& p = w.grdConsulta1()->palette();
        const RowShade expected[] = {RowShade::Red, RowShade::Default, RowShade::Default, RowShade::Highlight,
                                     RowShade::Red};
        for (int row = 0; row < 5; ++row) {
            QCOMPARE(rowColour(w.grdConsulta1(), row), reports::shadeColor(expected[row], p));
            QCOMPARE(themes::unreadableCells(*w.grdConsulta1()->model(), row), QString());
        }
        // Fixed values on top of the loop: red must be plain red whatever the palette, and the
        // highlight the palette's own.
        QCOMPARE(rowColour(w.grdConsulta1(), 0), QColor(Qt::red));
        QCOMPARE(rowColour(w.grdConsulta1(), 3), palette.color(QPalette::Highlight));
        QCOMPARE(w.chart->labels().mid(0, 3), (QStringList{"1", "2", "3"}));
        QCOMPARE(w.chart->values().mid(0, 4), (QVector<qreal>{149, 150, 250, 251}));
    }

    // A month typed without taking it from the list is no month: nothing counted, no refusal.
    void monthTypedIsNotChosen_data() {
        QTest::addColumn<bool>("chooseFirst");
        QTest::newRow("typed") << false;
        QTest::newRow("chosen, then typed over") << true;
    }
    void monthTypedIsNotChosen() {
        QFETCH(bool, chooseFirst);
        TfrmtotalPedidodiames w;
        // MAIO is chosen and then typed over with the same word; the earlier choice must not
        // survive.
        if (chooseFirst) w.cbbmes()->setCurrentIndex(4);
        w.cbbmes()->lineEdit()->clear();
        testsupport::typeText(w.cbbmes()->lineEdit(), "MAIO");
        QCOMPARE(w.selectedMonth(), -1);
        w.edtAno()->setText("2009");
        w.findChild<QPushButton*>("btnConsulta")->click();
        // No entry is chosen here either, as in the refusal "no month", but there the box is
        // blank. The typed text keeps the refusal away; the month reaches the dataset as 0 and no
        // rows come back.
        QVERIFY(boxes().said.isEmpty());
        QCOMPARE(TDMRELATORIO::get().cdsRelPedidoMes->params().get("mes").toInt(), 0);
        QCOMPARE(w.grdConsulta1()->model()->rowCount(), 0);
    }

    void dayWindowRefusals_data() {
        QTest::addColumn<int>("month");  // entry chosen, -1 none
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("said");
        QTest::newRow("no month") << -1 << "2009"
                                  << "Informe uma data valida !";
        QTest::newRow("the empty entry") << 12 << "2009"
                                         << "Informe uma data valida !";
        QTest::newRow("no year") << 4 << ""
                                 << "Informe uma data valida !";
        // Month and year are both filled in, so the check for blanks passes and it is the
        // conversion that refuses the letters O.
        QTest::newRow("year not a number") << 4 << "2OO9"
                                           << "'2OO9' is not a valid integer value";
    }
    void dayWindowRefusals() {
        QFETCH(int, month);
        QFETCH(QString, year);
        QFETCH(QString, said);
        TfrmtotalPedidodiames w;
        w.cbbmes()->setCurrentIndex(month);
        w.edtAno()->setText(year);
        // The focus starts on the year so that the check below proves the refusal moved it to the
        // month, also when it is the year that is missing.
        w.edtAno()->setFocus();
        w.findChild<QPushButton*>("btnConsulta")->click();
        QCOMPARE(boxes().last(), said);
        QCOMPARE(w.grdConsulta1()->model()->rowCount(), 0);
        if (said.startsWith("Informe")) QCOMPARE(w.focusWidget(), w.cbbmes());
    }
};

MOTOTAXI_TEST(OrderCountWindowsTest)
#include "test_windows_counts.moc"
