/*
 * Turns a report definition and a source of rows into pages of positioned texts and rules,
 * measured in points from the top left corner of the page. layoutReport hands both to a Layouter,
 * whose run() first works out the page geometry and column widths, then writes bands, detail rows
 * and totals from top to bottom. These steps share a cursor (y_), a current page and a flag for a
 * page without body content; ensureSpace reads them to decide when a new page starts. Page footers
 * and texts with page numbers are finished last, because the page total is known only then. Cells,
 * group keys and placeholders get their printed form from formatValue, so they follow the same
 * rules.
 */
#include "reports/engine/ReportLayout.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QMetaType>
#include <array>
#include <memory>

#include "data/Clock.h"
#include "data/DataSet.h"
#include "data/Regional.h"
#include "data/modules/ReportProjectInfo.h"

namespace reports {

namespace {

// A point is 1/72 inch and an inch is 25.4 mm, so a 10 mm margin becomes about 28.35 points.
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kLineSpacing = 1.5;  // line height as a multiple of the font size
constexpr double kCellPadding = 1.5;  // points inside each column's edges
constexpr double kBandGap = 4;        // points between the title and the table, and above the footer
// Texts are measured at printer resolution without hinting, so that widths scale with the
// device; the slack absorbs what rounding is left.
constexpr double kMeasureDpi = 1200;
constexpr double kWrapSlack = 0.5;  // points

double mm(double millimetres) {
    return millimetres * kPointsPerMm;
}

bool isNullValue(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

bool isMoney(const QVariant& v) {
    return v.metaType() == QMetaType::fromType<Money>();
}

// Gives any value as Money for adding up or printing. Null, and text that regional::toMoney
// rejects with an AppError, count as zero, so one bad cell doesn't stop a total. Integers are
// scaled to units directly, without passing through a double: 12 becomes 120000 units.
Money toMoney(const QVariant& v) {
    if (isNullValue(v)) return {};
    if (isMoney(v)) return v.value<Money>();
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return Money::fromUnits(v.toLongLong() * 10000);
        case QMetaType::QString:
            try {
                return regional::toMoney(v.toString());
            } catch (const AppError&) {
                return {};
            }
        default:
            return Money::fromDouble(v.toDouble());
    }
}

// Dates become midnight at the start of their day; anything else is read as text. A form must
// match the whole text, so "2024-12-31 08:00:00" is not taken by the date-only form with its time
// dropped. The result is invalid when no form matches, and formatValue then prints the text
// itself.
QDateTime toDateTime(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
    const QString s = v.toString().trimmed();
    // Stored texts, the year/day/month texts sent to the server, and the regional forms.
    static const char* const forms[] = {
        "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz",
        "yyyy/dd/MM HH:mm:ss", "dd/MM/yyyy HH:mm:ss", "yyyy-MM-dd",
        "dd/MM/yyyy"};
    for (const char* form : forms) {
        const QDateTime d = QDateTime::fromString(s, QLatin1String(form));
        if (d.isValid()) return d;
    }
    return {};
}

FieldFormat formatForType(db::ColumnType type) {
    switch (type) {
        case db::ColumnType::Integer:
            return FieldFormat::Integer;
        case db::ColumnType::Float:
            return FieldFormat::Float;
        case db::ColumnType::Money:
            return FieldFormat::Currency;
        case db::ColumnType::DateTime:
            return FieldFormat::DateTime;
        default:
            return FieldFormat::Text;
    }
}

// Cuts trailing spaces only; leading ones stay. As group keys pass through here too, text values
// that differ only in trailing spaces fall into the same group.
QString rightTrimmed(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1].isSpace()) --n;
    return n == s.size() ? s : s.left(n);
}

// A 9 point font gives a line of 13.5 points.
double lineHeight(double fontSize) {
    return fontSize * kLineSpacing;
}

// One page placeholder is enough to hold back the whole text, since resolve() builds a text in one
// go.
bool needsPageNumbers(const TextTemplate& t) {
    for (const TemplateSegment& s : t)
        if (s.kind == TemplateSegment::Kind::Page || s.kind == TemplateSegment::Kind::Pages) return true;
    return false;
}

// Measures texts in points.
class TextWidth {
  public:
    // -1 marks a character whose width has not been measured yet; charWidth fills the table on
    // demand.
    explicit TextWidth(QFont font) : metrics_(measuringFont(std::move(font)), &device()) { latin1_.fill(-1); }
    double operator()(const QString& text) const { return points(metrics_.horizontalAdvance(text)); }
    // Most cells fit by far: the sum of their characters' widths, well under the width, says so
    // without shaping the whole text.
    bool fits(const QString& text, double width) const {
        // The sum ignores kerning and shaping, so it only settles texts with at least a point to
        // spare. With a width of 50, a sum of up to 49 is accepted at once; as soon as it passes
        // 49, the whole text is measured and that result decides.
        double sum = 0;
        for (QChar c : text) {
            sum += charWidth(c);
            if (sum > width - 1) return (*this)(text) <= width;
        }
        return true;
    }
    static QFont measuringFont(QFont font) {
        font.setHintingPreference(QFont::PreferNoHinting);
        return font;
    }

  private:
    // Advances come in pixels of the measuring device: 1200 pixels are one inch, or 72 points.
    double points(qreal advance) const { return advance * 72.0 / kMeasureDpi; }
    double charWidth(QChar c) const {
        if (c.unicode() >= latin1_.size()) return points(metrics_.horizontalAdvance(c));
        // The cache changes inside a const method, so one instance must not be used from several
        // threads at once.
        double& w = latin1_[c.unicode()];
        if (w < 0) w = points(metrics_.horizontalAdvance(c));
        return w;
    }
    // A one-pixel image that exists only to give the font metrics their resolution: 1200 dpi is
    // 47244 dots per metre.
    static QImage& device() {
        static QImage image = [] {
            QImage i(1, 1, QImage::Format_Mono);
            i.setDotsPerMeterX(qRound(kMeasureDpi / 0.0254));
            i.setDotsPerMeterY(qRound(kMeasureDpi / 0.0254));
            return i;
        }();
        return image;
    }
    QFontMetricsF metrics_;
    mutable std::array<double, 256> latin1_;
};

// Splits a word wider than the width: as many characters as fit on each line, one at least.
void breakWord(QString word, double width, const TextWidth& wide, QStringList& lines, QString& rest) {
    // The binary search keeps fit as a length that fits (or the forced minimum of 1) and tooMany
    // as one that doesn't. For 10 characters of which 4 fit, it tries 5 (too wide), 3 (fits) and 4
    // (fits), then stops with 4 and 5 adjacent. Taking at least one character makes the word
    // shorter on each pass, so the loop ends even when the width is below a single character.
    while (word.size() > 1 && wide(word) > width) {
        qsizetype fit = 1, tooMany = word.size();
        while (tooMany - fit > 1) {
            const qsizetype mid = (fit + tooMany) / 2;
            (wide(word.left(mid)) <= width ? fit : tooMany) = mid;
        }
        lines << word.left(fit);
        word.remove(0, fit);
    }
    // The remainder is not added to lines: it becomes the caller's open line, which the next words
    // may still join.
    rest = word;
}

// Returns at least one line. A width of zero or less, as a very narrow column yields, leaves the
// text whole. Text that fits and has no line break also comes back untouched, with its runs of
// spaces; text that goes through the wrapping below has them reduced to single spaces.
QStringList wrapLines(const QString& text, double width, const TextWidth& wide) {
    if (width <= 0 || (!text.contains(u'\n') && wide.fits(text, width))) return {text};
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        QString line;
        for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + u' ' + word;
            if (wide(longer) <= width) {
                line = longer;
                continue;
            }
            if (!line.isEmpty()) lines << line;
            // The word starts a new line. One that fits by itself passes through breakWord
            // unchanged; a wider one leaves its full pieces in lines and its tail in line.
            breakWord(word, width, wide, lines, line);
        }
        // Added even when empty, so blank lines survive: "a\n\nb" gives "a", "" and "b".
        lines << line;
    }
    return lines;
}

// A half-open range: from 0 to 3 covers rows 0, 1 and 2, and to - from is the row count.
struct RowRange {
    int from = 0;
    int to = 0;   // one past the last row
    QString key;  // the group's printed value
};

// Lays out one report. It keeps references to the constructor's arguments, which must outlive it,
// and serves for a single run(): the result is moved out and the column tables are filled by
// appending.
class Layouter {
  public:
    Layouter(const ReportDefinition& def, const RowSource& rows, const PageProgress& progress,
             const ReportValues& values)
        : def_(def), rows_(rows), progress_(progress), values_(values) {}

    LaidOutReport run() {
        out_.reportName = def_.name;
        out_.pageSize = def_.page.size;
        out_.landscape = def_.page.landscape;
        out_.fontFamily = def_.page.fontFamily;
        // Set before anything is laid out, because groups(), valueAt() and the range over all rows
        // rely on it.
        out_.rowCount = rows_.rowCount();
        // Must precede newPage(), which already writes bands and headings with these positions.
        measure();

        const RowRange all{0, out_.rowCount, {}};
        newPage();
        const double summary = totalsHeight(def_.summary);
        if (def_.group.active()) {
            const QVector<RowRange> gs = groups();
            // Comparing addresses finds the last group, which the summary follows directly. With
            // 13.5 point rows, one footer line and two summary lines, that group has to keep 40.5
            // points for totals and the earlier ones 13.5. Without rows there are no groups, and
            // only the summary is written.
            for (const RowRange& g : gs) {
                // The totals that follow this group's rows without a break.
                const double after = totalsHeight(def_.group.footer) + (&g == &gs.back() ? summary : 0);
                // A header is kept with its first row, or with the whole group when that is the
                // closing block of rows and totals.
                ensureSpace(bandHeight(def_.group.header) + (g.to - g.from <= kRowsWithTotals
                                                                 ? rowsHeight(g.from, g.to) + after
                                                                 : rowsHeight(g.from, g.from + 1)));
                emitBand(def_.group.header, ItemRole::GroupHeader, g);
                details(g, after);
                totals(def_.group.footer, ItemRole::GroupFooter, g);
            }
        } else {
            details(all, summary);
        }
        totals(def_.summary, ItemRole::Summary, all);

        // Footers go first, because their page placeholders are added to the deferred texts that
        // resolvePageNumbers() fills in.
        footers(all);
        resolvePageNumbers();
        return std::move(out_);
    }

  private:
    // A text waiting for the page total. Page and item are indexes, not pointers, because the
    // vectors they refer to keep growing; the template belongs to the definition and stays in
    // place.
    struct Deferred {
        int page;
        int item;
        const TextTemplate* text;
        RowRange range;
    };

    // Totals never stand on a page with fewer of their rows than this.
    static constexpr int kRowsWithTotals = 2;

    // The rows of a range; the last ones go to a new page together with the totals that follow
    // them when those would not fit below.
    void details(const RowRange& range, double totalsAfter) {
        // For rows 10 to 20 (20 excluded) this is 18, so before row 18 the room for rows 18 and 19
        // plus the totals is checked. A shorter range is kept from its first row.
        const int keepFrom = qMax(range.from, range.to - kRowsWithTotals);
        for (int r = range.from; r < range.to; ++r) {
            if (r == keepFrom && totalsAfter > 0) ensureSpace(rowsHeight(r, range.to) + totalsAfter);
            detail(r);
        }
    }

    void measure() {
        // Page size in points, turned before the margins are applied, so that left and top refer
        // to the page as it is read. Portrait A4 is 595 by 842, which leaves about 538 points
        // between margins of 10 mm.
        QSizeF size = QPageSize(def_.page.size).size(QPageSize::Point);
        if (def_.page.landscape) size.transpose();
        const QMarginsF& m = def_.page.margins;
        left_ = mm(m.left());
        right_ = size.width() - mm(m.right());
        top_ = mm(m.top());
        bottom_ = size.height() - mm(m.bottom());
        const double footer = bandHeight(def_.pageFooter);
        // The body stops above the footer and its gap. On that A4 page the bottom margin lies at
        // 813.65; a footer of one 9 point line takes 13.5 + 4, so rows end at 796.15. Without a
        // footer the body runs down to the margin.
        bodyBottom_ = bottom_ - (footer > 0 ? footer + kBandGap : 0);
        rowHeight_ = def_.page.rowHeight > 0 ? mm(def_.page.rowHeight) : lineHeight(def_.page.fontSize);

        // Columns wider than the page are narrowed in proportion rather than cut off.
        double total = 0;
        for (const ColumnDef& c : def_.columns) total += mm(c.width);
        const double available = right_ - left_;
        // Columns adding up to 250 mm (about 709 points) on 538 available points are scaled by
        // about 0.76. Narrower tables keep their widths and are not stretched.
        const double scale = total > available && total > 0 ? available / total : 1.0;
        double x = left_;
        for (const ColumnDef& c : def_.columns) {
            // A column unknown to the rows keeps index -1: its place and heading remain, and its
            // cells stay empty.
            const int index = rows_.columnIndex(c.field);
            colX_ << x;
            colW_ << mm(c.width) * scale;
            colIndex_ << index;
            colType_ << (index >= 0 ? rows_.columnType(index) : db::ColumnType::Text);
            // Auto is settled here once, so the code that reads colFormat_ gets a concrete format.
            colFormat_ << (c.format != FieldFormat::Auto ? c.format : formatForType(colType_.back()));
            x += colW_.back();
        }
        QFont font(def_.page.fontFamily);
        font.setPointSizeF(def_.page.fontSize);
        // Holds the page font in its normal weight and serves the detail cells, the only texts
        // wrapped during layout.
        width_ = std::make_unique<TextWidth>(font);
    }

    double fontSizeOf(const BandLine& l) const { return l.fontSize > 0 ? l.fontSize : def_.page.fontSize; }

    double bandHeight(const Band& b) const {
        double h = 0;
        for (const BandLine& l : b.lines) h += lineHeight(fontSizeOf(l));
        return h;
    }

    // The reference is valid only until newPage() adds a page, so fetch it again after any
    // ensureSpace().
    LaidOutPage& page() { return out_.pages[current_]; }

    // Opens a page and writes what stands above its rows: page header, the title on the first page
    // only, then the column headings. The cursor has to be reset first, since these bands are
    // placed by it.
    void newPage() {
        out_.pages.push_back({});
        current_ = int(out_.pages.size()) - 1;
        if (progress_) progress_(int(out_.pages.size()));
        y_ = top_;
        const RowRange all{0, out_.rowCount, {}};
        emitBand(def_.pageHeader, ItemRole::PageHeader, all);
        if (out_.pages.size() == 1 && !def_.title.isEmpty()) {
            emitBand(def_.title, ItemRole::Title, all);
            y_ += kBandGap;
        }
        headings();
        // Set last and left alone by bands. A group header at the top of a page therefore doesn't
        // count as body content, and no break can come between it and its first row.
        fresh_ = true;
    }

    // Starts a new page when h does not fit, unless the page holds nothing of the body yet.
    void ensureSpace(double h) {
        // With the body ending at 796, a 13.5 point row at 790 would reach 803.5 and moves to a
        // new page. A block taller than the whole body is written on a fresh page and runs past
        // its end; without the fresh_ test it would leave an empty page behind.
        if (!fresh_ && y_ + h > bodyBottom_) newPage();
    }

    // Writes the band at the cursor and moves it down, without checking for room: callers reserve
    // the height beforehand.
    void emitBand(const Band& band, ItemRole role, const RowRange& range) {
        for (const BandLine& l : band.lines) {
            const double size = fontSizeOf(l);
            const double h = lineHeight(size);
            if (l.ruleAbove) page().rules << QLineF(left_, y_, right_, y_);
            for (const TextPart& part : l.parts) {
                LaidOutText t;
                t.rect = QRectF(left_, y_, right_ - left_, h);
                t.align = part.align;
                t.fontSize = size;
                t.bold = l.bold;
                t.italic = l.italic;
                t.role = role;
                // The item number is taken before the text is appended, so it is the index the
                // text is about to get. The text stays empty until resolvePageNumbers(), though
                // its place and height are already fixed.
                if (needsPageNumbers(part.text))
                    deferred_.push_back({current_, int(page().texts.size()), &part.text, range});
                else
                    t.text = resolve(part.text, range, 0, 0);
                page().texts.push_back(std::move(t));
            }
            y_ += h;
            if (l.ruleBelow) page().rules << QLineF(left_, y_, right_, y_);
        }
    }

    // The area for text at the cursor, one row high. A negative width means the column's own;
    // total() passes a larger one for a label across several columns. A 100 point column leaves 97
    // for text, and a column narrower than its padding leaves 0.
    QRectF cell(int column, double width = -1) const {
        const double w = width >= 0 ? width : colW_[column];
        return QRectF(colX_[column] + kCellPadding, y_, qMax(0.0, w - 2 * kCellPadding), rowHeight_);
    }

    // Headings take one row and are not wrapped. The rule below them is followed by one point of
    // space before the first row.
    void headings() {
        for (int c = 0; c < def_.columns.size(); ++c) {
            LaidOutText t;
            t.rect = cell(c);
            t.text = def_.columns[c].heading;
            t.align = def_.columns[c].align;
            t.fontSize = def_.page.fontSize;
            t.bold = def_.headingsBold;
            t.role = ItemRole::Heading;
            t.field = def_.columns[c].field;
            page().texts.push_back(std::move(t));
        }
        y_ += rowHeight_;
        page().rules << QLineF(left_, y_, right_, y_);
        y_ += 1;
    }

    // A row's cells, each text broken into the lines its column holds.
    QVector<LaidOutText> cells(int r) const {
        // Also used just to measure, so it changes nothing in the layout. The tops of the
        // rectangles are provisional: detail() moves them once the page is settled.
        QVector<LaidOutText> out;
        for (int c = 0; c < def_.columns.size(); ++c) {
            LaidOutText t;
            t.rect = cell(c);
            if (colIndex_[c] >= 0)
                t.text = formatValue(rows_.value(r, colIndex_[c]), colFormat_[c], colType_[c]);
            // The full text stays in t.text; t.lines is filled only when there are two lines or
            // more, and the cell grows with them: three lines in 13.5 point rows take 40.5.
            t.lines = wrapLines(t.text, t.rect.width() - kWrapSlack, *width_);
            if (t.lines.size() == 1) t.lines.clear();
            t.rect.setHeight(rowHeight_ * qMax(qsizetype(1), t.lines.size()));
            t.align = def_.columns[c].align;
            t.fontSize = def_.page.fontSize;
            t.role = ItemRole::Detail;
            t.row = r;
            t.field = def_.columns[c].field;
            out.push_back(std::move(t));
        }
        return out;
    }

    static double height(const QVector<LaidOutText>& cells) {
        double h = 0;
        for (const LaidOutText& t : cells) h = qMax(h, t.rect.height());
        return h;
    }

    // Formats and wraps the rows just to learn their height, and detail() does the work again when
    // writing. The callers here ask for at most two rows at a time, which keeps that cost small.
    double rowsHeight(int from, int to) const {
        double h = 0;
        for (int r = from; r < to; ++r) h += height(cells(r));
        return h;
    }

    void detail(int r) {
        // The height must be known before ensureSpace(), which may change page and cursor; the
        // cells are therefore placed only afterwards.
        QVector<LaidOutText> row = cells(r);
        const double h = height(row);
        ensureSpace(h);
        fresh_ = false;
        for (LaidOutText& t : row) {
            t.rect.moveTop(y_);
            page().texts.push_back(std::move(t));
        }
        y_ += h;
    }

    // Must equal what total() adds to the cursor, or the room reserved for totals would be wrong.
    double totalHeight(const TotalRow& row) const { return rowHeight_ + (row.ruleAbove ? 2 : 0); }

    double totalsHeight(const QVector<TotalRow>& rows) const {
        double h = 0;
        for (const TotalRow& t : rows) h += totalHeight(t);
        return h;
    }

    // Total lines stay together on one page when they fit on one.
    void totals(const QVector<TotalRow>& rows, ItemRole role, const RowRange& range) {
        ensureSpace(totalsHeight(rows));
        for (const TotalRow& t : rows) total(t, role, range);
    }

    // Each cell, and the label column if given, must name a column of the definition. Values go
    // first, because the label's width depends on which columns they occupy. Totals are not
    // wrapped: the line keeps its fixed height.
    void total(const TotalRow& row, ItemRole role, const RowRange& range) {
        // Matters when the whole block is taller than a page: totals() can't keep it together
        // then, and it breaks between lines.
        ensureSpace(totalHeight(row));
        fresh_ = false;
        if (row.ruleAbove) {
            page().rules << QLineF(left_, y_, right_, y_);
            y_ += 2;
        }
        QVector<bool> taken(def_.columns.size(), false);
        for (const TotalCell& c : row.cells) {
            const int column = def_.columnOf(c.column);
            taken[column] = true;
            LaidOutText t;
            t.rect = cell(column);
            t.text = aggregate(c.function, column, range);
            t.align = def_.columns[column].align;
            t.fontSize = def_.page.fontSize;
            t.bold = row.bold;
            t.role = role;
            t.field = def_.columns[column].field;
            page().texts.push_back(std::move(t));
        }
        if (!row.label.isEmpty()) {
            // The label runs from its column up to the next column holding a value.
            const int from = row.labelColumn.isEmpty() ? 0 : def_.columnOf(row.labelColumn);
            // With five columns, a value in column 3 and the label in column 0, to stops at 3 and
            // the label covers columns 0 to 2. The label's own column is included without a test.
            int to = from + 1;
            while (to < def_.columns.size() && !taken[to]) ++to;
            LaidOutText t;
            t.rect = cell(from, colX_[to - 1] + colW_[to - 1] - colX_[from]);
            t.text = row.label;
            t.fontSize = def_.page.fontSize;
            t.bold = row.bold;
            t.role = role;
            page().texts.push_back(std::move(t));
        }
        y_ += rowHeight_;
    }

    void footers(const RowRange& all) {
        // Footers hang from the bottom margin, wherever the rows of the page ended.
        const double footerTop = bottom_ - bandHeight(def_.pageFooter);
        // The member itself is the loop variable, because emitBand() writes to the current page.
        // Afterwards it is one past the last page, so page() must not be used any more.
        for (current_ = 0; current_ < out_.pages.size(); ++current_) {
            y_ = footerTop;
            emitBand(def_.pageFooter, ItemRole::PageFooter, all);
        }
    }

    // Page indexes start at 0 and printed numbers at 1: a text on index 1 of five pages gets page
    // 2 of 5.
    void resolvePageNumbers() {
        const int pages = int(out_.pages.size());
        for (const Deferred& d : deferred_)
            out_.pages[d.page].texts[d.item].text = resolve(*d.text, d.range, d.page + 1, pages);
    }

    // Starts a group whenever the printed key differs from that of the row before, so rows must
    // arrive ordered by the field: keys A, A, B, A give three groups. Comparing printed values
    // means that a Date format puts all times of one day together. If the field isn't among the
    // rows, every key is empty and all rows form one group.
    QVector<RowRange> groups() const {
        QVector<RowRange> out;
        const int index = rows_.columnIndex(def_.group.field);
        const db::ColumnType type = index >= 0 ? rows_.columnType(index) : db::ColumnType::Text;
        for (int r = 0; r < out_.rowCount; ++r) {
            const QString key =
                index >= 0 ? formatValue(rows_.value(r, index), def_.group.format, type) : QString();
            if (out.isEmpty() || out.back().key != key) out.push_back({r, r, key});
            out.back().to = r + 1;
        }
        return out;
    }

    // The column's index in the rows, its type and the format it prints with.
    struct Field {
        int index = -1;
        db::ColumnType type = db::ColumnType::Text;
        FieldFormat format = FieldFormat::Text;
    };

    // A column the report prints lends its own format; any other is looked up in the rows and
    // printed according to its type. A format given in the placeholder overrides both.
    Field field(const QString& name, FieldFormat wanted) const {
        Field f;
        const int column = def_.columnOf(name);
        if (column >= 0) {
            f = {colIndex_[column], colType_[column], colFormat_[column]};
        } else {
            f.index = rows_.columnIndex(name);
            if (f.index >= 0) f.type = rows_.columnType(f.index);
            f.format = formatForType(f.type);
        }
        if (wanted != FieldFormat::Auto) f.format = wanted;
        return f;
    }

    // The format, not the column type, picks the arithmetic: a float column printed as Currency is
    // added up as Money. Text and date formats also add as Money but print without the currency
    // form. A missing column gives an empty text.
    QString sum(const Field& f, const RowRange& range) const {
        if (f.index < 0) return {};
        switch (f.format) {
            case FieldFormat::Integer: {
                qint64 n = 0;
                for (int r = range.from; r < range.to; ++r) n += rows_.value(r, f.index).toLongLong();
                return QString::number(n);
            }
            case FieldFormat::Float: {
                double d = 0;
                for (int r = range.from; r < range.to; ++r) d += rows_.value(r, f.index).toDouble();
                return regional::floatText(d);
            }
            default: {
                Money m;
                for (int r = range.from; r < range.to; ++r) m += toMoney(rows_.value(r, f.index));
                return f.format == FieldFormat::Currency ? regional::currencyText(m) : regional::moneyText(m);
            }
        }
    }

    QString valueAt(const Field& f, int row) const {
        if (f.index < 0 || row < 0 || row >= out_.rowCount) return {};
        return formatValue(rows_.value(row, f.index), f.format, f.type);
    }

    QString aggregate(Aggregate fn, int column, const RowRange& range) const {
        const Field f = field(def_.columns[column].field, FieldFormat::Auto);
        switch (fn) {
            case Aggregate::Sum:
                return sum(f, range);
            case Aggregate::Count:
                // Counts the rows of the range, including those where this column is null.
                return QString::number(range.to - range.from);
            case Aggregate::First:
                return range.to > range.from ? valueAt(f, range.from) : QString();
            case Aggregate::Last:
                return range.to > range.from ? valueAt(f, range.to - 1) : QString();
        }
        return {};
    }

    // Page number and total are 0 while the body is written; that never shows, because emitBand()
    // defers texts that print them.
    QString resolve(const TextTemplate& text, const RowRange& range, int pageNo, int pages) const {
        QString out;
        for (const TemplateSegment& s : text) {
            using K = TemplateSegment::Kind;
            switch (s.kind) {
                case K::Literal:
                    out += s.text;
                    break;
                case K::Today:
                    out += regional::dateText(appclock::today());
                    break;
                case K::Now:
                    out += regional::dateTimeText(appclock::now());
                    break;
                case K::Page:
                    out += QString::number(pageNo);
                    break;
                case K::Pages:
                    out += QString::number(pages);
                    break;
                case K::Count:
                    out += QString::number(range.to - range.from);
                    break;
                case K::Group:
                    // Empty in headers, footers and the title, whose range over all rows carries
                    // no key.
                    out += range.key;
                    break;
                case K::Param:
                    // A parameter has no column type to derive a format from, so Auto means Text
                    // here.
                    out += formatValue(rows_.param(s.text),
                                       s.format == FieldFormat::Auto ? FieldFormat::Text : s.format);
                    break;
                case K::Value:
                    // The first matching name wins, and its break leaves only this loop. An
                    // unknown name adds nothing.
                    for (const auto& [name, value] : values_)
                        if (name.compare(s.text, Qt::CaseInsensitive) == 0) {
                            out += formatValue(value,
                                               s.format == FieldFormat::Auto ? FieldFormat::Text : s.format);
                            break;
                        }
                    break;
                case K::Sum:
                    out += sum(field(s.text, s.format), range);
                    break;
                case K::First:
                    if (range.to > range.from) out += valueAt(field(s.text, s.format), range.from);
                    break;
                case K::Last:
                    if (range.to > range.from) out += valueAt(field(s.text, s.format), range.to - 1);
                    break;
            }
        }
        return out;
    }

    const ReportDefinition& def_;
    const RowSource& rows_;
    const PageProgress& progress_;
    const ReportValues& values_;
    std::unique_ptr<TextWidth> width_;
    LaidOutReport out_;
    double left_ = 0, right_ = 0, top_ = 0, bottom_ = 0, bodyBottom_ = 0, rowHeight_ = 0;
    // Top of the next line to be written, in points from the top edge of the page.
    double y_ = 0;
    int current_ = 0;  // the page being written
    // True from newPage() until a detail row or a total line is written.
    bool fresh_ = true;
    // These tables run parallel to def_.columns; colIndex_ translates a report column into a
    // column of the rows.
    QVector<double> colX_, colW_;
    QVector<int> colIndex_;
    QVector<db::ColumnType> colType_;
    QVector<FieldFormat> colFormat_;
    QVector<Deferred> deferred_;
};

}  // namespace

QString formatValue(const QVariant& value, FieldFormat format, db::ColumnType type) {
    if (isNullValue(value)) return {};
    // A Money value prints as currency under Auto whatever the column type says.
    if (format == FieldFormat::Auto) format = isMoney(value) ? FieldFormat::Currency : formatForType(type);
    switch (format) {
        case FieldFormat::Integer: {
            bool ok = false;
            // Doubles are rounded, so 2.6 prints as 3; they don't set ok, hence the extra test
            // below. Text that is not a whole number is printed as it stands instead of turning
            // into 0.
            const qlonglong n =
                value.typeId() == QMetaType::Double ? qRound64(value.toDouble()) : value.toLongLong(&ok);
            if (ok || value.typeId() == QMetaType::Double) return QString::number(n);
            return rightTrimmed(value.toString());
        }
        case FieldFormat::Float:
            return regional::floatText(value.toDouble());
        case FieldFormat::Currency:
            return regional::currencyText(toMoney(value));
        case FieldFormat::Date:
        case FieldFormat::DateTime: {
            const QDateTime d = toDateTime(value);
            if (!d.isValid()) return rightTrimmed(value.toString());
            return format == FieldFormat::Date ? regional::dateText(d.date()) : regional::dateTimeText(d);
        }
        default:
            if (isMoney(value)) return regional::moneyText(value.value<Money>());
            return rightTrimmed(value.toString());
    }
}

QStringList LaidOutPage::textsOf(ItemRole role) const {
    QStringList out;
    for (const LaidOutText& t : texts)
        if (t.role == role) out << t.text;
    return out;
}

// One text per report column, empty ones included. Wrapped cells appear once, with their full
// text.
QStringList LaidOutPage::rowTexts(int row) const {
    QStringList out;
    for (const LaidOutText& t : texts)
        if (t.role == ItemRole::Detail && t.row == row) out << t.text;
    return out;
}

// The cells of a row are appended together, so comparing with the last number found is enough to
// list each row once.
QVector<int> LaidOutPage::rows() const {
    QVector<int> out;
    for (const LaidOutText& t : texts)
        if (t.role == ItemRole::Detail && (out.isEmpty() || out.back() != t.row)) out << t.row;
    return out;
}

// Must agree with the page size used in measure(), or positions would not match the page.
QSizeF LaidOutReport::pageSizePoints() const {
    QSizeF size = QPageSize(pageSize).size(QPageSize::Point);
    if (landscape) size.transpose();
    return size;
}

// Margins are zero because the laid out positions already contain them. The size is passed
// untransposed, as QPageLayout applies the orientation itself.
QPageLayout LaidOutReport::pageLayout() const {
    return QPageLayout(QPageSize(pageSize), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// Without an open dataset there are no rows and, below, no columns; the report still gets its
// headings and bands.
int DataSetRows::rowCount() const {
    return dataSet_ && dataSet_->isOpen() ? dataSet_->recordCount() : 0;
}

int DataSetRows::columnIndex(const QString& column) const {
    return dataSet_ && dataSet_->isOpen() ? dataSet_->columnIndex(column) : -1;
}

db::ColumnType DataSetRows::columnType(int column) const {
    // Needs a dataset, as does value(). The Layouter calls both only with an index from
    // columnIndex(), which is -1 when there is none.
    const auto& columns = dataSet_->columns();
    return column >= 0 && column < columns.size() ? columns[column].type : db::ColumnType::Integer;
}

QVariant DataSetRows::value(int row, int column) const {
    return dataSet_->valueAt(row, column);
}

QVariant DataSetRows::param(const QString& name) const {
    // Only a CommandDataSet has parameters. The cast also gives null for a missing dataset, so
    // both cases yield an invalid value, which prints as nothing.
    auto* command = qobject_cast<CommandDataSet*>(dataSet_);
    if (!command) return {};
    for (const ParamDef& def : command->params().defs())
        if (def.name.compare(name, Qt::CaseInsensitive) == 0) return command->params().get(def.name);
    return {};
}

LaidOutReport layoutReport(const ReportDefinition& report, const RowSource& rows,
                           const PageProgress& progress, const ReportValues& values) {
    return Layouter(report, rows, progress, values).run();
}

LaidOutReport layoutReport(const ReportDefinition& report, const ReportProjectInfo& project,
                           const PageProgress& progress, const ReportValues& values) {
    DataSet* dataSet = nullptr;
    // The loop runs to the end, so with equal names the last connection counts. With no match the
    // pointer stays null and the report is laid out without rows.
    for (const ReportDataConnection& c : project.connections)
        if (c.name.compare(report.connection, Qt::CaseInsensitive) == 0) dataSet = c.dataSet;
    // The temporary row source lives until the call returns, which is as long as the Layouter
    // refers to it.
    return layoutReport(report, DataSetRows(dataSet), progress, values);
}

// Uses the same breaking as the detail cells, with the width in points, but without their padding
// and slack: the caller must subtract its own.
QStringList wrapText(const QString& text, double width, const QFont& font) {
    return wrapLines(text, width, TextWidth(font));
}

}  // namespace reports
