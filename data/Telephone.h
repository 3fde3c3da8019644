#pragma once
// The customer's telephone number, one rule for the whole program: the caller lookup, the
// registration, caller ID and the ninth-digit conversion of mototaxi-admin.
//
// A landline has 8 digits. A mobile has had 9 since 2016, the first of them a 9 (9XXXX-XXXX); a
// number beginning with 9 is therefore complete only at its ninth digit. A mobile registered
// before then keeps its 8-digit number (beginning with 6, 7, 8 or 9), which is the same number
// without the leading 9: a call in today's form still finds that customer.
#include <QString>

namespace telephone {

inline constexpr int kDigits = 8;        // a landline, or a mobile registered before the ninth digit
inline constexpr int kMobileDigits = 9;  // a mobile: 9XXXX-XXXX

// The 8-digit mobiles that take the ninth digit, and today's mobiles, as numbers.
inline constexpr qint64 kFirstOldMobile = 60000000;
inline constexpr qint64 kLastOldMobile = 99999999;
inline constexpr qint64 kNinthDigit = 900000000;  // what the ninth digit adds in front: the first mobile
inline constexpr qint64 kLastMobile = 999999999;

// The length at which the number is complete: 9 when it begins with 9, otherwise 8.
int completeLength(const QString& number);
bool isComplete(const QString& number);
// Whether a box may hold it: digits, no more than its complete length (so no ninth digit after
// a first digit other than 9).
bool fits(const QString& number);

// Whether the lookup runs for the number as it stands: at every length for a number that does
// not begin with 9, only once complete for one that does (its first eight digits may be an older
// mobile, somebody else).
bool isLookedUp(const QString& number);
// A complete number nobody is registered under: the caller to register first.
bool isUnregisteredCall(const QString& number, bool found);

// An 8-digit mobile from before the ninth digit.
bool isOldMobile(const QString& number);
// The form the customer may be registered under when the number itself is not: the 9-digit
// mobile without its leading 9, when that is an older mobile; empty otherwise.
QString olderForm(const QString& number);
// A number as calls come today: an older mobile takes its ninth digit, any other stays.
QString todaysForm(const QString& number);
qint64 withNinthDigit(qint64 oldMobile);
// How a registered number goes into the telephone box for the lookup to find it: as it is,
// unless the box would not look it up so (an older mobile beginning with 9).
QString typedForm(const QString& registered);

// Why the number cannot be registered, in Portuguese; empty when it can.
QString registrationRefusal(const QString& number);

}  // namespace telephone
