#pragma once
// The days a booked ride falls on: once, every day, on weekdays, or on chosen days of the week,
// from its first day until a last one. Each engine books these same days (db/procs_agenda.cpp,
// the PL/pgSQL and T-SQL proc_cad_agenda); the booking window counts them before asking.
#include <QDate>
#include <QVector>

namespace db {

enum class Repetition { Once = 0, EveryDay = 1, Weekdays = 2, ChosenDays = 3 };

// Days of the week as bits: Monday 1, Tuesday 2, Wednesday 4, ... Sunday 64.
inline constexpr int kEveryWeekday = 127;
inline constexpr int kMondayToFriday = 31;
int weekdayBit(const QDate& day);

// A repetition is booked for a year at most: a ride forgotten in the agenda ends.
inline constexpr int kLongestRepetitionDays = 366;

// The days of the rule: first alone for Once; otherwise every day from first to until, both
// included, whose bit is among the repetition's days (chosenDays for ChosenDays).
QVector<QDate> bookingDays(const QDate& first, Repetition repetition, int chosenDays, const QDate& until);
int repetitionDays(Repetition repetition, int chosenDays);

}  // namespace db
