#include "ui/GridColumns.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QListWidget>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>

#include "data/DataSetModel.h"

namespace ui {

namespace {

// A remark or an address wider than this (in average characters) is cut at the grid's edge
// rather than pushing every other column out of sight.
constexpr int kLongestColumnChars = 45;
// Titles kept measured per header; a header that has shown more than these starts over.
constexpr int kMostTitles = 256;
// A grid that wraps its long texts narrows no column below this (in average characters).
constexpr int kNarrowestWrappedChars = 20;

// Dates, numbers and amounts never wrap: only a column of texts gives up room for the others.
bool holdsTexts(const QTableView* grid, int column) {
    const auto* model = qobject_cast<const DataSetModel*>(grid->model());
    if (!model || !model->dataSet()) return true;
    const int field = model->fieldIndex(column);
    return field >= 0 && !model->gridColumns()[column].currency &&
           model->dataSet()->columns().value(field).type == db::ColumnType::Text;
}

int declaredWidth(const QTableView* grid, int column) {
    const auto* model = qobject_cast<const DataSetModel*>(grid->model());
    if (!model || column >= model->gridColumns().size()) return 0;
    return model->gridColumns()[column].width;
}

// What the last fit set: the model, the widths and which column was the stretched last one.
struct LastFit {
    const QObject* model = nullptr;
    QList<int> widths;
    int column = -1;
    bool operator==(const LastFit&) const = default;
};

LastFit lastFit(const QTableView* grid) {
    return {grid->property("fittedWidthsOf").value<QObject*>(), grid->property("fittedWidths").value<QList<int>>(),
            grid->property("fittedLast").toInt()};
}

void rememberFit(QTableView* grid, const LastFit& fit) {
    grid->setProperty("fittedWidthsOf", QVariant::fromValue(const_cast<QObject*>(fit.model)));
    grid->setProperty("fittedWidths", QVariant::fromValue(fit.widths));
    grid->setProperty("fittedLast", fit.column);
}

// Everything a title's width is measured from, for a header without pictures in its titles.
struct TitleLook {
    const QStyle* style;
    QString text;
    QFont font;
    int alignment;
    bool sortIndicator;
    bool operator==(const TitleLook&) const = default;
};

size_t qHash(const TitleLook& l, size_t seed = 0) {
    return qHashMulti(seed, l.style, l.text, l.font, l.alignment, l.sortIndicator);
}

// The titles' widths a header measured: the titles stay while the rows change.
class TitleWidths : public QObject {
  public:
    using QObject::QObject;
    QHash<TitleLook, int> widths;
};

int titleWidth(QHeaderView* header, int column) {
    const QAbstractItemModel* model = header->model();
    if (model->headerData(column, Qt::Horizontal, Qt::DecorationRole).isValid())
        return header->sectionSizeHint(column);
    auto* measured = static_cast<TitleWidths*>(header->property("titleWidths").value<QObject*>());
    if (!measured) {
        measured = new TitleWidths(header);
        header->setProperty("titleWidths", QVariant::fromValue<QObject*>(measured));
    }
    const QVariant font = model->headerData(column, Qt::Horizontal, Qt::FontRole);
    const TitleLook look{header->style(), model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                         font.isValid() ? qvariant_cast<QFont>(font) : header->font(),
                         model->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
                         header->isSortIndicatorShown()};
    if (const auto found = measured->widths.constFind(look); found != measured->widths.constEnd()) return *found;
    if (measured->widths.size() >= kMostTitles) measured->widths.clear();
    return *measured->widths.insert(look, header->sectionSizeHint(column));
}

// The narrowest width (margins included) at which text, wrapped at its word breaks as the style
// wraps a cell, takes at most `lines` lines with no word running over.
int wrappedWidth(const QString& text, const QFont& font, int lines, int margins) {
    const auto fits = [&](int width) {
        QTextLayout layout(text, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        int taken = 0;
        bool over = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            over = over || line.naturalTextWidth() > width;
            ++taken;
        }
        layout.endLayout();
        return !over && taken <= lines;
    };
    int narrow = 1, wide = qCeil(QFontMetricsF(font).horizontalAdvance(text)) + 1;
    if (!fits(wide)) return wide + margins;
    while (narrow < wide) {
        const int mid = (narrow + wide) / 2;
        if (fits(mid))
            wide = mid;
        else
            narrow = mid + 1;
    }
    return wide + margins;
}

// The rows on screen; for a grid not shown yet, the first rows, as many as its screen's
// height holds. Never every row: Qt's own measure reads a thousand rows of each column, and all
// of a hidden grid's, a quarter of a second for the customer list (bench_customers,
// customer_list_window_ms).
std::pair<int, int> rowsOnScreen(const QTableView* grid) {
    const int rows = grid->model()->rowCount(grid->rootIndex());
    if (rows == 0) return {0, -1};
    if (!grid->isVisible()) {
        const QScreen* screen = grid->screen();
        const int height = screen ? screen->availableGeometry().height() : 1080;
        const int rowHeight = qMax(1, grid->verticalHeader()->defaultSectionSize());
        return {0, qMin(rows - 1, height / rowHeight)};
    }
    const int first = qMax(0, grid->rowAt(0));
    const int last = grid->rowAt(grid->viewport()->height() - 1);
    return {first, last < 0 ? rows - 1 : last};
}

// The widest cell of the column among the rows on screen, grid line included.
int cellsWidth(const QTableView* grid, int column) {
    grid->ensurePolished();
    const auto [first, last] = rowsOnScreen(grid);
    int widest = 0;
    for (int r = first; r <= last; ++r) {
        if (grid->isRowHidden(r)) continue;
        widest = qMax(widest, grid->sizeHintForIndex(grid->model()->index(r, column, grid->rootIndex())).width());
    }
    return grid->showGrid() ? widest + 1 : widest;
}

// The long-text columns of a wrapping grid give up room until every column fits its width, or
// until each is down to the narrowest width at which its texts on screen still read whole.
void shareRoomWithLongColumns(QTableView* grid, QList<int>& wanted, const QList<int>& least) {
    const int room = grid->viewport()->width();
    qint64 total = 0;
    for (int w : wanted) total += qMax(w, 0);
    if (room <= 0 || total <= room) return;
    const int gridLine = grid->showGrid() ? 1 : 0;
    const int lines = (grid->verticalHeader()->defaultSectionSize() - gridLine) / grid->fontMetrics().height();
    if (lines < 2) return;
    const int margins =
        2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + gridLine;
    const int narrowest = grid->fontMetrics().averageCharWidth() * kNarrowestWrappedChars;
    const auto [first, last] = rowsOnScreen(grid);
    QList<int> floor(wanted.size(), -1);
    for (int c = 0; c < wanted.size(); ++c) {
        // Short, made wide by its title, or no text.
        if (wanted[c] <= qMax(least[c], narrowest) || !holdsTexts(grid, c)) continue;
        floor[c] = qMax(least[c], narrowest);
        for (int r = first; r <= last && floor[c] < wanted[c]; ++r) {
            const QModelIndex cell = grid->model()->index(r, c, grid->rootIndex());
            const QVariant font = cell.data(Qt::FontRole);
            floor[c] = qMax(floor[c], wrappedWidth(cell.data().toString(),
                                                   font.isValid() ? qvariant_cast<QFont>(font) : grid->font(),
                                                   lines, margins));
        }
        floor[c] = qMin(floor[c], wanted[c]);
    }
    // The widest long columns give up room first, all down to one cap: the largest that fits.
    const auto totalAt = [&](int cap) {
        qint64 sum = 0;
        for (int c = 0; c < wanted.size(); ++c)
            sum += floor[c] < 0 ? qMax(wanted[c], 0) : qMax(floor[c], qMin(wanted[c], cap));
        return sum;
    };
    int low = 0, high = *std::max_element(wanted.begin(), wanted.end());
    while (low < high) {
        const int cap = (low + high + 1) / 2;
        if (totalAt(cap) <= room)
            low = cap;
        else
            high = cap - 1;
    }
    for (int c = 0; c < wanted.size(); ++c)
        if (floor[c] >= 0) wanted[c] = qMax(floor[c], qMin(wanted[c], low));
}

}  // namespace

void fitGridColumns(QTableView* grid) {
    QAbstractItemModel* model = grid->model();
    if (!model) return;
    QHeaderView* header = grid->horizontalHeader();
    header->setStretchLastSection(true);
    const int longest = grid->fontMetrics().averageCharWidth() * kLongestColumnChars;
    QList<int> wanted(model->columnCount(), -1);
    QList<int> least(model->columnCount(), -1);  // the declared width and the title's
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid->isColumnHidden(c)) continue;
        least[c] = qMax(declaredWidth(grid, c), titleWidth(header, c));
        const int cells = cellsWidth(grid, c);
        wanted[c] = qMax(least[c], qMin(cells, longest));
    }
    if (grid->property("wrapsLongColumns").toBool()) shareRoomWithLongColumns(grid, wanted, least);
    int lastColumn = -1;
    for (int c = 0; c < wanted.size(); ++c)
        if (wanted[c] >= 0 && (lastColumn < 0 || header->visualIndex(c) > header->visualIndex(lastColumn)))
            lastColumn = c;
    // The stretched last column, set to its fitted width, is stretched back by the header: a
    // refit to the widths of the last one would repaint the header (and the cells after it) for
    // nothing.
    const LastFit fit{model, wanted, lastColumn};
    if (lastFit(grid) == fit) {
        bool same = true;
        for (int c = 0; same && c < wanted.size(); ++c)
            same = c == lastColumn || wanted[c] < 0 || grid->columnWidth(c) == wanted[c];
        if (same) return;
    }
    for (int c = 0; c < wanted.size(); ++c)
        if (wanted[c] >= 0) grid->setColumnWidth(c, wanted[c]);
    rememberFit(grid, fit);
}

void keepGridColumnsFitted(QTableView* grid) {
    fitGridColumns(grid);
    QAbstractItemModel* model = grid->model();
    // A grid that switches between models is followed once per model.
    if (!model || grid->property("fittedModel").value<QObject*>() == model) return;
    grid->setProperty("fittedModel", QVariant::fromValue<QObject*>(model));
    const auto fit = [grid, model] {
        if (grid->model() == model) fitGridColumns(grid);
    };
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, fit);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, grid, fit);
}

namespace {

// The room the long columns share is the grid's width: a wider or narrower grid is fitted again.
class RefitOnWidth : public QObject {
  public:
    explicit RefitOnWidth(QTableView* grid) : QObject(grid), grid_(grid) {
        grid->viewport()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            const auto* resize = static_cast<QResizeEvent*>(event);
            if (resize->size().width() != resize->oldSize().width()) fitGridColumns(grid_);
        }
        return false;
    }

  private:
    QTableView* grid_;
};

}  // namespace

void wrapLongColumns(QTableView* grid) {
    grid->setWordWrap(true);
    if (!grid->property("wrapsLongColumns").toBool()) new RefitOnWidth(grid);
    grid->setProperty("wrapsLongColumns", true);
    fitGridColumns(grid);
}

void fitListToEntries(QListWidget* list, int minimumWidth, int wholeUpTo) {
    int widest = 0;
    const QFontMetrics metrics = list->fontMetrics();
    for (int i = 0; i < list->count(); ++i)
        widest = qMax(widest, metrics.horizontalAdvance(list->item(i)->text()));
    // Room for the frame, the item's margins and a vertical scroll bar when the list is long.
    const int chrome = 2 * list->frameWidth() + 2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) +
                       list->verticalScrollBar()->sizeHint().width() + 8;
    const int whole = qMax(minimumWidth, widest + chrome);
    list->setMinimumWidth(wholeUpTo > 0 ? qBound(minimumWidth, whole, wholeUpTo) : minimumWidth);
    list->setMaximumWidth(whole);
    // Narrowed by the window, an entry goes on over a second line rather than being cut: a
    // courier's name is read whole on the smallest screen. The list lays its entries out again
    // whenever its width changes; shaded in turns, a second line reads as its entry's own.
    list->setWordWrap(true);
    list->setAlternatingRowColors(true);
}

}  // namespace ui
