#pragma once
// A type-ahead list is repainted on almost every keystroke, so it paints cheaply: each row's text
// (in the list's font and colours) laid out once and kept, at the style's own row height.
class QListWidget;

namespace ui {

void paintForKeystrokes(QListWidget* list);

}  // namespace ui
