#include "ui/PlainCellDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPaintEngine>
#include <QPainter>
#include <cmath>
#include <memory>

namespace ui {

namespace {

int margin(const QStyleOptionViewItem& option) {
    return QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
}

QFont cellFont(const QStyleOptionViewItem& option, const QModelIndex& index) {
    const QVariant font = index.data(Qt::FontRole);
    return font.isValid() ? qvariant_cast<QFont>(font) : option.font;
}

// A grid shows a few dozen texts at a time; past this many, the texts of earlier reads go.
constexpr int kMostTexts = 512;

// Room left after a text for the few pixels a glyph may reach past its advance.
constexpr int kOverhang = 4;

bool isPlainOpaque(const QBrush& brush) {
    return brush.style() == Qt::SolidPattern && brush.color().alpha() == 255;
}

// What lies under a cell that paints no background of its own: the view's viewport, filled
// with its palette. No brush when it is anything but one colour.
QBrush viewportFill(const QStyleOptionViewItem& option) {
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const QWidget* viewport = view ? view->viewport() : nullptr;
    if (!viewport || !viewport->autoFillBackground()) return {};
    return viewport->palette().brush(viewport->backgroundRole());
}

}  // namespace

size_t qHash(const PlainCellDelegate::Look& l, size_t seed) {
    return qHashMulti(seed, l.text, l.font, l.pen, l.fill, l.alignment, l.size.width(), l.size.height(),
                      l.ratio, l.format, l.dpi);
}

qreal PlainCellDelegate::widthOf(const QString& text, const QFont& font) const {
    QHash<QString, qreal>& ofFont = widths_[font];
    auto found = ofFont.constFind(text);
    if (found != ofFont.constEnd()) return *found;
    if (ofFont.size() >= kMostTexts) ofFont.clear();
    return *ofFont.insert(text, QFontMetricsF(font).horizontalAdvance(text));
}

QSize PlainCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QFont font = cellFont(option, index);
    const QFontMetricsF metrics(font);
    // Rounded up: a text a fraction of a pixel wider than its column would be elided.
    const int text = int(std::ceil(widthOf(index.data(Qt::DisplayRole).toString(), font)));
    return {text + 2 * margin(option), int(std::ceil(metrics.height())) + 2};
}

void PlainCellDelegate::drawCellText(QPainter* painter, const QRect& room, int alignment, const QString& text,
                                     const QFont& font) const {
    painter->setFont(font);
    // Only a text too wide for its cell is cut (its width is known from fitting the columns).
    const QString shown = widthOf(text, font) > room.width()
                              ? painter->fontMetrics().elidedText(text, Qt::ElideRight, room.width())
                              : text;
    painter->drawText(room, alignment | Qt::TextSingleLine, shown);
}

void PlainCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                               : QPalette::Inactive;
    const QVariant background = selected ? QVariant() : index.data(Qt::BackgroundRole);
    const QBrush fill = selected               ? option.palette.brush(group, QPalette::Highlight)
                        : background.isValid() ? qvariant_cast<QBrush>(background)
                                               : QBrush();
    const QFont font = cellFont(option, index);
    const QVariant foreground = index.data(Qt::ForegroundRole);
    const QColor pen = selected               ? option.palette.color(group, QPalette::HighlightedText)
                       : foreground.isValid() ? qvariant_cast<QBrush>(foreground).color()
                                              : option.palette.color(group, QPalette::Text);
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    const int align = alignment.isValid() ? alignment.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter);
    const int inset = margin(option);
    const QString text = index.data(Qt::DisplayRole).toString();

    // From a picture where the cell covers a single colour and lands on whole pixels of an image.
    const bool alternate = option.features & QStyleOptionViewItem::Alternate;  // a shaded row beneath
    const QBrush under = fill.style() != Qt::NoBrush ? fill : alternate ? QBrush() : viewportFill(option);
    const QTransform& at = painter->deviceTransform();
    const auto* target = dynamic_cast<const QImage*>(painter->paintEngine()->paintDevice());
    if (isPlainOpaque(under) && target && !(option.state & QStyle::State_HasFocus) &&
        !option.rect.isEmpty() && at.type() <= QTransform::TxTranslate && at.dx() == std::floor(at.dx()) &&
        at.dy() == std::floor(at.dy())) {
        const qreal ratio = painter->device()->devicePixelRatioF();
        const int dpi = painter->device()->logicalDpiY();
        // A text on the left that fits with room to spare looks the same in a cell of any width:
        // its picture ends a little after the text, and the rest of the cell is the fill alone.
        // Other texts are pictured with their whole cell.
        QSize size = option.rect.size();
        const int horizontal = align & Qt::AlignHorizontal_Mask;
        const int leftPicture = 2 * inset + int(std::ceil(widthOf(text, font))) + kOverhang;
        if ((horizontal == Qt::AlignLeft ||
             (horizontal == Qt::AlignLeading && option.direction == Qt::LeftToRight)) &&
            leftPicture <= size.width())
            size.setWidth(leftPicture);
        const Look look{
            text, font, pen.rgba(), under.color().rgba(), align, size, ratio, int(target->format()), dpi};
        const QImage* picture = pictures_.object(look);
        if (!picture) {
            auto made = std::make_unique<QImage>(size * ratio, target->format());
            made->setDevicePixelRatio(ratio);
            // Fonts are sized for the device they are drawn on: the picture takes the grid's.
            made->setDotsPerMeterX(qRound(painter->device()->logicalDpiX() / 0.0254));
            made->setDotsPerMeterY(qRound(dpi / 0.0254));
            made->fill(under.color());
            QPainter p(made.get());
            p.setPen(pen);
            drawCellText(&p, QRect(QPoint(0, 0), size).adjusted(inset, 0, -inset, 0), align, text, font);
            p.end();
            const qsizetype bytes = made->sizeInBytes();
            picture = made.get();
            if (!pictures_.insert(look, made.release(), bytes)) picture = nullptr;  // larger than the cache
        }
        if (picture) {
            painter->drawImage(option.rect.topLeft(), *picture);
            if (size.width() < option.rect.width() && fill.style() != Qt::NoBrush)
                painter->fillRect(option.rect.adjusted(size.width(), 0, 0, 0), fill);
            return;
        }
    }

    painter->save();
    if (fill.style() != Qt::NoBrush) painter->fillRect(option.rect, fill);
    painter->setPen(pen);
    drawCellText(painter, option.rect.adjusted(inset, 0, -inset, 0), align, text, font);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.backgroundColor =
            option.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
        QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
    }
    painter->restore();
}

}  // namespace ui
