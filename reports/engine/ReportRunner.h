#pragma once
// Running a named report of a report data module's project: the one entry point for callers.
#include <QString>
#include <functional>

#include "reports/engine/ReportLayout.h"
#include "ui/CsvWriter.h"

class QPrintPreviewDialog;

struct ReportProjectInfo;

namespace reports {

inline constexpr const char* kGeneratingPage = "Generating page %p";
inline constexpr const char* kPrintingPage = "Printing page %p";

// Reads the project on first use (later runs reuse it), finds the report ignoring case and lays
// it out from the current rows of the connections' datasets with the status window showing the
// page being generated; the result goes to the preview, and the call returns when it closes.
// An unknown report name does nothing. A missing project file throws AppError.
// values: what the report's {value:NAME} texts print.
void runReport(ReportProjectInfo& project, const QString& reportName, const ReportValues& values = {});

// Where a generated report goes. The default is the modal print preview; tests and headless
// runs install their own (writePdf, or reading the pages).
using PreviewHandler = std::function<void(const LaidOutReport&, const ReportProjectInfo&)>;
PreviewHandler setPreviewHandler(PreviewHandler handler);  // returns the previous; empty: the preview

// The print preview: maximised, 100 % zoom, the module's preview title, printing, saving as PDF
// and exporting the report's rows to CSV.
void showPrintPreview(const LaidOutReport& report, const ReportProjectInfo& project);

// The preview's own toolbar entries ("Save as PDF", "Exportar para CSV…"); the report and the
// project must outlive the dialog.
void addPreviewActions(QPrintPreviewDialog& dialog, const LaidOutReport& report,
                       const ReportProjectInfo& project);

// The detail rows of a report as it laid them out: its column headings, then one line per
// dataset row with the texts printed for it. Rows of a grouped report begin with the text of
// their group's header ("Data: 01/03/2009"). Totals are left to the spreadsheet.
csv::Table reportTable(const LaidOutReport& report);

}  // namespace reports
