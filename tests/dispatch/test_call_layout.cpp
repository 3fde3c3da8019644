// The main window at the screens the switchboard has: at 1366×768 the last orders and the radio
// list read whole; at 1024×700 every control of a call is on screen.
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include "tests/dispatch/Switchboard.h"
#include "tests/support/TestRegistry.h"

using namespace callfixture;

namespace {

// What the grid draws of a cell's text fits its column: nothing elided.
bool wholeInColumn(const QTableView* grid, int column, const QString& text, const QFont& font) {
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    // The cell's room leaves out the grid line; a text's width has fractions of a pixel.
    const int room = grid->columnWidth(column) - (grid->showGrid() ? 1 : 0) - 2 * margin;
    return QFontMetricsF(font).horizontalAdvance(text) <= room;
}

int columnOf(const QAbstractItemModel* model, const QString& title) {
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == title) return c;
    return -1;
}

struct Screen {
    Switchboard s;
    Screen(QSize size)
        : s([](TempDatabase& db) {
              // Fares of every width, a long requester, and a courier with a long name.
              db.sql("update pedido set VALOR = 10 where solicitante = 'PEDIDO 7'");
              db.sql(
                  "update pedido set VALOR = 12.5, solicitante = 'MARIA APARECIDA DOS SANTOS OLIVEIRA' "
                  "where solicitante = 'PEDIDO 6'");
              db.sql("update pedido set VALOR = 1500 where solicitante = 'PEDIDO 5'");
              addCourier(db, 50, "ANDERSON FELIPE ANUNCIAÇÃO SACRAMENTO");
              rentRadio(db, 150, 50);
          }) {
        s.window->setWindowState(Qt::WindowNoState);
        s.window->resize(size);
        s.window->timerTimer();
        s.call();
        QApplication::processEvents();
    }
    QTableView* grid() const { return s.window->findChild<QTableView*>("grdPedido"); }
};

}  // namespace

class CallLayoutTest : public QObject {
    Q_OBJECT
  private slots:
    void lastOrdersReadWholeAt1366() {
        Screen screen(QSize(1366, 768));
        QTableView* grid = screen.grid();
        const QAbstractItemModel* orders = grid->model();
        QCOMPARE(orders->rowCount(), 5);
        for (const QString title : {"Moto", "SOLICITANTE", "VALOR", "USUARIO", "Data"}) {
            const int c = columnOf(orders, title);
            QVERIFY2(c >= 0, qPrintable(title));
            // The column is in sight, and neither its title nor any of its cells is cut.
            QVERIFY2(grid->columnViewportPosition(c) + grid->columnWidth(c) <= grid->viewport()->width(),
                     qPrintable(title));
            QVERIFY2(grid->columnWidth(c) >= grid->horizontalHeader()->sectionSizeHint(c), qPrintable(title));
            for (int row = 0; row < orders->rowCount(); ++row) {
                const QModelIndex cell = orders->index(row, c);
                const QFont font =
                    cell.data(Qt::FontRole).isValid() ? cell.data(Qt::FontRole).value<QFont>() : grid->font();
                QVERIFY2(wholeInColumn(grid, c, cell.data().toString(), font),
                         qPrintable(title + ": " + cell.data().toString()));
            }
        }
        const int valor = columnOf(orders, "VALOR");
        QCOMPARE(orders->index(0, valor).data().toString(), QString("R$ 10,00"));
        QCOMPARE(orders->index(2, valor).data().toString(), QString("R$ 1.500,00"));

        auto* radios = screen.s.list("lstMotoqueiroRadio");
        QCOMPARE(radios->count(), 4);
        for (int i = 0; i < radios->count(); ++i)
            QVERIFY2(radios->fontMetrics().horizontalAdvance(radios->item(i)->text()) <
                         radios->viewport()->width(),
                     qPrintable(radios->item(i)->text()));
    }

    // Nothing a call needs is cut or out of sight at the smallest screen.
    void everyControlOfACallShowsAt1024() {
        Screen screen(QSize(1024, 700));
        for (const char* panel : {"pnCliente", "pnPedido"}) {
            for (QWidget* control : screen.s.widget(panel)->findChildren<QWidget*>()) {
                if (!control->isVisible() ||
                    !(qobject_cast<QLineEdit*>(control) || qobject_cast<QPushButton*>(control)))
                    continue;
                QVERIFY2(control->visibleRegion().boundingRect() == control->rect(),
                         qPrintable(control->objectName()));
                QVERIFY2(control->width() >= control->minimumSizeHint().width(),
                         qPrintable(control->objectName()));
            }
        }
        QTableView* grid = screen.grid();
        for (const QString title : {"Moto", "SOLICITANTE", "VALOR"}) {
            const int c = columnOf(grid->model(), title);
            QVERIFY2(grid->columnViewportPosition(c) + grid->columnWidth(c) <= grid->viewport()->width(),
                     qPrintable(title));
        }
        QVERIFY(screen.s.list("lstMotoqueiroRadio")->width() >= 200);
    }
};

MOTOTAXI_TEST(CallLayoutTest)
#include "test_call_layout.moc"
