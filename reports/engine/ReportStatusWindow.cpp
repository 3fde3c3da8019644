#include "reports/engine/ReportStatusWindow.h"

#include <QCoreApplication>

#include "ui_ReportStatusWindow.h"

namespace reports {

ReportStatusWindow::ReportStatusWindow(const QString& title, QString format, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::ReportStatusWindow>()), format_(std::move(format)) {
    ui_->setupUi(this);
    setWindowTitle(title);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
}

ReportStatusWindow::~ReportStatusWindow() = default;

void ReportStatusWindow::showPage(int page) {
    ui_->lblStatus->setText(QString(format_).replace(QStringLiteral("%p"), QString::number(page)));
    if (!isVisible()) show();
    // Generation runs on the UI thread; let the window repaint, but take no input meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString ReportStatusWindow::statusText() const {
    return ui_->lblStatus->text();
}

}  // namespace reports
