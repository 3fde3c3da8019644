#pragma once
// Every grid saves what it shows as a CSV file: "Exportar para CSV…" in its context menu and
// Ctrl+Shift+E while it has the focus. One application-wide hook reaches every grid, so no
// window wires it by hand.
#include <QString>

#include "ui/CsvWriter.h"

class QApplication;
class QTableView;

namespace ui {

inline const QString kExportCsvText = QStringLiteral("Exportar para CSV…");

// The rows and columns the grid shows (its filter applied, hidden ones left out), in the order
// it shows them, headed by its column titles.
csv::Table gridTable(const QTableView& grid);

// Asks for the file (suggested: a name, placed in the documents folder) and writes the table
// there, adding ".csv" when the name has no such ending. False when the operator cancelled;
// AppError when the file cannot be written.
bool exportCsv(const csv::Table& table, const QString& suggestedName);

// A file name from a window caption: up to its first ':', without characters no file may hold.
QString csvFileName(const QString& caption);

// Gives the grid its export entry and shortcut; once per grid, however often it is called.
void attachGridExport(QTableView* grid);

// Attaches the export to every grid the application polishes or shows from now on (the date
// pickers' calendar tables excepted).
void installGridExport(QApplication& app);

}  // namespace ui
