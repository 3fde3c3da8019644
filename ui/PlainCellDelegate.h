#pragma once
// Paints a read-only grid's cells as plain text: background (or the selection), the model's font,
// colour and alignment, the text on one line, cut short with "…" when it does not fit. The style's
// own cell painting lays every text out twice over; a grid repainted on every keystroke (the
// caller's last orders) cannot afford it. Each text is measured once, when the columns are
// fitted to it, and cut only when that width does not fit its cell.
// A cell over a plain background is drawn once into a picture of its own (that background under
// the text) and copied from it while its look stays the same: the couriers, fares, operators and
// requesters of one caller come back in the next caller's orders.
#include <QCache>
#include <QFont>
#include <QHash>
#include <QImage>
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

    // Everything a cell's picture depends on.
    struct Look {
        QString text;
        QFont font;
        QRgb pen = 0;
        QRgb fill = 0;
        int alignment = 0;
        QSize size;
        qreal ratio = 1;
        int format = 0;
        int dpi = 0;
        bool operator==(const Look&) const = default;
    };

  private:
    qreal widthOf(const QString& text, const QFont& font) const;  // measured once per text and font
    // The text cut to room when it does not fit, drawn as drawText puts it there.
    void drawCellText(QPainter* painter, const QRect& room, int alignment, const QString& text,
                      const QFont& font) const;
    mutable QHash<QFont, QHash<QString, qreal>> widths_;
    mutable QCache<Look, QImage> pictures_{kPictureBytes};
    static constexpr int kPictureBytes = 8 << 20;  // some eight hundred cells
};

size_t qHash(const PlainCellDelegate::Look& look, size_t seed = 0);

}  // namespace ui
