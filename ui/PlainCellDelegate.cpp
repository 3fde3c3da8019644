#include "ui/PlainCellDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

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

// Texts drawText changes before laying them out (line breaks, tabs, length variants).
bool needsPreparing(const QString& text) {
    for (QChar c : text)
        if (c == u'\r' || c == u'\n' || c == u'\t' || c == QChar(0x9c) || c == QChar::LineSeparator)
            return true;
    return false;
}

int dpiOf(const QPainter* painter) {
    return painter->device() ? painter->device()->logicalDpiY() : 0;
}

}  // namespace

PlainCellDelegate::~PlainCellDelegate() = default;

const PlainCellDelegate::Laid& PlainCellDelegate::laidOut(const QString& text, const QFont& font,
                                                          int dpi) const {
    std::shared_ptr<Texts>& ofFont = texts_[{font, dpi}];
    if (!ofFont) ofFont = std::make_shared<Texts>(kMostTexts);
    if (const Laid* found = ofFont->object(text)) return *found;
    auto laid = std::make_unique<Laid>();
    if (text.isEmpty() || needsPreparing(text)) {
        laid->width = QFontMetricsF(font).horizontalAdvance(text);
    } else {
        // As drawText lays out a line it does not wrap; kept shaped for the paints to come. Its
        // advance is the text's width as the font's metrics give it.
        laid->layout = std::make_unique<QTextLayout>(text, font);
        laid->layout->setCacheEnabled(true);
        laid->layout->beginLayout();
        QTextLine line = laid->layout->createLine();
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        laid->layout->endLayout();
        laid->width = line.horizontalAdvance();
    }
    const Laid* kept = laid.get();
    ofFont->insert(text, laid.release());  // the oldest text goes, one at a time
    return *kept;
}

// The text at drawText's place in the room: centred on the room's height, then left, centred or
// right on its width. False where drawText would clip or lay it out otherwise.
bool PlainCellDelegate::drawLaidOut(QPainter* painter, const QRect& room, Qt::Alignment align,
                                    const Laid& laid) const {
    if (!laid.layout || painter->layoutDirection() != Qt::LeftToRight || (align & Qt::AlignJustify))
        return false;
    const QTextLine line = laid.layout->lineAt(0);
    const qreal height = line.height();
    qreal y = 0;
    if (align & Qt::AlignBottom)
        y = room.height() - height;
    else if (align & Qt::AlignVCenter)
        y = (room.height() - height) / 2;
    const qreal advance = line.horizontalAdvance();
    const qreal natural = line.naturalTextWidth();
    qreal x = 0, boundsX = 0;
    if (align & Qt::AlignRight) {
        x = room.width() - advance;
        boundsX = room.width() - natural;
    } else if (align & Qt::AlignHCenter) {
        x = (room.width() - advance) / 2;
        boundsX = (room.width() - natural) / 2;
    }
    if (!QRectF(room).contains(QRectF(room.x() + boundsX, room.y() + y, natural, height))) return false;
    line.draw(painter, QPointF(room.x() + x, room.y() + y));
    return true;
}

QSize PlainCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QFont font = cellFont(option, index);
    const QFontMetricsF metrics(font);
    // Rounded up: a text a fraction of a pixel wider than its column would be elided.
    // Laid out for the grid it is painted on, as the painter's font is.
    const QFont on = option.widget ? QFont(font, option.widget) : font;
    const int dpi = option.widget ? option.widget->logicalDpiY() : 0;
    const int text = int(std::ceil(laidOut(index.data(Qt::DisplayRole).toString(), on, dpi).width));
    return {text + 2 * margin(option), int(std::ceil(metrics.height())) + 2};
}

void PlainCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                               : QPalette::Inactive;
    painter->save();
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

    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    const Qt::Alignment align = alignment.isValid() ? Qt::Alignment(alignment.toInt())
                                                    : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
    const int inset = margin(option);
    const QRect room = option.rect.adjusted(inset, 0, -inset, 0);
    QString text = index.data(Qt::DisplayRole).toString();
    // Only a text too wide for its cell is cut (its width is known from fitting the columns).
    const Laid& laid = laidOut(text, painter->font(), dpiOf(painter));
    if (laid.width > room.width()) {
        text = painter->fontMetrics().elidedText(text, Qt::ElideRight, room.width());
        painter->drawText(room, int(align) | Qt::TextSingleLine, text);
    } else if (!drawLaidOut(painter, room, align, laid)) {
        painter->drawText(room, int(align) | Qt::TextSingleLine, text);
    }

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
