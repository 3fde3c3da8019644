// Year/day/month date texts: any date the program formats comes back from the server's
// conversion as the same moment, and no text, however odd, upsets the conversion.
// The input is a text for the conversion; the date it starts with, or its first bytes, pick a date.
#include <sqlite3.h>

#include <QDate>
#include <QRegularExpression>

#include "data/DateTexts.h"
#include "db/Functions.h"
#include "fuzz/FuzzCheck.h"

namespace {

// The dates a date edit offers.
const QDate kFirst(1752, 9, 14);
const QDate kLast(9999, 12, 31);

QString stored(const QDate& d, const char* time) { return d.toString("yyyy-MM-dd") + ' ' + time; }

// The same conversion through SQL, as the views and procedures use it.
struct Sql {
    sqlite3* db = nullptr;
    sqlite3_stmt* ydm = nullptr;
    Sql() {
        sqlite3_open(":memory:", &db);
        db::installFunctions(db);
        sqlite3_prepare_v2(db, "select ydm(?)", -1, &ydm, nullptr);
    }
    QString operator()(const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_reset(ydm);
        sqlite3_bind_text(ydm, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        FUZZ_CHECK(sqlite3_step(ydm) == SQLITE_ROW, QString::fromUtf8(sqlite3_errmsg(db)));
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(ydm, 0));
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(ydm, 0)) : QString();
    }
};

Sql& sql() {
    static Sql s;
    return s;
}

void checkRoundTrip(const QString& ydm, const QString& expected) {
    const QString got = db::storedMomentFromYdm(ydm);
    FUZZ_CHECK(got == expected, shown(ydm) + " -> " + shown(got) + ", expected " + shown(expected));
    FUZZ_CHECK(sql()(ydm) == expected, shown(ydm) + " through SQL");
}

void checkDate(const QDate& d, const QDate& later) {
    using namespace datetexts;
    checkRoundTrip(dayStart(d), stored(d, "00:00:00"));
    checkRoundTrip(dayEnd(d), stored(d, "23:59:59"));
    checkRoundTrip(dayShiftStart(d), stored(d, "07:00:00"));
    checkRoundTrip(dayShiftEnd(d), stored(d, "18:59:59"));
    checkRoundTrip(nightShiftStart(d), stored(d.addDays(-1), "19:00:00"));
    checkRoundTrip(nightShiftEnd(d), stored(d, "06:59:59"));
    FUZZ_CHECK(QDate::fromString(receiptDate(d), "dd/MM/yyyy") == d, receiptDate(d));

    // Periods are made of the same texts and never run backwards.
    const Period whole = wholeDays(d, later);
    FUZZ_CHECK(whole.first == dayStart(d) && whole.last == dayEnd(later), whole.first + " .. " + whole.last);
    FUZZ_CHECK(db::storedMomentFromYdm(whole.first) < db::storedMomentFromYdm(whole.last), whole.first);
    const Period day = dayShift(d);
    FUZZ_CHECK(day.first == dayShiftStart(d) && day.last == dayShiftEnd(d), day.first);
    const Period night = nightShift(d);
    FUZZ_CHECK(night.first == nightShiftStart(d) && night.last == nightShiftEnd(d), night.first);
    FUZZ_CHECK(db::storedMomentFromYdm(night.first) < db::storedMomentFromYdm(night.last), night.first);
}

// The date a well-formed "yyyy/dd/mm" start of the text names, if any.
QDate leadingDate(const QString& text) {
    static const QRegularExpression form(R"(^(\d{4})/(\d{2})/(\d{2}))");
    const auto m = form.match(text);
    return m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(2).toInt()) : QDate();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    // A date the program formats: the one the text starts with, or one picked by the first bytes.
    QDate d = leadingDate(text);
    if (!d.isValid() || d < kFirst || d > kLast) {
        quint32 pick = 0;
        for (size_t i = 0; i < size && i < 4; ++i) pick = pick << 8 | data[i];
        d = kFirst.addDays(qint64(pick % quint64(kFirst.daysTo(kLast) + 1)));
    }
    const QDate later = qMin(kLast, d.addDays(size > 4 ? data[size - 1] : 0));
    checkDate(d, later);

    // Any text: a well-formed one converts to the same moment rearranged; anything converted
    // is a well-formed stored moment that converts back to itself.
    const QString got = db::storedMomentFromYdm(text);
    FUZZ_CHECK(sql()(text) == got, shown(text) + " through SQL");
    static const QRegularExpression ydm(R"(^\s*(\d{4})/(\d{2})/(\d{2})(?: (\d{2}):(\d{2}):(\d{2}))?\s*$)");
    const auto w = ydm.match(text);
    if (w.hasMatch()) {
        const QDate day(w.captured(1).toInt(), w.captured(3).toInt(), w.captured(2).toInt());
        const QTime time(w.captured(4).toInt(), w.captured(5).toInt(), w.captured(6).toInt());
        if (day.isValid() && time.isValid())
            FUZZ_CHECK(got == w.captured(1) + '-' + w.captured(3) + '-' + w.captured(2) + ' ' +
                                  (w.capturedLength(4) ? w.captured(4) + ':' + w.captured(5) + ':' + w.captured(6)
                                                       : QStringLiteral("00:00:00")),
                       shown(text) + " -> " + shown(got));
    }
    if (got.isEmpty()) return 0;
    static const QRegularExpression form(R"(^(-?\d{4})-(\d{2})-(\d{2}) (\d{2}:\d{2}:\d{2})$)");
    const auto m = form.match(got);
    FUZZ_CHECK(m.hasMatch(), shown(text) + " -> " + shown(got));
    checkRoundTrip(m.captured(1) + '/' + m.captured(3) + '/' + m.captured(2) + ' ' + m.captured(4), got);
    return 0;
}
