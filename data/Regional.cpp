/*
 * Reads numbers typed in the regional format and writes numbers, amounts and dates back in it.
 * Number input passes through parse, which splits it into sign, whole part, fraction and exponent;
 * toFloat and toMoney build their values from those pieces, and only toInt goes its own way. Input
 * that does not fit throws ConversionError with the text as it was typed. Amounts are written from
 * their whole units, without passing through a double.
 */
#include "data/Regional.h"

#include <cmath>

namespace regional {

namespace {

[[noreturn]] void notAFloat(const QString& text) {
    throw ConversionError(QString("'%1' is not a valid floating point value").arg(text));
}

// Only ASCII digits count; QChar::isDigit would also let through the digits of other scripts.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Digits from i on; i moves past them.
QString digitsAt(const QString& t, qsizetype& i) {
    const qsizetype from = i;
    while (i < t.size() && isDigit(t[i])) ++i;
    return t.mid(from, i - from);
}

// The whole part from i on, plain or grouped in threes; false when badly grouped.
bool wholeAt(const QString& t, qsizetype& i, QString& whole) {
    whole = digitsAt(t, i);
    if (i >= t.size() || t[i] != kThousandsSeparator) return true;
    // "1.500": a first group of one to three digits, not a lone zero, then groups of three.
    if (whole.isEmpty() || whole.size() > 3 || whole.startsWith(u'0')) return false;
    while (i < t.size() && t[i] == kThousandsSeparator) {
        ++i;
        const QString group = digitsAt(t, i);
        // "12.34" fails here because its second group has two digits, so a point typed as a
        // decimal sign is refused and not read as 1234.
        if (group.size() != 3) return false;
        whole += group;
    }
    return true;
}

// Sets only what it finds, so n must come in fresh. The whole part or the fraction may be missing,
// but not both.
bool parse(const QString& text, NumberText& n) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) n.negative = t[i++] == u'-';
    if (!wholeAt(t, i, n.whole)) return false;
    if (i < t.size() && t[i] == kDecimalSeparator) n.fraction = digitsAt(t, ++i);
    if (n.whole.isEmpty() && n.fraction.isEmpty()) return false;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        const qsizetype from = i++;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
        if (digitsAt(t, i).isEmpty()) return false;
        n.exponent = t.mid(from).toLower();
    }
    // Anything left over, such as a unit or a second sign, makes the whole text invalid.
    return i == t.size();
}

}  // namespace

int toInt(const QString& text) {
    bool ok = false;
    // No grouping is accepted here: "1.500" is refused although readNumber takes it, and so is a
    // number beyond the range of int.
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok) throw ConversionError(QString("'%1' is not a valid integer value").arg(text));
    return v;
}

NumberText readNumber(const QString& text) {
    NumberText n;
    if (!parse(text, n)) notAFloat(text);
    return n;
}

double toFloat(const QString& text) {
    const NumberText n = readNumber(text);
    QString c = (n.negative ? QStringLiteral("-") : QString()) + (n.whole.isEmpty() ? "0" : n.whole);
    if (!n.fraction.isEmpty()) c += u'.' + n.fraction;
    bool ok = false;
    const double v = (c + n.exponent).toDouble(&ok);
    if (!ok || !std::isfinite(v)) notAFloat(text);
    return v;
}

Money toMoney(const QString& text) {
    const NumberText n = readNumber(text);
    // Without an exponent the digits go straight to Money, so no binary fraction can alter the
    // amount. Only the exponent form takes the way through double.
    if (!n.exponent.isEmpty()) return Money::fromDouble(toFloat(text));
    return Money::fromDigits(n.negative, n.whole, n.fraction);
}

QString floatText(double value) {
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0.3".
    QString s = QString::number(value, 'g', 15);
    if (s.contains(u'e')) s = QString::number(value, 'f', 4);  // no exponent for amounts
    // Zeros are cut only after a point, or 100 would become 1. A tiny negative such as -0.00001
    // goes from "-0.0000" to "-0", which the last check turns into "0".
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    if (s == "-0") s = "0";
    return s.replace(u'.', kDecimalSeparator);
}

QString moneyText(Money value) {
    const qint64 u = value.units();
    // A unit is a ten-thousandth. The sign is kept apart because dividing would lose it: -5 units
    // has a whole part of 0 and must still show a minus before 0 and 0005.
    const quint64 a = u < 0 ? 0 - quint64(u) : quint64(u);  // the most negative amount has no positive
    QString s = QString::number(a / 10000);
    QString frac = QString::number(a % 10000).rightJustified(4, u'0');
    while (frac.endsWith(u'0')) frac.chop(1);
    if (!frac.isEmpty()) s += kDecimalSeparator + frac;
    return (u < 0 ? "-" : "") + s;
}

QString centsText(qint64 cents) {
    const quint64 a = cents < 0 ? 0 - quint64(cents) : quint64(cents);
    QString whole = QString::number(a / 100);
    // Works from the right so that an insertion does not shift the places still to come: "1234567"
    // becomes "1234.567", then "1.234.567".
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, kThousandsSeparator);
    return QString("%1%2%3%4").arg(cents < 0 ? "-" : "", whole, QString(kDecimalSeparator),
                                   QString::number(a % 100).rightJustified(2, u'0'));
}

QString currencyText(Money value) {
    // Rounded half away from zero to the cent, in whole numbers: no binary fractions.
    const qint64 u = value.units();
    // Division cuts towards zero and the remainder takes the sign of u, hence the two tests below:
    // 12350 units give 124 cents, -12350 give -124, and -49 give 0, shown without a minus.
    qint64 cents = u / 100;
    if (u % 100 >= 50) ++cents;
    if (u % 100 <= -50) --cents;
    const QString text = centsText(cents);
    // mid(1) drops the minus that centsText wrote, as it belongs before the currency sign.
    return cents < 0 ? "-R$ " + text.mid(1) : "R$ " + text;
}

// An invalid date gives an empty text here, and so does an invalid date and time below.
QString dateText(const QDate& d) { return d.toString("dd/MM/yyyy"); }
QString dateTimeText(const QDateTime& d) { return d.toString("dd/MM/yyyy HH:mm:ss"); }

}  // namespace regional
