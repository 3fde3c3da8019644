#include "ui/AfterCommit.h"

#include "ui/ErrorHandler.h"
#include "ui/Messages.h"

namespace ui {

namespace {

// Stands in for the message boxes while the refresh runs, turning its error boxes into the one
// warning.
class RefreshBoxes : public MessageBoxes {
  public:
    RefreshBoxes(MessageBoxes& boxes, const QString& recorded) : boxes_(boxes), recorded_(recorded) {
        setMessages(this);
    }
    ~RefreshBoxes() override { setMessages(&boxes_); }

    void information(const QString& text, const QString& title) override { boxes_.information(text, title); }
    void warning(const QString& text, const QString& title) override { boxes_.warning(text, title); }
    void error(const QString& text, const QString&) override {
        if (told_) return;
        told_ = true;
        boxes_.warning(recorded_ + u'\n' + text);
    }
    bool question(const QString& text, const QString& title, QuestionIcon icon) override {
        return boxes_.question(text, title, icon);
    }
    Answer confirm(const QString& text, const QString& detail, const QString& title,
                   QuestionIcon icon) override {
        return boxes_.confirm(text, detail, title, icon);
    }

  private:
    MessageBoxes& boxes_;
    const QString recorded_;
    bool told_ = false;
};

}  // namespace

void afterCommit(const std::function<void()>& refresh, const QString& recorded) {
    // messages() is read before the constructor replaces it, so boxes_ holds the set in force
    // until now, and a nested call warns through the outer one.
    RefreshBoxes boxes(messages(), recorded);
    try {
        refresh();
    } catch (...) {
        // Goes through error() so that told_ counts here too: an exception after an error box adds
        // no second warning.
        boxes.error(currentErrorText(), {});
    }
}

}  // namespace ui
