/*
 * Judges telephone texts and converts them between the 8-digit and 9-digit forms of a mobile. The
 * first digit alone fixes the expected length, and the tests for completeness, box contents and
 * lookup all follow from it. olderForm and todaysForm are the two directions of the conversion;
 * both accept only what isOldMobile accepts.
 */
#include "data/Telephone.h"

namespace telephone {

namespace {

// True for an empty text too, so a caller that must refuse one needs a length test as well. Only
// '0' to '9' pass, not the other digits Unicode knows.
bool allDigits(const QString& number) {
    for (QChar c : number)
        if (c < u'0' || c > u'9') return false;
    return true;
}

bool beginsMobile(const QString& number) {
    return number.startsWith(u'9');
}

}  // namespace

int completeLength(const QString& number) {
    return beginsMobile(number) ? kMobileDigits : kDigits;
}

bool isComplete(const QString& number) {
    return number.size() == completeLength(number) && allDigits(number);
}

// An empty text fits: 0 is within the 8 expected, and it holds no wrong character.
bool fits(const QString& number) {
    return number.size() <= completeLength(number) && allDigits(number);
}

bool isLookedUp(const QString& number) {
    return !beginsMobile(number) || isComplete(number);
}

bool isUnregisteredCall(const QString& number, bool found) {
    return !found && isComplete(number);
}

bool isOldMobile(const QString& number) {
    if (number.size() != kDigits || !allDigits(number)) return false;
    // The size and digit tests above keep this conversion from failing.
    const qint64 n = number.toLongLong();
    return n >= kFirstOldMobile && n <= kLastOldMobile;
}

QString olderForm(const QString& number) {
    // "988887777" gives "88887777"; "912345678" gives an empty text, because 12345678 lies below
    // the first old mobile.
    if (number.size() != kMobileDigits || !isComplete(number)) return {};
    const QString older = number.mid(1);
    return isOldMobile(older) ? older : QString();
}

QString todaysForm(const QString& number) {
    return isOldMobile(number) ? QString::number(withNinthDigit(number.toLongLong())) : number;
}

QString typedForm(const QString& registered) {
    // "88887777" is looked up as it stands and stays; "99998888" would wait for a ninth digit, so
    // it becomes "999998888".
    return isLookedUp(registered) ? registered : todaysForm(registered);
}

qint64 withNinthDigit(qint64 oldMobile) {
    // The sum puts a 9 in front only for an eight-digit number: 88887777 becomes 988887777.
    return kNinthDigit + oldMobile;
}

QString registrationRefusal(const QString& number) {
    if (isComplete(number)) return {};
    if (!allDigits(number)) return QStringLiteral("Telefone inválido: digite só os números.");
    // Past the two tests above the text is all digits but incomplete, so nine digits here cannot
    // begin with 9.
    if (number.size() == kMobileDigits)
        return QStringLiteral("Telefone inválido: um número de 9 dígitos é de celular e começa com 9.");
    if (beginsMobile(number) && number.size() < kMobileDigits)
        return QStringLiteral("Telefone incompleto: o celular começa com 9 e tem 9 dígitos.");
    if (number.size() < kDigits) return QStringLiteral("Telefone incompleto: o telefone fixo tem 8 dígitos.");
    // Left for ten digits or more, whatever the first one is.
    return QStringLiteral("Telefone inválido: no máximo 9 dígitos, o celular começando com 9.");
}

}  // namespace telephone
