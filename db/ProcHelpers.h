// Small pieces the stand-in procedures share: exact money, the period arguments and stored
// date-times.
#pragma once

#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "db/Procedures.h"

namespace db::procs {

using Rows = QVector<QVector<QVariant>>;

// Money in ten-thousandths, so that sums and balances stay exact; null counts as zero.
qint64 units(const QVariant& v);
QVariant money(qint64 units);

// The two moments of a period argument pair starting at argument `first`, or false when
// either is missing or unreadable.
bool period(ProcContext& c, int first, QString* from, QString* to);

// A moment as the database stores it, "yyyy-MM-dd HH:mm:ss".
QString stored(const QDateTime& moment);
// A stored text as a date-time; the text itself when it does not read as one.
QVariant storedMoment(const QVariant& text);
// A stored value as a date-time; invalid when it does not read as one.
QDateTime asDateTime(const QVariant& v);
// Turns one column of every row from stored text into a date-time.
Rows withMoments(Rows rows, int column);

// "JANEIRO" to "DEZEMBRO".
const QStringList& monthNames();

}  // namespace db::procs
