/*
 * Gives plain labels a click action through an event filter, as QLabel has no clicked signal, and
 * puts the list grids into one common read-only setup.
 */
#include "registry/ListHelpers.h"

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QTableView>

#include "ui/ErrorHandler.h"

namespace registry {

// The label is also the parent, so the filter lives exactly as long as the label and the caller
// need not keep it.
LabelClick::LabelClick(QLabel* label, std::function<void()> fn) : QObject(label), fn_(std::move(fn)) {
    label->installEventFilter(this);
    label->setCursor(Qt::PointingHandCursor);
}

bool LabelClick::eventFilter(QObject*, QEvent* event) {
    // Returning false lets other events reach the label.
    if (event->type() != QEvent::MouseButtonRelease ||
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return false;
    ui::guarded(fn_);
    return true;
}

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

}  // namespace registry
