#pragma once
// Brazilian Portuguese words for an amount of reais, as printed on customer receipts:
// upper case, ending in one blank, empty for zero.
#include <QString>
#include <QtGlobal>

#include "data/Errors.h"
#include "data/Money.h"

// An amount the wording has no words for: below zero, or 18 digits or more in cents.
class AmountOutOfRange : public AppError {
  public:
    using AppError::AppError;
};

// The largest amount written out: 999.999.999.999.999,99 (17 digits in cents).
inline constexpr qint64 kLargestWordedCents = 99'999'999'999'999'999;

// Words of a whole number from 1 to 999 ("CENTO E VINTE E TRÊS"); AppError outside that range.
QString GroupInWords(int value);

// The amount in whole cents; AmountOutOfRange below zero or above kLargestWordedCents.
QString AmountInWords(qint64 cents);
// Decimals past the cents are dropped.
QString AmountInWords(Money amount);
// The amount as typed, in whole cents (decimals past the cents dropped): ',' separates the
// decimals and '.' groups thousands ("1.500,50"; regional::readNumber). A text that is not a
// number raises the platform's ConversionError, an amount without words AmountOutOfRange.
qint64 typedCents(const QString& typed);
// The words of typedCents(typed).
QString AmountInWords(const QString& typed);

// Whether typed is an amount or the beginning of one: "1.", "1.5", "1.50" on the way to "1.500",
// "1.500," or an empty box are not wrong yet, only unfinished. False for a text that no further
// typing makes an amount ("1.5x", "1..", "1,5,"): only such a text earns the conversion error.
bool canBecomeAmount(const QString& typed);
