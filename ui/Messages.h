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
enum class BoxButtons { Ok, Yes, YesNo, YesNoCancel };
enum class Answer { Yes, No, Cancel };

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
    // A Yes/No question about what is to be written, with those facts shown beneath it, and a way
    // out (Cancel, Esc) that writes nothing. Yes is the default button.
    virtual Answer confirm(const QString& text, const QString& detail, const QString& title = {},
                           QuestionIcon icon = QuestionIcon::Question) {
        return question(detail.isEmpty() ? text : text + QStringLiteral("\n\n") + detail, title, icon)
                   ? Answer::Yes
                   : Answer::No;
    }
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
        QString detail = {};  // what a confirmation showed beneath its question
    };
    ScriptedMessages();   // installs itself
    ~ScriptedMessages() override;  // restores the previous boxes
    void information(const QString& text, const QString& title) override;
    void warning(const QString& text, const QString& title) override;
    void warningYes(const QString& text, const QString& title) override;
    void error(const QString& text, const QString& title) override;
    bool question(const QString& text, const QString& title, QuestionIcon icon) override;
    Answer confirm(const QString& text, const QString& detail, const QString& title,
                   QuestionIcon icon) override;

    void answer(bool yes) { answers_.push_back(yes ? Answer::Yes : Answer::No); }
    void answerCancel() { answers_.push_back(Answer::Cancel); }  // a plain question takes it as No
    QVector<Said> said;
    QStringList texts() const;   // every text, in order
    QString last() const;        // text of the last box, empty if none
    void clear() { said.clear(); }

private:
    Answer nextAnswer();
    QVector<Answer> answers_;
    MessageBoxes* previous_ = nullptr;
};

}  // namespace ui
