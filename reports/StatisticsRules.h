#pragma once
// The rules of the statistics and order count windows, with no widgets in them: the start-date
// presets, the colour thresholds, the shift periods and the month chosen from the month list.
#include <QColor>
#include <QDate>
#include <QString>

#include "data/DateTexts.h"
#include "data/Money.h"

class DataSet;
class QPalette;

namespace reports {

// The items of the statistics window's radio group, in their order.
enum class StartPreset { Dia, Semana, Mes, Ano, Todos };

// The start date an item gives: today, the Monday of this week, the first of this month,
// 1 January of this year, or for "Todos" the start date unchanged.
QDate presetStart(StartPreset item, const QDate& today, const QDate& currentStart);

// How a grid row is painted; Default keeps the grid's own look.
enum class RowShade { Default, InactiveCaptionText, InfoBackground, Red, Highlight };

// Monthly totals: over 6000 the inactive-caption-text colour, under 5999 the tooltip colour.
RowShade monthShade(qint64 total);
// Daily totals: under 150 red, over 250 the highlight colour.
RowShade dayShade(qint64 total);
// Daily fees received: over 324.00 the inactive-caption-text colour.
RowShade receiptsShade(Money received);

// The colour of a shade in the given palette; an invalid colour for Default.
QColor shadeColor(RowShade shade, const QPalette& palette);

// The calls per neighbourhood in a shift: the day shift from 07:00:00 of the first day to
// 18:59:59 of the last, the night from 19:00:00 of the day before the first to 06:59:59 of
// the last (a night is named by the morning on which it ends).
enum class Shift { Dia, Noite };
datetexts::Period shiftPeriod(Shift shift, const QDate& first, const QDate& last);

// The month parameter of the day count: the position of the selected month entry plus one
// (JANEIRO is 1), 0 when no entry is selected.
int monthParameter(int selectedEntry);

// What the cancelled orders of the period add up to, as the count label shows it:
// "3 pedidos cancelados — R$ 45,00". The other summaries count none of them.
QString cancelledTotal(const DataSet& cancelled);

}  // namespace reports
