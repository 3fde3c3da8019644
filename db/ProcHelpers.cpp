/*
 * Converts between what SQLite stores and what procedure bodies work with: fares as whole
 * ten-thousandths, date-times as fixed-width text. Text that does not read as a date-time passes
 * through storedMoment unchanged, so withMoments never loses a value.
 */
#include "db/ProcHelpers.h"

#include <QStringView>
#include <cmath>

namespace db::procs {

// Rounds instead of truncating, since a product such as 12.3456 * 10000 may fall just under 123456
// in a double.
qint64 units(const QVariant& v) {
    return v.isNull() ? 0 : std::llround(v.toDouble() * 10000.0);
}

QVariant money(qint64 units) {
    return double(units) / 10000.0;
}

bool period(ProcContext& c, int first, QString* from, QString* to) {
    *from = c.moment(first);
    *to = c.moment(first + 1);
    return !from->isEmpty() && !to->isEmpty();
}

QString stored(const QDateTime& moment) {
    return moment.toString("yyyy-MM-dd HH:mm:ss");
}

// Read by position: listings hand back one per row, and the format-driven parse costs far more.
QVariant storedMoment(const QVariant& text) {
    const QString s = text.toString();
    if (s.size() < 19) return text;
    // A field that is not a number reads as 0; in the month or day this makes the date invalid,
    // and the text goes back.
    const auto num = [&s](int at, int len) { return QStringView(s).mid(at, len).toInt(); };
    const QDateTime dt(QDate(num(0, 4), num(5, 2), num(8, 2)), QTime(num(11, 2), num(14, 2), num(17, 2)));
    return dt.isValid() ? QVariant(dt) : text;
}

QDateTime asDateTime(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    return QDateTime::fromString(v.toString(), "yyyy-MM-dd HH:mm:ss");
}

Rows withMoments(Rows rows, int column) {
    for (auto& r : rows) r[column] = storedMoment(r[column]);
    return rows;
}

const QStringList& monthNames() {
    static const QStringList names = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO",
                                      "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
    return names;
}

}  // namespace db::procs
