#pragma once
// One rule for the width of every grid's columns and of the side lists: titles and cells shown
// whole where the window has room.
class QListWidget;
class QTableView;

namespace ui {

// Each column as wide as its title and the widest cell of the rows on screen, never narrower
// than the width the grid declares for it; a column of long texts (remarks, addresses) stops at
// a readable width, and the last column takes whatever room is left.
void fitGridColumns(QTableView* grid);
// Fits the columns now and again after every read of the grid's rows.
void keepGridColumnsFitted(QTableView* grid);

// For a grid of many columns that must read on a small screen: where the columns do not all fit
// its width, the columns of long texts (names, addresses, routes) give up room, down to the
// width at which their texts wrap whole onto the lines a row holds, so that the columns after
// them (a fare) come into sight. Never narrower than a title or 20 average characters.
void wrapLongColumns(QTableView* grid);

// A side list as wide as its longest entry (the layout may narrow it down to minimumWidth when
// the window has no room, and a longer entry then wraps onto more lines, never cut); call it
// when the entries change. With wholeUpTo, the list keeps its longest entry on one line up to
// that width, so a small window opens wide enough for it.
void fitListToEntries(QListWidget* list, int minimumWidth, int wholeUpTo = 0);

}  // namespace ui
