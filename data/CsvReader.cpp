/*
 * Splits CSV text into headings and records in one pass over the characters, and turns single
 * cells back into plain text or money. The first line fixes the separator and with it the decimal
 * mark, which a caller hands from the parsed document to the money conversion. Cells come out as
 * written; taking off the export's apostrophe is a separate call.
 */
#include "data/CsvReader.h"

#include <QRegularExpression>

#include "data/Errors.h"
#include "data/Regional.h"

namespace csv {

namespace {

bool startsLikeFormula(QChar c) {
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

QChar separatorOf(const QString& text) {
    const qsizetype end = text.indexOf(u'\n');
    return text.left(end < 0 ? text.size() : end).contains(u';') ? u';' : u',';
}

}  // namespace

Document parse(const QByteArray& bytes) {
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    Document doc;
    doc.separator = separatorOf(text);
    doc.decimalComma = doc.separator == u';';

    QVector<Record> records;
    Record current;
    QString cell;
    // lineHasText separates a blank line from a record with empty cells: a separator or an opening
    // quote sets it, a lone '\r' does not. So ";;" is kept as three empty cells.
    bool quoted = false, lineHasText = false;
    int line = 1;
    current.line = 1;
    const auto endCell = [&] {
        current.cells << cell;
        cell.clear();
    };
    const auto endRecord = [&] {
        endCell();
        if (lineHasText) records << current;
        current = Record{};
        lineHasText = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // A doubled quote stands for one: "a""b" in quotes reads as a"b. The extra step skips
            // the second quote, which would otherwise close the field.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                cell += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                // The line counter runs on inside a quoted field, while current.line stays at the
                // line where the record began.
                if (c == u'\n') ++line;
                cell += c;
            }
            continue;
        }
        // A quote opens a field only while the cell is empty; later in a cell it is an ordinary
        // character.
        if (c == u'"' && cell.isEmpty()) {
            quoted = lineHasText = true;
        } else if (c == doc.separator) {
            endCell();
            lineHasText = true;
        } else if (c == u'\n') {
            if (cell.endsWith(u'\r')) cell.chop(1);
            endRecord();
            current.line = ++line;
        } else {
            cell += c;
            if (c != u'\r') lineHasText = true;
        }
    }
    if (quoted)
        throw AppError(QStringLiteral("Arquivo CSV inválido: aspas abertas na linha %1 não se fecham.")
                           .arg(current.line));
    if (cell.endsWith(u'\r')) cell.chop(1);
    // Takes in a last line that has no line break. After a final '\n' both tests are false, so no
    // empty record is added.
    if (lineHasText || !cell.isEmpty()) {
        lineHasText = true;
        endRecord();
    }
    if (!records.isEmpty()) {
        doc.headings = records.takeFirst().cells;
        for (QString& h : doc.headings) h = h.trimmed();
    }
    doc.records = records;
    return doc;
}

// "'=A1" becomes "=A1", while "'abc" keeps its apostrophe because 'a' begins no formula.
QString unprotected(const QString& text) {
    if (text.size() >= 2 && text[0] == u'\'' && startsLikeFormula(text[1])) return text.mid(1);
    return text;
}

Money money(const QString& text, bool decimalComma) {
    static const QRegularExpression currency(QStringLiteral(R"(^\s*(-?)R\$\s?)"));
    QString number = text.trimmed();
    // Drops the currency sign but keeps a minus before it: "-R$ 1.234,50" becomes "-1.234,50".
    if (const auto m = currency.match(number); m.hasMatch()) number = m.captured(1) + number.mid(m.capturedLength());
    if (!decimalComma) {
        // "1234.50" in the English form; its thousands, if any, grouped by ','.
        number.remove(u',');
        // The grouping commas must be gone before this: "1,234.50" becomes "1234.50" and then
        // "1234,50".
        number.replace(u'.', u',');
    }
    return regional::toMoney(number);
}

}  // namespace csv
