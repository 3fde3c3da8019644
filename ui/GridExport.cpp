/*
 * An application-wide event filter notices table views as they are polished or shown and passes
 * each to attachGridExport, which adds one export action to it. Triggering the action reads the
 * grid into a csv::Table, makes a file name from the window's title and lets exportCsv ask for the
 * path and save. The filter and the action are found again by object name, so installing twice, or
 * showing a grid many times, adds nothing.
 */
#include "ui/GridExport.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTableView>

#include "ui/ErrorHandler.h"
#include "ui/SaveFileDialog.h"

namespace ui {

namespace {

const char* const kActionName = "ac_exportarCsv";
const char* const kHookName = "gridExportHook";

// A QCalendarWidget shows its days in a table view of its own, found here by walking up the
// parents.
bool isGrid(QTableView* view) {
    for (QObject* o = view->parent(); o; o = o->parent())
        if (qobject_cast<QCalendarWidget*>(o)) return false;
    return true;
}

class GridExportHook : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish || event->type() == QEvent::Show) {
            if (auto* view = qobject_cast<QTableView*>(watched); view && isGrid(view)) attachGridExport(view);
        }
        // The event is only observed; returning true would keep the view from being polished or
        // shown.
        return false;
    }
};

}  // namespace

csv::Table gridTable(const QTableView& grid) {
    csv::Table table;
    const QAbstractItemModel* model = grid.model();
    if (!model) return table;
    const QHeaderView* header = grid.horizontalHeader();
    QVector<int> columns;
    // Walks visual positions, so a column dragged to the front is exported first; the model is
    // then read by logical index.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!grid.isColumnHidden(logical)) columns << logical;
    }
    for (int c : columns) table.headings << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    for (int r = 0; r < model->rowCount(); ++r) {
        if (grid.isRowHidden(r)) continue;
        QStringList cells;
        for (int c : columns) cells << csv::cellText(model->index(r, c).data(Qt::DisplayRole));
        table.rows << cells;
    }
    return table;
}

QString csvFileName(const QString& caption) {
    // "Corridas 01/02: dia" is cut to "Corridas 01/02", the slash becomes a space, and the result
    // is "Corridas 01 02.csv". A caption with nothing left gives "grade.csv".
    QString name = caption.section(u':', 0, 0);
    static const QString forbidden = QStringLiteral("/\\*?\"<>|");
    for (QChar& c : name)
        if (forbidden.contains(c) || c < u' ') c = u' ';
    name = name.simplified();
    return (name.isEmpty() ? QStringLiteral("grade") : name) + QStringLiteral(".csv");
}

bool exportCsv(const csv::Table& table, const QString& suggestedName) {
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty()) documents = QDir::homePath();
    QString file = saveFileDialog().fileToSave(QStringLiteral("Exportar para CSV"),
                                               QDir(documents).filePath(suggestedName),
                                               QStringLiteral("Arquivos CSV (*.csv)"));
    if (file.isEmpty()) return false;
    // "lista.CSV" stays as it is, while "lista.txt" becomes "lista.txt.csv".
    if (!file.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) file += QStringLiteral(".csv");
    csv::save(table, file);
    return true;
}

void attachGridExport(QTableView* grid) {
    if (grid->findChild<QAction*>(kActionName, Qt::FindDirectChildrenOnly)) return;
    auto* action = new QAction(kExportCsvText, grid);
    action->setObjectName(kActionName);
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    // The shortcut works only with the focus inside this grid, so several grids in one window
    // don't compete for the same keys.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    grid->addAction(action);
    // A grid with a menu of its own keeps it; the entry is added to the default one.
    if (grid->contextMenuPolicy() == Qt::DefaultContextMenu)
        grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    QObject::connect(action, &QAction::triggered, grid, [grid] {
        // The grid and the title are read when the action runs, so the file follows the filter and
        // caption of that moment.
        guarded([grid] { exportCsv(gridTable(*grid), csvFileName(grid->window()->windowTitle())); });
    });
}

void installGridExport(QApplication& app) {
    if (app.findChild<QObject*>(kHookName, Qt::FindDirectChildrenOnly)) return;
    auto* hook = new GridExportHook(&app);
    hook->setObjectName(kHookName);
    app.installEventFilter(hook);
}

}  // namespace ui
