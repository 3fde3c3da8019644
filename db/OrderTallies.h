#pragma once
// The period's orders added up by key, for the order summaries. The summaries read the orders
// straight from the index ix_pedido_estatistica (60_reports.sql), which holds every column they
// group by, one entry at a time, handed over from inside SQLite's own loop.
#include <sqlite3.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "db/EmbeddedServer.h"
#include "db/Error.h"
#include "db/ProcHelpers.h"
#include "db/Procedures.h"

namespace db::procs {

inline constexpr qint64 kNoKey = std::numeric_limits<qint64>::min();  // a null key
// Keys below this are row numbers, as a table's keys mostly are: they index tables directly.
inline constexpr qint64 kDense = 1 << 20;

using StoredMoment = std::array<char, 19>;  // a datacad as stored

struct Tally {
    qint64 key = kNoKey;
    qint64 orders = 0;  // 0: an empty slot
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
            if (counts_[i].orders) dense_[i] = {qint64(i), counts_[i].orders, counts_[i].units};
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
    // The tallies of a later period added to these, both finished: its latest moments win.
    void absorb(const Tallies& later) {
        orders += later.orders;
        // Room for both first: keys taken in the order of a table as large as this one would
        // crowd the slots they were near in it.
        while ((hashedKeys_ + later.hashedKeys_) * 4 > hashed_.size() * 3 || hashedBits_ < later.hashedBits_)
            growHashed();
        later.forEach([&](const Tally& t) {
            Tally* mine;
            StoredMoment* latest;
            if (isDense(t.key)) {
                const size_t at = size_t(t.key);
                if (at >= dense_.size()) {
                    dense_.resize(at + 1);
                    if (keepLatest_) denseLatest_.resize(dense_.size());
                }
                mine = &dense_[at];
                latest = keepLatest_ ? &denseLatest_[at] : nullptr;
            } else {
                if ((hashedKeys_ + 1) * 4 > hashed_.size() * 3) growHashed();
                const size_t at = probe(t.key);
                mine = &hashed_[at];
                latest = keepLatest_ ? &hashedLatest_[at] : nullptr;
                if (!mine->orders) ++hashedKeys_;
            }
            if (!mine->orders) {
                mine->key = t.key;
                ++size_;
            }
            mine->orders += t.orders;
            mine->units += t.units;
            if (latest && later.keepLatest_ && later.latestOf(t)[0]) *latest = later.latestOf(t);
        });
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
inline constexpr const char* kFeedFunction = "zv_feed";
inline constexpr const char* kFeedType = "zv_row_feed";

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

// The statement of sql on the procedures' connection, the feed function made known to it first.
sqlite3_stmt* prepareFeed(sqlite3* db, const QByteArray& sql);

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

inline bool isNull(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_NULL;
}

inline QByteArrayView bytesOf(sqlite3_value* v) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return text ? QByteArrayView(text, sqlite3_value_bytes(v)) : QByteArrayView();
}

// A fare in ten-thousandths, as RowScan::units reads it; a whole number, as fares mostly are,
// without going through a double while the product stays exact.
inline qint64 unitsOf(sqlite3_value* v) {
    constexpr qint64 kExact = 900'000'000'000;  // times 10,000 still below 2^53
    if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        const qint64 n = sqlite3_value_int64(v);
        if (n > -kExact && n < kExact) return n * 10000;
    }
    return std::llround(sqlite3_value_double(v) * 10000.0);
}

// Adds up the orders in force (not cancelled) of the period per value of keyColumn (a column of the index),
// keeping only those that also meet condition (on the index's columns, may be empty). A period of some days
// is cut in kTallyParts spans read at once (ProcContext::together).
inline constexpr int kTallyParts = 4;
Tallies tallyOrders(ProcContext& c, const char* keyColumn, const QString& from, const QString& to,
                    bool withMoment = false, const QByteArray& condition = {});

// The order's share of those counted, in percent to two places.
double share(const Tally& t, qint64 counted);
// A summary row's totals: the orders, their fares and their share of those counted.
void addTotals(ResultRows& rows, const Tally& t, qint64 counted);

// A summary row's totals set in place of the last three values of a row.
void setTotals(ResultRows& rows, qsizetype row, const Tally& t, qint64 counted);

// Every street with its kind (numbered as first seen, -1 for none) and names: one row each, the
// totals of a summary row still to be set (procs_street_summary.cpp).
struct Streets {
    ResultRows rows;
    QVector<qint64> keys;
    QVector<int> kindOf;
    QVector<QByteArray> kinds;
};
Streets readStreets(ProcContext& c);
// PRS_REL_LOGRADOURO's rows: the streets with orders among those given.
ResultRows streetSummary(Streets streets, const Tallies& tallies);

}  // namespace db::procs
