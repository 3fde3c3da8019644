#pragma once
// The small window that tells the operator which page is being generated or printed.
#include <QDialog>
#include <memory>

namespace Ui {
class ReportStatusWindow;
}

namespace reports {

class ReportStatusWindow : public QDialog {
    Q_OBJECT
  public:
    // format holds "%p" where the page number goes ("Generating page %p").
    ReportStatusWindow(const QString& title, QString format, QWidget* parent = nullptr);
    ~ReportStatusWindow() override;

    void showPage(int page);  // updates the text and lets the window paint
    QString statusText() const;

  private:
    std::unique_ptr<Ui::ReportStatusWindow> ui_;
    QString format_;
};

}  // namespace reports
