/*
 * Takes a report by name from its project to the screen. runReport loads the project, lays the
 * report out once and passes the pages to the installed handler, or to the print preview when
 * there is none. Preview, printing, PDF and CSV all work from that one LaidOutReport, so they
 * agree with each other even if the datasets change meanwhile.
 */
#include "reports/engine/ReportRunner.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <algorithm>
#include <memory>

#include "data/modules/ReportProjectInfo.h"
#include "reports/engine/ProjectFiles.h"
#include "reports/engine/ReportRenderer.h"
#include "reports/engine/ReportStatusWindow.h"
#include "ui/ErrorHandler.h"
#include "ui/GridExport.h"
#include "ui/SaveFileDialog.h"
#include "ui/ShowModalForm.h"

namespace reports {

namespace {

// Created on first use and shared by setPreviewHandler and runReport; while it is empty, runReport
// opens the preview dialog.
PreviewHandler& handler() {
    static PreviewHandler h;
    return h;
}

// False under a plain QCoreApplication or QGuiApplication, where creating a widget such as the
// status window would abort the program.
bool hasWidgets() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

// The actions keep references to report and project, so both must outlive the dialog;
// showPrintPreview ensures this by running the dialog to its end before it returns.
void addPreviewActions(QPrintPreviewDialog& dialog, const LaidOutReport& report,
                       const ReportProjectInfo& project) {
    auto* toolbar = dialog.findChild<QToolBar*>();
    // The toolbar is one the dialog builds for itself; if none is found, the preview simply goes
    // without the extra actions.
    if (!toolbar) return;
    toolbar->addSeparator();
    QAction* pdf = toolbar->addAction(dialog.style()->standardIcon(QStyle::SP_DialogSaveButton),
                                      QObject::tr("Save as PDF"));
    QObject::connect(pdf, &QAction::triggered, &dialog, [&report, &project] {
        // writePdf can throw AppError, and an exception must not travel through Qt's signal
        // delivery, so the body runs inside ui::guarded.
        ui::guarded([&] {
            QString file = ui::saveFileDialog().fileToSave(
                QObject::tr("Save as PDF"), report.reportName + ".pdf", QObject::tr("PDF files (*.pdf)"));
            if (file.isEmpty()) return;
            // "caixa" becomes "caixa.pdf", while "caixa.PDF" is kept.
            if (!file.endsWith(".pdf", Qt::CaseInsensitive)) file += ".pdf";
            writePdf(report, file, project.printJobTitle);
        });
    });
    QAction* csv = toolbar->addAction(ui::kExportCsvText);
    QObject::connect(csv, &QAction::triggered, &dialog, [&report] {
        ui::guarded([&] { ui::exportCsv(reportTable(report), ui::csvFileName(report.reportName)); });
    });
}

// Rebuilds a table from the laid-out texts: headings from the first page, one line per dataset
// row, and totals, titles and page texts left out. With groups, each line starts with its group's
// header: cells "A" and "B" under "Norte" give Norte, A, B.
csv::Table reportTable(const LaidOutReport& report) {
    csv::Table table;
    if (report.pages.isEmpty()) return table;
    table.headings = report.pages.front().textsOf(ItemRole::Heading);
    // Settled over all pages beforehand, because the extra first column must be in every line or
    // in none to match the headings.
    const bool grouped = std::any_of(report.pages.begin(), report.pages.end(), [](const LaidOutPage& p) {
        return !p.textsOf(ItemRole::GroupHeader).isEmpty();
    });
    QString group;          // the header of the rows that follow
    bool inHeader = false;  // a header's lines join into one text
    // Kept across pages, so cells of one dataset row always join the same line.
    QHash<int, qsizetype> lineOfRow;
    for (const LaidOutPage& page : report.pages) {
        for (const LaidOutText& t : page.texts) {
            if (t.role == ItemRole::GroupHeader) {
                // Consecutive header texts "Norte" and "Centro" give "Norte Centro"; any other
                // text ends the header, and the next one starts afresh.
                group = inHeader ? group + u' ' + t.text : t.text;
                inHeader = true;
                continue;
            }
            inHeader = false;
            if (t.role != ItemRole::Detail || t.row < 0) continue;
            auto line = lineOfRow.constFind(t.row);
            if (line == lineOfRow.constEnd()) {
                // The size before the push is the index the new line will have.
                line = lineOfRow.insert(t.row, table.rows.size());
                table.rows.push_back(grouped ? QStringList{group} : QStringList{});
            }
            // Uses the whole text rather than the broken lines, so a cell printed on three lines
            // stays one value.
            table.rows[*line] << t.text;
        }
    }
    if (grouped) table.headings.prepend(QStringLiteral("Grupo"));
    return table;
}

// Returns the handler it replaces, so a caller can put it back afterwards.
PreviewHandler setPreviewHandler(PreviewHandler h) {
    PreviewHandler previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}

void showPrintPreview(const LaidOutReport& report, const ReportProjectInfo& project) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(project.printJobTitle);
    printer.setFullPage(true);  // positions are from the paper's corner
    printer.setPageLayout(report.pageLayout());

    QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(project.previewTitle);
    // Emitted whenever the preview is rebuilt and again for printing, so this one lambda serves
    // both. Capturing by reference works because exec() returns before the locals go.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        QPainter painter;
        if (!painter.begin(target)) return;
        // The preview paints into pictures; anything else is the printer itself.
        const bool printing = painter.paintEngine() && painter.paintEngine()->type() != QPaintEngine::Picture;
        // Stays null for the preview, and the page callback then does nothing; when printing, the
        // window goes away as the lambda ends.
        std::unique_ptr<ReportStatusWindow> status;
        if (printing)
            status = std::make_unique<ReportStatusWindow>(project.statusTitle, kPrintingPage, &dialog);
        renderPages(report, painter, *target, [&](int page) {
            if (status) status->showPage(page);
        });
    });
    // The zoom box drives the preview and keeps its own text in step.
    if (auto* zoom = dialog.findChild<QComboBox*>()) {
        // Without a "100%" entry the result is -1 and the dialog keeps its own zoom.
        const int actualSize = zoom->findText(QStringLiteral("100%"));
        if (actualSize >= 0) zoom->setCurrentIndex(actualSize);
    }
    addPreviewActions(dialog, report, project);
    // Sized to the screen too, for desktops whose window manager ignores the maximised state.
    if (QScreen* screen = dialog.screen()) dialog.setGeometry(screen->availableGeometry());
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    const ui::FocusReturn focusReturn;  // the window that printed has the keys again afterwards
    dialog.exec();
}

void runReport(ReportProjectInfo& project, const QString& reportName, const ReportValues& values) {
    // Holding the shared pointer keeps the project alive while report points into it, even if the
    // loaded projects are forgotten meanwhile. A missing file throws AppError here, whereas an
    // unknown report name returns quietly below.
    const auto loaded = loadedProject(project.projectFile);
    const ReportDefinition* report = loaded->find(reportName);
    if (!report) return;

    std::unique_ptr<ReportStatusWindow> status;
    if (hasWidgets())
        status = std::make_unique<ReportStatusWindow>(project.statusTitle, kGeneratingPage,
                                                      QApplication::activeWindow());
    const LaidOutReport laidOut = layoutReport(
        *report, project,
        [&](int page) {
            if (status) status->showPage(page);
        },
        values);
    // Closes the progress window before the modal preview opens; otherwise it would stay until the
    // preview is closed.
    status.reset();

    // laidOut ends with this method, so a handler that needs the pages later must copy them.
    if (handler())
        handler()(laidOut, project);
    else
        showPrintPreview(laidOut, project);
}

}  // namespace reports
