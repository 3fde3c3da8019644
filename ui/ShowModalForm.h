#pragma once
// Windows opened from the menu are created on demand, shown modally and destroyed when they
// close, also when an error escapes. Tests replace the modal runner to drive a window.
#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

namespace ui {

class ModalRunner {
  public:
    virtual ~ModalRunner() = default;
    virtual int run(QDialog& window) = 0;  // production: window.exec()
};

ModalRunner& modalRunner();
void setModalRunner(ModalRunner* runner);  // nullptr: exec() again

// For tests: calls drive(window) instead of blocking, then returns the window's result.
class ScriptedModalRunner : public ModalRunner {
  public:
    using Drive = std::function<void(QDialog&)>;
    ScriptedModalRunner();
    ~ScriptedModalRunner() override;
    void push(Drive drive) { drives_.push_back(std::move(drive)); }  // one per expected window
    int run(QDialog& window) override;
    QStringList opened;  // class names of the windows run, in order

  private:
    QVector<Drive> drives_;
    ModalRunner* previous_ = nullptr;
};

// A resizable window opens within the screen it opens on, with a maximise button; one drawn to
// fill the 1024-pixel screens of its day fills this screen, larger or smaller (its layout grows
// and shrinks with it). A fixed-size dialog keeps its size.
void fitToScreen(QWidget& window);

// The window and control that had the focus when a modal window opened have it again once it
// closed (or the control the program gave that window's focus to meanwhile): some window managers
// give it to no window, and the keys typed next would be lost.
class FocusReturn {
  public:
    FocusReturn();
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

  private:
    QPointer<QWidget> window_;
    QPointer<QWidget> control_;
};

// Creates a window of class W with the given constructor arguments, runs it modally, destroys it.
template <typename W, typename... Args>
int ShowModalForm(Args&&... args) {
    const FocusReturn focusReturn;  // first made, last undone: after the window is destroyed
    auto window = std::make_unique<W>(std::forward<Args>(args)...);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    fitToScreen(*window);
    return modalRunner().run(*window);
}

}  // namespace ui
