#include "ui/TypeAheadList.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStaticText>
#include <QStyleFactory>
#include <QStyledItemDelegate>

namespace ui {

namespace {

// A fill of this many rows of device pixels or fewer stays on the painting thread; from 96 rows
// on, the raster engine hands parts of it to helper threads.
constexpr int kBandHeight = 95;

// Each row's text laid out once and kept: a keystroke that scrolls the list shows rows laid out
// before more often than not (the first letters above all), and the style lays a text out anew
// on every paint, twice when it may need cutting short.
class PickListDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                                   : QPalette::Inactive;
        if (selected) painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
        const int inset =
            QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
        const QRect room = option.rect.adjusted(inset, 0, -inset, 0);
        const QStaticText& text = laidOut(index.data(Qt::DisplayRole).toString(), option.font, room.width());
        painter->save();
        painter->setFont(option.font);
        painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        const qreal top = room.top() + (room.height() - text.size().height()) / 2;
        painter->drawStaticText(QPointF(room.left(), qRound(top)), text);
        painter->restore();
    }

    // The style's row height, so the list shows as many rows and scrolls as before.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index);
    }

  private:
    const QStaticText& laidOut(const QString& entry, const QFont& font, int width) const {
        if (font != font_ || width != width_ || texts_.size() >= kKeptTexts) {
            texts_.clear();
            font_ = font;
            width_ = width;
        }
        auto kept = texts_.constFind(entry);
        if (kept != texts_.constEnd()) return *kept;
        QStaticText text(entry);
        text.setTextFormat(Qt::PlainText);
        text.prepare(QTransform(), font);
        if (text.size().width() > width) {
            text.setText(QFontMetrics(font).elidedText(entry, Qt::ElideRight, width));
            text.prepare(QTransform(), font);
        }
        return *texts_.insert(entry, text);
    }

    static constexpr int kKeptTexts = 4096;
    mutable QHash<QString, QStaticText> texts_;
    mutable QFont font_;
    mutable int width_ = -1;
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
