#include "db/OrderTallies.h"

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

// Adds up the orders of the period per value of keyColumn (a column of the index), keeping
// only those that also meet condition (on the index's columns, may be empty).
Tallies tallyOrders(ProcContext& c, const char* keyColumn, const QString& from, const QString& to,
                    bool withMoment, const QByteArray& condition) {
    Tallies out(withMoment);
    feedRows(c, QByteArray(keyColumn) + ", VALOR" + (withMoment ? ", datacad" : ""),
             "pedido INDEXED BY ix_pedido_estatistica WHERE datacad BETWEEN ?2 AND ?3" + condition,
             [&out, withMoment](sqlite3_value** v) {
                 out.add(isNull(v[0]) ? kNoKey : sqlite3_value_int64(v[0]), unitsOf(v[1]),
                         withMoment ? bytesOf(v[2]) : QByteArrayView());
             },
             {from, to});
    out.finish();
    return out;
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
