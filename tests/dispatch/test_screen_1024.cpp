// The switchboard's smallest screen, 1024×700: the radio list reads every courier's name whole,
// and the movement list shows each fare with its cents.
#include <QListWidget>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "dispatch/ufrmMovimentoPedido.h"
#include "tests/dispatch/Switchboard.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/WholeTexts.h"

using namespace callfixture;
using testsupport::cellReadsWhole;
using testsupport::columnInSight;
using testsupport::columnTitled;

namespace {

const QSize kScreen(1024, 700);

// Couriers with long names on duty, and fares of every width.
void longNamesAndFares(TempDatabase& db) {
    addCourier(db, 50, "ANDERSON FELIPE ANUNCIAÇÃO SACRAMENTO");
    // The open rental is what puts a courier in the radio list; together these two add two entries
    // to the three the fixture already has on duty.
    rentRadio(db, 150, 50);
    addCourier(db, 1234, "MARIA APARECIDA DOS SANTOS OLIVEIRA");
    rentRadio(db, 151, 1234);
    // 18 has no cents, 12.5 has one decimal and 1500 needs a thousands separator, so each tries a
    // different part of the format. An update that matches no order changes nothing and raises no
    // error here; only the fare comparison would show it.
    db.sql("update pedido set VALOR = 18 where solicitante = 'PEDIDO 7'");
    db.sql("update pedido set VALOR = 12.5 where solicitante = 'PEDIDO 6'");
    db.sql("update pedido set VALOR = 1500 where solicitante = 'PEDIDO 5'");
}

}  // namespace

class Screen1024Test : public QObject {
    Q_OBJECT
  private slots:
    void radioListReadsNamesWhole() {
        Switchboard s(longNamesAndFares);
        // Cleared before the resize, since a maximized window would not keep the size given to it.
        s.window->setWindowState(Qt::WindowNoState);
        s.window->resize(kScreen);
        s.window->timerTimer();
        s.call();
        QApplication::processEvents();
        QListWidget* radios = s.list("lstMotoqueiroRadio");
        // Guards the loop below, which would pass without checking anything on an empty list.
        QCOMPARE(radios->count(), 5);
        radios->doItemsLayout();  // laid out again at the width the window left it
        for (int i = 0; i < radios->count(); ++i)
            QVERIFY2(testsupport::entryReadsWhole(radios, i), qPrintable(radios->item(i)->text()));
        QCOMPARE(radios->horizontalScrollBar()->maximum(), 0);  // nothing past the list's edge
        QVERIFY(radios->width() >= 200);
    }

    void movementListShowsFaresWithCents() {
        // Not used again, but declared first so that its database is there before the movement
        // window opens and outlives it.
        Switchboard s(longNamesAndFares);
        TfrmMovimentoPedido movimento;
        movimento.setWindowState(Qt::WindowNoState);
        movimento.resize(kScreen);
        movimento.show();
        QApplication::processEvents();
        auto* grid = movimento.findChild<QTableView*>("grdMovimento");
        const int valor = columnTitled(grid->model(), "R$");
        QStringList fares;
        for (int row = 0; row < 4; ++row) fares << grid->model()->index(row, valor).data().toString();
        // The order counts too: PEDIDO 7, 6 and 5 come first, and the fourth row keeps a fare not
        // set here. 12.5 is padded to "12,50" and 1500 becomes "1.500,00".
        QCOMPARE(fares, (QStringList{"R$ 18,00", "R$ 12,50", "R$ 1.500,00", "R$ 8,00"}));
        for (const char* title : {"Solicitante", "R$"}) {
            const int c = columnTitled(grid->model(), title);
            QVERIFY2(columnInSight(grid, c), title);
            // Goes through every row, not just the four compared above, as any longer text could
            // be cut.
            for (int row = 0; row < grid->model()->rowCount(); ++row)
                QVERIFY2(cellReadsWhole(grid, row, c), qPrintable(grid->model()->index(row, c).data().toString()));
        }
    }
};

MOTOTAXI_TEST(Screen1024Test)
#include "test_screen_1024.moc"
