#pragma once
// A type-ahead list is repainted on almost every keystroke, so it paints cheaply: each row's text
// (in the list's font and colours) laid out once and kept, at the style's own row height, and its
// scroll bar in bands short enough for the raster engine to fill on this thread (a taller gradient
// is split among helper threads, which costs more than it saves and waits on a busy machine).
class QListWidget;

namespace ui {

void paintForKeystrokes(QListWidget* list);

}  // namespace ui
