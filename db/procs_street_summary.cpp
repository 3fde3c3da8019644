// PRS_REL_LOGRADOURO: the orders of a period per street, with its kind, name and neighbourhood.
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

#include "db/OrderTallies.h"
#include "db/RowScan.h"

namespace db::procs {
namespace {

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
            packed[size_t(i)] =
                (quint64(0xFFFFFFFFu - quint64(tallyOf[i]->orders)) << (kRankBits + kRowBits)) |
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

}  // namespace

// Every street, in the table's order: its kind, name and neighbourhood's name, and room for the
// totals of a summary row.
Streets readStreets(ProcContext& c) {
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

    Streets out;
    // The city has a handful of kinds (RUA, AVENIDA...): each numbered as first seen.
    int lastKind = -1;
    const auto kindOf = [&](QByteArrayView bytes) {
        if (lastKind >= 0 && out.kinds[lastKind] == bytes) return lastKind;
        lastKind = int(std::find(out.kinds.cbegin(), out.kinds.cend(), bytes) - out.kinds.cbegin());
        if (lastKind == out.kinds.size()) out.kinds << bytes.toByteArray();
        return lastKind;
    };
    feedRows(c, "ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO", "logradouro", [&](sqlite3_value** v) {
        if (out.rows.isEmpty()) {
            out.rows.reserve(1 << 16, 6, 1 << 21);
            out.keys.reserve(1 << 16);
            out.kindOf.reserve(1 << 16);
        }
        int kind = -1;
        out.rows.beginRow();
        if (isNull(v[1])) {
            out.rows.addNull();
        } else {
            const QByteArrayView bytes = bytesOf(v[1]);
            kind = kindOf(bytes);
            out.rows.addUtf8(bytes);
        }
        if (isNull(v[2]))
            out.rows.addNull();
        else
            out.rows.addUtf8(bytesOf(v[2]));
        const qsizetype neighbourhood = isNull(v[3]) ? -1 : neighbourhoodOf(sqlite3_value_int64(v[3]));
        if (neighbourhood < 0)
            out.rows.addNull();
        else
            out.rows.addFrom(neighbourhoods, neighbourhood, 0);
        for (int total = 0; total < 3; ++total) out.rows.addNull();
        out.keys.push_back(sqlite3_value_int64(v[0]));
        out.kindOf.push_back(kind);
    });
    return out;
}

// PRS_REL_LOGRADOURO's rows. A month's orders name most of the city's streets: the rows are those
// of the streets read, their totals set in place, and only an index of them is put in order as
// byNamedKey orders its rows (busiest first, ties by kind, then by key).
ResultRows streetSummary(Streets streets, const Tallies& tallies) {
    ResultRows& rows = streets.rows;
    // Per street with orders: its row, its tally and its kind (-1: none).
    QVector<qsizetype> rowOf;
    QVector<const Tally*> tallyOf;
    QVector<int> kindOfRow;
    rowOf.reserve(tallies.size());
    tallyOf.reserve(tallies.size());
    kindOfRow.reserve(tallies.size());
    Tally named;
    qint64 lastKey = std::numeric_limits<qint64>::min();
    bool ascending = true;  // as a table scan reads a rowid table
    for (qsizetype r = 0; r < streets.keys.size(); ++r) {
        const Tally* t = tallies.get(streets.keys[r]);
        if (!t) continue;
        ascending = ascending && t->key > lastKey;
        lastKey = t->key;
        setTotals(rows, r, *t, tallies.orders);
        rowOf.push_back(r);
        tallyOf.push_back(t);
        kindOfRow.push_back(streets.kindOf[r]);
        named.orders += t->orders;
        named.units += t->units;
    }
    QVector<qsizetype> order = busiestStreetsFirst(tallyOf, kindOfRow, kindRanks(streets.kinds), ascending);
    for (qsizetype& at : order) at = rowOf[at];
    rows.reorder(order);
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
    return std::move(rows);
}

}  // namespace db::procs
