#pragma once
// Laying a report out into pages of positioned texts, from the current rows of its datasets.
// Pure: no painting, no widgets; the renderer draws the result and tests read it directly.
#include <QLineF>
#include <QPageLayout>
#include <QPair>
#include <QRectF>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

#include "db/ResultSet.h"
#include "reports/engine/ReportDefinition.h"

struct ReportProjectInfo;
class DataSet;
class QFont;

namespace reports {

enum class ItemRole { PageHeader, Title, Heading, Detail, GroupHeader, GroupFooter, Summary, PageFooter };

struct LaidOutText {
    QRectF rect;  // points from the page's top-left corner
    QString text;
    // A detail cell's text as printed: broken at blanks (inside a word only when the word alone
    // is wider) into lines that fit its column, one row height each. Empty: the text on one line.
    QStringList lines;
    TextAlign align = TextAlign::Left;
    double fontSize = 9;
    bool bold = false;
    bool italic = false;
    ItemRole role = ItemRole::Detail;
    int row = -1;   // dataset row of a detail cell, -1 otherwise
    QString field;  // dataset column of a detail or total cell
};

struct LaidOutPage {
    QVector<LaidOutText> texts;
    QVector<QLineF> rules;  // thin horizontal lines, in points

    QStringList textsOf(ItemRole role) const;  // in layout order
    QStringList rowTexts(int row) const;       // the detail cells of one dataset row, left to right
    QVector<int> rows() const;                 // the dataset rows printed on the page, in order
};

struct LaidOutReport {
    QString reportName;
    QPageSize::PageSizeId pageSize = QPageSize::A4;
    bool landscape = false;
    QString fontFamily;
    int rowCount = 0;  // detail rows laid out
    QVector<LaidOutPage> pages;

    QSizeF pageSizePoints() const;
    QPageLayout pageLayout() const;  // the paper, no margins: positions are from the page's corner
};

// The rows a report reads. The engine's input is a DataSet; this seam keeps the layout
// independent of where rows come from.
class RowSource {
  public:
    virtual ~RowSource() = default;
    virtual int rowCount() const = 0;
    virtual int columnIndex(const QString& column) const = 0;  // ignoring case; -1 when absent
    virtual db::ColumnType columnType(int column) const = 0;
    virtual QVariant value(int row, int column) const = 0;
    virtual QVariant param(const QString& name) const = 0;  // the dataset's parameter; null when none
};

// A dataset's visible rows, read without moving its cursor (a grid may be showing it).
// A null or closed dataset has no rows.
class DataSetRows : public RowSource {
  public:
    explicit DataSetRows(DataSet* dataSet) : dataSet_(dataSet) {}
    int rowCount() const override;
    int columnIndex(const QString& column) const override;
    db::ColumnType columnType(int column) const override;
    QVariant value(int row, int column) const override;
    QVariant param(const QString& name) const override;

  private:
    DataSet* dataSet_;
};

using PageProgress = std::function<void(int page)>;  // called as each page is started, from 1

// Values the window running a report hands it by name ({value:NAME}), such as the shift the
// operator chose or the courier's name; names are matched ignoring case.
using ReportValues = QVector<QPair<QString, QString>>;

LaidOutReport layoutReport(const ReportDefinition& report, const RowSource& rows,
                           const PageProgress& progress = {}, const ReportValues& values = {});
// Reads the rows of the data connection the report names; an unknown connection or one without
// a dataset gives no rows.
LaidOutReport layoutReport(const ReportDefinition& report, const ReportProjectInfo& project,
                           const PageProgress& progress = {}, const ReportValues& values = {});

// The text broken into lines no wider than width (points) in the given font: at blanks where it
// can, inside a word only when the word alone is wider; line breaks in the text are kept.
QStringList wrapText(const QString& text, double width, const QFont& font);

// A value as the report prints it in the given format (Auto: by the column's type).
QString formatValue(const QVariant& value, FieldFormat format, db::ColumnType type = db::ColumnType::Text);

}  // namespace reports
