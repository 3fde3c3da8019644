/*
 * Sorts one line from the device into a kind by trying patterns in turn, the first match deciding.
 * parseSerialLine matches against an upper-case copy, so case does not matter, and a candidate
 * number must pass isNumberText before it is reported as a Number.
 */
#include "callerid/SerialLines.h"

#include <QRegularExpression>

namespace callerid {

namespace {

constexpr int kMinDigits = 4;
constexpr int kMaxDigits = 20;

// Digits with the separators people and devices put between them.
bool isNumberText(const QString& text) {
    int digits = 0;
    for (QChar c : text) {
        if (c.isDigit() && c.unicode() < 0x80)
            ++digits;
        else if (!QStringLiteral(" -.()+").contains(c))
            return false;
    }
    // "(11) 9001-9893" has ten digits and passes; "190" has three and does not.
    return digits >= kMinDigits && digits <= kMaxDigits;
}

}  // namespace

SerialLine parseSerialLine(const QByteArray& raw) {
    const QString line = QString::fromLatin1(raw).trimmed();
    if (line.isEmpty()) return {SerialLine::Blank, {}};
    const QString upper = line.toUpper();
    if (upper == QLatin1String("RING")) return {SerialLine::Known, {}};
    // Tried before the field pattern, which would take "RING: 1190019893" for a field named RING
    // and return Garbage.
    static const QRegularExpression ring(QStringLiteral("^RING[\\s:=;,]*([0-9+(].*)$"));
    if (const QRegularExpressionMatch m = ring.match(upper); m.hasMatch()) {
        const QString value = m.captured(1).trimmed();
        return isNumberText(value) ? SerialLine{SerialLine::Number, value}
                                   : SerialLine{SerialLine::Garbage, {}};
    }

    // An echo such as "AT+VCID=1" does not match, since the + cuts off the name, and goes on to
    // the AT test below.
    static const QRegularExpression field(QStringLiteral("^([A-Z_]+)\\s*[=:]\\s*(.*)$"));
    const QRegularExpressionMatch m = field.match(upper);
    if (m.hasMatch()) {
        const QString name = m.captured(1);
        const QString value = m.captured(2).trimmed();
        if (name == QLatin1String("NMBR") || name == QLatin1String("DDN_NMBR")) {
            if (isNumberText(value)) return {SerialLine::Number, value};
            return {SerialLine::Withheld, {}};  // "P" private, "O" out of area, or nothing usable
        }
        if (name == QLatin1String("DATE") || name == QLatin1String("TIME") || name == QLatin1String("NAME") ||
            name == QLatin1String("MESG"))
            return {SerialLine::Known, {}};
        return {SerialLine::Garbage, {}};
    }
    if (isNumberText(line)) return {SerialLine::Number, line};
    // The modem's answers and the echo of what was sent to it.
    if (upper == QLatin1String("OK") || upper == QLatin1String("ERROR") ||
        upper.startsWith(QLatin1String("AT")))
        return {SerialLine::Known, {}};
    return {SerialLine::Garbage, {}};
}

}  // namespace callerid
