#include "data/DateTexts.h"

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

Period wholeDays(const QDate& from, const QDate& to) { return {dayStart(from), dayEnd(to)}; }
Period dayShift(const QDate& d) { return {dayShiftStart(d), dayShiftEnd(d)}; }
Period nightShift(const QDate& d) { return {nightShiftStart(d), nightShiftEnd(d)}; }

}  // namespace datetexts
