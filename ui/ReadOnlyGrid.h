#pragma once
class QTableView;
class QAbstractItemModel;

namespace ui {

// A grid that shows rows and never edits them; whole rows selected, one at a time, columns
// fitted to the rows after every read (ui/GridColumns.h).
void setUpGrid(QTableView* grid, QAbstractItemModel* model);

}  // namespace ui
