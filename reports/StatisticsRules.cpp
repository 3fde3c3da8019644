/*
 * Turns dates, totals and rows into periods, row shades and label text, keeping no state between
 * calls. The threshold functions return only a RowShade; shadeColor turns it into a colour for a
 * given palette, so the limits do not depend on the desktop's colours.
 */
#include "reports/StatisticsRules.h"

#include <QPalette>

#include "data/DataSet.h"
#include "data/Regional.h"
#include "ui/PaletteShades.h"

namespace reports {

QDate presetStart(StartPreset item, const QDate& today, const QDate& currentStart) {
    switch (item) {
        case StartPreset::Dia:
            return today;
        case StartPreset::Semana:
            // On a Wednesday (3) this adds -2 days; on a Sunday (7) it adds -6, so Sunday closes
            // the week.
            return today.addDays(1 - today.dayOfWeek());  // Qt: Monday is 1
        case StartPreset::Mes:
            return QDate(today.year(), today.month(), 1);
        case StartPreset::Ano:
            return QDate(today.year(), 1, 1);
        case StartPreset::Todos:
            break;
    }
    return currentStart;
}

// Both comparisons are strict, so totals of exactly 5999 and 6000 keep the default look.
RowShade monthShade(qint64 total) {
    if (total > 6000) return RowShade::InactiveCaptionText;
    if (total < 5999) return RowShade::InfoBackground;
    return RowShade::Default;
}

// The limits themselves, 150 and 250, keep the default look.
RowShade dayShade(qint64 total) {
    if (total < 150) return RowShade::Red;
    if (total > 250) return RowShade::Highlight;
    return RowShade::Default;
}

RowShade receiptsShade(Money received) {
    return received > Money::fromCents(32400) ? RowShade::InactiveCaptionText : RowShade::Default;
}

// Red is fixed, while the tooltip and highlight colours come from the palette's active group
// whether or not the window has the focus.
QColor shadeColor(RowShade shade, const QPalette& palette) {
    switch (shade) {
        case RowShade::InactiveCaptionText:
            return ui::inactiveCaptionText(palette);
        case RowShade::InfoBackground:
            return palette.color(QPalette::Active, QPalette::ToolTipBase);
        case RowShade::Red:
            return QColor(Qt::red);
        case RowShade::Highlight:
            return palette.color(QPalette::Active, QPalette::Highlight);
        case RowShade::Default:
            break;
    }
    return {};
}

datetexts::Period shiftPeriod(Shift shift, const QDate& first, const QDate& last) {
    if (shift == Shift::Dia) return {datetexts::dayShiftStart(first), datetexts::dayShiftEnd(last)};
    return {datetexts::nightShiftStart(first), datetexts::nightShiftEnd(last)};
}

int monthParameter(int selectedEntry) {
    return selectedEntry < 0 ? 0 : selectedEntry + 1;
}

QString cancelledTotal(const DataSet& cancelled) {
    Money total;
    const int value = cancelled.columnIndex(QStringLiteral("VALOR"));
    // Without a VALOR column the index is negative and nothing is added, yet the rows are still
    // counted. Each value becomes Money first, so the adding is not done in doubles.
    for (int row = 0; value >= 0 && row < cancelled.recordCount(); ++row)
        total += Money::fromDouble(cancelled.valueAt(row, value).toDouble());
    // Only exactly 1 takes the singular; 0 gives "0 pedidos cancelados".
    const int n = cancelled.recordCount();
    return QString::fromUtf8("%1 %2 — %3")
        .arg(n)
        .arg(n == 1 ? QStringLiteral("pedido cancelado") : QStringLiteral("pedidos cancelados"))
        .arg(regional::currencyText(total));
}

}  // namespace reports
