/*
 * Reads a report project from XML into report definitions and answers questions about them.
 * ReportProject::parse hands the text to a Parser that descends through the elements, one method
 * per kind, and throws at the first thing it doesn't know: an element, an attribute or a value. A
 * report's references from totals to columns are checked once all its elements are read. The
 * definitions can then list the fields and parameters they use, the latter gathered from the
 * placeholders in their bands.
 */
#include "reports/engine/ReportDefinition.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include "data/Errors.h"

namespace reports {

namespace {

// Throws the parse error with the file and line, the way the engine reports a broken project.
[[noreturn]] void fail(const QXmlStreamReader& xml, const QString& origin, const QString& what) {
    throw AppError(QStringLiteral("Invalid report project \"%1\", line %2: %3")
                       .arg(origin)
                       .arg(xml.lineNumber())
                       .arg(what));
}

// Walks the XML once, so an instance serves one text. Each element method starts with the reader
// on its opening tag and must leave it on the matching closing tag; otherwise the caller's loop
// would take a child for the next sibling. Attributes are readable only while the reader is on the
// opening tag, so they are fetched before any child.
class Parser {
  public:
    Parser(const QByteArray& text, QString origin) : xml_(text), origin_(std::move(origin)) {}

    void project(QString& name, QVector<ReportDefinition>& reports) {
        if (!xml_.readNextStartElement() || xml_.name() != u"reportProject")
            failHere(QStringLiteral("the root element must be <reportProject>"));
        allow({"name", "version"});
        name = xml_.attributes().value("name").toString();
        QSet<QString> seen;
        while (xml_.readNextStartElement()) {
            if (xml_.name() != u"report") unexpected();
            ReportDefinition r = report();
            // Compared in lower case because find ignores case too; two names differing only in
            // case could not be told apart there.
            if (seen.contains(r.name.toLower()))
                failHere(QStringLiteral("report \"%1\" appears twice").arg(r.name));
            seen.insert(r.name.toLower());
            reports.push_back(std::move(r));
        }
        // The loop ends in the same way at the closing tag and at malformed XML. Without this
        // check a truncated file would pass as a shorter project.
        if (xml_.hasError()) failHere(xml_.errorString());
    }

  private:
    [[noreturn]] void failHere(const QString& what) { fail(xml_, origin_, what); }
    [[noreturn]] void unexpected() { failHere(QStringLiteral("unexpected element <%1>").arg(xml_.name())); }

    // Makes a misspelt attribute an error instead of a silently used default. Names are matched
    // with their case, so "Width" is refused where "width" is allowed.
    void allow(std::initializer_list<const char*> names) {
        for (const auto& a : xml_.attributes()) {
            bool known = false;
            for (const char* n : names) known = known || a.name() == QLatin1String(n);
            if (!known)
                failHere(QStringLiteral("unknown attribute \"%1\" on <%2>").arg(a.name(), xml_.name()));
        }
    }

    // The fallback applies only when the attribute is absent. One that is present but empty comes
    // back empty, so heading="" gives a column with no heading, not one titled with its field
    // name.
    QString attr(const char* name, const QString& fallback = {}) const {
        const auto a = xml_.attributes();
        return a.hasAttribute(QLatin1String(name)) ? a.value(QLatin1String(name)).toString() : fallback;
    }

    // Refuses a value made only of spaces, but returns an accepted one untrimmed.
    QString required(const char* name) {
        const QString v = attr(name);
        if (v.trimmed().isEmpty()) failHere(QStringLiteral("<%1> needs \"%2\"").arg(xml_.name(), name));
        return v;
    }

    // Absent and empty both give the fallback. The conversion ignores the system locale: "12.5" is
    // read, "12,5" is an error. Negative values are refused and zero is let through, so a caller
    // that can't use zero must check for it.
    double number(const char* name, double fallback) {
        const QString v = attr(name);
        if (v.isEmpty()) return fallback;
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok || d < 0) failHere(QStringLiteral("\"%1\" is not a valid %2").arg(v, name));
        return d;
    }

    bool flag(const char* name, bool fallback) {
        const QString v = attr(name).toLower();
        if (v.isEmpty()) return fallback;
        if (v == "true" || v == "yes" || v == "1") return true;
        if (v == "false" || v == "no" || v == "0") return false;
        failHere(QStringLiteral("\"%1\" is not a valid %2").arg(v, name));
    }

    TextAlign align(const QString& v) {
        const QString a = v.toLower();
        if (a.isEmpty() || a == "left") return TextAlign::Left;
        if (a == "center" || a == "centre") return TextAlign::Center;
        if (a == "right") return TextAlign::Right;
        failHere(QStringLiteral("\"%1\" is not a valid alignment").arg(v));
    }

    FieldFormat format(const QString& v) {
        // The empty key makes a missing format attribute mean Auto, as does a placeholder with
        // nothing after its bar.
        static const QHash<QString, FieldFormat> formats{
            {"", FieldFormat::Auto},       {"auto", FieldFormat::Auto},
            {"text", FieldFormat::Text},   {"integer", FieldFormat::Integer},
            {"float", FieldFormat::Float}, {"currency", FieldFormat::Currency},
            {"date", FieldFormat::Date},   {"datetime", FieldFormat::DateTime}};
        const auto it = formats.constFind(v.trimmed().toLower());
        if (it == formats.constEnd()) failHere(QStringLiteral("\"%1\" is not a valid format").arg(v));
        return *it;
    }

    Aggregate function(const QString& v) {
        const QString f = v.toLower();
        if (f.isEmpty() || f == "sum") return Aggregate::Sum;
        if (f == "count") return Aggregate::Count;
        if (f == "first") return Aggregate::First;
        if (f == "last") return Aggregate::Last;
        failHere(QStringLiteral("\"%1\" is not a valid function").arg(v));
    }

    // Only ever sets the flags to true; with no rule or "none" both keep the value the caller gave
    // them.
    void rules(bool& above, bool& below) {
        const QString r = attr("rule").toLower();
        if (r.isEmpty() || r == "none") return;
        if (r == "above")
            above = true;
        else if (r == "below")
            below = true;
        else if (r == "both")
            above = below = true;
        else
            failHere(QStringLiteral("\"%1\" is not a valid rule").arg(r));
    }

    // "Total: {sum:VL_RECEITA|currency}" into literal and placeholder segments; "{{" is a brace.
    TextTemplate textTemplate(const QString& text) {
        static const QHash<QString, TemplateSegment::Kind> plain{
            {"today", TemplateSegment::Kind::Today}, {"now", TemplateSegment::Kind::Now},
            {"page", TemplateSegment::Kind::Page},   {"pages", TemplateSegment::Kind::Pages},
            {"count", TemplateSegment::Kind::Count}, {"group", TemplateSegment::Kind::Group}};
        static const QHash<QString, TemplateSegment::Kind> withArgument{
            {"param", TemplateSegment::Kind::Param},
            {"value", TemplateSegment::Kind::Value},
            {"first", TemplateSegment::Kind::First},
            {"last", TemplateSegment::Kind::Last},
            {"sum", TemplateSegment::Kind::Sum}};
        // The example above becomes a Literal "Total: " followed by a Sum whose text is VL_RECEITA
        // and whose format is Currency. An empty text gives an empty template.
        TextTemplate out;
        QString literal;
        auto flush = [&] {
            if (!literal.isEmpty())
                out.push_back({TemplateSegment::Kind::Literal, literal, FieldFormat::Auto});
            literal.clear();
        };
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            // Only the opening brace needs doubling. A closing brace outside a placeholder is
            // ordinary text, so "{{x}" comes out as "{x}".
            if (c == u'{' && i + 1 < text.size() && text[i + 1] == u'{') {
                literal += c;
                ++i;
                continue;
            }
            if (c != u'{') {
                literal += c;
                continue;
            }
            const qsizetype close = text.indexOf(u'}', i);
            if (close < 0) failHere(QStringLiteral("unclosed placeholder in \"%1\"").arg(text));
            // For "{page}" at position 0 the closing brace is at 5, and the 4 characters from
            // position 1 are the body. Setting i to the closing brace lets the loop's own step
            // resume just after it.
            QString body = text.mid(i + 1, close - i - 1).trimmed();
            i = close;
            TemplateSegment seg;
            // The format is cut off before the colon is looked for, so the argument never includes
            // it. Only the first colon separates; later ones belong to the argument.
            const qsizetype bar = body.indexOf(u'|');
            if (bar >= 0) {
                seg.format = format(body.mid(bar + 1));
                body = body.left(bar).trimmed();
            }
            const qsizetype colon = body.indexOf(u':');
            const QString key = (colon >= 0 ? body.left(colon) : body).trimmed().toLower();
            const QString argument = colon >= 0 ? body.mid(colon + 1).trimmed() : QString();
            // A key must come in its own form: "{page:2}", "{sum}" and "{sum:}" all end in the
            // error below.
            if (plain.contains(key) && colon < 0) {
                seg.kind = plain.value(key);
            } else if (withArgument.contains(key) && !argument.isEmpty()) {
                seg.kind = withArgument.value(key);
                seg.text = argument;
            } else {
                failHere(QStringLiteral("unknown placeholder {%1}").arg(body));
            }
            // The text gathered so far goes out before the placeholder, which keeps the segments
            // in reading order. The flush after the loop emits what follows the last placeholder.
            flush();
            out.push_back(seg);
        }
        flush();
        return out;
    }

    BandLine line() {
        allow({"size", "bold", "italic", "rule"});
        BandLine l;
        l.fontSize = number("size", 0);
        l.bold = flag("bold", false);
        l.italic = flag("italic", false);
        rules(l.ruleAbove, l.ruleBelow);
        while (xml_.readNextStartElement()) {
            TextPart part;
            if (xml_.name() == u"left")
                part.align = TextAlign::Left;
            else if (xml_.name() == u"center")
                part.align = TextAlign::Center;
            else if (xml_.name() == u"right")
                part.align = TextAlign::Right;
            else
                unexpected();
            // Must come before readElementText, which moves the reader to the closing tag. An
            // element nested in the text puts the reader into its error state; the loops then end
            // and report() turns that into a parse error.
            allow({});
            part.text = textTemplate(xml_.readElementText());
            l.parts.push_back(std::move(part));
        }
        return l;
    }

    Band band() {
        allow({});
        Band b;
        while (xml_.readNextStartElement()) {
            if (xml_.name() != u"line") unexpected();
            b.lines.push_back(line());
        }
        return b;
    }

    TotalRow total() {
        allow({"label", "labelColumn", "bold", "rule"});
        TotalRow t;
        t.label = attr("label");
        t.labelColumn = attr("labelColumn");
        // Total rows are bold unless told otherwise, while band lines are not.
        t.bold = flag("bold", true);
        bool below = false;
        rules(t.ruleAbove, below);
        while (xml_.readNextStartElement()) {
            if (xml_.name() != u"cell") unexpected();
            allow({"column", "function"});
            // Both values come from the cell's opening tag, so they are read before the skip to
            // its closing tag. Any content inside the cell is ignored.
            t.cells.push_back({required("column"), function(attr("function"))});
            xml_.skipCurrentElement();
        }
        return t;
    }

    QVector<TotalRow> totals() {
        allow({});
        QVector<TotalRow> rows;
        while (xml_.readNextStartElement()) {
            if (xml_.name() != u"total") unexpected();
            rows.push_back(total());
        }
        return rows;
    }

    void page(PageSetup& p) {
        allow({"size", "orientation", "margins", "marginLeft", "marginTop", "marginRight", "marginBottom",
               "font", "fontSize", "rowHeight"});
        // Only a missing size means A4; size="" is refused like any other unknown size. The
        // orientation works the same way.
        const QString size = attr("size", "A4").toUpper();
        if (size == "A4")
            p.size = QPageSize::A4;
        else if (size == "A5")
            p.size = QPageSize::A5;
        else if (size == "LETTER")
            p.size = QPageSize::Letter;
        else if (size == "LEGAL")
            p.size = QPageSize::Legal;
        else
            failHere(QStringLiteral("\"%1\" is not a valid page size").arg(size));
        const QString o = attr("orientation", "portrait").toLower();
        if (o != "portrait" && o != "landscape")
            failHere(QStringLiteral("\"%1\" is not a valid orientation").arg(o));
        p.landscape = o == "landscape";
        // One value for all four sides, which each side's own attribute overrides: margins="10"
        // with marginLeft="20" gives 20 on the left and 10 elsewhere.
        const double all = number("margins", 10);
        p.margins = QMarginsF(number("marginLeft", all), number("marginTop", all), number("marginRight", all),
                              number("marginBottom", all));
        // The current values of the page setup serve as fallbacks, so its defaults hold when font
        // or fontSize is absent.
        p.fontFamily = attr("font", p.fontFamily);
        p.fontSize = number("fontSize", p.fontSize);
        // number() lets zero through, which is no usable font size.
        if (p.fontSize <= 0) failHere(QStringLiteral("fontSize must be positive"));
        p.rowHeight = number("rowHeight", 0);
        xml_.skipCurrentElement();
    }

    void columns(ReportDefinition& r) {
        allow({"bold"});
        r.headingsBold = flag("bold", true);
        while (xml_.readNextStartElement()) {
            if (xml_.name() != u"column") unexpected();
            allow({"field", "heading", "width", "align", "format"});
            ColumnDef c;
            c.field = required("field");
            c.heading = attr("heading", c.field);
            c.width = number("width", 20);
            c.align = align(attr("align"));
            c.format = format(attr("format"));
            // Columns keep the order of the file, and the same field may appear twice; columnOf
            // then finds the first.
            r.columns.push_back(c);
            xml_.skipCurrentElement();
        }
    }

    // The header is a band of free text lines, whereas the footer is a list of total rows tied to
    // columns.
    void group(GroupDef& g) {
        allow({"field", "format"});
        g.field = required("field");
        g.format = format(attr("format"));
        while (xml_.readNextStartElement()) {
            if (xml_.name() == u"header")
                g.header = band();
            else if (xml_.name() == u"footer")
                g.footer = totals();
            else
                unexpected();
        }
    }

    ReportDefinition report() {
        allow({"name", "connection"});
        ReportDefinition r;
        r.name = required("name");
        r.connection = required("connection");
        // The children may come in any order. A repeated band or summary replaces the earlier one,
        // while a second columns element adds to the first.
        while (xml_.readNextStartElement()) {
            const auto n = xml_.name();
            if (n == u"page")
                page(r.page);
            else if (n == u"pageHeader")
                r.pageHeader = band();
            else if (n == u"title")
                r.title = band();
            else if (n == u"columns")
                columns(r);
            else if (n == u"group")
                group(r.group);
            else if (n == u"summary")
                r.summary = totals();
            else if (n == u"pageFooter")
                r.pageFooter = band();
            else
                unexpected();
        }
        // Comes before the column check so that broken XML is reported as such and not as a report
        // without columns.
        if (xml_.hasError()) failHere(xml_.errorString());
        if (r.columns.isEmpty()) failHere(QStringLiteral("report \"%1\" has no columns").arg(r.name));
        // A total under a column the report does not print would have nowhere to go.
        auto checkTotals = [&](const QVector<TotalRow>& rows) {
            for (const TotalRow& t : rows) {
                if (!t.labelColumn.isEmpty() && r.columnOf(t.labelColumn) < 0)
                    failHere(QStringLiteral("no column \"%1\" for a label").arg(t.labelColumn));
                for (const TotalCell& c : t.cells)
                    if (r.columnOf(c.column) < 0)
                        failHere(QStringLiteral("no column \"%1\" for a total").arg(c.column));
            }
        };
        // Waits until the whole report is read, because the summary or the group may stand before
        // the columns in the file. Without a group its footer is empty and passes.
        checkTotals(r.summary);
        checkTotals(r.group.footer);
        return r;
    }

    QXmlStreamReader xml_;
    QString origin_;
};

// Appends the text of each segment whose kind pick accepts, going through the four bands that hold
// templates. Repeats are kept; the callers remove them.
template <typename Pick>
void addFromTemplates(const ReportDefinition& r, QStringList& out, Pick pick) {
    for (const Band* band : {&r.pageHeader, &r.title, &r.group.header, &r.pageFooter})
        for (const BandLine& l : band->lines)
            for (const TextPart& p : l.parts)
                for (const TemplateSegment& s : p.text)
                    if (pick(s.kind)) out << s.text;
}

}  // namespace

// Ignores case and returns the first match, or -1 when no column has the field; the parser relies
// on -1 to refuse totals.
int ReportDefinition::columnOf(const QString& field) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].field.compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Lists the columns first, then the group field, then the fields named in placeholders. A
// placeholder may name a field that has no column, since the parser doesn't check it, so it has to
// be collected here. Repeats are removed with case respected: "Total" and "TOTAL" both stay.
QStringList ReportDefinition::fields() const {
    QStringList out;
    for (const ColumnDef& c : columns) out << c.field;
    if (group.active()) out << group.field;
    using K = TemplateSegment::Kind;
    addFromTemplates(*this, out, [](K k) { return k == K::First || k == K::Last || k == K::Sum; });
    out.removeDuplicates();
    return out;
}

QStringList ReportDefinition::parameters() const {
    QStringList out;
    addFromTemplates(*this, out, [](TemplateSegment::Kind k) { return k == TemplateSegment::Kind::Param; });
    out.removeDuplicates();
    return out;
}

// The parser fills the project through references. An error leaves by exception, so no half-read
// project is returned.
ReportProject ReportProject::parse(const QByteArray& xml, const QString& origin) {
    ReportProject p;
    Parser(xml, origin).project(p.name_, p.reports_);
    return p;
}

// The result points into this project's own list, so the caller must keep the project alive while
// using it. It is null when no report has the name, whose case is ignored.
const ReportDefinition* ReportProject::find(const QString& reportName) const {
    for (const ReportDefinition& r : reports_)
        if (r.name.compare(reportName, Qt::CaseInsensitive) == 0) return &r;
    return nullptr;
}

}  // namespace reports
