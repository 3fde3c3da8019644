#include "ui/GridLines.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QTableView>

namespace ui {

namespace {

// A fill of more rows of device pixels than this is split among the raster engine's helper
// threads, which costs more than it saves on a one-pixel line and waits on a busy machine.
constexpr int kBandHeight = 95;

// The view's own handling of its viewport's events, run from the filter that stands before it
// (sending the event again would have it seen twice by every filter of the application).
struct ViewportEvents : QTableView {
    static bool handle(QTableView* view, QEvent* event) {
        bool (QTableView::*own)(QEvent*) = &ViewportEvents::viewportEvent;
        return (view->*own)(event);
    }
};

class FilledGrid : public QObject {
  public:
    explicit FilledGrid(QTableView* grid) : QObject(grid), grid_(grid) {
        grid->setGridStyle(Qt::NoPen);
        grid->viewport()->installEventFilter(this);  // after the view's own, so this one runs first
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || watched != grid_->viewport()) return false;
        ViewportEvents::handle(grid_, event);  // the cells, as the view paints them
        if (grid_->showGrid()) paintLines(static_cast<QPaintEvent*>(event)->region());
        return true;
    }

  private:
    // The lines the view draws in each rectangle repainted, cut to the rows and columns: one
    // under each row, one right of each column.
    void paintLines(const QRegion& region) const {
        const QHeaderView* rows = grid_->verticalHeader();
        const QHeaderView* columns = grid_->horizontalHeader();
        if (rows->count() == 0 || columns->count() == 0) return;
        QStyleOptionViewItem option;
        option.initFrom(grid_);
        const QColor colour =
            QColor::fromRgba(QRgb(grid_->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, grid_)));
        QPainter painter(grid_->viewport());
        const int lastY = rows->length() - rows->offset() - 1;
        const int lastX = columns->length() - columns->offset() - 1;
        for (QRect area : region) {
            area.setBottom(qMin(area.bottom(), lastY));
            area.setRight(qMin(area.right(), lastX));
            if (!area.isValid()) continue;
            const int top = rows->visualIndexAt(area.top());
            int bottom = rows->visualIndexAt(area.bottom());
            if (bottom < 0) bottom = rows->count() - 1;
            if (top < 0 || top > bottom) continue;
            while (bottom > 0 && rows->isSectionHidden(rows->logicalIndex(bottom))) --bottom;
            for (int v = top; v <= bottom; ++v) {
                const int row = rows->logicalIndex(v);
                if (rows->isSectionHidden(row)) continue;
                const int y = grid_->rowViewportPosition(row) + grid_->rowHeight(row) - 1;
                painter.fillRect(QRect(area.left(), y, area.width(), 1), colour);
            }
            int left = columns->visualIndexAt(area.left());
            int right = columns->visualIndexAt(area.right());
            if (left < 0) left = 0;
            if (right < 0) right = columns->count() - 1;
            for (int h = left; h <= right; ++h) {
                const int column = columns->logicalIndex(h);
                if (columns->isSectionHidden(column)) continue;
                const int x = grid_->columnViewportPosition(column) + grid_->columnWidth(column) - 1;
                for (int y = area.top(); y <= area.bottom(); y += kBandHeight)
                    painter.fillRect(QRect(x, y, 1, qMin(kBandHeight, area.bottom() + 1 - y)), colour);
            }
        }
    }

    QTableView* grid_;
};

}  // namespace

void fillGridLines(QTableView* grid) {
    QStyleOptionViewItem option;
    option.initFrom(grid);
    if (grid->gridStyle() != Qt::SolidLine || grid->layoutDirection() != Qt::LeftToRight ||
        grid->style()->styleHint(QStyle::SH_Table_AlwaysDrawLeftTopGridLines, &option, grid))
        return;
    new FilledGrid(grid);
}

}  // namespace ui
