#pragma once
// Drawing laid-out pages with QPainter onto a printer or a PDF file.
#include <QString>

#include "reports/engine/ReportLayout.h"

class QPainter;
class QPagedPaintDevice;

namespace reports {

// Draws every page with a painter already begun on the paged device; the device's page layout
// should be the report's (LaidOutReport::pageLayout) with positions from the paper's corner.
void renderPages(const LaidOutReport& report, QPainter& painter, QPagedPaintDevice& device,
                 const PageProgress& progress = {});

// Writes the report as a PDF file (title: the document title). Throws AppError when the file
// cannot be written.
void writePdf(const LaidOutReport& report, const QString& fileName, const QString& title = {});

}  // namespace reports
