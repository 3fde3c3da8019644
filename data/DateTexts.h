#pragma once
// Dates travel to the server as year/day/month texts with a fixed time part.
#include <QDate>
#include <QString>

namespace datetexts {

QString dayStart(const QDate& d);        // "yyyy/dd/mm 00:00:00"
QString dayEnd(const QDate& d);          // "yyyy/dd/mm 23:59:59"
QString dayShiftStart(const QDate& d);   // "yyyy/dd/mm 07:00:00"
QString dayShiftEnd(const QDate& d);     // "yyyy/dd/mm 18:59:59"
QString nightShiftStart(const QDate& d); // "yyyy/dd/mm 19:00:00" of the day before d
QString nightShiftEnd(const QDate& d);   // "yyyy/dd/mm 06:59:59" of d
QString receiptDate(const QDate& d);     // "dd/mm/yyyy", printed only
// A moment as the embedded file stores it ("yyyy-mm-dd hh:nn:ss" or "yyyy-mm-dd") in the form
// above; empty when the text is no such moment.
QString fromStoredMoment(const QString& stored);

struct Period {
    QString first;
    QString last;
};
Period wholeDays(const QDate& from, const QDate& to);  // first second of from, last second of to
Period dayShift(const QDate& d);
Period nightShift(const QDate& d);  // the night that ends on the morning of d

}  // namespace datetexts
