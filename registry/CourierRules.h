#pragma once
// Rules of the courier registry that need no window: the dates typed in its boxes and what the
// window says of a courier's standing.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace courierregistry {

// A date typed in a dd/mm/aaaa box: null for a box left without digits; AppError naming the box
// when the digits make no date.
QDate typedDate(const QString& text, const QString& displayName);
// Whether the box holds any digit of a date (a box left empty shows only its separators).
bool hasDate(const QString& text);
// The box's text for a date; empty for none.
QString dateText(const QDate& date);

// What a courier's row says of him: "TRABALHANDO", or when he left, "SAIU EM dd/mm/aaaa: reason".
QString situacao(const QDateTime& saida, const QString& motivo);

}  // namespace courierregistry
