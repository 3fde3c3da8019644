/*
 * Gives a SQLite connection text matching and ordering that ignore case beyond ASCII, a money
 * total, date conversion and the operator's number. SQLite calls the small adapters here, which
 * unpack the arguments, hand text work to plain QString functions that C++ code can call too, and
 * pack the result. Registration belongs to one connection, so each connection needs its own
 * installFunctions call before its SQL uses these names. The operator's number is the exception:
 * it is held once for the whole process.
 */
#include "db/Functions.h"

#include <sqlite3.h>

#include <QDateTime>
#include <atomic>
#include <cmath>

namespace db {
namespace {

QString argText(sqlite3_value* v) {
    // The text is fetched before its byte count, because fetching may convert the value and change
    // its length. An SQL null gives a null QString.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, since utf8 is gone when this function
    // returns.
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void upperFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Numbers, blobs and nulls go back untouched, so their type survives.
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    resultText(ctx, argText(argv[0]).toUpper());
}

void neighbourhoodKeyFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, neighbourhoodKey(argText(argv[0])));
}

void likeFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // like(pattern, text[, escape]) is "text LIKE pattern"
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QChar escape;
    if (argc == 3) {
        const QString e = argText(argv[2]);
        // The size counts UTF-16 units, so an empty escape and a character outside the basic plane
        // are both refused.
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e[0];
    }
    sqlite3_result_int(ctx, likeMatch(argText(argv[0]), argText(argv[1]), escape) ? 1 : 0);
}

// Compares case-folded text by code unit, so "JOSÉ" equals "josé" but not "jose". Indexes built
// with CI are stored in this order: a change here requires rebuilding them.
int ciCollation(void*, int n1, const void* s1, int n2, const void* s2) {
    const QString a = QString::fromUtf8(static_cast<const char*>(s1), n1).toCaseFolded();
    const QString b = QString::fromUtf8(static_cast<const char*>(s2), n2).toCaseFolded();
    return a.compare(b);
}

// SQLite hands out this memory zeroed and no constructor runs, so zero must remain a valid start
// for each field.
struct MoneySum {
    qint64 units;
    bool any;
};

void moneySumStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* acc = static_cast<MoneySum*>(sqlite3_aggregate_context(ctx, sizeof(MoneySum)));
    if (!acc || sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    // Each value is rounded to whole ten-thousandths before adding, so binary fractions do not
    // pile up: 0.1 and 0.2 become 1000 and 2000, and the total 3000 is returned as 0.3.
    acc->units += std::llround(sqlite3_value_double(argv[0]) * 10000.0);
    acc->any = true;
}

void moneySumFinal(sqlite3_context* ctx) {
    // Size 0 allocates nothing when no row was stepped. No rows, or only nulls, give null instead
    // of 0.
    auto* acc = static_cast<MoneySum*>(sqlite3_aggregate_context(ctx, 0));
    if (!acc || !acc->any) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_double(ctx, double(acc->units) / 10000.0);
}

void ydmFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QString stored = storedMomentFromYdm(argText(argv[0]));
    if (stored.isEmpty()) sqlite3_result_null(ctx);
    else resultText(ctx, stored);
}

}  // namespace

QString storedMomentFromYdm(const QString& ydm) {
    // Text to text, without a time zone: on the day clocks move forward, midnight still exists.
    const QString s = ydm.trimmed();
    const qsizetype blank = s.indexOf(u' ');
    // The day comes before the month: "2024/05/03 08:30:00" becomes "2024-03-05 08:30:00", and
    // without a time part the result ends in "00:00:00".
    const QDate date = QDate::fromString(blank < 0 ? s : s.left(blank), "yyyy/dd/MM");
    const QTime time = blank < 0 ? QTime(0, 0) : QTime::fromString(s.mid(blank + 1), "HH:mm:ss");
    if (!date.isValid() || !time.isValid()) return {};
    return date.toString("yyyy-MM-dd") + u' ' + time.toString("HH:mm:ss");
}

// Matches the whole text. With "%ab" against "aab", '%' first takes nothing, 'a' matches, then 'b'
// fails on the second 'a'; the restart lets '%' take one character, and "ab" matches the rest.
bool likeMatch(const QString& pattern, const QString& text, QChar escape) {
    const QString p = pattern.toCaseFolded();
    const QString t = text.toCaseFolded();
    // Iterative wildcard match with backtracking to the last '%'.
    int pi = 0, ti = 0, starP = -1, starT = 0;
    const int pn = int(p.size()), tn = int(t.size());
    while (ti < tn) {
        if (pi < pn) {
            const QChar c = p[pi];
            if (!escape.isNull() && c == escape && pi + 1 < pn) {
                // An escaped character matches only itself, so an escaped '%' is no wildcard. On a
                // mismatch control falls to the backtracking below.
                if (p[pi + 1] == t[ti]) { pi += 2; ++ti; continue; }
            } else if (c == u'%') {
                starP = pi++;
                starT = ti;
                continue;
            } else if (c == u'_' || c == t[ti]) {
                ++pi; ++ti;
                continue;
            }
        }
        if (starP < 0) return false;
        // Resumes just after the last '%', which now takes one more character. Earlier '%' signs
        // need no retry, as the last one can absorb whatever they could.
        pi = starP + 1;
        ti = ++starT;
    }
    while (pi < pn && p[pi] == u'%') ++pi;
    // Once the text is used up, only '%' signs may remain in the pattern, as they match nothing
    // too.
    return pi == pn;
}

namespace {

// Atomic because statements on connections in other threads may read it while a login sets it.
std::atomic<int> sessionOperator{0};

void sessionOperatorFn(sqlite3_context* ctx, int, sqlite3_value**) {
    const int id = sessionOperator.load();
    if (id > 0)
        sqlite3_result_int(ctx, id);
    else
        sqlite3_result_null(ctx);
}

}  // namespace

void setSessionOperator(int idUsuario) {
    sessionOperator.store(idUsuario);
}

QString neighbourhoodKey(const QString& name) {
    // The letters PostgreSQL's dbo.chave_bairro translates, in the same order.
    static const QString accented =
        QString::fromUtf8("ÀÁÂÃÄÅàáâãäåÈÉÊËèéêëÌÍÎÏìíîïÒÓÔÕÖòóôõöÙÚÛÜùúûüÇçÑñÝýÿ");
    // Letters pair up by position with the string above, so both must keep the same length and
    // order.
    static const QString plain = QString::fromUtf8("AAAAAAaaaaaaEEEEeeeeIIIIiiiiOOOOOoooooUUUUuuuuCcNnYyy");
    qsizetype from = 0, to = name.size();
    while (from < to && name[from] == u' ') ++from;
    while (to > from && name[to - 1] == u' ') --to;
    QString key = name.mid(from, to - from);
    for (QChar& c : key)
        if (const qsizetype i = accented.indexOf(c); i >= 0) c = plain[i];
    return key.toUpper();
}

void installFunctions(sqlite3* db) {
    // Deterministic functions give equal results for equal arguments, which SQLite requires of
    // functions used in indexes. session_operator goes without the flag because its result changes
    // at login.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "upper", 1, flags, nullptr, upperFn, nullptr, nullptr, nullptr);
    // SQLite turns the LIKE operator into a call of like(), so these two registrations replace its
    // matching on this connection, the second for LIKE with ESCAPE.
    sqlite3_create_function_v2(db, "like", 2, flags, nullptr, likeFn, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, flags, nullptr, likeFn, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "money_sum", 1, flags, nullptr, nullptr, moneySumStep, moneySumFinal, nullptr);
    sqlite3_create_function_v2(db, "ydm", 1, flags, nullptr, ydmFn, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "session_operator", 0, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr, sessionOperatorFn,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "chave_bairro", 1, flags, nullptr, neighbourhoodKeyFn, nullptr, nullptr,
                               nullptr);
    sqlite3_create_collation_v2(db, "CI", SQLITE_UTF8, nullptr, ciCollation, nullptr);
}

}  // namespace db
