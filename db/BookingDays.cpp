/*
 * Turns a repetition rule into dates by testing each day's weekday bit against a mask.
 */
#include "db/BookingDays.h"

namespace db {

int weekdayBit(const QDate& day) {
    return 1 << (day.dayOfWeek() - 1);  // dayOfWeek: Monday 1 ... Sunday 7
}

int repetitionDays(Repetition repetition, int chosenDays) {
    switch (repetition) {
        case Repetition::EveryDay:
            return kEveryWeekday;
        case Repetition::Weekdays:
            return kMondayToFriday;
        case Repetition::ChosenDays:
            // Drops bits beyond Sunday: 130 & 127 leaves 2, Tuesday.
            return chosenDays & kEveryWeekday;
        case Repetition::Once:
            break;
    }
    return 0;
}

QVector<QDate> bookingDays(const QDate& first, Repetition repetition, int chosenDays, const QDate& until) {
    if (!first.isValid()) return {};
    if (repetition == Repetition::Once) return {first};
    QVector<QDate> days;
    const int mask = repetitionDays(repetition, chosenDays);
    // An invalid until yields no days. With mask 5 (Monday, Wednesday) a Tuesday gives 2 & 5 = 0
    // and is skipped.
    for (QDate day = first; until.isValid() && day <= until; day = day.addDays(1))
        if (weekdayBit(day) & mask) days << day;
    return days;
}

}  // namespace db
