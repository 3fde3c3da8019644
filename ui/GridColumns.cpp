#include "ui/GridColumns.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <algorithm>

#include "data/DataSetModel.h"

namespace ui {

namespace {

// A remark or an address wider than this (in average characters) is cut at the grid's edge
// rather than pushing every other column out of sight.
constexpr int kLongestColumnChars = 45;
// Titles kept measured per header; a header that has shown more than these starts over.
constexpr int kMostTitles = 256;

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

}  // namespace

void fitGridColumns(QTableView* grid) {
    QAbstractItemModel* model = grid->model();
    if (!model) return;
    QHeaderView* header = grid->horizontalHeader();
    header->setStretchLastSection(true);
    const int longest = grid->fontMetrics().averageCharWidth() * kLongestColumnChars;
    QList<int> wanted(model->columnCount(), -1);
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid->isColumnHidden(c)) continue;
        const int title = titleWidth(header, c);
        const int cells = static_cast<const QAbstractItemView*>(grid)->sizeHintForColumn(c);
        wanted[c] = std::max({declaredWidth(grid, c), title, qMin(cells, longest)});
    }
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
}

}  // namespace ui
