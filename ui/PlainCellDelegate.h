#pragma once
// Paints a read-only grid's cells as plain text: background (or the selection), the model's font,
// colour and alignment, the text on one line, cut short with "…" when it does not fit. The style's
// own cell painting lays every text out twice over; a grid repainted on every keystroke (the
// caller's last orders) cannot afford it. Each text is laid out once, when the grid first meets
// it, and drawn from that layout afterwards.
#include <QFont>
#include <QHash>
#include <QStaticText>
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

  private:
    struct Laid {
        QStaticText text;
        qreal width = 0;  // the advance of the whole text, as the font metrics give it
    };
    const Laid& laidOut(const QString& text, const QFont& font) const;
    mutable QHash<QFont, QHash<QString, Laid>> laid_;  // by font, then by text
};

}  // namespace ui
