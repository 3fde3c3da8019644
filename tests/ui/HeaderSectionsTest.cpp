// Column titles painted from the kept pictures look as the style paints them: plain and bold,
// coloured, sorted, after a column was resized, in the dark theme.
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include "tests/support/TestRegistry.h"
#include "tests/ui/Themes.h"
#include "ui/HeaderSections.h"

namespace {

struct Grid {
    QTableView view;
    QStandardItemModel model{3, 4};
    Grid() {
        model.setHorizontalHeaderLabels({"Moto", "SOLICITANTE", "VALOR", "OBSERVAÇÃO DO PEDIDO"});
        QFont bold = view.font();
        bold.setBold(true);
        // Column 0 alone carries its own font, colour and alignment, so one picture of the header
        // covers titles with and without them.
        model.setHeaderData(0, Qt::Horizontal, bold, Qt::FontRole);
        model.setHeaderData(0, Qt::Horizontal, QColor(Qt::darkRed), Qt::ForegroundRole);
        model.setHeaderData(0, Qt::Horizontal, int(Qt::AlignCenter), Qt::TextAlignmentRole);
        view.setModel(&model);
        view.horizontalHeader()->setStretchLastSection(true);
        view.resize(520, 160);
        view.show();
        QApplication::setActiveWindow(&view);
        QApplication::processEvents();
    }
    QImage header() const {
        // RGB32 has no transparency, so QCOMPARE weighs just the colours seen.
        return view.horizontalHeader()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The titles as the application's style paints them, then from the pictures again.
    QImage byStyle() {
        QHeaderView* titles = view.horizontalHeader();
        // setStyle does not take ownership of a style, so the one replaced here stays alive and
        // can be put back.
        QStyle* kept = titles->style();
        titles->setStyle(QApplication::style());
        QApplication::processEvents();
        const QImage image = header();
        // Put back before returning, since the later steps compare the pictures again. It also
        // makes QCOMPARE(header(), byStyle()) sound: C++ does not fix which argument is evaluated
        // first.
        titles->setStyle(kept);
        QApplication::processEvents();
        return image;
    }
};

}  // namespace

class HeaderSectionsTest : public QObject {
    Q_OBJECT
  private slots:
    void looksAsTheStylePaintsIt() {
        Grid grid;
        ui::paintHeaderSectionsFromCache(grid.view.horizontalHeader());
        // Were both styles the same, the comparisons below would set the style against itself and
        // prove nothing.
        QVERIFY(grid.view.horizontalHeader()->style() != QApplication::style());
        const QImage first = grid.header();
        QCOMPARE(grid.header(), first);  // drawn again from the pictures
        QCOMPARE(first, grid.byStyle());

        // The changes add up: the dark theme is checked with this column still widened and VALOR
        // still sorted. A picture kept from an earlier step would show as a difference.
        grid.view.setColumnWidth(1, 190);
        QApplication::processEvents();
        QCOMPARE(grid.header(), grid.byStyle());

        grid.view.setSortingEnabled(true);
        grid.view.sortByColumn(2, Qt::DescendingOrder);
        QApplication::processEvents();
        QCOMPARE(grid.header(), grid.byStyle());

        grid.view.setPalette(themes::dark());
        QApplication::processEvents();
        QCOMPARE(grid.header(), grid.byStyle());
    }
};

MOTOTAXI_TEST(HeaderSectionsTest)
#include "HeaderSectionsTest.moc"
