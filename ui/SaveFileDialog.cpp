/*
 * Hands out the dialog that asks for a save name: the installed one, or a QFileDialog wrapper
 * while none is installed. The installed pointer is not owned, so it must stay alive while it is
 * in place.
 */
#include "ui/SaveFileDialog.h"

#include <QApplication>
#include <QFileDialog>

namespace ui {

namespace {

class WidgetSaveFileDialog : public SaveFileDialog {
  public:
    QString fileToSave(const QString& title, const QString& suggested, const QString& filter) override {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggested, filter);
    }
};

SaveFileDialog*& current() {
    static SaveFileDialog* dialog = nullptr;
    return dialog;
}

}  // namespace

SaveFileDialog& saveFileDialog() {
    static WidgetSaveFileDialog widgets;
    SaveFileDialog* dialog = current();
    return dialog ? *dialog : widgets;
}

void setSaveFileDialog(SaveFileDialog* dialog) {
    current() = dialog;
}

ScriptedSaveFileDialog::ScriptedSaveFileDialog() : previous_(current()) {
    setSaveFileDialog(this);
}

ScriptedSaveFileDialog::~ScriptedSaveFileDialog() {
    // If another dialog was installed since, it stays; otherwise the predecessor returns, and a
    // null one means QFileDialog again.
    if (current() == this) setSaveFileDialog(previous_);
}

QString ScriptedSaveFileDialog::fileToSave(const QString& title, const QString& suggested,
                                           const QString& filter) {
    asked.push_back({title, suggested, filter});
    return answers_.isEmpty() ? QString() : answers_.takeFirst();
}

}  // namespace ui
