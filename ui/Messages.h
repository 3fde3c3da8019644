#pragma once
// Every message box goes through this interface: production shows QMessageBox, tests script
// the answers and read what was said.
#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;

namespace ui {

enum class BoxKind { Information, Warning, Error, Question };
enum class QuestionIcon { Question, Confirmation, Warning };
enum class BoxButtons { Ok, Yes, YesNo };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual void information(const QString& text, const QString& title = {}) = 0;
    virtual void warning(const QString& text, const QString& title = {}) = 0;
    // A warning whose single button is Yes.
    virtual void warningYes(const QString& text, const QString& title = {}) { warning(text, title); }
    virtual void error(const QString& text, const QString& title = {}) = 0;
    // Yes/No question; true for Yes.
    virtual bool question(const QString& text, const QString& title = {},
                          QuestionIcon icon = QuestionIcon::Question) = 0;
};

MessageBoxes& messages();
void setMessages(MessageBoxes* boxes);  // nullptr: the QMessageBox implementation again

// For tests: records every box and answers questions from a queue (No when it runs out).
class ScriptedMessages : public MessageBoxes {
public:
    struct Said {
        BoxKind kind;
        QString text;
        QString title;
        BoxButtons buttons;
    };
    ScriptedMessages();   // installs itself
    ~ScriptedMessages() override;  // restores the previous boxes
    void information(const QString& text, const QString& title) override;
    void warning(const QString& text, const QString& title) override;
    void warningYes(const QString& text, const QString& title) override;
    void error(const QString& text, const QString& title) override;
    bool question(const QString& text, const QString& title, QuestionIcon icon) override;

    void answer(bool yes) { answers_.push_back(yes); }
    QVector<Said> said;
    QStringList texts() const;   // every text, in order
    QString last() const;        // text of the last box, empty if none
    void clear() { said.clear(); }

private:
    QVector<bool> answers_;
    MessageBoxes* previous_ = nullptr;
};

}  // namespace ui
