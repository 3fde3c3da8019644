#include "data/Money.h"

#include <cmath>
#include "data/Errors.h"

Money Money::fromDouble(double value) {
    // Outside the money range (or not a number) there is no amount to round to: refuse it
    // rather than wrap around to a wrong one.
    constexpr double kLimit = 922337203685477.0;  // the largest whole amount in ten-thousandths
    if (!(value >= -kLimit && value <= kLimit)) throw AppError(QString("Valor fora da faixa de valores monetários: %1").arg(value, 0, 'g', 17));
    return Money(std::llround(value * 10000.0));
}
