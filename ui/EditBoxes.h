#pragma once
#include <QVector>

class QLineEdit;
class QWidget;

namespace ui {

// The window's own edit boxes (not those inside combo boxes or date pickers), in creation order.
QVector<QLineEdit*> editBoxes(QWidget* window);

// Empties every edit box of the window at once; each box's change handlers run.
void clearEditBoxes(QWidget* window);

}  // namespace ui
