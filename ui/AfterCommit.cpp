#include "ui/AfterCommit.h"

#include "ui/ErrorHandler.h"
#include "ui/Messages.h"

namespace ui {

namespace {

// Stands in for the message boxes while the refresh runs, turning its error boxes into the one
// warning.
class RefreshBoxes : public MessageBoxes {
  public:
    explicit RefreshBoxes(MessageBoxes& boxes) : boxes_(boxes) { setMessages(this); }
    ~RefreshBoxes() override { setMessages(&boxes_); }

    void information(const QString& text, const QString& title) override { boxes_.information(text, title); }
    void warning(const QString& text, const QString& title) override { boxes_.warning(text, title); }
    void error(const QString& text, const QString&) override {
        // If a handler asks for an error box and the refresh then throws, only the first text is
        // shown.
        if (told_) return;
        told_ = true;
        boxes_.warning(QString::fromUtf8(kRecordedNotRefreshed) + u'\n' + text);
    }
    bool question(const QString& text, const QString& title, QuestionIcon icon) override {
        return boxes_.question(text, title, icon);
    }

  private:
    MessageBoxes& boxes_;
    bool told_ = false;
};

}  // namespace

void afterCommit(const std::function<void()>& refresh) {
    RefreshBoxes boxes(messages());
    try {
        refresh();
    } catch (...) {
        boxes.error(currentErrorText(), {});
    }
}

}  // namespace ui
