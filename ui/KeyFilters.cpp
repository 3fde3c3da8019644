/*
 * Keyboard rules are applied by two kinds of event filter. BoxInputFilter sits on one edit box and
 * rewrites what is typed or pasted there; KeyPreview sits on the application and offers the keys
 * of one window to a handler. The Enter and Esc rules are such handlers, and moveFocusOnEnter
 * tries pressButtonOnEnter before it asks nextInTabOrder for a target. Each filter is created as a
 * child of its box or window and is deleted with it.
 */
#include "ui/KeyFilters.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

// Compares with '0' to '9' rather than using isDigit, which also accepts digits of other scripts.
// "12a-3" gives "123".
QString digitsOnly(const QString& text) {
    QString digits;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9') digits += c;
    return digits;
}

namespace {

// Rewrites or discards what is typed or pasted into one box. Programmatic setText is untouched.
class BoxInputFilter : public QObject {
  public:
    using Rewrite = std::function<QString(const QString&)>;
    BoxInputFilter(QLineEdit* box, Rewrite rewrite) : QObject(box), box_(box), rewrite_(std::move(rewrite)) {
        box->installEventFilter(this);
        // Paste and drop bypass key events; keep input to the keyboard and the paste keys.
        box->setContextMenuPolicy(Qt::NoContextMenu);
        box->setAcceptDrops(false);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // While reentered_ is set, the replacement key sent below passes through; otherwise it
        // would be filtered again.
        if (watched != box_ || event->type() != QEvent::KeyPress || reentered_) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste)) {
            // insert works from code even on a read-only box, hence the check. It replaces the
            // selection, as a normal paste does.
            if (!box_->isReadOnly()) box_->insert(rewrite_(QApplication::clipboard()->text()));
            return true;
        }
        const QString text = key->text();
        if (text.isEmpty() || !text.at(0).isPrint()) return false;  // editing and control keys
        // An accelerator or shortcut (Alt+D, Ctrl+L) is not typing: the box leaves it alone too.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return true;
        const QString rewritten = rewrite_(text);
        // In a digit box "5" is unchanged and the original event goes on, while "x" becomes empty
        // and is swallowed. In an upper-case box "a" is sent again as "A".
        if (rewritten == text) return false;
        if (!rewritten.isEmpty()) {
            QKeyEvent replacement(key->type(), key->key(), key->modifiers(), rewritten, key->isAutoRepeat(),
                                  ushort(key->count()));
            reentered_ = true;
            QCoreApplication::sendEvent(box_, &replacement);
            reentered_ = false;
        }
        return true;
    }

  private:
    QLineEdit* box_;
    Rewrite rewrite_;
    bool reentered_ = false;
};

bool isEditOrList(QWidget* w) {
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractItemView*>(w) ||
           qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w);
}

bool isEnter(QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

}  // namespace

void makeDigitOnly(QLineEdit* box) {
    new BoxInputFilter(box, digitsOnly);
}

void makeUpperCase(QLineEdit* box) {
    new BoxInputFilter(box, [](const QString& text) { return text.toUpper(); });
}

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window), window_(window), handler_(std::move(handler)) {
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview() {
    // The application object may already be gone when the window is destroyed.
    if (qApp) qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* receiver = static_cast<QWidget*>(watched);
    // The filter sees the keys of the whole application, so those of other windows, dialogs over
    // this one included, are left alone. A key its control ignores is offered to the parent
    // widgets, so the handler can meet it again with a parent as receiver.
    if (receiver->window() != window_) return false;
    return handler_(receiver, static_cast<QKeyEvent*>(event));
}

QWidget* nextInTabOrder(QWidget* from) {
    QWidget* window = from->window();
    // The focus chain is a ring: coming back to from means nothing else qualified. A widget with a
    // focus proxy is skipped, since focus given to it would land elsewhere.
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (w->window() != window || w->focusProxy()) continue;
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisibleTo(window))
            return w;
    }
    return nullptr;
}

bool pressButtonOnEnter(QWidget* receiver, QKeyEvent* key) {
    if (!isEnter(key)) return false;
    auto* button = qobject_cast<QAbstractButton*>(receiver);
    if (!button) return false;
    // Enter on a disabled button presses nothing but is still consumed.
    if (button->isEnabled()) button->click();
    return true;
}

bool moveFocusOnEnter(QWidget* receiver, QKeyEvent* key) {
    if (!isEnter(key)) return false;
    if (pressButtonOnEnter(receiver, key)) return true;
    // A combo box's own line edit stands for the combo box.
    QWidget* control = receiver;
    if (auto* combo = qobject_cast<QComboBox*>(receiver->parentWidget());
        combo && combo->lineEdit() == receiver)
        control = combo;
    // Other controls, such as a multi-line text edit, keep Enter for themselves.
    if (!isEditOrList(control)) return false;
    if (QWidget* next = nextInTabOrder(control)) {
        // As Tab does: the control reached from the keyboard shows its focus (a button its frame).
        next->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        next->setFocus(Qt::TabFocusReason);
    }
    // Consumed even when there is no next control; the focus then stays where it is.
    return true;
}

void keepReadOnlyBoxesOutOfChain(QWidget* window) {
    // Looks at the boxes as they are now: one made read-only later stays in the chain until this
    // is called again.
    for (QLineEdit* box : window->findChildren<QLineEdit*>())
        if (box->isReadOnly() && (box->focusPolicy() & Qt::TabFocus)) box->setFocusPolicy(Qt::ClickFocus);
}

void enterMovesFocus(QWidget* window) {
    new KeyPreview(window, moveFocusOnEnter);
}

void enterPressesButtons(QWidget* window) {
    new KeyPreview(window, pressButtonOnEnter);
}

void escCloses(QWidget* window) {
    new KeyPreview(window, [window](QWidget*, QKeyEvent* key) {
        if (key->key() != Qt::Key_Escape) return false;
        // close() lets the window's closeEvent refuse; the key is consumed either way.
        window->close();
        return true;
    });
}

}  // namespace ui
