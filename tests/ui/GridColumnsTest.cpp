// The width rule of every grid: titles and cells whole, long texts stopped at a readable width,
// the last column taking the room left; side lists as wide as their longest entry.
#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include "tests/support/TestRegistry.h"
#include "ui/GridColumns.h"

class GridColumnsTest : public QObject {
    Q_OBJECT
  private slots:
    void titlesAndCellsWhole() {
        QStandardItemModel model(2, 4);
        model.setHorizontalHeaderLabels({"ID_MOTOQUEIRO", "CATEGORIA_TELEFONE", "OBS", "Data"});
        model.setItem(0, 0, new QStandardItem("7"));
        model.setItem(0, 1, new QStandardItem("RESIDENCIAL"));
        model.setItem(1, 2, new QStandardItem(QString(200, u'X')));  // a remark of 200 characters
        QTableView grid;
        grid.resize(900, 300);
        grid.setModel(&model);
        for (int c = 0; c < 4; ++c) grid.setColumnWidth(c, 20);  // as narrow as a fixed width made them
        ui::keepGridColumnsFitted(&grid);
        grid.show();
        QHeaderView* header = grid.horizontalHeader();
        for (int c = 0; c < 3; ++c) QVERIFY(grid.columnWidth(c) >= header->sectionSizeHint(c));
        const int remark = grid.fontMetrics().horizontalAdvance(QString(200, u'X'));
        QVERIFY(grid.columnWidth(2) < remark / 2);  // stopped, not pushing the rest out of sight
        QVERIFY(header->stretchLastSection());

        // Switched to other rows, as a window showing one of two lists does: fitted to them.
        QStandardItemModel other(1, 2);
        other.setHorizontalHeaderLabels({"ID_MOTOQUEIRO", "CATEGORIA_TELEFONE"});
        other.setItem(0, 1, new QStandardItem("RESIDENCIAL E COMERCIAL AO MESMO TEMPO"));
        const int before = grid.columnWidth(1);
        grid.setModel(&other);
        ui::keepGridColumnsFitted(&grid);
        QVERIFY(grid.columnWidth(1) > before);
    }

    // Only the rows a person can see are measured: a list of a hundred thousand customers fits
    // its columns to the screen it shows, not to rows far below it (Qt's own measure read a
    // thousand rows of every column, all of them in a grid not shown yet). Scrolled down to the
    // long text, the column widens to it.
    void onlyRowsOnScreenMeasured_data() {
        QTest::addColumn<bool>("shown");
        QTest::newRow("grid on screen") << true;
        QTest::newRow("grid not shown yet") << false;
    }
    void onlyRowsOnScreenMeasured() {
        QFETCH(bool, shown);
        QStandardItemModel model(2000, 2);
        model.setHorizontalHeaderLabels({"NOME", "UF"});
        for (int r = 0; r < model.rowCount(); ++r) model.setItem(r, 0, new QStandardItem("ANA"));
        const QString longName = "MARIA APARECIDA DOS SANTOS";
        model.setItem(900, 0, new QStandardItem(longName));
        QTableView grid;
        grid.resize(900, 300);
        grid.setModel(&model);
        if (shown) {
            grid.show();
            QVERIFY(QTest::qWaitForWindowExposed(&grid));
        }
        ui::keepGridColumnsFitted(&grid);
        const int longWidth = grid.fontMetrics().horizontalAdvance(longName);
        QVERIFY2(grid.columnWidth(0) < longWidth, qPrintable(QString::number(grid.columnWidth(0))));
        if (!shown) return;
        grid.scrollTo(model.index(900, 0), QAbstractItemView::PositionAtTop);
        ui::fitGridColumns(&grid);
        QVERIFY(grid.columnWidth(0) >= longWidth);
    }

    // Rows read again to the same widths leave the header as it is (the stretched last column is
    // not set and stretched back); a column the operator dragged, or a title that changed, is
    // fitted again all the same.
    void refitOnlyWhatChanged() {
        QStandardItemModel model(2, 3);
        model.setHorizontalHeaderLabels({"Moto", "SOLICITANTE", "OBS"});
        model.setItem(0, 1, new QStandardItem("JOSE"));
        QTableView grid;
        grid.resize(900, 300);
        grid.setModel(&model);
        ui::keepGridColumnsFitted(&grid);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        ui::fitGridColumns(&grid);  // read once with the grid on screen, at its size
        QHeaderView* header = grid.horizontalHeader();
        model.setItem(1, 1, new QStandardItem("ANA"));  // no wider than what is there
        QCoreApplication::processEvents();
        QCOMPARE(header->length(), grid.viewport()->width());  // the last column takes the room left
        const int stretched = header->sectionSize(2);
        int resized = 0;
        connect(header, &QHeaderView::sectionResized, this, [&resized] { ++resized; });
        ui::fitGridColumns(&grid);
        QCOMPARE(resized, 0);
        QCOMPARE(header->sectionSize(2), stretched);

        const int fitted = grid.columnWidth(1);
        model.setItem(1, 1, new QStandardItem("MARIA APARECIDA DOS SANTOS"));
        ui::fitGridColumns(&grid);
        QVERIFY(grid.columnWidth(1) > fitted);
        QCOMPARE(header->length(), grid.viewport()->width());

        const int wide = grid.columnWidth(1);
        grid.setColumnWidth(1, wide + 40);  // dragged by the operator
        ui::fitGridColumns(&grid);
        QCOMPARE(grid.columnWidth(1), wide);

        const int title = grid.columnWidth(0);
        model.setHorizontalHeaderLabels({"MOTOQUEIRO DE PLANTAO", "SOLICITANTE", "OBS"});
        ui::fitGridColumns(&grid);
        QVERIFY(grid.columnWidth(0) > title);
        QCOMPARE(grid.columnWidth(0), header->sectionSizeHint(0));
    }

    void sideListAsWideAsItsLongestEntry() {
        QListWidget list;
        list.addItems({"Rádio 1 - 7 JOSE", "Rádio 150 - 50 ANDERSON FELIPE ANUNCIAÇÃO SACRAMENTO"});
        ui::fitListToEntries(&list, 200);
        QCOMPARE(list.minimumWidth(), 200);
        QVERIFY(list.maximumWidth() >
                list.fontMetrics().horizontalAdvance("Rádio 150 - 50 ANDERSON FELIPE ANUNCIAÇÃO SACRAMENTO"));
        ui::fitListToEntries(&list, 200, 300);  // whole up to 300: never narrower than that
        QCOMPARE(list.minimumWidth(), 300);
        list.clear();
        list.addItem("7");
        ui::fitListToEntries(&list, 200);
        QCOMPARE(list.maximumWidth(), 200);
    }
};

MOTOTAXI_TEST(GridColumnsTest)
#include "GridColumnsTest.moc"
