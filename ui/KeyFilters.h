#pragma once
// The keyboard rules shared by the windows: digit-only and upper-case boxes, Enter moving to the
// next control, Esc closing a window.
#include <QObject>
#include <functional>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace ui {

// The digits 0 to 9 of text, in order; everything else dropped.
QString digitsOnly(const QString& text);

// Typed or pasted characters other than 0-9 are discarded; Backspace and the editing keys work.
void makeDigitOnly(QLineEdit* box);
// Typed or pasted letters go into the box in capitals.
void makeUpperCase(QLineEdit* box);

// Sees every key typed anywhere in a window before the control that has it, as a window with
// key preview does. handler returns true when it consumed the key.
class KeyPreview : public QObject {
  public:
    using Handler = std::function<bool(QWidget* receiver, QKeyEvent* key)>;
    KeyPreview(QWidget* window, Handler handler);
    ~KeyPreview() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* window_;
    Handler handler_;
};

// The windows' Enter rule: Enter in an edit or list box moves to the next control in tab order,
// Enter on a button presses it. Returns true when the key was consumed.
bool moveFocusOnEnter(QWidget* receiver, QKeyEvent* key);
// Only the button half of the rule, for dialogs without a default button.
bool pressButtonOnEnter(QWidget* receiver, QKeyEvent* key);

// The next control after from in the window's tab order that takes focus by Tab; nullptr if none.
QWidget* nextInTabOrder(QWidget* from);

// The window's read-only boxes leave the Tab and Enter chain (a click still reaches them).
void keepReadOnlyBoxesOutOfChain(QWidget* window);

void enterMovesFocus(QWidget* window);
void enterPressesButtons(QWidget* window);
void escCloses(QWidget* window);

}  // namespace ui
