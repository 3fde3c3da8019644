/*
 * Formats calendar dates for the server by joining them to fixed times through one helper, and
 * pairs the results into inclusive periods. Stored moments are parsed strictly and rewritten in
 * the same year, day, month order.
 */
#include "data/DateTexts.h"

#include <QTime>

namespace datetexts {
namespace {
QString ydm(const QDate& d, const char* time) { return d.toString("yyyy/dd/MM") + " " + time; }
}  // namespace

QString dayStart(const QDate& d) { return ydm(d, "00:00:00"); }
QString dayEnd(const QDate& d) { return ydm(d, "23:59:59"); }
QString dayShiftStart(const QDate& d) { return ydm(d, "07:00:00"); }
QString dayShiftEnd(const QDate& d) { return ydm(d, "18:59:59"); }
QString nightShiftStart(const QDate& d) { return ydm(d.addDays(-1), "19:00:00"); }
QString nightShiftEnd(const QDate& d) { return ydm(d, "06:59:59"); }
QString receiptDate(const QDate& d) { return d.toString("dd/MM/yyyy"); }

QString fromStoredMoment(const QString& stored) {
    const QDate date = QDate::fromString(stored.left(10), "yyyy-MM-dd");
    if (!date.isValid()) return {};
    if (stored.size() == 10) return ydm(date, "00:00:00");
    const QTime time = QTime::fromString(stored.mid(11), "HH:mm:ss");
    // The text must be exactly 19 characters with a space at index 10, so a T separator or a
    // fraction of a second gives an empty result. 2024-03-05 14:30:00 comes out as 2024/05/03
    // 14:30:00.
    if (stored.size() != 19 || stored[10] != u' ' || !time.isValid()) return {};
    return date.toString("yyyy/dd/MM") + " " + time.toString("HH:mm:ss");
}

Period wholeDays(const QDate& from, const QDate& to) { return {dayStart(from), dayEnd(to)}; }
Period dayShift(const QDate& d) { return {dayShiftStart(d), dayShiftEnd(d)}; }
Period nightShift(const QDate& d) { return {nightShiftStart(d), nightShiftEnd(d)}; }

}  // namespace datetexts
