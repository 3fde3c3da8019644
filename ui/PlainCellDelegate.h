#pragma once
// Paints a read-only grid's cells as plain text: background (or the selection), the model's font,
// colour and alignment, the text on one line, cut short with "…" when it does not fit. The style's
// own cell painting lays every text out twice over; a grid repainted on every keystroke (the
// caller's last orders) needs only drawText, and the text is cut only when its width does not fit
// its cell.
#include <QStyledItemDelegate>

namespace ui {

class PlainCellDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The text's width and a line's height, with the margins paint leaves (the columns are fitted
    // to it after every read).
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace ui
