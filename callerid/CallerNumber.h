#pragma once
// A caller's number as the exchange or the caller-ID device gives it, reduced to the digits the
// customers are keyed by: a complete number of the telephone rule (data/Telephone.h), 8 digits for
// a landline, 9 beginning with 9 for a mobile.
#include <QString>
#include <QStringList>

namespace callerid {

struct NumberRules {
    QString countryCode = QStringLiteral("55");
    QString areaCode;          // the office's area code ("71"); empty: only bare local numbers are typed
    QStringList carrierCodes;  // long-distance carrier codes that may come before the area code ("21")
};

enum class NumberKind {
    Local,      // a customer key: it can be typed into the telephone box
    OtherArea,  // another area code: shown, not typed
    Withheld,   // the caller hid the number, or none came
    Unusable,   // digits that are no telephone number of the office's area
};

struct CallerNumber {
    NumberKind kind = NumberKind::Withheld;
    QString digits;   // Local: the customer key; otherwise what was received, digits only (at most 20)
    QString display;  // how the waiting list shows it
};

CallerNumber normalise(const QString& received, const NumberRules& rules);

}  // namespace callerid
