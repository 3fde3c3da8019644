// Stand-in procedures of the statistics, the order counts and the order listings.
// The summaries add up the period's orders as they are read (OrderTallies.h): a year is a
// million orders, far too many to pass on as rows or to sort for a GROUP BY. A null or
// unreadable period gives no rows.
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include "db/EmbeddedServer.h"
#include "db/Error.h"
#include "db/OrderTallies.h"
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

void appendTotals(QVector<QVariant>& row, const Tally& t, qint64 counted) {
    row.emplace_back(t.orders);
    row.emplace_back(money(t.units));
    row.emplace_back(share(t, counted));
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
// %2 its condition. Oldest first; orders cancelled are left out.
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
    "WHERE %2 AND p.dt_cancelamento IS NULL ORDER BY p.datacad, p.id_pedido";

qint64 ordersBetween(ProcContext& c, const QString& from, const QString& to) {
    // The statistics' index holds the mark: counted from it alone.
    return c.query("SELECT count(*) FROM pedido INDEXED BY ix_pedido_estatistica "
                   "WHERE datacad BETWEEN ? AND ? AND dt_cancelamento IS NULL",
                   {from, to})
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
        const Tallies tallies = tallyOrders(c, "id_bairro", from, to);  // first: it reads elsewhere
        return byNamedKey(tallies, namesBy(c, "SELECT ID_BAIRRO, BAIRRO FROM bairro"), {"NÃO INFORMADO"});
    });

    // Orders without a courier (0) come last, under their own name.
    summary(r, "PRS_REL_MOTOQUEIRO", [](ProcContext& c, const QString& from, const QString& to) {
        const Tallies tallies = tallyOrders(c, "ID_MOTOQUEIRO", from, to);
        return byNamedKey(tallies,
                          namesBy(c,
                                  "SELECT Nr_Matricula, Nr_Matricula, Nm_Motoqueiro "
                                  "FROM tb_motoqueiro WHERE Nr_Matricula <> 0"),
                          {0, "SEM MOTOQUEIRO"});
    });

    summary(r, "PRS_REL_LOGRADOURO", [](ProcContext& c, const QString& from, const QString& to) {
        // The streets are read while the period's orders are added up.
        c.readElsewhere(kTallyParts);
        Tallies tallies;
        Streets streets;
        c.together({[&](ProcContext& here) { tallies = tallyOrders(here, "id_logradouro", from, to); },
                    [&](ProcContext& here) { streets = readStreets(here); }});
        return streetSummary(std::move(streets), tallies);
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
        const Tallies tallies = tallyOrders(c, "ID_CATEGORIA", from, to);
        return byNamedKey(tallies, namesBy(c, "SELECT id_categoria, categoria_telefone FROM categoria_telefone"),
                          {"NÃO INFORMADO"});
    });

    // Each public telephone that called, with the customer registered on it, if any.
    summary(r, "PROC_RELTELEFONE_PUBLICO", [](ProcContext& c, const QString& from, const QString& to) {
        c.readElsewhere(kTallyParts - 1);  // before the categories are read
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
                            "WHERE telefone = ?1 AND datacad BETWEEN ?2 AND ?3 AND dt_cancelamento IS NULL "
                            "ORDER BY datacad DESC LIMIT 1");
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
        const Tallies tallies = tallyOrders(c, "ID_USUARIO", from, to);
        return byNamedKey(tallies, namesBy(c, "SELECT id_usuario, id_usuario, usuario FROM usuario"),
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
