#pragma once
// Exact fixed-point money with four decimals, as the server's money type.
#include <QMetaType>
#include <QString>
#include <QtGlobal>

class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 tenThousandths) { return Money(tenThousandths); }
    static constexpr Money fromCents(qint64 cents) { return Money(cents * 100); }
    static Money fromDouble(double value);  // rounded to the nearest ten-thousandth
    // Exact from decimal digits (no sign, no separators), rounded half away from zero to the
    // nearest ten-thousandth. Both AppError outside the money range.
    static Money fromDigits(bool negative, const QString& wholeDigits, const QString& fractionDigits);
    constexpr qint64 units() const { return units_; }
    double toDouble() const { return double(units_) / 10000.0; }
    qint64 wholeCents() const { return units_ / 100; }  // truncated toward zero

    constexpr Money operator+(Money o) const { return Money(units_ + o.units_); }
    constexpr Money operator-(Money o) const { return Money(units_ - o.units_); }
    constexpr Money operator-() const { return Money(-units_); }
    Money& operator+=(Money o) { units_ += o.units_; return *this; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    explicit constexpr Money(qint64 u) : units_(u) {}
    qint64 units_ = 0;
};

Q_DECLARE_METATYPE(Money)
