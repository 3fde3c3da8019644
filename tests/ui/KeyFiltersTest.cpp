/*
 * Drives the keyboard rules of line edits and windows with simulated keys, pastes and hand-made
 * events, then checks texts, focus and signal counts. The box tests work on a lone QLineEdit,
 * while most window tests build a Form, install one rule on its window and send keys to the
 * children. The rule is installed on the window but has to act on keys sent to the controls inside
 * it. Focus checks need the window shown and active, which Form sees to. The clipboard is shared
 * by the whole process, so each paste is preceded by setting its text.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>

#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"
#include "ui/EditBoxes.h"
#include "ui/KeyFilters.h"

namespace {

// edit, list, a box Tab skips, button, last edit, in tab order.
struct Form {
    // Declared first so that it exists when the initialisers below pass it as parent. It owns the
    // controls and deletes them with itself, and their order of creation is the tab order.
    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    QListWidget* list = new QListWidget(&window);
    QLineEdit* skipped = new QLineEdit(&window);
    QPushButton* button = new QPushButton("&Ok", &window);
    QLineEdit* last = new QLineEdit(&window);
    Form() {
        auto* layout = new QVBoxLayout(&window);
        // The casts give the braced list a single element type; with mixed pointer types the loop
        // would not compile.
        for (QWidget* w :
             {static_cast<QWidget*>(edit), static_cast<QWidget*>(list), static_cast<QWidget*>(skipped),
              static_cast<QWidget*>(button), static_cast<QWidget*>(last)})
            layout->addWidget(w);
        // ClickFocus takes the box out of the Tab chain but still lets a mouse click focus it.
        skipped->setFocusPolicy(Qt::ClickFocus);
        window.show();
        // QApplication::focusWidget() reports a widget only in the active window, so the focus
        // checks depend on this.
        QApplication::setActiveWindow(&window);
    }
};

}  // namespace

class KeyFiltersTest : public QObject {
    Q_OBJECT
  private slots:
    void digitBoxKeepsDigitsOnly() {
        QLineEdit box;
        ui::makeDigitOnly(&box);
        QTest::keyClicks(&box, "12a-3 ,b4");
        QCOMPARE(box.text(), QStringLiteral("1234"));
        // Backspace is not a digit, yet it must get through the filter: "1234" becomes "123".
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.text(), QStringLiteral("123"));
        QApplication::clipboard()->setText("9x8");
        // A paste is filtered rather than refused: "9x8" loses its x, and "98" is added to "123".
        QTest::keySequence(&box, QKeySequence::Paste);
        QCOMPARE(box.text(), QStringLiteral("12398"));
        box.setText("7,5");  // the program's own texts are not filtered
        QCOMPARE(box.text(), QStringLiteral("7,5"));
    }

    void upperCaseBoxShowsCapitals() {
        QLineEdit box;
        ui::makeUpperCase(&box);
        testsupport::typeText(&box, "rua são joão 12");
        QCOMPARE(box.text(), QStringLiteral("RUA SÃO JOÃO 12"));
        QApplication::clipboard()->setText("centro");
        QTest::keySequence(&box, QKeySequence::Paste);
        QCOMPARE(box.text(), QStringLiteral("RUA SÃO JOÃO 12CENTRO"));
        // A menu accelerator that reaches the box is not typing.
        QKeyEvent alt(QEvent::KeyPress, Qt::Key_D, Qt::AltModifier, "d");
        // The event carries the text "d" despite the Alt modifier, so a box that looked at the
        // text alone would add a D.
        QApplication::sendEvent(&box, &alt);
        QCOMPARE(box.text(), QStringLiteral("RUA SÃO JOÃO 12CENTRO"));
    }

    void enterMovesToTheNextControl() {
        Form form;
        ui::enterMovesFocus(&form.window);
        QSignalSpy returnPressed(form.edit, &QLineEdit::returnPressed);
        QSignalSpy clicked(form.button, &QPushButton::clicked);

        form.edit->setFocus();
        QTest::keyClick(form.edit, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.list);
        QCOMPARE(returnPressed.count(), 0);  // consumed before the box saw it

        // The keypad's Enter has its own key code, apart from Key_Return, so both are tried.
        QTest::keyClick(form.list, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), form.button);  // the box Tab skips is skipped

        // On a button Enter clicks and leaves the focus where it is, instead of moving on.
        QTest::keyClick(form.button, Qt::Key_Return);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(QApplication::focusWidget(), form.button);

        QTest::keyClicks(form.button, "x");  // other keys reach the control untouched
        QCOMPARE(clicked.count(), 1);
    }

    // A button reached with Enter shows its focus, as one reached with Tab does.
    void buttonReachedWithEnterShowsItsFocus() {
        Form form;
        ui::enterMovesFocus(&form.window);
        // Taken before any key is sent, as the picture the focused button must differ from.
        const QImage unfocused = form.button->grab().toImage();
        form.list->setFocus(Qt::MouseFocusReason);
        // Cleared by hand after a mouse-style focus, so that finding it set below proves that the
        // Enter key set it. Many styles draw the focus frame only while this attribute is on.
        form.window.setAttribute(Qt::WA_KeyboardFocusChange, false);
        QTest::keyClick(form.list, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.button);
        QVERIFY(form.window.testAttribute(Qt::WA_KeyboardFocusChange));
        QVERIFY(form.button->grab().toImage() != unfocused);
    }

    // Read-only boxes are passed by, with Enter as with Tab; a click still reaches them.
    void readOnlyBoxesLeaveTheChain() {
        Form form;
        ui::enterMovesFocus(&form.window);
        auto* readOnly = new QLineEdit(&form.window);
        readOnly->setReadOnly(true);
        QWidget::setTabOrder(form.edit, readOnly);
        QWidget::setTabOrder(readOnly, form.list);
        // Called once the box is read-only, as the state at the time of the call is what counts
        // here. The policy of the read-only box drops to ClickFocus, while the writable one keeps
        // StrongFocus.
        ui::keepReadOnlyBoxesOutOfChain(&form.window);
        QCOMPARE(readOnly->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(form.edit->focusPolicy(), Qt::StrongFocus);
        form.edit->setFocus();
        QTest::keyClick(form.edit, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.list);
    }

    void buttonsOnlyRuleLeavesBoxesAlone() {
        Form form;
        ui::enterPressesButtons(&form.window);
        QSignalSpy clicked(form.button, &QPushButton::clicked);
        form.edit->setFocus();
        QTest::keyClick(form.edit, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.edit);
        // keyClick sends the key straight to the button, so it is pressed although the focus is
        // still in the edit box.
        QTest::keyClick(form.button, Qt::Key_Return);
        QCOMPARE(clicked.count(), 1);
    }

    void escClosesTheWindow() {
        Form form;
        ui::escCloses(&form.window);
        // Sent to a child, not to the window, so the rule has to cover keys that arrive at the
        // controls. Closing only hides the window, which lives in the Form, so it can still be
        // asked whether it is visible.
        QTest::keyClick(form.edit, Qt::Key_Escape);
        QVERIFY(!form.window.isVisible());
    }

    void emptyingAWindowFiresEveryBox() {
        QWidget window;
        auto* first = new QLineEdit("A", &window);
        auto* panel = new QWidget(&window);
        auto* nested = new QLineEdit("B", panel);
        auto* combo = new QComboBox(&window);
        combo->setEditable(true);
        // An editable combo box holds a QLineEdit of its own, which is also a descendant of the
        // window; clearing must pass it over, yet reach the box nested in the panel.
        combo->setEditText("C");
        // The spies start after the first texts are set, so the single signal counted for each box
        // comes from the clearing.
        QSignalSpy firstChanged(first, &QLineEdit::textChanged);
        QSignalSpy nestedChanged(nested, &QLineEdit::textChanged);
        ui::clearEditBoxes(&window);
        QCOMPARE(first->text(), QString());
        QCOMPARE(nested->text(), QString());
        QCOMPARE(firstChanged.count(), 1);
        QCOMPARE(nestedChanged.count(), 1);
        QCOMPARE(combo->currentText(), QStringLiteral("C"));  // not an edit box of the window
    }
};

MOTOTAXI_TEST(KeyFiltersTest)
#include "KeyFiltersTest.moc"
