/*
 * Runs the caller lookup directly on sqlite3 and picks the telephones to run it with. The
 * constructor prepares both statements once, so a timed call only binds, steps and resets them.
 * The sampling functions open and close connections of their own, apart from the one being timed.
 */
#include "bench/support/RawLookup.h"

#include <sqlite3.h>

#include <QRandomGenerator>
#include <cstdio>
#include <cstdlib>

#include "bench/support/Bench.h"

namespace bench {
namespace {

const char* const kCustomerSql = "select * from VW_CONSULTA_CLIENTE_TEL where fone= ?";
const char* const kOrdersSql =
    "select * from VW_PEDIDO_NEW where telefone = ? order by id_pedido desc limit 5";

// The caller owns the handle and must close it. Without the create flag a missing file is an
// error, not a new empty database.
sqlite3* openReadOnly(const QString& database) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite3: %s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    return db;
}

// Values are read as integers and written back in decimal, so a null becomes "0" and leading zeros
// are lost.
QStringList column(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    QStringList values;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite3: %s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    while (sqlite3_step(st) == SQLITE_ROW) values << QString::number(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    return values;
}

}  // namespace

RawLookup::RawLookup(const QString& database) : db_(openReadOnly(database)) {
    if (sqlite3_prepare_v2(db_, kCustomerSql, -1, &customer_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, kOrdersSql, -1, &orders_, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite3: %s\n", sqlite3_errmsg(db_));
        std::exit(2);
    }
}

RawLookup::~RawLookup() {
    // Statements go before the connection: sqlite3_close refuses to close while any is still
    // unfinalized.
    sqlite3_finalize(customer_);
    sqlite3_finalize(orders_);
    sqlite3_close(db_);
}

qint64 RawLookup::keystroke(const QByteArray& telephone) {
    Stopwatch t;
    // SQLITE_STATIC makes sqlite3 keep the pointer without copying, so telephone must stay alive
    // while the statement is stepped.
    sqlite3_bind_text(customer_, 1, telephone.constData(), int(telephone.size()), SQLITE_STATIC);
    const int found = readAll(customer_);
    // A statement that has been stepped must be reset before it can be bound again on the next
    // keystroke.
    sqlite3_reset(customer_);
    if (found > 0) {
        sqlite3_bind_int(orders_, 1, telephone.toInt());
        readAll(orders_);
        sqlite3_reset(orders_);
    }
    return t.nsecsElapsed();
}

qint64 RawLookup::customerOnly(const QByteArray& telephone) {
    Stopwatch t;
    sqlite3_bind_text(customer_, 1, telephone.constData(), int(telephone.size()), SQLITE_STATIC);
    readAll(customer_);
    sqlite3_reset(customer_);
    return t.nsecsElapsed();
}

// Steps to the end and returns the row count, which keystroke uses to decide whether to read
// orders. Each value is fetched according to its type, so text is really produced and not just
// skipped over.
int RawLookup::readAll(sqlite3_stmt* st) {
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_INTEGER)
                sink += sqlite3_column_int64(st, c) & 1;
            else
                sink += sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) ? 1 : 0);
        }
    }
    return rows;
}

QStringList sampleTelephones(const QString& database, int count, bool unregistered) {
    sqlite3* db = openReadOnly(database);
    const QStringList customers = column(db, "select TELEFONE from cliente");
    // One entry per order, so a customer with 40 orders is 40 times as likely to be drawn as one
    // with a single order.
    const QStringList calls =
        column(db, "select telefone from pedido where telefone in (select TELEFONE from cliente)");
    sqlite3_close(db);
    if (customers.isEmpty() || calls.isEmpty()) {
        std::fprintf(stderr, "no customers or no orders in %s\n", qPrintable(database));
        std::exit(2);
    }
    // The fixed seed makes runs over the same lists draw the same numbers.
    QRandomGenerator random(20090302);
    QStringList sample;
    for (int i = 0; i < count; ++i) {
        // With unregistered set, ten draws give five from customers (i = 0, 2, 4, 6, 8), four from
        // calls and, at i = 9, one random number from 20000000 to 29999998.
        if (unregistered && i % 10 == 9)
            sample << QString::number(20000000 + random.bounded(9999999));
        else if (i % 2 == 0)
            sample << customers[random.bounded(int(customers.size()))];
        else
            sample << calls[random.bounded(int(calls.size()))];
    }
    return sample;
}

CallerPair heavyAndLightCallers(const QString& database, int few) {
    sqlite3* db = openReadOnly(database);
    sqlite3_stmt* st = nullptr;
    CallerPair pair;
    const QByteArray sql =
        "select telefone, count(*) as n from pedido where telefone in (select TELEFONE from cliente) "
        "group by telefone order by n desc";
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    qint64 bestLight = -1;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const qint64 n = sqlite3_column_int64(st, 1);
        const QString telephone = QString::number(sqlite3_column_int64(st, 0));
        // Rows come with the highest count first, so the first one is the heavy caller.
        if (pair.heavy.isEmpty()) {
            pair.heavy = telephone;
            pair.heavyOrders = n;
        }
        // With few = 5 and counts 900, 7, 5, 5, 3, light moves from 900 to 7 to the first 5 and
        // then the second, since ties replace it; 3 is too small.
        if (n >= few && (bestLight < 0 || n <= bestLight)) {
            bestLight = n;
            pair.light = telephone;
            pair.lightOrders = n;
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    // When nobody reaches few orders, the heavy caller stands in for the light one.
    if (pair.light.isEmpty()) pair.light = pair.heavy, pair.lightOrders = pair.heavyOrders;
    return pair;
}

}  // namespace bench
