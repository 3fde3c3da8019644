/*
 * Shows the call queue as a list with a title above and a status line below, and turns the
 * operator's keys and double clicks into takeRequested and removeRequested. It changes no call
 * itself: whoever receives those signals acts on the row they carry. While the model has rows, a
 * one-second timer calls its refreshTimes, whose dataChanged makes the list draw the new times.
 */
#include "callerid/CallQueueWidget.h"

#include <QLabel>
#include <QListView>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "callerid/CallQueueModel.h"

namespace callerid {

CallQueueWidget::CallQueueWidget(CallQueueModel* model, QWidget* parent)
    : QWidget(parent),
      model_(model),
      list_(new QListView(this)),
      status_(new QLabel(this)),
      clock_(new QTimer(this)) {
    setObjectName(QStringLiteral("pnChamadasEspera"));
    auto* title = new QLabel(QStringLiteral("Chamadas em espera"), this);
    title->setObjectName(QStringLiteral("lblChamadasEspera"));
    list_->setObjectName(QStringLiteral("lstChamadasEspera"));
    list_->setModel(model_);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setWordWrap(true);
    list_->setSpacing(2);  // callers of two lines each, told apart at a glance
    // Reached by the mouse only: the call area's Tab and Enter order stays as it is.
    list_->setFocusPolicy(Qt::ClickFocus);
    status_->setObjectName(QStringLiteral("lblStatusIdentificador"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addWidget(list_, 1);
    layout->addWidget(status_);
    // The width stays put whatever the texts; long ones wrap in the list and the status line.
    setFixedWidth(220);

    // Shortcuts come before the window's own Enter rule, which would move the focus on.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        // Return and the keypad's Enter are separate keys in Qt, so each needs its shortcut.
        // WidgetShortcut limits them to when the list itself has the focus.
        auto* take = new QShortcut(key, list_, nullptr, nullptr, Qt::WidgetShortcut);
        connect(take, &QShortcut::activated, this, [this] {
            if (const int row = chosenRow(); row >= 0) emit takeRequested(row);
        });
    }
    auto* remove = new QShortcut(QKeySequence(Qt::Key_Delete), list_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(remove, &QShortcut::activated, this, [this] {
        // Unlike Enter, Delete has no fallback row: without a current one nothing is removed.
        if (list_->currentIndex().isValid()) emit removeRequested(list_->currentIndex().row());
    });
    connect(list_, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { emit takeRequested(index.row()); });

    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, model_, &CallQueueModel::refreshTimes);
    // Both signals arrive after the change, so rowCount is already the new count, and the timer
    // stops once the last row goes.
    auto follow = [this] {
        if (model_->rowCount() > 0)
            clock_->start();
        else
            clock_->stop();
    };
    connect(model_, &QAbstractItemModel::rowsInserted, this, follow);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, follow);
}

// The current row wins even if answered: with Answered, Waiting and row 0 current the result is 0,
// with none current it is 1. It is -1 when there is nothing to take.
int CallQueueWidget::chosenRow() const {
    const QModelIndex current = list_->currentIndex();
    return current.isValid() ? current.row() : model_->nextToTake();
}

void CallQueueWidget::setStatus(const QString& text) {
    status_->setText(text);
}

}  // namespace callerid
