#include "ui/ReadOnlyGrid.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

namespace ui {

void setUpGrid(QTableView* grid, QAbstractItemModel* model) {
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->setWordWrap(false);
    // Fitted to the rows on screen after every read, so long names stay readable.
    QObject::connect(model, &QAbstractItemModel::modelReset, grid,
                     [grid] { grid->resizeColumnsToContents(); });
}

}  // namespace ui
