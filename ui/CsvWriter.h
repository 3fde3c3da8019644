#pragma once
// Tables as CSV files for the spreadsheets of a Brazilian office (LibreOffice Calc, Excel):
// UTF-8 with a byte-order mark, ';' between fields, the decimal comma, CRLF between lines.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace csv {

struct Table {
    QStringList headings;       // empty: no heading line
    QVector<QStringList> rows;  // each cell as the screen shows it
};

// A value as the CSV shows it: numbers with the decimal comma, dates as dd/MM/yyyy.
QString cellText(const QVariant& value);

// One field ready for the file. Amounts shown as "R$ 1.234,50" become plain numbers (1234,50);
// number texts stay as they are; any other text beginning with '=', '+', '-', '@', a tab or a
// carriage return gets a leading apostrophe so the spreadsheet never runs it as a formula; a
// field holding ';', '"' or a line break is quoted, its quotes doubled.
QString field(const QString& text);

// Whether the text is a number as this office writes one: "-12", "7,5", "1.234,56".
bool isNumberText(const QString& text);

// The whole file: the byte-order mark, the heading line, then one line per row.
QByteArray document(const Table& table);

// Writes the file whole or not at all; AppError naming the file when it cannot be written.
void save(const Table& table, const QString& fileName);

}  // namespace csv
