/*
 * An event filter on the label turns a left-button release into a guarded call of the stored
 * function and consumes it; other events pass on to the label.
 */
#include "ui/LabelClick.h"

#include <QLabel>
#include <QMouseEvent>

#include "ui/ErrorHandler.h"

namespace ui {

LabelClick::LabelClick(QLabel* label, std::function<void()> fn) : QObject(label), fn_(std::move(fn)) {
    label->installEventFilter(this);
    label->setCursor(Qt::PointingHandCursor);
}

bool LabelClick::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease ||
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return false;
    guarded(fn_);
    return true;
}

}  // namespace ui
