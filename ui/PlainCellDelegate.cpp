/*
 * Measures and paints a cell from the model's roles, bypassing the style's item painting except
 * for the focus frame. Both methods take the font and the side margin from the same two helpers,
 * so a column fitted to sizeHint has room for the text paint draws. Changing a margin or a font in
 * only one of them would bring back cut texts or leave uneven gaps.
 */
#include "ui/PlainCellDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <cmath>

namespace ui {

namespace {

// Space on one side of the text; sizeHint adds it twice and paint takes it off both edges.
int margin(const QStyleOptionViewItem& option) {
    return QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
}

QFont cellFont(const QStyleOptionViewItem& option, const QModelIndex& index) {
    const QVariant font = index.data(Qt::FontRole);
    return font.isValid() ? qvariant_cast<QFont>(font) : option.font;
}

}  // namespace

// With a margin of 3, a text 50.2 pixels wide asks for 51 + 6 = 57; paint takes the 6 off again
// and has 51 left, so the text stays whole.
QSize PlainCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QFont font = cellFont(option, index);
    const QFontMetricsF metrics(font);
    // Rounded up: a text a fraction of a pixel wider than its column would be elided.
    // Measured for the grid it is painted on, as the painter's font is.
    const QFont on = option.widget ? QFont(font, option.widget) : font;
    const int text = int(std::ceil(QFontMetricsF(on).horizontalAdvance(index.data(Qt::DisplayRole).toString())));
    return {text + 2 * margin(option), int(std::ceil(metrics.height())) + 2};
}

void PlainCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    // Disabled wins over active: a disabled grid in the active window still takes the disabled
    // colours.
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                               : QPalette::Inactive;
    // The same painter goes on to other cells, so the font and pen set here must not outlast this
    // one.
    painter->save();
    // Selection overrides the model's own background and text colour. With neither a selection nor
    // a background, nothing is filled and what the view painted beneath shows through.
    if (selected) {
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    } else if (const QVariant background = index.data(Qt::BackgroundRole); background.isValid()) {
        painter->fillRect(option.rect, qvariant_cast<QBrush>(background));
    }

    const QFont font = cellFont(option, index);
    painter->setFont(font);
    const QVariant foreground = index.data(Qt::ForegroundRole);
    if (selected)
        painter->setPen(option.palette.color(group, QPalette::HighlightedText));
    else
        painter->setPen(foreground.isValid() ? qvariant_cast<QBrush>(foreground).color()
                                             : option.palette.color(group, QPalette::Text));

    // A model that gives an alignment must include the vertical part: AlignRight alone replaces
    // the whole default and puts the text at the top of the cell.
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    const Qt::Alignment align = alignment.isValid() ? Qt::Alignment(alignment.toInt())
                                                    : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
    const int inset = margin(option);
    // In a cell 40 pixels wide with a margin of 3, the text has 34: one of exactly 34 is drawn
    // whole, one of 34.3 is elided.
    const QRect room = option.rect.adjusted(inset, 0, -inset, 0);
    QString text = index.data(Qt::DisplayRole).toString();
    // Only a text too wide for its cell is cut, by the measure the columns are fitted with.
    if (QFontMetricsF(painter->font()).horizontalAdvance(text) > room.width())
        text = painter->fontMetrics().elidedText(text, Qt::ElideRight, room.width());
    painter->drawText(room, int(align) | Qt::TextSingleLine, text);

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // The qualified call copies just the part common to all style options, such as rectangle,
        // state and palette; the focus option's own background colour is set next.
        focus.QStyleOption::operator=(option);
        focus.backgroundColor =
            option.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
        QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
    }
    painter->restore();
}

}  // namespace ui
