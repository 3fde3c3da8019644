#pragma once
// What the demonstration company's generator is made of: its own random numbers (the same seed
// gives the same company everywhere), a statement run once per row, and the moments of the history.
#include <sqlite3.h>

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include "db/Error.h"

namespace db::demo {

// Determinism: our own generator, so the same seed gives the same company everywhere.

class Rng {
  public:
    explicit Rng(quint64 seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x6A09E667F3BCC909ull) {}
    quint64 next() {  // splitmix64
        quint64 z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return n <= 0 ? 0 : int(next() % quint64(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    bool chance(double p) { return unit() < p; }
    template <class C>
    const auto& pick(const C& c) {
        return c[below(int(std::size(c)))];
    }
    int weighted(const QVector<int>& weights, int total) {
        int r = below(total);
        for (int i = 0; i < weights.size(); ++i) {
            if (r < weights[i]) return i;
            r -= weights[i];
        }
        return int(weights.size()) - 1;
    }
    template <class T>
    void shuffle(QVector<T>& v) {
        for (int i = int(v.size()) - 1; i > 0; --i) std::swap(v[i], v[below(i + 1)]);
    }

  private:
    quint64 s_;
};

// A prepared statement run once per row.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) fail(sql);
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void run(std::initializer_list<QVariant> values) {
        int i = 1;
        for (const QVariant& v : values) bind(i++, v);
        step();
    }
    void step() {
        const int rc = sqlite3_step(st_);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            const QString text = QString::fromUtf8(sqlite3_errmsg(db_));
            sqlite3_reset(st_);
            throw Error(text);
        }
        sqlite3_reset(st_);
    }
    qint64 lastId() const { return sqlite3_last_insert_rowid(db_); }

    // Values bound directly, for the rows that go in by the million. The text must stay as it
    // is until the next step().
    void bindInt(int i, qint64 v) { check(sqlite3_bind_int64(st_, i, v)); }
    void bindDouble(int i, double v) { check(sqlite3_bind_double(st_, i, v)); }
    void bindText(int i, std::string_view utf8) {
        check(sqlite3_bind_text(st_, i, utf8.data() ? utf8.data() : "", int(utf8.size()), SQLITE_STATIC));
    }

  private:
    void bind(int i, const QVariant& v) {
        int rc;
        if (v.isNull()) {
            rc = sqlite3_bind_null(st_, i);
        } else {
            switch (v.typeId()) {
                case QMetaType::Bool:
                case QMetaType::Int:
                case QMetaType::LongLong:
                    rc = sqlite3_bind_int64(st_, i, v.toLongLong());
                    break;
                case QMetaType::Double:
                    rc = sqlite3_bind_double(st_, i, v.toDouble());
                    break;
                default: {
                    const QByteArray u = v.toString().toUtf8();
                    rc = sqlite3_bind_text(st_, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
                }
            }
        }
        check(rc);
    }
    void check(int rc) {
        if (rc != SQLITE_OK) fail("bind");
    }
    [[noreturn]] void fail(const char* what) {
        throw Error(QString::fromUtf8(sqlite3_errmsg(db_)) + " (" + QString::fromUtf8(what) + ")");
    }
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

inline void execSql(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const QString text = QString::fromUtf8(err ? err : sqlite3_errmsg(db));
        sqlite3_free(err);
        throw Error(text);
    }
}

inline qint64 scalar(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        throw Error(QString::fromUtf8(sqlite3_errmsg(db)));
    const qint64 v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    return v;
}

// Moments: seconds from midnight of the first day of the history, in local time.

constexpr qint64 kDay = 86400;
constexpr qint64 kHour = 3600;

class Moments {
  public:
    Moments(const QDate& first, int days) : first_(first) {
        for (int d = 0; d <= days; ++d) dayText_ << first.addDays(d).toString("yyyy-MM-dd").toLatin1();
    }
    QDate date(qint64 s) const { return first_.addDays(dayOf(s)); }
    QString text(qint64 s) const { return QString::fromLatin1(bytes(s)); }
    // The same text in bytes, for the rows that go in by the million.
    QByteArray bytes(qint64 s) const {
        const qint64 d = dayOf(s);
        const int r = int(s - d * kDay);
        const QByteArray day = d >= 0 && d < dayText_.size()
                                   ? dayText_[int(d)]
                                   : first_.addDays(d).toString("yyyy-MM-dd").toLatin1();
        QByteArray out(day.size() + 9, ' ');  // " hh:mm:ss" written digit by digit
        std::copy(day.cbegin(), day.cend(), out.begin());
        char* p = out.data() + day.size() + 1;
        for (const int part : {r / 3600, r / 60 % 60, r % 60}) {
            *p++ = char('0' + part / 10);
            *p++ = char('0' + part % 10);
            if (p < out.data() + out.size()) *p++ = ':';
        }
        return out;
    }
    static qint64 dayOf(qint64 s) { return s >= 0 ? s / kDay : -((-s + kDay - 1) / kDay); }

  private:
    QDate first_;
    QList<QByteArray> dayText_;
};

}  // namespace db::demo
