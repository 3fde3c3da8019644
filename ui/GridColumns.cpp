#include "ui/GridColumns.h"

#include <QAbstractItemModel>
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

int declaredWidth(const QTableView* grid, int column) {
    const auto* model = qobject_cast<const DataSetModel*>(grid->model());
    if (!model || column >= model->gridColumns().size()) return 0;
    return model->gridColumns()[column].width;
}

}  // namespace

void fitGridColumns(QTableView* grid) {
    QAbstractItemModel* model = grid->model();
    if (!model) return;
    QHeaderView* header = grid->horizontalHeader();
    header->setStretchLastSection(true);
    const int longest = grid->fontMetrics().averageCharWidth() * kLongestColumnChars;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid->isColumnHidden(c)) continue;
        const int title = header->sectionSizeHint(c);
        const int cells = static_cast<const QAbstractItemView*>(grid)->sizeHintForColumn(c);
        grid->setColumnWidth(c, std::max({declaredWidth(grid, c), title, qMin(cells, longest)}));
    }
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
