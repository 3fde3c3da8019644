/*
 * Turns laid-out pages, whose positions are in points, into painter calls on a paged device, and
 * does the same onto a PDF file. writePdf sets up the writer, begins a painter on it and hands
 * both to renderPages, which takes the pages in order and draws the rules of a page before its
 * texts. Fonts come from a cache that lives for one renderPages call, because metrics belong to
 * the device they were made for.
 */
#include "reports/engine/ReportRenderer.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <map>
#include <tuple>

#include "data/Errors.h"

namespace reports {

namespace {

constexpr int kPdfResolution = 600;
constexpr double kRuleWidth = 0.5;  // points

// Fonts and their metrics on the device, made once per size and style: a long report draws
// tens of thousands of cells.
class FontCache {
  public:
    FontCache(QString family, QPaintDevice& device) : family_(std::move(family)), device_(device) {}

    struct Entry {
        QFont font;
        QFontMetricsF metrics;
    };

    // The reference stays valid while the cache lives, since a std::map does not move its nodes
    // when others are added. renderPages relies on this when it compares font addresses.
    const Entry& get(double size, bool bold, bool italic) {
        const auto key = std::make_tuple(size, bold, italic);
        auto it = entries_.find(key);
        if (it == entries_.end()) {
            QFont font(family_);
            font.setPointSizeF(size);
            // As the layout measured it: widths that scale with the device.
            font.setHintingPreference(QFont::PreferNoHinting);
            font.setBold(bold);
            font.setItalic(italic);
            it = entries_.emplace(key, Entry{font, QFontMetricsF(font, &device_)}).first;
        }
        return it->second;
    }

  private:
    QString family_;
    QPaintDevice& device_;
    std::map<std::tuple<double, bool, bool>, Entry> entries_;  // stable addresses
};

}  // namespace

void renderPages(const LaidOutReport& report, QPainter& painter, QPagedPaintDevice& device,
                 const PageProgress& progress) {
    // A point is 1/72 inch, so at 600 dpi the factor is 8.33 and a 36-point offset becomes 300
    // device units.
    const double sx = device.logicalDpiX() / 72.0;
    const double sy = device.logicalDpiY() / 72.0;
    FontCache fonts(report.fontFamily, device);
    QPen rulePen(Qt::black);
    rulePen.setWidthF(kRuleWidth * sx);
    const QFont* current = nullptr;

    for (int p = 0; p < report.pages.size(); ++p) {
        // Beginning the painter has already opened the first page; a call for page 0 would leave a
        // blank sheet in front.
        if (p > 0) device.newPage();
        if (progress) progress(p + 1);
        const LaidOutPage& page = report.pages[p];

        painter.setPen(rulePen);
        for (const QLineF& l : page.rules)
            painter.drawLine(QPointF(l.x1() * sx, l.y1() * sy), QPointF(l.x2() * sx, l.y2() * sy));

        painter.setPen(Qt::black);
        for (const LaidOutText& t : page.texts) {
            if (t.text.isEmpty()) continue;
            const FontCache::Entry& f = fonts.get(t.fontSize, t.bold, t.italic);
            // Equal size and style give the same cache entry, so comparing addresses is enough to
            // skip needless font changes.
            if (current != &f.font) {
                painter.setFont(f.font);
                current = &f.font;
            }
            const double width = t.rect.width() * sx;
            const QStringList lines = t.lines.isEmpty() ? QStringList{t.text} : t.lines;
            // The rectangle covers the whole cell: 24 points high with two lines gives 12 points
            // to each. The list has at least one entry here, so the division is sound.
            const double lineHeight = t.rect.height() * sy / lines.size();
            for (qsizetype i = 0; i < lines.size(); ++i) {
                QString text = lines[i];
                double advance = f.metrics.horizontalAdvance(text);
                if (advance > width) {  // a band text wider than the page
                    text = f.metrics.elidedText(text, Qt::ElideRight, width);
                    // Measured again because right and centre alignment below need the width of
                    // the shortened text.
                    advance = f.metrics.horizontalAdvance(text);
                }
                double x = t.rect.left() * sx;
                if (t.align == TextAlign::Right)
                    x += width - advance;
                else if (t.align == TextAlign::Center)
                    x += (width - advance) / 2;
                const double top = t.rect.top() * sy + i * lineHeight;
                // drawText takes the baseline, not the top. With a line of 100 units, a font
                // height of 80 and an ascent of 60, the baseline is 10 + 60 = 70 below the top.
                const double baseline = top + (lineHeight - f.metrics.height()) / 2 + f.metrics.ascent();
                painter.drawText(QPointF(x, baseline), text);
            }
        }
    }
}

void writePdf(const LaidOutReport& report, const QString& fileName, const QString& title) {
    QPdfWriter writer(fileName);
    writer.setResolution(kPdfResolution);
    writer.setTitle(title.isEmpty() ? report.reportName : title);
    writer.setCreator(QStringLiteral("Zelvora Moto Táxi"));
    // The layout must be set before the painter begins, because that starts the first page.
    writer.setPageLayout(report.pageLayout());
    QPainter painter;
    if (!painter.begin(&writer)) throw AppError(QStringLiteral("Cannot write the file \"%1\"").arg(fileName));
    renderPages(report, painter, writer);
    painter.end();
}

}  // namespace reports
