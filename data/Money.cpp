#include "data/Money.h"

#include <cmath>
#include <limits>

#include "data/Errors.h"

namespace {

// Outside the money range there is no amount to round to: refuse it rather than wrap around
// to a wrong one.
[[noreturn]] void outOfRange(const QString& shown) {
    throw AppError(QString("Valor fora da faixa de valores monetários: %1").arg(shown));
}

}  // namespace

Money Money::fromDouble(double value) {
    constexpr double kLimit = 922337203685477.0;  // the largest whole amount in ten-thousandths
    if (!(value >= -kLimit && value <= kLimit)) outOfRange(QString::number(value, 'g', 17));
    return Money(std::llround(value * 10000.0));
}

Money Money::fromDigits(bool negative, const QString& wholeDigits, const QString& fractionDigits) {
    QString whole = wholeDigits;
    while (whole.size() > 1 && whole.startsWith(u'0')) whole.remove(0, 1);
    const QString shown = (negative ? QStringLiteral("-") : QString()) + (whole.isEmpty() ? "0" : whole) +
                          (fractionDigits.isEmpty() ? QString() : u',' + fractionDigits);
    if (whole.size() > 15) outOfRange(shown);
    const QString four = (fractionDigits + QStringLiteral("0000")).left(4);
    qint64 fraction = four.toLongLong();
    if (fractionDigits.size() > 4 && fractionDigits[4] >= u'5') ++fraction;  // half away from zero
    const qint64 units = whole.toLongLong();
    if (units > (std::numeric_limits<qint64>::max() - fraction) / 10000) outOfRange(shown);
    const qint64 amount = units * 10000 + fraction;
    return Money(negative ? -amount : amount);
}
