/*
 * Answers Alt+letter by searching the window's widgets at the moment of the press, so nothing is
 * registered per control and a changed caption counts at once. The application-wide event filter
 * picks out the key, acceleratorHolders ranks the controls showing that letter, and
 * triggerAccelerator acts on the first. One press can reach the filter twice, as ShortcutOverride,
 * which it only claims, and as KeyPress, which it acts on; each time the holders are looked up
 * afresh.
 */
#include "ui/Accelerators.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <algorithm>
#include <climits>

namespace ui {

namespace {

// isVisibleTo leaves out whether the window itself is on screen, and comparing window() keeps out
// the widgets of dialogs that are children of this window.
bool shown(const QWidget* w, const QWidget* window) {
    return w->window() == window && w->isVisibleTo(window) && w->isEnabled();
}

// Position of each widget in the window's tab order.
QHash<const QWidget*, int> tabPositions(QWidget* window) {
    QHash<const QWidget*, int> at;
    int i = 0;
    // The focus chain is a ring, so coming back to the window ends the walk.
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (!at.contains(w)) at.insert(w, i++);
    return at;
}

// Looks through nested children too and keeps the one with the lowest tab position; null when
// nothing shown in the box takes Tab.
QWidget* firstFocusableChild(QWidget* box, const QHash<const QWidget*, int>& tab) {
    QWidget* first = nullptr;
    for (QWidget* w : box->findChildren<QWidget*>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !shown(w, box->window())) continue;
        if (!first || tab.value(w) < tab.value(first)) first = w;
    }
    return first;
}

class AcceleratorRule : public QObject {
  public:
    explicit AcceleratorRule(QObject* parent) : QObject(parent) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) || !watched->isWidgetType())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // An exact match: Alt with Shift or Ctrl, or with a keypad digit, which carries its own
        // modifier, passes through untouched.
        if (key->modifiers() != Qt::AltModifier) return false;
        const QChar letter = keyLetter(*key);
        if (letter.isNull()) return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        // An open menu is a popup window and keeps its own letters. With no holder the key goes on
        // to Qt as usual.
        if (!window || window->windowType() == Qt::Popup || acceleratorHolders(window, letter).isEmpty())
            return false;
        // Claimed as a key of the window's own, so Qt's shortcut map never sees it (two captions
        // with one letter would only move the focus between them), then acted on as it arrives.
        if (type == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        triggerAccelerator(window, letter);
        return true;
    }

  private:
    static QChar keyLetter(const QKeyEvent& key) {
        const int k = key.key();
        // Qt's codes for these keys equal the upper-case characters, so Key_D gives D whatever
        // text the event carries. Other letters, such as ç, are taken from the text.
        if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return QChar(k);
        const QString text = key.text();
        return text.size() == 1 && text[0].isLetterOrNumber() ? text[0].toUpper() : QChar();
    }
};

}  // namespace

QChar acceleratorLetter(const QString& caption) {
    // Stops one short of the end, so a trailing '&' names no letter. In "A && &B" the pair is
    // skipped and the result is B.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (caption[i + 1] == u'&') {
            ++i;  // "&&" is an ampersand
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return {};
}

QVector<AcceleratorHolder> acceleratorHolders(QWidget* window, QChar letter) {
    letter = letter.toUpper();
    const QHash<const QWidget*, int> tab = tabPositions(window);
    QVector<AcceleratorHolder> found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!shown(w, window)) continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (acceleratorLetter(button->text()) == letter)
                found.push_back({AcceleratorHolder::Button, w, w});
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            QWidget* box = label->buddy();
            // A label counts only while its buddy is shown as well, since the focus has to land
            // there.
            if (box && shown(box, window) && acceleratorLetter(label->text()) == letter)
                found.push_back({AcceleratorHolder::Box, w, box});
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            // A group box is entered through its first focusable child; one without such a child
            // holds no letter.
            QWidget* first = firstFocusableChild(group, tab);
            if (first && acceleratorLetter(group->title()) == letter)
                found.push_back({AcceleratorHolder::Box, w, first});
        } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            for (QAction* entry : bar->actions())
                if (entry->menu() && entry->isVisible() && entry->isEnabled() &&
                    acceleratorLetter(entry->text()) == letter)
                    found.push_back({AcceleratorHolder::Menu, w, w, entry});
        }
    }
    // Ties keep the order in which they were found: two entries of one menu bar share their
    // target, so the earlier entry wins.
    std::stable_sort(found.begin(), found.end(),
                     [&tab](const AcceleratorHolder& a, const AcceleratorHolder& b) {
                         if (a.kind != b.kind) return a.kind < b.kind;
                         // A target outside the focus chain has no position and goes last among
                         // its kind.
                         return tab.value(a.target, INT_MAX) < tab.value(b.target, INT_MAX);
                     });
    return found;
}

QString acceleratorLetters(QWidget* window) {
    QString letters;
    for (char16_t c = u'0'; c <= u'Z'; ++c) {
        const QChar letter(c);
        // The range from 0 to Z also runs over punctuation such as ':' and '@', which is dropped
        // here.
        if (letter.isLetterOrNumber() && !acceleratorHolders(window, letter).isEmpty()) letters += letter;
    }
    return letters;
}

bool triggerAccelerator(QWidget* window, QChar letter) {
    const QVector<AcceleratorHolder> holders = acceleratorHolders(window, letter);
    if (holders.isEmpty()) return false;
    const AcceleratorHolder& winner = holders.first();
    // Reached from the keyboard: the control shows its focus.
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    switch (winner.kind) {
        case AcceleratorHolder::Button: {
            auto* button = static_cast<QAbstractButton*>(winner.target);
            // Leaving the box the operator was in runs its exit rules first, as a click would.
            if (button->focusPolicy() != Qt::NoFocus) button->setFocus(Qt::ShortcutFocusReason);
            // Moving the focus may have run handlers that hid or disabled the button, so it is
            // checked again; if it is gone from view the click is dropped, yet the press still
            // counts as handled.
            if (shown(button, window)) button->click();
            break;
        }
        case AcceleratorHolder::Box:
            winner.target->setFocus(Qt::ShortcutFocusReason);
            break;
        case AcceleratorHolder::Menu:
            static_cast<QMenuBar*>(winner.caption)->setActiveAction(winner.menu);
            break;
    }
    return true;
}

void installAcceleratorRule() {
    static QObject* installed = nullptr;
    // Without an application object nothing is marked as installed, so a later call can still do
    // it.
    if (installed || !qApp) return;
    installed = new AcceleratorRule(qApp);
    qApp->installEventFilter(installed);
}

}  // namespace ui
