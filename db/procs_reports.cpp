// Stand-in procedures of the statistics, the order counts and the order listings.
// The summaries read the period's orders straight from the index ix_pedido_estatistica
// (60_reports.sql), which holds every column they group by, one entry at a time, and add them
// up here: a year is a million orders, far too many to pass on as rows or to sort for a
// GROUP BY. A null or unreadable period gives no rows.
#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <vector>

#include "db/EmbeddedServer.h"
#include "db/Error.h"
#include "db/ProcHelpers.h"
#include "db/Procedures.h"
#include "db/RowScan.h"

namespace db {
namespace {

using namespace procs;
using T = ColumnType;

// Orders a month must reach; the month count's Meta column speaks of it.
constexpr int kMetaMensal = 6000;
// A day with fewer orders than this is weak, one with more than the second is strong.
constexpr int kDiaFraco = 150;
constexpr int kDiaForte = 250;
// The customer summary lists the most frequent callers only: a year's callers are most of
// the registry.
constexpr int kClientesFrequentes = 200;

// ---------------------------------------------------------------------------------------
// Tallies of the period's orders
// ---------------------------------------------------------------------------------------

constexpr qint64 kNoKey = std::numeric_limits<qint64>::min();  // a null key
// Keys below this are row numbers, as a table's keys mostly are: they index tables directly.
constexpr qint64 kDense = 1 << 20;

using StoredMoment = std::array<char, 19>;  // a datacad as stored

struct Tally {
    qint64 key = kNoKey;
    qint64 orders = 0;     // 0: an empty slot
    qint64 units = 0;   // fares, in ten-thousandths
};

// The tallies of one summary by key. A year is a million orders, each one a lookup here: keys
// that are row numbers (neighbourhoods, streets, couriers) index a table directly, others
// (telephones) go to an open-addressing hash table. While the orders are added, the direct table
// holds only counts and fares, 16 bytes a key, so that a city's streets stay in the processor's
// cache. A year's telephones are far more than the cache holds: a lookup in their table waits on
// memory. Both tables take the orders in by batches, each order's place fetched while the batch
// fills, so that the waits overlap.
class Tallies {
  public:
    explicit Tallies(bool keepLatest = false) : keepLatest_(keepLatest) {}

    // One more order of key; moment is its datacad, kept for the latest when asked for.
    void add(qint64 key, qint64 units, QByteArrayView moment = {}) {
        ++orders;
        // Entries come in time order: the one seen last is the latest.
        const bool withMoment = keepLatest_ && moment.size() == qsizetype(sizeof(StoredMoment));
        Pending* p;
        if (isDense(key)) {
            const size_t at = size_t(key);
            if (at < counts_.size()) __builtin_prefetch(&counts_[at], 1);
            p = &near_[nearCount_++];
            p->key = key;
        } else {
            if (!hashed_.empty()) __builtin_prefetch(&hashed_[home(key, hashedBits_)], 1);
            p = &far_[farCount_++];
            p->key = key;
        }
        p->units = units;
        p->withMoment = withMoment;
        if (withMoment) std::memcpy(p->moment.data(), moment.data(), sizeof(StoredMoment));
        if (nearCount_ == near_.size()) flushNear();
        if (farCount_ == far_.size()) flushFar();
    }
    // Makes the tallies once every order is added.
    void finish() {
        flushNear();
        flushFar();
        dense_.assign(counts_.size(), Tally{});
        for (size_t i = 0; i < counts_.size(); ++i)
            if (counts_[i].orders)
                dense_[i] = {qint64(i), counts_[i].orders, counts_[i].units};
        counts_ = {};
    }
    const Tally* get(qint64 key) const {
        const Tally* t = nullptr;
        if (isDense(key))
            t = key < qint64(dense_.size()) ? &dense_[size_t(key)] : nullptr;
        else if (!hashed_.empty())
            t = &hashed_[probe(key)];
        return t && t->orders ? t : nullptr;
    }
    template <typename F>
    void forEach(F f) const {
        for (const Tally& t : dense_)
            if (t.orders) f(t);
        for (const Tally& t : hashed_)
            if (t.orders) f(t);
    }
    // The datacad of the latest order of t (a tally of this table), as stored; null if not kept.
    QVariant latestMoment(const Tally& t) const {
        if (!keepLatest_) return {};
        const StoredMoment& m = latestOf(t);
        if (!m[0]) return {};
        return storedMoment(QString::fromLatin1(m.data(), qsizetype(m.size())));
    }
    qsizetype size() const { return size_; }  // keys with orders, once finished
    qint64 orders = 0;                        // every order counted

  private:
    static bool isDense(qint64 key) { return key >= 0 && key < kDense; }
    static quint64 mix(qint64 key) { return quint64(key) * 0x9E3779B97F4A7C15ull; }
    static size_t home(qint64 key, int bits) { return size_t(mix(key) >> (64 - bits)); }

    struct Count {
        qint64 orders = 0;
        qint64 units = 0;
    };
    // An order waiting in a batch.
    struct Pending {
        qint64 key, units;
        StoredMoment moment;
        bool withMoment;
    };

    void flushNear() {
        for (size_t i = 0; i < nearCount_; ++i) {
            const Pending& o = near_[i];
            const size_t at = size_t(o.key);
            if (at >= counts_.size()) growDense(at);
            Count& n = counts_[at];
            if (n.orders == 0) ++size_;
            ++n.orders;
            n.units += o.units;
            if (o.withMoment) denseLatest_[at] = o.moment;
        }
        nearCount_ = 0;
    }
    void growDense(size_t key) {
        counts_.resize(std::max(key + 1, counts_.size() * 2));
        if (keepLatest_) denseLatest_.resize(counts_.size());
    }
    void flushFar() {
        for (size_t i = 0; i < farCount_; ++i) {
            const Pending& o = far_[i];
            // At most three quarters full, a new key included.
            if ((hashedKeys_ + 1) * 4 > hashed_.size() * 3) growHashed();
            const size_t at = probe(o.key);
            Tally& t = hashed_[at];
            if (t.orders == 0) {
                t.key = o.key;
                ++hashedKeys_;
                ++size_;
            }
            ++t.orders;
            t.units += o.units;
            if (o.withMoment) hashedLatest_[at] = o.moment;
        }
        farCount_ = 0;
    }
    void growHashed() {
        const std::vector<Tally> old = std::move(hashed_);
        const std::vector<StoredMoment> oldLatest = std::move(hashedLatest_);
        hashedBits_ = hashedBits_ ? hashedBits_ + 1 : 10;
        hashed_.assign(size_t(1) << hashedBits_, Tally{});
        if (keepLatest_) hashedLatest_.assign(hashed_.size(), StoredMoment{});
        for (size_t i = 0; i < old.size(); ++i) {
            if (!old[i].orders) continue;
            const size_t at = probe(old[i].key);
            hashed_[at] = old[i];
            if (keepLatest_) hashedLatest_[at] = oldLatest[i];
        }
    }
    // The slot of key in the hash table: its own, or the empty one where it would go.
    size_t probe(qint64 key) const {
        const size_t mask = hashed_.size() - 1;
        size_t i = home(key, hashedBits_);
        while (hashed_[i].orders && hashed_[i].key != key) i = (i + 1) & mask;
        return i;
    }
    const StoredMoment& latestOf(const Tally& t) const {
        if (&t >= dense_.data() && &t < dense_.data() + dense_.size())
            return denseLatest_[size_t(&t - dense_.data())];
        return hashedLatest_[size_t(&t - hashed_.data())];
    }

    bool keepLatest_;
    std::vector<Count> counts_;
    std::array<Pending, 16> near_, far_;
    size_t nearCount_ = 0, farCount_ = 0;
    std::vector<Tally> dense_, hashed_;
    std::vector<StoredMoment> denseLatest_, hashedLatest_;
    int hashedBits_ = 0;
    size_t hashedKeys_ = 0;
    qsizetype size_ = 0;
};

// A statement's rows handed one at a time to a function from inside SQLite's own loop, by an
// aggregate function: a call per row costs far less than a step and a locked column call per
// value, over a year of orders or a city's streets. The function travels as a bound pointer of
// this type, so no other statement can reach it.
constexpr const char* kFeedFunction = "zv_feed";
constexpr const char* kFeedType = "zv_row_feed";

class RowFeed {
  public:
    virtual void row(sqlite3_value** values) = 0;

  protected:
    ~RowFeed() = default;
};

template <typename F>
class FeedOf final : public RowFeed {
  public:
    explicit FeedOf(F& f) : f_(f) {}
    void row(sqlite3_value** values) override { f_(values); }

  private:
    F& f_;
};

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

// The statement of sql on the procedures' connection, the feed function made known to it first.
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

// Runs `SELECT zv_feed(?1, columns) FROM rest`, each row's values given to f; texts are bound
// from ?2 on.
template <typename F>
void feedRows(ProcContext& c, const QByteArray& columns, const QByteArray& rest, F f,
              const QStringList& texts = {}) {
    sqlite3* db = c.server().handle();
    const QByteArray sql = QByteArray("SELECT ") + kFeedFunction + "(?1, " + columns + ") FROM " + rest;
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> st(prepareFeed(db, sql), sqlite3_finalize);
    FeedOf<F> feed(f);
    sqlite3_bind_pointer(st.get(), 1, static_cast<RowFeed*>(&feed), kFeedType, nullptr);
    QByteArrayList utf8;
    for (const QString& t : texts) utf8 << t.toUtf8();
    for (int i = 0; i < utf8.size(); ++i)
        sqlite3_bind_text(st.get(), i + 2, utf8[i].constData(), int(utf8[i].size()), SQLITE_STATIC);
    int rc = sqlite3_step(st.get());
    while (rc == SQLITE_ROW) rc = sqlite3_step(st.get());
    if (rc != SQLITE_DONE) throw Error(QString::fromUtf8(sqlite3_errmsg(db)));
}

bool isNull(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_NULL;
}

QByteArrayView bytesOf(sqlite3_value* v) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return text ? QByteArrayView(text, sqlite3_value_bytes(v)) : QByteArrayView();
}

// A fare in ten-thousandths, as RowScan::units reads it; a whole number, as fares mostly are,
// without going through a double while the product stays exact.
qint64 unitsOf(sqlite3_value* v) {
    constexpr qint64 kExact = 900'000'000'000;  // times 10,000 still below 2^53
    if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        const qint64 n = sqlite3_value_int64(v);
        if (n > -kExact && n < kExact) return n * 10000;
    }
    return std::llround(sqlite3_value_double(v) * 10000.0);
}

// Adds up the orders of the period per value of keyColumn (a column of the index), keeping
// only those that also meet condition (on the index's columns, may be empty).
Tallies tallyOrders(ProcContext& c, const char* keyColumn, const QString& from, const QString& to,
                    bool withMoment = false, const QByteArray& condition = {}) {
    Tallies out(withMoment);
    feedRows(
        c, QByteArray(keyColumn) + ", VALOR" + (withMoment ? ", datacad" : ""),
        "pedido INDEXED BY ix_pedido_estatistica WHERE datacad BETWEEN ?2 AND ?3" + condition,
        [&out, withMoment](sqlite3_value** v) {
            out.add(isNull(v[0]) ? kNoKey : sqlite3_value_int64(v[0]),
                    unitsOf(v[1]),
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

void appendTotals(QVector<QVariant>& row, const Tally& t, qint64 counted) {
    row.emplace_back(t.orders);
    row.emplace_back(money(t.units));
    row.emplace_back(share(t, counted));
}

// The same three, at the end of a row being written.
void addTotals(ResultRows& rows, const Tally& t, qint64 counted) {
    rows.addLongLong(t.orders);
    rows.addDouble(money(t.units).toDouble());
    rows.addDouble(share(t, counted));
}

QVector<QVariant> summaryRow(const QVector<QVariant>& keys, const Tally& t, qint64 counted) {
    QVector<QVariant> row;
    row.reserve(keys.size() + 3);
    row << keys;
    appendTotals(row, t, counted);
    return row;
}

// The order of first key columns among themselves: numbers as numbers, texts (and nulls, as
// empty texts) as texts; the rank of each value, equal values equal ranks.
QVector<qint64> firstColumnRanks(const QVector<const QVector<QVariant>*>& rows) {
    QVector<qint64> ranks(rows.size());
    bool texts = false;
    for (const auto* r : rows) texts = texts || r->value(0).typeId() == QMetaType::QString;
    if (!texts) {
        for (int i = 0; i < rows.size(); ++i) ranks[i] = rows[i]->value(0).toLongLong();
        return ranks;
    }
    QHash<QString, qint64> rankOf;
    for (const auto* r : rows) rankOf.insert(r->value(0).toString(), 0);
    QStringList distinct = rankOf.keys();
    std::sort(distinct.begin(), distinct.end());
    for (int i = 0; i < distinct.size(); ++i) rankOf[distinct[i]] = i;
    for (int i = 0; i < rows.size(); ++i) ranks[i] = rankOf.value(rows[i]->value(0).toString());
    return ranks;
}

// The busiest first; ties by the first key column, numbers as numbers, then by key.
Rows busiestFirst(Rows rows, int countColumn) {
    QVector<const QVector<QVariant>*> view;
    for (const auto& r : rows) view << &r;
    const QVector<qint64> rank = firstColumnRanks(view);
    QVector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const qint64 x = rows[a][countColumn].toLongLong(), y = rows[b][countColumn].toLongLong();
        return x != y ? x > y : rank[a] < rank[b];
    });
    Rows out;
    out.reserve(rows.size());
    for (int i : order) out.push_back(std::move(rows[i]));
    return out;
}

// Names of a dimension table by key: the first column the key, the others the row.
QHash<qint64, QVector<QVariant>> namesBy(ProcContext& c, const QByteArray& sql) {
    QHash<qint64, QVector<QVariant>> out;
    RowScan scan(c, sql);
    while (scan.next()) {
        const qint64 key = scan.integer(0);
        QVector<QVariant> row;
        row.reserve(scan.columns() - 1);
        for (int i = 1; i < scan.columns(); ++i) row << scan.value(i);
        out.insert(key, std::move(row));
    }
    return out;
}

// The rank of each kind among themselves as texts, a null kind (-1) as an empty text: the rank of
// kind k is at k + 1, equal texts equal ranks.
QVector<int> kindRanks(const QVector<QByteArray>& kinds) {
    QStringList texts;
    for (const QByteArray& k : kinds) texts << QString::fromUtf8(k);
    const auto text = [&](int kind) { return kind < 0 ? QString() : texts[kind]; };
    QVector<int> byText(kinds.size() + 1);
    std::iota(byText.begin(), byText.end(), -1);
    std::stable_sort(byText.begin(), byText.end(), [&](int x, int y) { return text(x) < text(y); });
    QVector<int> rank(kinds.size() + 1);
    for (int r = 0; r < byText.size(); ++r)
        rank[byText[r] + 1] = r > 0 && text(byText[r]) == text(byText[r - 1]) ? rank[byText[r - 1] + 1] : r;
    return rank;
}

// The order of the street rows: the busiest first, ties by kind, then by key. Rows written in the
// order of their keys (ascending) sort as numbers that pack the orders, the kind and the row;
// the others compare field by field.
QVector<qsizetype> busiestStreetsFirst(const QVector<const Tally*>& tallyOf, const QVector<int>& kindOfRow,
                                       const QVector<int>& kindRank, bool ascending) {
    const qsizetype n = tallyOf.size();
    constexpr int kRowBits = 24, kRankBits = 8;
    bool packs = ascending && n < (qsizetype(1) << kRowBits) && kindRank.size() <= (1 << kRankBits);
    for (qsizetype i = 0; i < n && packs; ++i) packs = tallyOf[i]->orders < (qint64(1) << 32);
    QVector<qsizetype> order(n);
    if (packs) {
        std::vector<quint64> packed(static_cast<size_t>(n));
        for (qsizetype i = 0; i < n; ++i)
            packed[size_t(i)] = (quint64(0xFFFFFFFFu - quint64(tallyOf[i]->orders)) << (kRankBits + kRowBits)) |
                                (quint64(kindRank[kindOfRow[i] + 1]) << kRowBits) | quint64(i);
        std::sort(packed.begin(), packed.end());
        for (qsizetype i = 0; i < n; ++i) order[i] = qsizetype(packed[size_t(i)] & ((1u << kRowBits) - 1));
        return order;
    }
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](qsizetype x, qsizetype y) {
        const Tally &a = *tallyOf[x], &b = *tallyOf[y];
        if (a.orders != b.orders) return a.orders > b.orders;
        const int ra = kindRank[kindOfRow[x] + 1], rb = kindRank[kindOfRow[y] + 1];
        return ra != rb ? ra < rb : a.key < b.key;
    });
    return order;
}

// PRS_REL_LOGRADOURO's rows. A month's orders name most of the city's streets: the rows are
// written straight from the bytes of the streets read, compact, and only an index of them is
// put in order as byNamedKey orders its rows (busiest first, ties by kind, then by key).
ResultRows streetSummary(ProcContext& c, const Tallies& tallies) {
    // Neighbourhood names by key, kept as read; keys that are row numbers index them directly.
    ResultRows neighbourhoods;
    QVector<qsizetype> neighbourhoodAt;
    QHash<qint64, qsizetype> otherNeighbourhoods;
    for (RowScan b(c, "SELECT ID_BAIRRO, BAIRRO FROM bairro"); b.next();) {
        const qint64 key = b.integer(0);
        const qsizetype row = neighbourhoods.size();
        neighbourhoods.beginRow();
        b.copyTo(neighbourhoods, 1);
        if (key >= 0 && key < kDense) {
            if (key >= neighbourhoodAt.size()) neighbourhoodAt.resize(key + 1, -1);
            neighbourhoodAt[key] = row;
        } else {
            otherNeighbourhoods.insert(key, row);
        }
    }
    const auto neighbourhoodOf = [&](qint64 key) -> qsizetype {
        if (key >= 0 && key < kDense) return key < neighbourhoodAt.size() ? neighbourhoodAt[key] : -1;
        return otherNeighbourhoods.value(key, -1);
    };

    // The city has a handful of kinds (RUA, AVENIDA...): each numbered as first seen.
    QVector<QByteArray> kinds;
    int lastKind = -1;
    const auto kindOf = [&](QByteArrayView bytes) {
        if (lastKind >= 0 && kinds[lastKind] == bytes) return lastKind;
        lastKind = int(std::find(kinds.cbegin(), kinds.cend(), bytes) - kinds.cbegin());
        if (lastKind == kinds.size()) kinds << bytes.toByteArray();
        return lastKind;
    };
    // Per row written: its street's tally and kind (-1: none).
    QVector<const Tally*> tallyOf;
    QVector<int> kindOfRow;
    ResultRows rows;
    rows.reserve(tallies.size() + 1, 6, tallies.size() * 32);
    tallyOf.reserve(tallies.size());
    kindOfRow.reserve(tallies.size());
    Tally named;
    qint64 lastKey = std::numeric_limits<qint64>::min();
    bool ascending = true;  // as a table scan reads a rowid table
    feedRows(c, "ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO", "logradouro", [&](sqlite3_value** v) {
        const Tally* t = tallies.get(sqlite3_value_int64(v[0]));
        if (!t) return;
        ascending = ascending && t->key > lastKey;
        lastKey = t->key;
        int kind = -1;
        rows.beginRow();
        if (isNull(v[1])) {
            rows.addNull();
        } else {
            const QByteArrayView bytes = bytesOf(v[1]);
            kind = kindOf(bytes);
            rows.addUtf8(bytes);
        }
        if (isNull(v[2])) rows.addNull();
        else rows.addUtf8(bytesOf(v[2]));
        const qsizetype neighbourhood = isNull(v[3]) ? -1 : neighbourhoodOf(sqlite3_value_int64(v[3]));
        if (neighbourhood < 0) rows.addNull();
        else rows.addFrom(neighbourhoods, neighbourhood, 0);
        addTotals(rows, *t, tallies.orders);
        tallyOf.push_back(t);
        kindOfRow.push_back(kind);
        named.orders += t->orders;
        named.units += t->units;
    });
    rows.reorder(busiestStreetsFirst(tallyOf, kindOfRow, kindRanks(kinds), ascending));
    Tally rest;
    rest.orders = tallies.orders - named.orders;
    tallies.forEach([&rest](const Tally& t) { rest.units += t.units; });
    rest.units -= named.units;
    if (rest.orders > 0) {
        rows.beginRow();
        rows.addNull();
        rows.addString(QStringLiteral("NÃO INFORMADO"));
        rows.addNull();
        addTotals(rows, rest, tallies.orders);
    }
    return rows;
}

using SummaryBody = std::function<ResultRows(ProcContext&, const QString& from, const QString& to)>;

// A summary over the period of its two arguments.
void summary(ProcedureRegistry& r, const char* name, SummaryBody body) {
    r.add(name, [body](ProcContext& c) -> ResultRows {
        QString from, to;
        if (!period(c, 0, &from, &to)) return {};
        return body(c, from, to);
    });
}

// A summary by one key column: known keys get their names, the busiest first (ties by the
// first name column, then by key); the others share one row under `unknown`, last.
Rows byNamedKey(const Tallies& tallies, const QHash<qint64, QVector<QVariant>>& names,
                const QVector<QVariant>& unknown) {
    struct Named {
        const Tally* tally;
        const QVector<QVariant>* name;
    };
    QVector<Named> known;
    QVector<const QVector<QVariant>*> nameRows;
    known.reserve(tallies.size());
    nameRows.reserve(tallies.size());
    Tally rest;
    tallies.forEach([&](const Tally& t) {
        const auto name = names.constFind(t.key);
        if (name == names.cend()) {
            rest.orders += t.orders;
            rest.units += t.units;
            return;
        }
        known.push_back({&t, &*name});
        nameRows.push_back(&*name);
    });
    const QVector<qint64> rank = firstColumnRanks(nameRows);
    QVector<int> order(known.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const qint64 x = known[a].tally->orders, y = known[b].tally->orders;
        if (x != y) return x > y;
        if (rank[a] != rank[b]) return rank[a] < rank[b];
        return known[a].tally->key < known[b].tally->key;
    });
    Rows rows;
    rows.reserve(known.size() + 1);
    for (int i : order) rows << summaryRow(*known[i].name, *known[i].tally, tallies.orders);
    if (rest.orders > 0) rows << summaryRow(unknown, rest, tallies.orders);
    return rows;
}

// The order listings: number, caller, the pickup address as one text, neighbourhood, route,
// fare, telephone category and operator; %1 the listing's own columns before the courier,
// %2 its condition. Oldest first.
constexpr const char* kOrderListing =
    "SELECT p.id_pedido, p.telefone, p.solicitante, "
    "trim(coalesce(trim(l.LOGRADOURO) || ' ', '') || coalesce(trim(l.NOME_LOGRADOURO), '') "
    "|| coalesce(', ' || nullif(trim(p.numero), ''), '') "
    "|| coalesce(' - ' || nullif(trim(p.complemento), ''), '')), "
    "p.antiga, b.BAIRRO, t.trajeto, p.VALOR, ct.categoria_telefone, u.usuario, "
    "%1CAST(p.ID_MOTOQUEIRO AS TEXT) "
    "FROM pedido p "
    "LEFT JOIN logradouro l ON l.ID_LOGRADOURO = p.id_logradouro "
    "LEFT JOIN bairro b ON b.ID_BAIRRO = p.id_bairro "
    "LEFT JOIN trajeto2009 t ON t.id_trajeto = p.id_trajeto "
    "LEFT JOIN categoria_telefone ct ON ct.id_categoria = p.ID_CATEGORIA "
    "LEFT JOIN usuario u ON u.id_usuario = p.ID_USUARIO "
    "WHERE %2 ORDER BY p.datacad, p.id_pedido";

qint64 ordersBetween(ProcContext& c, const QString& from, const QString& to) {
    return c.query("SELECT count(*) FROM pedido WHERE datacad BETWEEN ? AND ?", {from, to})
        .rows.value(0)
        .value(0)
        .toLongLong();
}

// Public telephones are the categories named for them.
constexpr const char* kPublicCategories =
    "SELECT id_categoria FROM categoria_telefone "
    "WHERE categoria_telefone LIKE '%ORELH%' OR categoria_telefone LIKE '%PÚBLIC%' "
    "OR categoria_telefone LIKE '%PUBLIC%'";

// The public categories as a list of numbers, "(4)", so that a year's scan compares each order's
// category with them instead of searching the subquery's rows.
QByteArray publicCategoryList(ProcContext& c) {
    QByteArrayList ids;
    RowScan scan(c, kPublicCategories);
    while (scan.next()) ids << QByteArray::number(scan.integer(0));  // an INTEGER PRIMARY KEY
    return '(' + ids.join(", ") + ')';
}

void addOrderSummaries(ProcedureRegistry& r) {
    summary(r, "PROC_CHAMAS_BAIRRO", [](ProcContext& c, const QString& from, const QString& to) {
        return byNamedKey(tallyOrders(c, "id_bairro", from, to),
                          namesBy(c, "SELECT ID_BAIRRO, BAIRRO FROM bairro"), {"NÃO INFORMADO"});
    });

    // Orders without a courier (0) come last, under their own name.
    summary(r, "PRS_REL_MOTOQUEIRO", [](ProcContext& c, const QString& from, const QString& to) {
        return byNamedKey(tallyOrders(c, "ID_MOTOQUEIRO", from, to),
                          namesBy(c,
                                  "SELECT Nr_Matricula, Nr_Matricula, Nm_Motoqueiro "
                                  "FROM tb_motoqueiro WHERE Nr_Matricula <> 0"),
                          {0, "SEM MOTOQUEIRO"});
    });

    summary(r, "PRS_REL_LOGRADOURO", [](ProcContext& c, const QString& from, const QString& to) {
        return streetSummary(c, tallyOrders(c, "id_logradouro", from, to));
    });

    // A sector is the stand (PONTO) that groups neighbourhoods.
    summary(r, "PRC_CORRIDA_SETOR", [](ProcContext& c, const QString& from, const QString& to) {
        const Tallies byBairro = tallyOrders(c, "id_bairro", from, to);
        const auto sectors = namesBy(c,
                                     "SELECT ID_BAIRRO, "
                                     "coalesce(nullif(trim(PONTO), ''), 'SEM SETOR') FROM bairro");
        QMap<QString, QPair<Tally, int>> bySector;
        byBairro.forEach([&](const Tally& b) {
            const QString sector = sectors.value(b.key, {QString("NÃO INFORMADO")}).value(0).toString();
            auto& [t, neighbourhoods] = bySector[sector];
            t.orders += b.orders;
            t.units += b.units;
            ++neighbourhoods;
        });
        Rows rows;
        for (auto it = bySector.cbegin(); it != bySector.cend(); ++it)
            rows << summaryRow({it.key(), it->second}, it->first, byBairro.orders);
        return busiestFirst(std::move(rows), 2);
    });

    summary(r, "PRS_REL_CATEGORIA_TELEFONE", [](ProcContext& c, const QString& from, const QString& to) {
        return byNamedKey(tallyOrders(c, "ID_CATEGORIA", from, to),
                          namesBy(c, "SELECT id_categoria, categoria_telefone FROM categoria_telefone"),
                          {"NÃO INFORMADO"});
    });

    // Each public telephone that called, with the customer registered on it, if any.
    summary(r, "PROC_RELTELEFONE_PUBLICO", [](ProcContext& c, const QString& from, const QString& to) {
        const QByteArray categories = publicCategoryList(c);
        const Tallies tallies =
            tallyOrders(c, "telefone", from, to, true, QByteArray(" AND ID_CATEGORIA IN " + categories));
        // The callers are a small part of the registry: each looked up by its number, the
        // numbers in order, so that one lookup finds the pages of the next at hand.
        QVector<const Tally*> callers;
        callers.reserve(tallies.size());
        tallies.forEach([&callers](const Tally& t) { callers.push_back(&t); });
        std::sort(callers.begin(), callers.end(), [](const Tally* a, const Tally* b) { return a->key < b->key; });
        RowScan customer(c, "SELECT cl.NOME, b.BAIRRO FROM cliente cl "
                            "LEFT JOIN bairro b ON b.ID_BAIRRO = cl.ID_BAIRRO "
                            "WHERE cl.TELEFONE = ?1 AND cl.ID_CATEGORIA IN " +
                                categories);
        ResultRows rows;
        rows.reserve(callers.size(), 7, callers.size() * 40);
        for (const Tally* t : callers) {
            rows.beginRow();
            bool found = false;
            if (t->key == kNoKey) {
                rows.addNull();
            } else {
                rows.addLongLong(t->key);
                customer.bind(1, t->key);
                found = customer.next();
            }
            if (found) {
                customer.copyTo(rows, 0);
                customer.copyTo(rows, 1);
                while (customer.next()) {
                }
            } else {
                rows.addNull();
                rows.addNull();
            }
            rows.addValue(tallies.latestMoment(*t));
            addTotals(rows, *t, tallies.orders);
        }
        // The busiest first, ties by number (no number as 0, after a 0).
        QVector<qsizetype> order(callers.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&callers](qsizetype x, qsizetype y) {
            const Tally &a = *callers[x], &b = *callers[y];
            if (a.orders != b.orders) return a.orders > b.orders;
            const qint64 ka = a.key == kNoKey ? 0 : a.key, kb = b.key == kNoKey ? 0 : b.key;
            return ka != kb ? ka < kb : b.key == kNoKey && a.key != kNoKey;
        });
        rows.reorder(order);
        return rows;
    });

    // The most frequent registered callers.
    summary(r, "PRS_REL_CLIENTE_PEDIDO", [](ProcContext& c, const QString& from, const QString& to) {
        const Tallies tallies = tallyOrders(c, "telefone", from, to);
        QVector<const Tally*> callers;
        callers.reserve(tallies.size());
        tallies.forEach([&callers](const Tally& t) {
            if (t.key != kNoKey) callers.push_back(&t);
        });
        const auto busier = [](const Tally* a, const Tally* b) {
            return a->orders != b->orders ? a->orders > b->orders : a->key < b->key;
        };
        RowScan customer(c,
                         "SELECT cl.NOME, ct.categoria_telefone FROM cliente cl "
                         "LEFT JOIN categoria_telefone ct ON ct.id_categoria = cl.ID_CATEGORIA "
                         "WHERE cl.TELEFONE = ?1");
        // The latest of the caller's orders in the period, as the index of the period orders it.
        RowScan latestOrder(c,
                            "SELECT datacad || '' FROM pedido INDEXED BY ix_pedido_telefone_datacad "
                            "WHERE telefone = ?1 AND datacad BETWEEN ?2 AND ?3 ORDER BY datacad DESC LIMIT 1");
        latestOrder.bind(2, from);
        latestOrder.bind(3, to);
        Rows rows;
        // Most callers are passed over: only as many as the list may need are put in order, the
        // rest only when some of them turn out not to be registered.
        qsizetype sorted = 0;
        for (qsizetype i = 0; i < callers.size() && rows.size() < kClientesFrequentes; ++i) {
            if (i == sorted) {
                sorted = std::min(callers.size(), std::max<qsizetype>(2 * sorted, kClientesFrequentes));
                std::partial_sort(callers.begin() + i, callers.begin() + sorted, callers.end(), busier);
            }
            const Tally* tally = callers[i];
            const qint64 phone = tally->key;
            customer.bind(1, phone);
            if (!customer.next()) continue;  // not a registered customer
            const QVariant name = customer.value(0), category = customer.value(1);
            while (customer.next()) {
            }
            latestOrder.bind(1, phone);
            const QVariant latest = latestOrder.next() ? latestOrder.value(0) : QVariant();
            while (latestOrder.next()) {
            }
            rows << summaryRow({phone, name, category, storedMoment(latest)}, *tally,
                               tallies.orders);
        }
        return rows;
    });

    summary(r, "PROC_CHAMADAS_USUARIO", [](ProcContext& c, const QString& from, const QString& to) {
        return byNamedKey(tallyOrders(c, "ID_USUARIO", from, to),
                          namesBy(c, "SELECT id_usuario, id_usuario, usuario FROM usuario"),
                          {QVariant(), "NÃO INFORMADO"});
    });
}

// The couriers' situation at the end of a period, from the balance of their account.
QString courierSituation(qint64 balanceUnits, const QVariant& leftAt, const QString& periodEnd) {
    if (!leftAt.isNull() && leftAt.toString() <= periodEnd) return "DESLIGADO";
    if (balanceUnits < 0) return "EM DÉBITO";
    if (balanceUnits > 0) return "COM CRÉDITO";
    return "EM DIA";
}

void addCourierSummaries(ProcedureRegistry& r) {
    // Per courier with rentals or payments in the period: the rentals, the money received
    // from him (revenue entries of the cash book in his name) and his standing at its end.
    // Each table is read once for the period and added up here, not once per courier.
    r.add("Prc_Extrato_Motoqueiro", [](ProcContext& c) -> Rows {
        QString from, to;
        if (!period(c, 0, &from, &to)) return {};
        struct Figures {
            qint64 rentals = 0;
            qint64 received = 0;  // ten-thousandths
            bool anyReceipt = false;
        };
        QMap<qint64, Figures> couriers;
        RowScan rentals(c, "SELECT Nr_Matricula FROM tb_locacao_radio WHERE Dt_Locacao BETWEEN ?1 AND ?2");
        rentals.bind(1, from);
        rentals.bind(2, to);
        while (rentals.next())
            if (!rentals.isNull(0)) ++couriers[rentals.integer(0)].rentals;
        RowScan cash(c,
                  "SELECT cm.Nr_Matricula, cm.Vl_Lancamento, tl.fl_receita FROM tb_caixa_movimento cm "
                  "LEFT JOIN tb_tipo_lancamento tl ON tl.id_tipo_lancamento = cm.Id_Tipo_Lancamento "
                  "WHERE cm.Dt_Lancamento BETWEEN ?1 AND ?2 AND cm.Nr_Matricula IS NOT NULL");
        cash.bind(1, from);
        cash.bind(2, to);
        while (cash.next()) {
            Figures& f = couriers[cash.integer(0)];
            if (cash.isNull(2) || cash.integer(2) != 1 || cash.isNull(1)) continue;
            f.received += cash.units(1);
            f.anyReceipt = true;
        }
        RowScan balance(c,
                     "SELECT Fl_Credito, Vl_Movimento FROM tb_motoqueiro_movimento "
                     "WHERE Nr_Matricula = ?1 AND Dt_Movimento <= ?2 AND Vl_Movimento IS NOT NULL");
        balance.bind(2, to);
        Rows out;
        for (auto it = couriers.cbegin(); it != couriers.cend(); ++it) {
            const ResultSet who =
                c.query("SELECT Dt_Saida FROM tb_motoqueiro WHERE Nr_Matricula = ?", {it.key()});
            if (who.rows.isEmpty()) continue;  // not a registered courier
            const QVariant leftAt = who.rows[0][0];
            const QVariant left = leftAt.isNull() ? QVariant() : QVariant(stored(leftAt.toDateTime()));
            qint64 units = 0;
            balance.bind(1, it.key());
            while (balance.next()) units += balance.integer(0) ? balance.units(1) : -balance.units(1);
            out.push_back({it.key(), it->rentals, it->anyReceipt ? money(it->received) : QVariant(0.0),
                           courierSituation(units, left, to)});
        }
        return out;
    });

    // Radio rentals per shift: the day shift from 07:00 to 18:59 of its date, the night from
    // 19:00 to 06:59, named by the morning on which it ends.
    r.add("PRS_LOCACAO_TURNO", [](ProcContext& c) -> Rows {
        QString from, to;
        if (!period(c, 0, &from, &to)) return {};
        RowScan rentals(c,
                     "SELECT Dt_Locacao || '', Nr_Matricula, Vl_Locacao, Vl_Pagamento FROM tb_locacao_radio "
                     "WHERE Dt_Locacao BETWEEN ?1 AND ?2 ORDER BY Dt_Locacao");
        rentals.bind(1, from);
        rentals.bind(2, to);
        struct Shift {
            qint64 rentals = 0, price = 0, paid = 0;
            QSet<qint64> couriers;
        };
        // Key: the shift's date and 0 for the night that ends on it, 1 for its day.
        QMap<QPair<QDate, int>, Shift> shifts;
        while (rentals.next()) {
            // The stored "yyyy-MM-dd HH:mm:ss" read by position: no time zone, no parsing of formats.
            const QByteArrayView at = rentals.bytes(0);
            if (at.size() < 13) continue;
            const auto number = [&at](int from, int length) {
                int n = 0;
                for (int i = from; i < from + length; ++i) n = n * 10 + (at[i] - '0');
                return n;
            };
            const QDate date(number(0, 4), number(5, 2), number(8, 2));
            const int hour = number(11, 2);
            if (!date.isValid()) continue;
            const bool day = hour >= 7 && hour < 19;
            const QDate named = hour >= 19 ? date.addDays(1) : date;
            Shift& s = shifts[{named, day ? 1 : 0}];
            ++s.rentals;
            s.couriers.insert(rentals.integer(1));
            s.price += rentals.isNull(2) ? 0 : rentals.units(2);
            s.paid += rentals.isNull(3) ? 0 : rentals.units(3);
        }
        Rows out;
        for (auto it = shifts.cbegin(); it != shifts.cend(); ++it)
            out.push_back({it.key().first.startOfDay(), it.key().second ? "DIA" : "NOITE", it->rentals,
                           qint64(it->couriers.size()), money(it->price), money(it->paid)});
        return out;
    });
}

void addOrderCounts(ProcedureRegistry& r) {
    r.add("proc_Conta_pedido_mes", [](ProcContext& c) -> Rows {
        if (c.isNull(0) || c.integer(0) < 1 || c.integer(0) > 9999) return {};
        const int year = int(c.integer(0));
        Rows out;
        for (int m = 1; m <= 12; ++m) {
            const QDate first(year, m, 1);
            const qint64 total =
                ordersBetween(c, stored(first.startOfDay()),
                              stored(QDateTime(first.addMonths(1).addDays(-1), QTime(23, 59, 59))));
            const QString meta = total >= kMetaMensal
                                     ? QString("META DE %1 ATINGIDA").arg(kMetaMensal)
                                     : QString("FALTAM %1 PARA A META").arg(kMetaMensal - total);
            out.push_back({m, total, monthNames()[m - 1], meta});
        }
        return out;
    });

    r.add("proc_Conta_pedido", [](ProcContext& c) -> Rows {
        if (c.isNull(0) || c.isNull(1)) return {};
        const qint64 month = c.integer(0), year = c.integer(1);
        if (month < 1 || month > 12 || year < 1 || year > 9999) return {};
        const QDate first(int(year), int(month), 1);
        Rows out;
        for (int d = 1; d <= first.daysInMonth(); ++d) {
            const QDate day(first.year(), first.month(), d);
            const qint64 total =
                ordersBetween(c, stored(day.startOfDay()), stored(QDateTime(day, QTime(23, 59, 59))));
            const char* status = total < kDiaFraco ? "FRACO" : total > kDiaForte ? "FORTE" : "NORMAL";
            out.push_back({d, total, QString::fromLatin1(status)});
        }
        return out;
    });

    r.add("proc_PEDIDO_PERIODO", [](ProcContext& c) -> Rows {
        QString from, to;
        if (!period(c, 0, &from, &to)) return {};
        const QString sql =
            QString::fromLatin1(kOrderListing)
                .arg("p.OBS, substr(p.datacad, 12, 5), p.datacad || '', ", "p.datacad BETWEEN ? AND ?");
        return withMoments(c.query(sql, {from, to}).rows, 12);
    });

    // The orders a courier served.
    r.add("PRC_PEDIDO_MOTO_PERIODO", [](ProcContext& c) -> Rows {
        if (c.isNull(0)) return {};
        const qint64 courier = c.integer(0);
        QString from, to;
        if (!period(c, 1, &from, &to)) return {};
        const QString sql =
            QString::fromLatin1(kOrderListing)
                .arg("p.datacad || '', p.OBS, ", "p.ID_MOTOQUEIRO = ? AND p.datacad BETWEEN ? AND ?");
        return withMoments(c.query(sql, {courier, from, to}).rows, 10);
    });
}

}  // namespace

// The calls per neighbourhood of proc_chamadasbairro_periodo (procs_startup.cpp): known
// neighbourhoods only, the busiest first.
QVector<QVector<QVariant>> callsPerNeighbourhood(ProcContext& c, const QString& from, const QString& to) {
    const Tallies tallies = tallyOrders(c, "id_bairro", from, to);
    const auto names = namesBy(c, "SELECT ID_BAIRRO, BAIRRO FROM bairro");
    Rows rows;
    tallies.forEach([&](const Tally& t) {
        const auto name = names.constFind(t.key);
        if (name != names.cend()) rows.push_back({name->value(0), t.orders});
    });
    return busiestFirst(std::move(rows), 1);
}

void registerReportProcedures(ProcedureRegistry& r) {
    addOrderSummaries(r);
    addCourierSummaries(r);
    addOrderCounts(r);
}

}  // namespace db
