// The grid's plain cells draw a text exactly where and as the painter's own drawText puts it in
// the cell (left, centred, right; normal and bold), whole when it fits and cut with "…" when it
// does not, whichever texts and fonts the delegate met before; in a shown grid too, where a cell
// is copied from the picture kept of it, also after its column was resized.
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTest>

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

// A cell of a shown grid as drawText puts its text over the cell's background.
QImage expectedCell(const QTableView& grid, const QModelIndex& index) {
    const QRect cell = grid.visualRect(index);
    const bool selected = grid.selectionModel()->isSelected(index);
    const QPalette::ColorGroup group = grid.isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    const QVariant background = index.data(Qt::BackgroundRole);
    QImage image(cell.size(), QImage::Format_RGB32);
    image.fill(selected               ? grid.palette().color(group, QPalette::Highlight)
               : background.isValid() ? qvariant_cast<QBrush>(background).color()
                                      : grid.viewport()->palette().color(group, QPalette::Base));
    QPainter painter(&image);
    const QVariant font = index.data(Qt::FontRole);
    painter.setFont(font.isValid() ? qvariant_cast<QFont>(font) : grid.font());
    painter.setPen(grid.palette().color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const int inset = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    const QRect room = QRect(QPoint(0, 0), cell.size()).adjusted(inset, 0, -inset, 0);
    const QVariant align = index.data(Qt::TextAlignmentRole);
    painter.drawText(
        room, (align.isValid() ? align.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter)) | Qt::TextSingleLine,
        painter.fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, room.width()));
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

        QCOMPARE(painted(delegate, model.index(0, 0), grid),
                 expected(text, font, Qt::Alignment(alignment), grid));
        // Drawn again from what it kept.
        QCOMPARE(painted(delegate, model.index(0, 0), grid),
                 expected(text, font, Qt::Alignment(alignment), grid));
    }
    void shownGridCellsLookAsDrawn() {
        QTableView grid;
        grid.setItemDelegate(new ui::PlainCellDelegate(&grid));
        grid.setSelectionBehavior(QAbstractItemView::SelectRows);
        grid.setFocusPolicy(Qt::NoFocus);  // no focus frame in the current cell
        QStandardItemModel model;
        const QStringList texts = {"JOÃO DA SILVA", "153", "R$ 1.500,00",
                                   "MARIA APARECIDA DOS SANTOS OLIVEIRA", ""};
        const int alignments[] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter,
                                  Qt::AlignRight | Qt::AlignVCenter};
        QFont bold = grid.font();
        bold.setBold(true);
        for (int r = 0; r < 6; ++r) {
            QList<QStandardItem*> row;
            for (int c = 0; c < 3; ++c) {
                auto* item = new QStandardItem(texts[(r + c) % texts.size()]);
                item->setTextAlignment(Qt::Alignment(alignments[c]));
                if (r % 2) item->setFont(bold);
                if (r == 4 && c == 1) item->setBackground(QColor(255, 255, 200));
                row << item;
            }
            model.appendRow(row);
        }
        grid.setModel(&model);
        grid.setColumnWidth(0, 260);
        grid.setColumnWidth(1, 120);
        grid.resize(640, 260);
        grid.show();
        QApplication::setActiveWindow(&grid);
        grid.selectRow(2);
        QApplication::processEvents();

        const auto compareCells = [&](const char* when) {
            const QImage shown = grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            for (int r = 0; r < model.rowCount(); ++r)
                for (int c = 0; c < model.columnCount(); ++c) {
                    const QModelIndex index = model.index(r, c);
                    const QImage cell = shown.copy(grid.visualRect(index));
                    QVERIFY2(cell == expectedCell(grid, index),
                             qPrintable(QStringLiteral("%1: row %2, column %3 (%4)")
                                            .arg(QLatin1String(when))
                                            .arg(r)
                                            .arg(c)
                                            .arg(index.data().toString())));
                }
        };
        compareCells("first painting");
        if (QTest::currentTestFailed()) return;
        compareCells("from the kept pictures");
        if (QTest::currentTestFailed()) return;
        // Wider and narrower columns: a short text on the left keeps its picture, the others not.
        grid.setColumnWidth(0, 330);
        grid.setColumnWidth(1, 60);
        grid.setColumnWidth(2, 150);
        QApplication::processEvents();
        compareCells("after resizing the columns");
    }
};

MOTOTAXI_TEST(PlainCellDelegateTest)
#include "PlainCellDelegateTest.moc"
