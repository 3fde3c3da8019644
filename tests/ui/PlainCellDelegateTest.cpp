// The grid's plain cells draw a text exactly where and as the painter's own drawText puts it in
// the cell (left, centred, right; normal and bold), whole when it fits and cut with "…" when it
// does not, whichever texts and fonts the delegate met before.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <cmath>

#include "tests/support/TestRegistry.h"
#include "ui/PlainCellDelegate.h"

namespace {

constexpr QSize kCell(120, 22);

QImage blank() {
    QImage image(kCell, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The cell as the delegate paints it.
QImage painted(const ui::PlainCellDelegate& delegate, const QModelIndex& index, const QTableView& grid) {
    QImage image = blank();
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.initFrom(&grid);
    option.rect = QRect(QPoint(0, 0), kCell);
    option.font = grid.font();
    option.state &= ~QStyle::State_HasFocus;
    delegate.paint(&painter, option, index);
    return image;
}

// The same text drawn with drawText in the room the delegate leaves for it.
QImage expected(const QString& text, const QFont& font, Qt::Alignment align, const QTableView& grid) {
    QImage image = blank();
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(grid.palette().color(QPalette::Active, QPalette::Text));
    const int inset = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    const QRect room = QRect(QPoint(0, 0), kCell).adjusted(inset, 0, -inset, 0);
    painter.drawText(room, int(align) | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(text, Qt::ElideRight, room.width()));
    return image;
}

}  // namespace

class PlainCellDelegateTest : public QObject {
    Q_OBJECT
  private slots:
    void drawsAsDrawTextDoes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("bold");
        const int left = Qt::AlignLeft | Qt::AlignVCenter;
        const int centre = Qt::AlignCenter;
        const int right = Qt::AlignRight | Qt::AlignVCenter;
        QTest::newRow("left") << "JOÃO DA SILVA" << left << false;
        QTest::newRow("left, the same text in bold") << "JOÃO DA SILVA" << left << true;
        QTest::newRow("centred") << "153" << centre << true;
        QTest::newRow("right") << "R$ 1.500,00" << right << false;
        QTest::newRow("trailing blanks") << "MARIA   " << right << false;
        QTest::newRow("too wide: cut") << "MARIA APARECIDA DOS SANTOS OLIVEIRA" << left << false;
        QTest::newRow("too wide, centred") << "ANDERSON FELIPE ANUNCIAÇÃO SACRAMENTO" << centre << true;
        QTest::newRow("empty") << "" << left << false;
        QTest::newRow("a tab and a line break") << "RUA A\tFUNDOS\nCASA 2" << left << false;
    }
    void drawsAsDrawTextDoes() {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFETCH(bool, bold);
        QTableView grid;
        QStandardItemModel model(1, 1);
        auto* item = new QStandardItem(text);
        item->setTextAlignment(Qt::Alignment(alignment));
        QFont font = grid.font();
        font.setBold(bold);
        if (bold) item->setFont(font);
        model.setItem(0, 0, item);
        ui::PlainCellDelegate delegate;
        // Met first in the other weight, so a layout kept for the wrong font would show.
        QFont other = grid.font();
        other.setBold(!bold);
        auto* before = new QStandardItem(text);
        before->setFont(other);
        model.setItem(0, 1, before);
        painted(delegate, model.index(0, 1), grid);
        (void)delegate.sizeHint(QStyleOptionViewItem(), model.index(0, 1));
        // Measured first, as the columns are fitted before the cells are painted.
        QStyleOptionViewItem onGrid;
        onGrid.font = grid.font();
        onGrid.widget = &grid;
        (void)delegate.sizeHint(onGrid, model.index(0, 0));

        QCOMPARE(painted(delegate, model.index(0, 0), grid),
                 expected(text, font, Qt::Alignment(alignment), grid));
        // Drawn again, the same.
        QCOMPARE(painted(delegate, model.index(0, 0), grid),
                 expected(text, font, Qt::Alignment(alignment), grid));
        // The width the columns are fitted to is the text's own, rounded up.
        QStyleOptionViewItem plain;
        plain.font = grid.font();
        const int inset = QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
        QCOMPARE(delegate.sizeHint(plain, model.index(0, 0)).width(),
                 int(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 2 * inset);
    }
};

MOTOTAXI_TEST(PlainCellDelegateTest)
#include "PlainCellDelegateTest.moc"
