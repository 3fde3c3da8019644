#pragma once
// A table view draws its grid with the painter's line stroker, pixel by pixel: the lines under
// the rows of a wide grid cost more than all of its cells copied from their pictures. The grid of
// a view repainted on every keystroke (the caller's last orders) is drawn here instead, each line
// filled as one rectangle, on the very pixels and in the colour the view's own grid takes. The
// view keeps its grid on (its cells keep their room for the lines) with the lines' pen off.
class QTableView;

namespace ui {

// For a solid grid laid out left to right; any other is left as it is.
void fillGridLines(QTableView* grid);

}  // namespace ui
