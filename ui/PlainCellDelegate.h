#pragma once
// Paints a read-only grid's cells as plain text: background (or the selection), the model's font,
// colour and alignment, the text on one line, cut short with "…" when it does not fit. The style's
// own cell painting lays every text out twice over; a grid repainted on every keystroke (the
// caller's last orders) cannot afford it. Each text is laid out once, when the columns are fitted
// to it, and drawn from that layout on the very pixels drawText gives it; it is cut only when its
// width does not fit its cell.
#include <QCache>
#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>
#include <memory>
#include <utility>

class QTextLayout;

namespace ui {

class PlainCellDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    ~PlainCellDelegate() override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The text's width and a line's height, with the margins paint leaves (the columns are fitted
    // to it after every read).
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    struct Laid {
        std::unique_ptr<QTextLayout> layout;  // null for a text drawText prepares first
        qreal width = 0;
    };
    // Laid out once per text, font and resolution.
    const Laid& laidOut(const QString& text, const QFont& font, int dpi) const;
    bool drawLaidOut(QPainter* painter, const QRect& room, Qt::Alignment align, const Laid& laid) const;
    // By font and resolution, then by text; the texts least recently drawn go first.
    using Texts = QCache<QString, Laid>;
    mutable QHash<std::pair<QFont, int>, std::shared_ptr<Texts>> texts_;
};

}  // namespace ui
