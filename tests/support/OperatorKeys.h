#pragma once
// A window driven as an operator drives it: typing into the box that has the focus, Enter to move
// on, Alt and a letter for the captions' accelerators.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "tests/support/TestApp.h"

namespace operatorkeys {

template <typename T = QLineEdit>
T* control(QWidget* window, const char* name) {
    auto* found = window->findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("no control %s", name);
    return found;
}
inline QString text(QWidget* window, const char* box) {
    return control(window, box)->text();
}
inline QString focused() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}
// Types into whatever has the focus, then Enter. A combo box takes the letters as the start of an
// entry, searched afresh as after the pause an operator makes between boxes.
inline void typeAndEnter(const QString& typed) {
    QWidget* w = QApplication::focusWidget();
    if (!w) qFatal("nothing has the focus");
    if (auto* combo = qobject_cast<QComboBox*>(w)) combo->view()->keyboardSearch(QString());
    if (!typed.isEmpty()) testsupport::typeText(w, typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}
inline void alt(QWidget* window, char letter) {
    QWidget* w = QApplication::focusWidget();
    QTest::keyClick(w ? w : window, letter, Qt::AltModifier);
}
// Opened, shown and active, as the menu leaves it.
template <typename W>
void show(W& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    window.activateWindow();
}

}  // namespace operatorkeys
