#pragma once
// Whether what a grid or a list draws of a text reads whole: on one line or wrapped at word
// breaks over the lines its cell holds, nothing cut short with "…", and in sight.
#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QListWidget>
#include <QStyle>
#include <QTableView>

namespace testsupport {

// The text fits room: on one line, or (wrapping) at word breaks within its height.
inline bool fitsRoom(const QString& text, const QFont& font, const QSizeF& room, bool wraps) {
    const QFontMetricsF metrics(font);
    if (!wraps) return metrics.horizontalAdvance(text) <= room.width();
    const QRectF laid = metrics.boundingRect(QRectF(0, 0, room.width(), 1e6), Qt::TextWordWrap, text);
    return laid.width() <= room.width() && laid.height() <= room.height();
}

inline int textMargin(const QWidget* view) {
    return view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
}

// A cell's text as the grid draws it, whole in its cell.
inline bool cellReadsWhole(const QTableView* grid, int row, int column) {
    const QModelIndex cell = grid->model()->index(row, column);
    const QVariant font = cell.data(Qt::FontRole);
    const int line = grid->showGrid() ? 1 : 0;
    const QSizeF room(grid->columnWidth(column) - line - 2 * textMargin(grid), grid->rowHeight(row) - line);
    return fitsRoom(cell.data().toString(), font.isValid() ? qvariant_cast<QFont>(font) : grid->font(), room,
                    grid->wordWrap());
}

// The column lies within the grid's width as it opens, not past its right edge.
inline bool columnInSight(const QTableView* grid, int column) {
    return grid->columnViewportPosition(column) + grid->columnWidth(column) <= grid->viewport()->width();
}

// An entry of a list whole within the list's width.
inline bool entryReadsWhole(const QListWidget* list, int i) {
    const QRect at = list->visualItemRect(list->item(i));
    if (at.left() < 0 || at.right() >= list->viewport()->width()) return false;
    const QSizeF room(at.width() - 2 * textMargin(list), at.height());
    return fitsRoom(list->item(i)->text(), list->font(), room, list->wordWrap());
}

inline int columnTitled(const QAbstractItemModel* model, const QString& title) {
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == title) return c;
    return -1;
}

}  // namespace testsupport
