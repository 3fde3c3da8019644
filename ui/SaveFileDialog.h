#pragma once
// Choosing the file a document is saved to goes through this interface: production shows
// QFileDialog, tests answer with the names they queued and read what was asked.
#include <QString>
#include <QStringList>
#include <QVector>

namespace ui {

class SaveFileDialog {
  public:
    virtual ~SaveFileDialog() = default;
    // The chosen file, or empty when the operator cancelled. suggested: a file name or path.
    virtual QString fileToSave(const QString& title, const QString& suggested, const QString& filter) = 0;
};

SaveFileDialog& saveFileDialog();
void setSaveFileDialog(SaveFileDialog* dialog);  // nullptr: QFileDialog again

// For tests: answers from a queue (cancel when it runs out) and records every request.
class ScriptedSaveFileDialog : public SaveFileDialog {
  public:
    struct Asked {
        QString title;
        QString suggested;
        QString filter;
    };
    ScriptedSaveFileDialog();            // installs itself
    ~ScriptedSaveFileDialog() override;  // restores the previous dialog
    QString fileToSave(const QString& title, const QString& suggested, const QString& filter) override;

    void answer(const QString& file) { answers_.push_back(file); }
    QVector<Asked> asked;

  private:
    QStringList answers_;
    SaveFileDialog* previous_ = nullptr;
};

}  // namespace ui
