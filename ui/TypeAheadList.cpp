#include "ui/TypeAheadList.h"

#include <QApplication>
#include <QHash>
#include <QListWidget>
#include <QPainter>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace ui {

namespace {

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

}  // namespace

void paintForKeystrokes(QListWidget* list) {
    list->setItemDelegate(new PickListDelegate(list));
}

}  // namespace ui
