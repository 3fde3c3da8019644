/*
 * Rereads a list and restores the row by key; grid and rows must share the same row order.
 */
#include "registry/KeyedList.h"

#include <QTableView>

#include "data/DataSet.h"

namespace registrylist {

void showList(QTableView* grid, CommandDataSet& rows, int key) {
    rows.close();
    rows.open();
    for (int row = 0; key && row < rows.recordCount(); ++row)
        if (rows.valueAt(row, 0).toInt() == key) grid->setCurrentIndex(grid->model()->index(row, 0));
}

}  // namespace registrylist
