/*
 * Sets the title font and row colours of report grids, and reads integers out of their rows. The
 * row colours work through two callbacks given to the model, which run the rule and look up the
 * palette at each call, so a change of data or theme needs no new setup.
 */
#include "reports/GridStyle.h"

#include <QHeaderView>
#include <QPointer>
#include <QTableView>

#include "data/DataSetModel.h"
#include "ui/PaletteShades.h"

namespace reports {

void boldItalicTitles(QTableView* grid) {
    QFont font = grid->horizontalHeader()->font();
    font.setBold(true);
    font.setItalic(true);
    grid->horizontalHeader()->setFont(font);
}

void shadeRows(DataSetModel& model, QTableView* grid, ShadeRule rule) {
    // The callbacks are held by the model and can outlive the grid, so they test this guarded
    // pointer before reading its palette.
    QPointer<QTableView> view(grid);
    model.setRowBackground([view, rule](const DataSet& ds, int row) -> QColor {
        if (!view) return {};
        return shadeColor(rule(ds, row), view->palette());
    });
    // The text of a shaded row in a colour that reads on the shade, whatever the theme.
    model.setRowForeground([view, rule](const DataSet& ds, int row) -> QColor {
        if (!view) return {};
        const QColor shade = shadeColor(rule(ds, row), view->palette());
        return shade.isValid() ? ui::readableTextOn(shade, view->palette()) : QColor();
    });
}

qint64 rowInteger(const DataSet& ds, int visibleRow, const QString& column) {
    const int c = ds.columnIndex(column);
    return c < 0 ? 0 : ds.valueAt(visibleRow, c).toLongLong();
}

}  // namespace reports
