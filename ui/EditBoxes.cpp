#include "ui/EditBoxes.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>

namespace ui {

QVector<QLineEdit*> editBoxes(QWidget* window) {
    QVector<QLineEdit*> boxes;
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        QObject* owner = box->parent();
        if (qobject_cast<QComboBox*>(owner) || qobject_cast<QAbstractSpinBox*>(owner)) continue;
        boxes << box;
    }
    return boxes;
}

void clearEditBoxes(QWidget* window) {
    for (QLineEdit* box : editBoxes(window)) box->clear();
}

}  // namespace ui
