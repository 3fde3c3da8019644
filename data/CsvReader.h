#pragma once
// Reads back the CSV files the program writes (ui/CsvWriter.h) and those a spreadsheet saves from
// them. UTF-8, with or without the byte-order mark; CRLF or LF between lines; quoted fields with
// their quotes doubled, which may hold the separator and line breaks.
//
// The heading line decides the dialect: a ';' in it makes ';' the separator and ',' the decimal
// mark (this office's files); a heading line without ';' is read with ',' between fields and '.'
// as the decimal mark (a spreadsheet saved in the English form).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include "data/Money.h"

namespace csv {

struct Record {
    int line = 0;  // the file's line where the record begins, 1 for the heading line
    QStringList cells;
};

struct Document {
    QChar separator = u';';
    bool decimalComma = true;
    QStringList headings;
    QVector<Record> records;  // blank lines left out
};

// The whole file; AppError when a quoted field is never closed.
Document parse(const QByteArray& bytes);

// The text a field held before the export protected it: the apostrophe put before a text that
// begins like a formula is taken off again.
QString unprotected(const QString& text);

// A number in the document's form ("1.234,56" or "1234.56"), also an amount shown as
// "R$ 1.234,50"; AppError in the workstation's words when the text is no number.
Money money(const QString& text, bool decimalComma);

}  // namespace csv
