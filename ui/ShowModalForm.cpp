#include "ui/ShowModalForm.h"

#include <QApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>

namespace ui {

namespace {

class ExecRunner : public ModalRunner {
  public:
    int run(QDialog& window) override { return window.exec(); }
};

ModalRunner*& current() {
    static ModalRunner* runner = nullptr;
    return runner;
}

}  // namespace

namespace {

// Listing windows were drawn to fill the 1024-pixel screens of their day.
constexpr int kDrawnToFillTheScreen = 1000;

}  // namespace

void fitToScreen(QWidget& window) {
    const bool fixed = window.minimumSize() == window.maximumSize() ||
                       (window.layout() && window.layout()->sizeConstraint() == QLayout::SetFixedSize);
    QWidget* over = window.parentWidget();
    QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    if (fixed || !screen) return;
    window.setWindowFlag(Qt::WindowMaximizeButtonHint);
    // Room for the window manager's frame and title bar.
    const QSize room = screen->availableGeometry().size() - QSize(16, 48);
    // A window drawn to fill the screen fills this one, larger or smaller; any other keeps its
    // size where it fits.
    const QSize wanted = window.width() >= kDrawnToFillTheScreen ? room : window.size().boundedTo(room);
    const QSize fitted = wanted.expandedTo(window.minimumSizeHint());
    if (fitted != window.size()) window.resize(fitted);
}

FocusReturn::FocusReturn() : control_(QApplication::focusWidget()) {
    window_ = control_ ? control_->window() : QApplication::activeWindow();
}

FocusReturn::~FocusReturn() {
    if (!window_ || !window_->isVisible()) return;
    // Another modal window still up (a message box) keeps the focus it has.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window_) return;
    QWidget* target = window_->focusWidget() ? window_->focusWidget() : control_.data();
    if (QApplication::activeWindow() != window_) window_->activateWindow();
    if (target && target->window() == window_ && target->isVisible() && target->isEnabled() &&
        QApplication::focusWidget() != target)
        target->setFocus(Qt::OtherFocusReason);
}

ModalRunner& modalRunner() {
    static ExecRunner exec;
    ModalRunner* runner = current();
    return runner ? *runner : exec;
}

void setModalRunner(ModalRunner* runner) {
    current() = runner;
}

ScriptedModalRunner::ScriptedModalRunner() : previous_(current()) {
    setModalRunner(this);
}

ScriptedModalRunner::~ScriptedModalRunner() {
    if (current() == this) setModalRunner(previous_);
}

int ScriptedModalRunner::run(QDialog& window) {
    opened << QString::fromLatin1(window.metaObject()->className());
    if (drives_.isEmpty()) return QDialog::Rejected;
    const Drive drive = drives_.takeFirst();  // taken first: the drive may open further windows
    window.setResult(QDialog::Rejected);
    const QPointer<QWidget> before = QApplication::activeWindow();
    window.show();
    // Shown as the active window so that focus moves as it would on screen; the window under it
    // is active again once it closes.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(&window);
    drive(window);
    const int result = window.result();
    window.hide();
    if (before && before.data() != &window && before->isVisible()) QApplication::setActiveWindow(before);
    QT_WARNING_POP
    return result;
}

}  // namespace ui
