/*
 * Sends every box to whichever implementation is installed at that moment, falling back to real
 * modal boxes when none is. The installed one is a single process-wide pointer that setMessages
 * replaces without taking ownership, so the object must outlive its time there. ScriptedMessages
 * puts itself there while it exists: each call is appended to said, and those that need a reply
 * then take one from the front of the answer queue.
 */
#include "ui/Messages.h"

#include <QApplication>
#include <QMessageBox>

namespace ui {

namespace {

const QString kDefaultTitle = QStringLiteral("Zelvora Moto Táxi");

// A null title counts as empty too, so callers that leave the title out get the default one.
QString titleOr(const QString& title) {
    return title.isEmpty() ? kDefaultTitle : title;
}

class WidgetMessageBoxes : public MessageBoxes {
  public:
    void information(const QString& text, const QString& title) override {
        QMessageBox::information(QApplication::activeWindow(), titleOr(title), text);
    }
    void warning(const QString& text, const QString& title) override {
        QMessageBox::warning(QApplication::activeWindow(), titleOr(title), text);
    }
    void warningYes(const QString& text, const QString& title) override {
        QMessageBox::warning(QApplication::activeWindow(), titleOr(title), text, QMessageBox::Yes);
    }
    void error(const QString& text, const QString& title) override {
        QMessageBox::critical(QApplication::activeWindow(), titleOr(title), text);
    }
    // Esc or closing the box counts as No: with only Yes and No present, Qt takes No as the escape
    // button. The Confirmation icon shows the same picture as Question.
    bool question(const QString& text, const QString& title, QuestionIcon icon) override {
        QMessageBox box(icon == QuestionIcon::Warning ? QMessageBox::Warning : QMessageBox::Question,
                        titleOr(title), text, QMessageBox::Yes | QMessageBox::No,
                        QApplication::activeWindow());
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes;
    }
    // Whatever is neither Yes nor No becomes Cancel, so leaving the box by Esc is never mistaken
    // for a refusal.
    Answer confirm(const QString& text, const QString& detail, const QString& title,
                   QuestionIcon icon) override {
        QMessageBox box(icon == QuestionIcon::Warning ? QMessageBox::Warning : QMessageBox::Question,
                        titleOr(title), text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                        QApplication::activeWindow());
        box.setInformativeText(detail);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        const int chosen = box.exec();
        return chosen == QMessageBox::Yes  ? Answer::Yes
               : chosen == QMessageBox::No ? Answer::No
                                           : Answer::Cancel;
    }
};

// Returned by reference so that setMessages can assign through it; null stands for the QMessageBox
// implementation.
MessageBoxes*& current() {
    static MessageBoxes* boxes = nullptr;
    return boxes;
}

}  // namespace

// Looked up anew on each call: a reference kept across setMessages still leads to the earlier
// boxes.
MessageBoxes& messages() {
    static WidgetMessageBoxes widgets;
    MessageBoxes* boxes = current();
    return boxes ? *boxes : widgets;
}

void setMessages(MessageBoxes* boxes) {
    current() = boxes;
}

ScriptedMessages::ScriptedMessages() : previous_(current()) {
    setMessages(this);
}

// Nested scripts must end in reverse order, each handing back the one before it. One that is no
// longer installed leaves the current boxes alone.
ScriptedMessages::~ScriptedMessages() {
    if (current() == this) setMessages(previous_);
}

void ScriptedMessages::information(const QString& text, const QString& title) {
    said.push_back({BoxKind::Information, text, title, BoxButtons::Ok});
}

void ScriptedMessages::warning(const QString& text, const QString& title) {
    said.push_back({BoxKind::Warning, text, title, BoxButtons::Ok});
}

// Overridden although the base would forward to warning, so that the record shows Yes as the
// button instead of Ok.
void ScriptedMessages::warningYes(const QString& text, const QString& title) {
    said.push_back({BoxKind::Warning, text, title, BoxButtons::Yes});
}

void ScriptedMessages::error(const QString& text, const QString& title) {
    said.push_back({BoxKind::Error, text, title, BoxButtons::Ok});
}

bool ScriptedMessages::question(const QString& text, const QString& title, QuestionIcon) {
    said.push_back({BoxKind::Question, text, title, BoxButtons::YesNo});
    return nextAnswer() == Answer::Yes;
}

// The detail is recorded in its own field, so texts() and last() give the question alone.
Answer ScriptedMessages::confirm(const QString& text, const QString& detail, const QString& title,
                                 QuestionIcon) {
    said.push_back({BoxKind::Question, text, title, BoxButtons::YesNoCancel, detail});
    return nextAnswer();
}

// Answers are used first in, first out. After a single answer(true), the first question returns
// true and the second false, as the queue is then empty. Clearing said does not clear the queue.
Answer ScriptedMessages::nextAnswer() {
    return answers_.isEmpty() ? Answer::No : answers_.takeFirst();
}

QStringList ScriptedMessages::texts() const {
    QStringList all;
    for (const Said& s : said) all << s.text;
    return all;
}

QString ScriptedMessages::last() const {
    return said.isEmpty() ? QString() : said.last().text;
}

}  // namespace ui
