/*
 * Reduces a received number to a customer key in fixed steps: hidden or unreadable input is sorted
 * out first, then leading zeros, country code, carrier code and area code are stripped in that
 * order. What remains is Local only if the telephone rule finds it complete.
 */
#include "callerid/CallerNumber.h"

#include "data/Telephone.h"
#include "ui/KeyFilters.h"

namespace callerid {

namespace {

constexpr int kMaxDigits = 20;

// What exchanges and caller-ID modems send in place of a hidden number.
bool isWithheldMarker(QString text) {
    text = text.toLower();
    text.remove(u'<').remove(u'>');
    static const QStringList markers = {"unknown", "anonymous", "restricted", "private",
                                        "p",       "o",         "withheld",   "unavailable",
                                        "blocked", "restrito",  "privado",    "anonimo"};
    return markers.contains(text.trimmed());
}

bool hasLetters(const QString& text) {
    for (QChar c : text)
        if (c.isLetter()) return true;
    return false;
}

// Expects 10 or 11 digits, area code included; the last four always follow the dash, so
// 71987654321 becomes (71) 98765-4321.
QString withArea(const QString& n) {
    const QString local = n.mid(2);
    const qsizetype split = local.size() - 4;
    return QStringLiteral("(%1) %2-%3").arg(n.left(2), local.left(split), local.mid(split));
}

}  // namespace

CallerNumber normalise(const QString& received, const NumberRules& rules) {
    const QString text = received.trimmed();
    const QString digits = ui::digitsOnly(text);
    if (digits.isEmpty() || isWithheldMarker(text))
        return {NumberKind::Withheld, {}, QStringLiteral("Número restrito")};
    if (hasLetters(text) || digits.size() > kMaxDigits) {
        const QString kept = digits.left(kMaxDigits);
        return {NumberKind::Unusable, kept, kept};
    }

    QString n = digits;
    while (n.startsWith(u'0')) n.remove(0, 1);  // the trunk and international prefixes
    const QString& country = rules.countryCode;
    // The length test keeps a number whose area code equals the country code: 5533334444 has 8
    // digits after the 55, so nothing is cut.
    if (!country.isEmpty() && n.startsWith(country) &&
        (n.size() - country.size() == 10 || n.size() - country.size() == 11))
        n = n.mid(country.size());
    // With carrier code 21 and area 71, 0217133334444 has lost its zero by now, loses the 21 here
    // and the 71 below, leaving 33334444.
    if ((n.size() == 12 || n.size() == 13) && rules.carrierCodes.contains(n.left(2))) n = n.mid(2);
    if (n.size() == 10 || n.size() == 11) {
        if (rules.areaCode.isEmpty() || n.left(2) != rules.areaCode)
            return {NumberKind::OtherArea, n, withArea(n)};
        n = n.mid(2);
    }
    // An exchange that still sends an older mobile's 8 digits: typed as the caller dials it today.
    n = telephone::todaysForm(n);
    if (telephone::isComplete(n)) return {NumberKind::Local, n, n};
    return {NumberKind::Unusable, digits, digits};
}

}  // namespace callerid
