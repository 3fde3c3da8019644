/*
 * Turns tables into CSV bytes and writes them to disk. save builds the document in memory first,
 * and document passes each heading and cell through field, which settles number form, formula
 * protection and quoting in that order. cellText is the separate step that turns a typed value
 * into such a cell's text.
 */
#include "ui/CsvWriter.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSaveFile>

#include "data/Errors.h"
#include "data/Money.h"
#include "data/Regional.h"

namespace csv {

namespace {

// Dots are accepted only before groups of three digits: "1.234,56" and "1234,5" match, "1.23" does
// not.
const QRegularExpression& numberForm() {
    static const QRegularExpression re(QStringLiteral(R"(^[-+]?(\d+|\d{1,3}(\.\d{3})+)(,\d+)?$)"));
    return re;
}

// The grids' and reports' amounts: "R$ 1.234,50", "-R$ 0,10".
const QRegularExpression& currencyForm() {
    static const QRegularExpression re(QStringLiteral(R"(^(-?)R\$ ?(\d{1,3}(?:\.\d{3})*|\d+),(\d{2})$)"));
    return re;
}

bool startsLikeFormula(const QString& text) {
    if (text.isEmpty()) return false;
    switch (text.front().unicode()) {
        case u'=':
        case u'+':
        case u'-':
        case u'@':
        case u'\t':
        case u'\r':
            return true;
        default:
            return false;
    }
}

bool needsQuotes(const QString& text) {
    for (QChar c : text)
        if (c == u';' || c == u'"' || c == u'\n' || c == u'\r') return true;
    return false;
}

}  // namespace

QString cellText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    // Money is a registered type without a constant of its own in QMetaType, so it is compared
    // before the switch.
    if (value.metaType() == QMetaType::fromType<Money>()) return regional::moneyText(value.value<Money>());
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return regional::floatText(value.toDouble());
        case QMetaType::QDate:
            return regional::dateText(value.toDate());
        case QMetaType::QDateTime:
            return regional::dateTimeText(value.toDateTime());
        default:
            return value.toString();
    }
}

bool isNumberText(const QString& text) {
    return numberForm().match(text).hasMatch();
}

QString field(const QString& text) {
    QString out = text;
    // Tested before the formula rule, or the leading minus would earn an apostrophe: "-R$
    // 1.234,50" becomes "-1234,50".
    if (const auto m = currencyForm().match(text); m.hasMatch()) {
        out = m.captured(1) + m.captured(2).remove(u'.') + u',' + m.captured(3);
    } else if (startsLikeFormula(text) && !isNumberText(text)) {
        out.prepend(u'\'');
    }
    // Quoting comes last, so the apostrophe falls inside the quotes: =A;B is written as "'=A;B".
    if (!needsQuotes(out)) return out;
    // Inner quotes are doubled before the outer pair is added, which must stay single.
    out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

QByteArray document(const Table& table) {
    QString text;
    const auto line = [&text](const QStringList& cells) {
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i > 0) text += u';';
            text += field(cells[i]);
        }
        text += QStringLiteral("\r\n");
    };
    if (!table.headings.isEmpty()) line(table.headings);
    for (const QStringList& row : table.rows) line(row);
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

void save(const Table& table, const QString& fileName) {
    const QByteArray bytes = document(table);
    QSaveFile file(fileName);
    // QSaveFile replaces the target only at commit, so a failed open or write leaves an existing
    // file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AppError(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(fileName, file.errorString()));
}

}  // namespace csv
