#pragma once
// A report project as read from its file: named reports made of bands and data-bound columns.
// The file format is described in docs/report-format.md.
#include <QMarginsF>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QVector>

namespace reports {

enum class FieldFormat { Auto, Text, Integer, Float, Currency, Date, DateTime };
enum class TextAlign { Left, Center, Right };
enum class Aggregate { Sum, Count, First, Last };

// A piece of a text template: literal text, or a placeholder such as {today} or {sum:VL_RECEITA}.
// Param reads a parameter of the report's dataset, Value a value the running window hands it.
struct TemplateSegment {
    enum class Kind { Literal, Today, Now, Page, Pages, Count, Param, Value, First, Last, Sum, Group };
    Kind kind = Kind::Literal;
    QString text;  // the literal, or the placeholder's argument (a column or parameter name)
    FieldFormat format = FieldFormat::Auto;
};
using TextTemplate = QVector<TemplateSegment>;

struct TextPart {
    TextAlign align = TextAlign::Left;
    TextTemplate text;
};

// One line of a band; its parts share the line, each aligned within the printable width.
struct BandLine {
    QVector<TextPart> parts;
    double fontSize = 0;  // points; 0: the report's size
    bool bold = false;
    bool italic = false;
    bool ruleAbove = false;
    bool ruleBelow = false;
};

struct Band {
    QVector<BandLine> lines;
    bool isEmpty() const { return lines.isEmpty(); }
};

struct ColumnDef {
    QString field;  // dataset column, matched ignoring case
    QString heading;
    double width = 20;  // millimetres
    TextAlign align = TextAlign::Left;
    FieldFormat format = FieldFormat::Auto;
};

struct TotalCell {
    QString column;  // the detail column (by field) under which the value prints
    Aggregate function = Aggregate::Sum;
};

struct TotalRow {
    QString label;
    QString labelColumn;  // empty: the first column
    QVector<TotalCell> cells;
    bool bold = true;
    bool ruleAbove = false;
};

struct GroupDef {
    QString field;  // empty: no grouping
    FieldFormat format = FieldFormat::Auto;
    Band header;
    QVector<TotalRow> footer;
    bool active() const { return !field.isEmpty(); }
};

struct PageSetup {
    QPageSize::PageSizeId size = QPageSize::A4;
    bool landscape = false;
    QMarginsF margins{10, 10, 10, 10};  // millimetres
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 9;   // points
    double rowHeight = 0;  // millimetres; 0: from the font size
};

struct ReportDefinition {
    QString name;
    QString connection;  // the data connection whose rows form the detail band
    PageSetup page;
    Band pageHeader;
    Band title;
    Band pageFooter;
    QVector<ColumnDef> columns;
    bool headingsBold = true;
    GroupDef group;
    QVector<TotalRow> summary;

    int columnOf(const QString& field) const;  // index in columns, ignoring case; -1 when absent
    // Every dataset column the report reads (columns, group, totals, placeholders), as written.
    QStringList fields() const;
    // Every dataset parameter its texts print ({param:NAME}).
    QStringList parameters() const;
};

class ReportProject {
  public:
    // Reads the XML text of a project; origin names it in error messages. Throws AppError.
    static ReportProject parse(const QByteArray& xml, const QString& origin);
    // Reads a project file named relative to the working directory (see ProjectFiles.h).
    static ReportProject fromFile(const QString& projectFile);

    const QString& name() const { return name_; }
    const QVector<ReportDefinition>& reports() const { return reports_; }
    // The report of that name, ignoring case; nullptr when the project has none.
    const ReportDefinition* find(const QString& reportName) const;

  private:
    QString name_;
    QVector<ReportDefinition> reports_;
};

}  // namespace reports
