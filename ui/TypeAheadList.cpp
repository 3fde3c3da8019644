#include "ui/TypeAheadList.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>

#include "ui/PlainCellDelegate.h"

namespace ui {

namespace {

// Rows of this many pixels or fewer are filled on the painting thread.
constexpr int kBandHeight = 64;

class PickListDelegate : public PlainCellDelegate {
  public:
    using PlainCellDelegate::PlainCellDelegate;
    // The style's row height, so the list shows as many rows and scrolls as before.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index);
    }
};

// Each band is painted apart on an image of its own and laid on the bar: the style clips some
// of its strokes itself, so a clip on the bar's painter would not keep a band to its rows.
class BandedScrollBarStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QRect whole = option->rect;
        if (control != CC_ScrollBar || whole.height() * ratio <= kBandHeight) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const int rows = qMax(1, int(kBandHeight / ratio));
        for (int top = whole.top(); top <= whole.bottom(); top += rows) {
            const QSize size(whole.width(), qMin(rows, whole.bottom() + 1 - top));
            QImage band((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            band.setDevicePixelRatio(ratio);
            band.fill(Qt::transparent);
            QPainter bandPainter(&band);
            bandPainter.setRenderHints(painter->renderHints());
            bandPainter.translate(-whole.left(), -top);
            QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
            bandPainter.end();
            painter->drawImage(QPoint(whole.left(), top), band);
        }
    }
};

}  // namespace

void paintForKeystrokes(QListWidget* list) {
    list->setItemDelegate(new PickListDelegate(list));
    // The application's own style underneath, so the bar looks as every other one.
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    if (!base) return;
    QScrollBar* bar = list->verticalScrollBar();
    auto* banded = new BandedScrollBarStyle(base);
    banded->setParent(bar);
    bar->setStyle(banded);
}

}  // namespace ui
