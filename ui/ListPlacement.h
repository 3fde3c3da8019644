#pragma once
// A pick list floats over the window right under its box, wherever the layout has put the box.
class QWidget;

namespace ui {

// Each time list is shown it is placed under box, at least minimumWidth wide, height high, and
// raised over the controls below. The list is moved onto a layer of its own, a child of its
// former parent, so that showing and hiding it never lays the window out again.
void keepUnderBox(QWidget* list, QWidget* box, int minimumWidth, int height);

}  // namespace ui
