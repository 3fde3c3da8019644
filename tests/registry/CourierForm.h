#pragma once
// The courier registry window driven as an operator drives it: typing into the box that has the
// focus, Enter to move on, Alt and a letter for the captions' accelerators.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "tests/support/TestApp.h"

namespace courierform {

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
// Types into whatever has the focus, then Enter. A combo box takes each letter as the start of an
// entry, as it does after the pause an operator makes between boxes.
inline void typeAndEnter(const QString& typed) {
    QWidget* w = QApplication::focusWidget();
    if (!w) qFatal("nothing has the focus");
    const int interval = QApplication::keyboardInputInterval();
    if (qobject_cast<QComboBox*>(w)) QApplication::setKeyboardInputInterval(0);
    if (!typed.isEmpty()) testsupport::typeText(w, typed);
    QApplication::setKeyboardInputInterval(interval);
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

// The boxes of a new courier walked through in the window's order, from the name on (the number
// looked up already): every box the registry needs, some left empty.
inline void typeNewCourier(const QString& nome) {
    for (const QString& typed : {nome, QStringLiteral("N"), QStringLiteral("D"), QStringLiteral("30,50"),
                                 QStringLiteral("S"), QStringLiteral("7133334444"), QString(),
                                 QStringLiteral("antonio@exemplo.com"), QStringLiteral("123.456.789-00"),
                                 QStringLiteral("1234567"), QStringLiteral("ssp"), QStringLiteral("20051985"),
                                 QStringLiteral("C"), QStringLiteral("josé"), QStringLiteral("maria"),
                                 QStringLiteral("01234567890"), QStringLiteral("a"), QStringLiteral("31122012"),
                                 QStringLiteral("2"), QStringLiteral("rua das flores"), QStringLiteral("10"),
                                 QString(), QStringLiteral("centro"), QStringLiteral("40000000"),
                                 QStringLiteral("salvador"), QStringLiteral("ba"), QStringLiteral("H"),
                                 QStringLiteral("P"), QStringLiteral("2008"), QStringLiteral("jka-1234"), QString(),
                                 QString(), QStringLiteral("sem restrições")})
        typeAndEnter(typed);
}

}  // namespace courierform
