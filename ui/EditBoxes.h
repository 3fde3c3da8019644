#pragma once
#include <QVector>

class QLineEdit;
class QWidget;

namespace ui {

// The window's own edit boxes (not those inside combo boxes or date pickers), in creation order.
QVector<QLineEdit*> editBoxes(QWidget* window);

// Empties every edit box of the window at once; each box's change handlers run.
void clearEditBoxes(QWidget* window);

// The window's edit boxes paint their frame and background from a picture the style drew once
// for each size and state: a window whose boxes are refilled on every keystroke (the caller's
// data) repaints them without drawing every rounded frame again. They look just the same.
void paintBoxFramesFromCache(QWidget* window);

}  // namespace ui
