#pragma once
// The look the report windows give their grids.
#include <QColor>
#include <functional>

#include "reports/StatisticsRules.h"

class DataSet;
class DataSetModel;
class QTableView;

namespace reports {

// Column titles in bold italic.
void boldItalicTitles(QTableView* grid);

// Paints each row the rule gives with the grid's palette, its text in a colour readable on the
// shade; selected cells keep the grid's look.
using ShadeRule = std::function<RowShade(const DataSet&, int visibleRow)>;
void shadeRows(DataSetModel& model, QTableView* grid, ShadeRule rule);

// The integer value of a row's column, 0 when absent or null.
qint64 rowInteger(const DataSet& ds, int visibleRow, const QString& column);

}  // namespace reports
