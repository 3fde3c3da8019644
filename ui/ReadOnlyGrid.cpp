/*
 * Sets a table view up to display a model's rows without editing, with one whole row selectable at
 * a time and columns kept fitted.
 */
#include "ui/ReadOnlyGrid.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

#include "ui/GridColumns.h"
namespace ui {

void setUpGrid(QTableView* grid, QAbstractItemModel* model) {
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->setWordWrap(false);
    keepGridColumnsFitted(grid);
}

}  // namespace ui
