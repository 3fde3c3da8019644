#pragma once
// Running a named report of a report data module's project: the one entry point for callers.
#include <QString>
#include <functional>

#include "reports/engine/ReportLayout.h"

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

// The print preview: maximised, 100 % zoom, the module's preview title, printing and saving as PDF.
void showPrintPreview(const LaidOutReport& report, const ReportProjectInfo& project);

}  // namespace reports
