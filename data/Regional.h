#pragma once
// The workstation's regional rules (Brazilian): number texts with ',' as decimal separator and
// '.' grouping thousands, dates dd/MM/yyyy, and the conversion errors the operator sees for texts
// that are not numbers.
#include <QDateTime>
#include <QString>

#include "data/Errors.h"
#include "data/Money.h"

namespace regional {

inline constexpr QChar kDecimalSeparator = u',';
inline constexpr QChar kThousandsSeparator = u'.';

// "'%s' is not a valid integer value": blanks around the digits are ignored.
int toInt(const QString& text);

// A number as typed, taken apart. The whole part is plain ("1500") or grouped in threes by '.'
// ("1.500", "12.345.678"); ',' starts the decimals ("1,5", "1.500,50"); an exponent may follow
// ("1,5E3"). Blanks around it are ignored. "1.5", "1.50" and "1..5" are badly grouped, not
// decimals: like any other text they raise "'%s' is not a valid floating point value".
struct NumberText {
    bool negative = false;
    QString whole;     // digits, separators taken out; empty for ",5"
    QString fraction;  // digits after the decimal separator
    QString exponent;  // "e" and what follows, as C texts write it; empty when none
};
NumberText readNumber(const QString& text);

double toFloat(const QString& text);
// Exact from the typed digits, rounded to four decimals; AppError outside the money range.
Money toMoney(const QString& text);

// Shortest form, ',' separator, no thousands separator: 15, 7,5, -0,01.
QString floatText(double value);
QString moneyText(Money value);          // the same shortest form for an exact amount
QString centsText(qint64 cents);         // printed form of whole cents: 1.234,50, -0,01
QString currencyText(Money value);       // "R$ 1.234,50", for grids and reports
QString dateText(const QDate& d);        // dd/MM/yyyy
QString dateTimeText(const QDateTime& d);// dd/MM/yyyy hh:mm:ss (short date, long time)

}  // namespace regional
