#pragma once
// The workstation's regional rules (Brazilian): number texts with ',' as decimal separator,
// dates dd/MM/yyyy, and the conversion errors the operator sees for texts that are not numbers.
#include <QDateTime>
#include <QString>

#include "data/Errors.h"
#include "data/Money.h"

namespace regional {

inline constexpr QChar kDecimalSeparator = u',';

// "'%s' is not a valid integer value": blanks around the digits are ignored.
int toInt(const QString& text);
// "'%s' is not a valid floating point value"; accepts ',' (and '.') as decimal separator.
double toFloat(const QString& text);
Money toMoney(const QString& text);

// Shortest form, ',' separator, no thousands separator: 15, 7,5, -0,01.
QString floatText(double value);
QString moneyText(Money value);          // the same shortest form for an exact amount
QString currencyText(Money value);       // "R$ 1.234,50", for grids and reports
QString dateText(const QDate& d);        // dd/MM/yyyy
QString dateTimeText(const QDateTime& d);// dd/MM/yyyy hh:mm:ss (short date, long time)

}  // namespace regional
