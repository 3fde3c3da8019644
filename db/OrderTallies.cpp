#include "db/OrderTallies.h"

#include "db/RowScan.h"

namespace db::procs {

namespace {

// zv_feed(feed, values...)
void feedStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // The pointer is the same on every row: taken once, kept in the aggregate's own memory.
    auto** kept = static_cast<RowFeed**>(sqlite3_aggregate_context(ctx, int(sizeof(RowFeed*))));
    if (!kept) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    if (!*kept) *kept = static_cast<RowFeed*>(sqlite3_value_pointer(argv[0], kFeedType));
    RowFeed* feed = *kept;
    if (!feed) {
        sqlite3_result_error(ctx, "zv_feed: nothing to feed", -1);
        return;
    }
    try {
        feed->row(argv + 1);
    } catch (...) {
        sqlite3_result_error_nomem(ctx);
    }
}

void feedFinal(sqlite3_context* ctx) {
    sqlite3_result_null(ctx);
}

}  // namespace

sqlite3_stmt* prepareFeed(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK) return st;
    if (std::strstr(sqlite3_errmsg(db), kFeedFunction) &&
        sqlite3_create_function_v2(db, kFeedFunction, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, nullptr,
                                   feedStep, feedFinal, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK)
        return st;
    throw Error(QString::fromUtf8(sqlite3_errmsg(db)));
}

namespace {

// The orders of datacad from `from` on and below `to` (or up to it, included), as tallyOrders.
Tallies tallyPart(ProcContext& c, const char* keyColumn, const QString& from, const QString& to, bool toIncluded,
                  bool withMoment, const QByteArray& condition) {
    Tallies out(withMoment);
    feedRows(c, QByteArray(keyColumn) + ", VALOR" + (withMoment ? ", datacad" : ""),
             QByteArray("pedido INDEXED BY ix_pedido_estatistica WHERE datacad >= ?2 AND datacad ") +
                 (toIncluded ? "<= ?3" : "< ?3") + " AND dt_cancelamento IS NULL" + condition,
             [&out, withMoment](sqlite3_value** v) {
                 out.add(isNull(v[0]) ? kNoKey : sqlite3_value_int64(v[0]), unitsOf(v[1]),
                         withMoment ? bytesOf(v[2]) : QByteArrayView());
             },
             {from, to});
    out.finish();
    return out;
}

// Moments that cut the period in `parts` spans of the same length, ascending; none for a period
// of less than a day a part.
QStringList evenTimeCuts(const QString& from, const QString& to, int parts) {
    const QDateTime first = storedDateTime(from.toLatin1()), last = storedDateTime(to.toLatin1());
    if (!first.isValid() || !last.isValid() || first.secsTo(last) < qint64(parts) * 86400) return {};
    QStringList cuts;
    for (int p = 1; p < parts; ++p)
        cuts << first.addSecs(first.secsTo(last) * p / parts).toString(kStoredDateTimeFormat);
    return cuts;
}

qint64 orderNumberAt(ProcContext& c, const char* sql, const QString& from, const QString& to) {
    RowScan s(c, sql);
    s.bind(1, from);
    s.bind(2, to);
    return s.next() && s.isInteger(0) ? s.integer(0) : -1;
}

// Moments that cut the period's orders in `parts` spans of about as many orders each: a business
// grows, and its busy months hold more than their share of the year. Orders are numbered as they
// are taken, so numbers cut evenly between the period's first and last order fall near even
// counts, and the moment of the order at each number is a cut. Where the numbers do not follow
// the time, the period is cut in spans of the same length.
QStringList cutsOf(ProcContext& c, const QString& from, const QString& to, int parts) {
    QStringList cuts = evenTimeCuts(from, to, parts);
    if (cuts.isEmpty()) return cuts;
    const qint64 first = orderNumberAt(c,
                                       "SELECT id_pedido FROM pedido INDEXED BY ix_pedido_estatistica "
                                       "WHERE datacad >= ?1 AND datacad <= ?2 ORDER BY datacad LIMIT 1",
                                       from, to);
    const qint64 last = orderNumberAt(c,
                                      "SELECT id_pedido FROM pedido INDEXED BY ix_pedido_estatistica "
                                      "WHERE datacad >= ?1 AND datacad <= ?2 ORDER BY datacad DESC LIMIT 1",
                                      from, to);
    if (first < 0 || last - first < parts) return cuts;
    QStringList byCount;
    RowScan at(c, "SELECT datacad FROM pedido WHERE id_pedido >= ?1 ORDER BY id_pedido LIMIT 1");
    for (int p = 1; p < parts; ++p) {
        at.bind(1, first + (last - first) * p / parts);
        if (!at.next() || !at.isText(0)) return cuts;
        const QString moment = at.text(0);
        while (at.next()) {}
        // Ascending and inside the period, or the spans would not cover it once each.
        if (moment < from || moment > to || (!byCount.isEmpty() && moment < byCount.back())) return cuts;
        byCount << moment;
    }
    return byCount;
}

}  // namespace

// The period is cut in spans added up at once on connections of their own, then joined in
// time order.
Tallies tallyOrders(ProcContext& c, const char* keyColumn, const QString& from, const QString& to,
                    bool withMoment, const QByteArray& condition) {
    constexpr int kParts = kTallyParts;
    c.readElsewhere(kParts - 1);  // before the cuts are read here
    const QStringList cuts = cutsOf(c, from, to, kParts);
    if (cuts.isEmpty()) return tallyPart(c, keyColumn, from, to, true, withMoment, condition);
    const QStringList bounds = QStringList{from} + cuts + QStringList{to};
    std::vector<Tallies> parts(static_cast<size_t>(kParts));
    std::vector<ProcContext::Task> tasks;
    for (int p = 0; p < kParts; ++p)
        tasks.push_back([&, p](ProcContext& here) {
            parts[size_t(p)] =
                tallyPart(here, keyColumn, bounds[p], bounds[p + 1], p == kParts - 1, withMoment, condition);
        });
    c.together(tasks);
    for (int p = 1; p < kParts; ++p) parts[0].absorb(parts[size_t(p)]);
    return std::move(parts[0]);
}

double share(const Tally& t, qint64 counted) {
    const double percent = counted ? 100.0 * double(t.orders) / double(counted) : 0.0;
    return std::round(percent * 100.0) / 100.0;
}

void setTotals(ResultRows& rows, qsizetype row, const Tally& t, qint64 counted) {
    const qsizetype first = rows.width(row) - 3;
    rows.setLongLong(row, first, t.orders);
    rows.setDouble(row, first + 1, money(t.units).toDouble());
    rows.setDouble(row, first + 2, share(t, counted));
}

void addTotals(ResultRows& rows, const Tally& t, qint64 counted) {
    rows.addLongLong(t.orders);
    rows.addDouble(money(t.units).toDouble());
    rows.addDouble(share(t, counted));
}

}  // namespace db::procs
