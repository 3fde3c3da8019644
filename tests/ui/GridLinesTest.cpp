// A grid whose lines are filled looks as the view draws its own: with a row selected, a column
// hidden, in the dark theme; repainted whole or in part (a cell, the room below the rows, both).
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include "tests/support/TestRegistry.h"
#include "tests/ui/Themes.h"
#include "ui/GridLines.h"

namespace {

enum class Change { None, SelectedRow, ColumnHidden, DarkTheme };

struct Grid {
    QTableView view;
    QStandardItemModel model{4, 5};
    Grid() {
        for (int r = 0; r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                model.setItem(r, c, new QStandardItem(QStringLiteral("%1.%2").arg(r).arg(c)));
        view.setModel(&model);
        view.horizontalHeader()->setStretchLastSection(true);
        view.resize(560, 200);  // room below the rows, where the columns' lines go on
    }
    void change(Change what) {
        if (what == Change::SelectedRow) view.selectRow(1);
        if (what == Change::ColumnHidden) view.setColumnHidden(2, true);
        if (what == Change::DarkTheme) view.setPalette(themes::dark());
        QApplication::processEvents();
    }
    // The viewport as it paints the region.
    QImage painted(const QRegion& region) {
        QImage image(view.viewport()->size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        view.viewport()->render(&image, QPoint(), region);
        return image;
    }
};

}  // namespace

class GridLinesTest : public QObject {
    Q_OBJECT
  private slots:
    void looksAsTheViewDrawsIt_data() {
        QTest::addColumn<Change>("change");
        QTest::newRow("whole") << Change::None;
        QTest::newRow("a row selected") << Change::SelectedRow;
        QTest::newRow("a column hidden") << Change::ColumnHidden;
        QTest::newRow("dark theme") << Change::DarkTheme;
    }
    void looksAsTheViewDrawsIt() {
        QFETCH(Change, change);
        Grid filled, drawn;
        ui::fillGridLines(&filled.view);
        QCOMPARE(filled.view.gridStyle(), Qt::NoPen);
        for (Grid* grid : {&filled, &drawn}) {
            grid->view.show();
            QApplication::processEvents();
            grid->change(change);
        }
        const QRect cell = drawn.view.visualRect(drawn.model.index(2, 1));
        const QRect rows = QRect(QPoint(0, 0), drawn.view.viewport()->size());
        const int below = drawn.view.rowViewportPosition(3) + drawn.view.rowHeight(3) + 5;
        const QRegion regions[] = {QRegion(rows), QRegion(cell), QRegion(0, below, 300, 20),
                                   QRegion(cell.adjusted(0, 0, 0, 80)) + QRegion(0, below, 60, 10)};
        for (const QRegion& region : regions) QCOMPARE(filled.painted(region), drawn.painted(region));
    }
};

MOTOTAXI_TEST(GridLinesTest)
#include "GridLinesTest.moc"
