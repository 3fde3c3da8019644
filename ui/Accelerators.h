#pragma once
// Alt+letter in a window does one thing with one press. The captions are the system's own, so
// several controls of a window may underline the same letter; the press goes to one of them:
//   1. the window's own buttons (pressed at once),
//   2. then its labelled boxes and group boxes (the focus moves there),
//   3. then the menus of its menu bar (the menu opens);
// among controls of one kind, to the first in tab order. Only what the window shows counts: the
// buttons of a hidden panel leave their letter to the menu bar. The others stay reachable with
// Tab and Enter (and the menu bar with F10 where the window offers it).
#include <QString>
#include <QVector>

class QAction;
class QWidget;

namespace ui {

// The letter a caption underlines ("Rá&dio" -> D), upper case; null when none.
QChar acceleratorLetter(const QString& caption);

struct AcceleratorHolder {
    enum Kind { Button, Box, Menu };  // in order of precedence
    Kind kind;
    QWidget* caption;         // what shows the letter: the button, label, group box or menu bar
    QWidget* target;          // what the press goes to: the button, the label's box, the group box
    QAction* menu = nullptr;  // the menu bar's entry, for a menu
};

// Everything window shows with Alt+letter now, the one that wins first.
QVector<AcceleratorHolder> acceleratorHolders(QWidget* window, QChar letter);
// The letters window shows now, each once, upper case, in alphabetical order.
QString acceleratorLetters(QWidget* window);
// Does what Alt+letter does in window; false when nothing there shows that letter.
bool triggerAccelerator(QWidget* window, QChar letter);

// Installs the rule for every window of the application; later calls do nothing.
void installAcceleratorRule();

}  // namespace ui
