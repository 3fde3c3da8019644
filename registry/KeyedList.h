#pragma once
// The small registries' lists: read again with the row of a key made current.
class CommandDataSet;
class QTableView;

namespace registrylist {

// Reopens rows and makes current the grid's row whose first column holds key (none for 0).
void showList(QTableView* grid, CommandDataSet& rows, int key);

}  // namespace registrylist
