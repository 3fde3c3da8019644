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

#include "db/EmbeddedServer.h"
#include "db/Error.h"
#include "db/ProcHelpers.h"
#include "db/Procedures.h"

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

struct Tally {
    qint64 orders = 0;
    qint64 units = 0;      // fares, in ten-thousandths
    qint64 lastOrder = 0;  // id_pedido of the latest order
};

using StoredMoment = std::array<char, 19>;  // a datacad as stored

struct Tallies {
    QHash<qint64, Tally> byKey;
    QHash<qint64, StoredMoment> latest;  // when asked for: each key's latest order
    qint64 orders = 0;                   // every order counted
};

enum class Latest { Skip, Keep };

// Adds up the orders of the period per value of keyColumn (a column of the index), keeping
// only those that also meet condition (on the index's columns, may be empty).
Tallies tallyOrders(ProcContext& c, const char* keyColumn, const QString& from, const QString& to,
                    const char* condition = "", Latest latest = Latest::Skip) {
    const bool keepLatest = latest == Latest::Keep;
    const QByteArray sql =
        QByteArray("SELECT ") + keyColumn + ", VALOR, id_pedido" + (keepLatest ? ", datacad" : "") +
        " FROM pedido INDEXED BY ix_pedido_estatistica WHERE datacad BETWEEN ?1 AND ?2" + condition;
    sqlite3* db = c.server().handle();
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &raw, nullptr) != SQLITE_OK)
        throw Error(QString::fromUtf8(sqlite3_errmsg(db)));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> st(raw, &sqlite3_finalize);
    const QByteArray first = from.toUtf8(), last = to.toUtf8();
    sqlite3_bind_text(raw, 1, first.constData(), int(first.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(raw, 2, last.constData(), int(last.size()), SQLITE_TRANSIENT);

    Tallies out;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const qint64 key = sqlite3_column_type(raw, 0) == SQLITE_NULL ? kNoKey : sqlite3_column_int64(raw, 0);
        Tally& t = out.byKey[key];
        ++t.orders;
        t.units += std::llround(sqlite3_column_double(raw, 1) * 10000.0);
        // Entries come in time order: the one seen last is the latest.
        t.lastOrder = sqlite3_column_int64(raw, 2);
        if (keepLatest) {
            const auto* moment = reinterpret_cast<const char*>(sqlite3_column_text(raw, 3));
            StoredMoment& m = out.latest[key];
            if (moment && sqlite3_column_bytes(raw, 3) == int(m.size()))
                std::memcpy(m.data(), moment, m.size());
        }
        ++out.orders;
    }
    if (rc != SQLITE_DONE) throw Error(QString::fromUtf8(sqlite3_errmsg(db)));
    return out;
}

// One summary row: its key columns, then QT_PEDIDOS, VL_TOTAL and PERCENTUAL, the row's share
// of the orders counted, in percent with two decimals.
QVector<QVariant> summaryRow(QVector<QVariant> keys, const Tally& t, qint64 counted) {
    const double share = counted ? 100.0 * double(t.orders) / double(counted) : 0.0;
    keys << t.orders << money(t.units) << std::round(share * 100.0) / 100.0;
    return keys;
}

QVariant latestMoment(const Tallies& tallies, qint64 key) {
    const auto m = tallies.latest.constFind(key);
    if (m == tallies.latest.cend() || !(*m)[0]) return {};
    return storedMoment(QString::fromLatin1(m->data(), qsizetype(m->size())));
}

// The busiest first; ties by the first key column, numbers as numbers.
Rows busiestFirst(Rows rows, int countColumn) {
    const auto before = [](const QVariant& a, const QVariant& b) {
        if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
            return a.toString() < b.toString();
        return a.toLongLong() < b.toLongLong();
    };
    std::stable_sort(rows.begin(), rows.end(), [countColumn, before](const auto& a, const auto& b) {
        const qint64 x = a[countColumn].toLongLong(), y = b[countColumn].toLongLong();
        return x != y ? x > y : before(a[0], b[0]);
    });
    return rows;
}

// Names of a dimension table by key: the first column the key, the others the row.
QHash<qint64, QVector<QVariant>> namesBy(ProcContext& c, const QByteArray& sql) {
    QHash<qint64, QVector<QVariant>> out;
    for (auto& row : c.query(QString::fromUtf8(sql)).rows) {
        const qint64 key = row.takeFirst().toLongLong();
        out.insert(key, std::move(row));
    }
    return out;
}

using SummaryBody = std::function<Rows(ProcContext&, const QString& from, const QString& to)>;

// A summary over the period of its two arguments.
void summary(ProcedureRegistry& r, const char* name, SummaryBody body) {
    r.add(name, [body](ProcContext& c) -> Rows {
        QString from, to;
        if (!period(c, 0, &from, &to)) return {};
        return body(c, from, to);
    });
}

// A summary by one key column: known keys get their names, the others share one row under
// `unknown`, last.
Rows byNamedKey(const Tallies& tallies, const QHash<qint64, QVector<QVariant>>& names,
                const QVector<QVariant>& unknown) {
    Rows rows;
    Tally rest;
    for (auto it = tallies.byKey.cbegin(); it != tallies.byKey.cend(); ++it) {
        const auto name = names.constFind(it.key());
        if (name == names.cend()) {
            rest.orders += it->orders;
            rest.units += it->units;
            continue;
        }
        rows << summaryRow(*name, *it, tallies.orders);
    }
    rows = busiestFirst(std::move(rows), int(unknown.size()));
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
constexpr const char* kPublicCategory =
    " AND ID_CATEGORIA IN (SELECT id_categoria FROM categoria_telefone "
    "WHERE categoria_telefone LIKE '%ORELH%' OR categoria_telefone LIKE '%PÚBLIC%' "
    "OR categoria_telefone LIKE '%PUBLIC%')";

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
        return byNamedKey(tallyOrders(c, "id_logradouro", from, to),
                          namesBy(c,
                                  "SELECT l.ID_LOGRADOURO, l.LOGRADOURO, l.NOME_LOGRADOURO, "
                                  "b.BAIRRO FROM logradouro l "
                                  "LEFT JOIN bairro b ON b.ID_BAIRRO = l.ID_BAIRRO"),
                          {QString(), "NÃO INFORMADO", QString()});
    });

    // A sector is the stand (PONTO) that groups neighbourhoods.
    summary(r, "PRC_CORRIDA_SETOR", [](ProcContext& c, const QString& from, const QString& to) {
        const Tallies byBairro = tallyOrders(c, "id_bairro", from, to);
        const auto sectors = namesBy(c,
                                     "SELECT ID_BAIRRO, "
                                     "coalesce(nullif(trim(PONTO), ''), 'SEM SETOR') FROM bairro");
        QMap<QString, QPair<Tally, int>> bySector;
        for (auto it = byBairro.byKey.cbegin(); it != byBairro.byKey.cend(); ++it) {
            const QString sector = sectors.value(it.key(), {QString("NÃO INFORMADO")}).value(0).toString();
            auto& [t, neighbourhoods] = bySector[sector];
            t.orders += it->orders;
            t.units += it->units;
            ++neighbourhoods;
        }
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
        const Tallies tallies = tallyOrders(c, "telefone", from, to, kPublicCategory, Latest::Keep);
        const auto customers =
            namesBy(c, QByteArray("SELECT cl.TELEFONE, cl.NOME, b.BAIRRO "
                                  "FROM cliente cl "
                                  "LEFT JOIN bairro b ON b.ID_BAIRRO = cl.ID_BAIRRO "
                                  "WHERE 1 = 1") +
                           QByteArray(kPublicCategory).replace("ID_CATEGORIA", "cl.ID_CATEGORIA"));
        Rows rows;
        for (auto it = tallies.byKey.cbegin(); it != tallies.byKey.cend(); ++it) {
            const QVector<QVariant> who = customers.value(it.key(), {QVariant(), QVariant()});
            rows << summaryRow({it.key() == kNoKey ? QVariant() : QVariant(it.key()), who[0], who[1],
                                latestMoment(tallies, it.key())},
                               *it, tallies.orders);
        }
        return busiestFirst(std::move(rows), 4);
    });

    // The most frequent registered callers.
    summary(r, "PRS_REL_CLIENTE_PEDIDO", [](ProcContext& c, const QString& from, const QString& to) {
        const Tallies tallies = tallyOrders(c, "telefone", from, to);
        QVector<QPair<qint64, const Tally*>> callers;
        callers.reserve(tallies.byKey.size());
        for (auto it = tallies.byKey.cbegin(); it != tallies.byKey.cend(); ++it)
            if (it.key() != kNoKey) callers.push_back({it.key(), &*it});
        std::sort(callers.begin(), callers.end(), [](const auto& a, const auto& b) {
            return a.second->orders != b.second->orders ? a.second->orders > b.second->orders
                                                        : a.first < b.first;
        });
        Rows rows;
        for (const auto& [phone, tally] : callers) {
            if (rows.size() == kClientesFrequentes) break;
            const auto found = c.query(
                                    "SELECT cl.NOME, ct.categoria_telefone FROM cliente cl "
                                    "LEFT JOIN categoria_telefone ct ON ct.id_categoria = cl.ID_CATEGORIA "
                                    "WHERE cl.TELEFONE = ?",
                                    {phone})
                                   .rows;
            if (found.isEmpty()) continue;  // not a registered customer
            const QVariant latest =
                c.query("SELECT datacad || '' FROM pedido WHERE id_pedido = ?", {tally->lastOrder})
                    .rows.value(0)
                    .value(0);
            rows << summaryRow({phone, found[0][0], found[0][1], storedMoment(latest)}, *tally,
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
    r.add("Prc_Extrato_Motoqueiro", [](ProcContext& c) -> Rows {
        QString from, to;
        if (!period(c, 0, &from, &to)) return {};
        const ResultSet rs = c.query(
            "SELECT m.Nr_Matricula, "
            "(SELECT count(*) FROM tb_locacao_radio l "
            " WHERE l.Nr_Matricula = m.Nr_Matricula AND l.Dt_Locacao BETWEEN ?1 AND ?2), "
            "(SELECT money_sum(cm.Vl_Lancamento) FROM tb_caixa_movimento cm "
            " JOIN tb_tipo_lancamento tl ON tl.id_tipo_lancamento = cm.Id_Tipo_Lancamento "
            " WHERE cm.Nr_Matricula = m.Nr_Matricula AND tl.fl_receita = 1 "
            " AND cm.Dt_Lancamento BETWEEN ?1 AND ?2), "
            "(SELECT money_sum(CASE WHEN mm.Fl_Credito THEN mm.Vl_Movimento ELSE -mm.Vl_Movimento END) "
            " FROM tb_motoqueiro_movimento mm "
            " WHERE mm.Nr_Matricula = m.Nr_Matricula AND mm.Dt_Movimento <= ?2), "
            "m.Dt_Saida "
            "FROM tb_motoqueiro m "
            "WHERE m.Nr_Matricula IN (SELECT Nr_Matricula FROM tb_locacao_radio "
            "                         WHERE Dt_Locacao BETWEEN ?1 AND ?2 "
            "                         UNION SELECT Nr_Matricula FROM tb_caixa_movimento "
            "                         WHERE Dt_Lancamento BETWEEN ?1 AND ?2) "
            "ORDER BY m.Nr_Matricula",
            {from, to});
        Rows out;
        for (const auto& row : rs.rows) {
            const qint64 balance = units(row[3]);
            const QVariant leftAt =
                row[4].isNull() ? QVariant() : QVariant(row[4].toDateTime().toString("yyyy-MM-dd HH:mm:ss"));
            out.push_back({row[0], row[1], row[2].isNull() ? QVariant(0.0) : row[2],
                           courierSituation(balance, leftAt, to)});
        }
        return out;
    });

    // Radio rentals per shift: the day shift from 07:00 to 18:59 of its date, the night from
    // 19:00 to 06:59, named by the morning on which it ends.
    r.add("PRS_LOCACAO_TURNO", [](ProcContext& c) -> Rows {
        QString from, to;
        if (!period(c, 0, &from, &to)) return {};
        const ResultSet rs = c.query(
            "SELECT Dt_Locacao || '', Nr_Matricula, Vl_Locacao, Vl_Pagamento FROM tb_locacao_radio "
            "WHERE Dt_Locacao BETWEEN ? AND ? ORDER BY Dt_Locacao",
            {from, to});
        struct Shift {
            qint64 rentals = 0, price = 0, paid = 0;
            QSet<qint64> couriers;
        };
        // Key: the shift's date and 0 for the night that ends on it, 1 for its day.
        QMap<QPair<QDate, int>, Shift> shifts;
        for (const auto& row : rs.rows) {
            const QDateTime at = storedMoment(row[0]).toDateTime();
            const int hour = at.time().hour();
            const bool day = hour >= 7 && hour < 19;
            const QDate named = hour >= 19 ? at.date().addDays(1) : at.date();
            Shift& s = shifts[{named, day ? 1 : 0}];
            ++s.rentals;
            s.couriers.insert(row[1].toLongLong());
            s.price += units(row[2]);
            s.paid += units(row[3]);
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
    for (auto it = tallies.byKey.cbegin(); it != tallies.byKey.cend(); ++it) {
        const auto name = names.constFind(it.key());
        if (name != names.cend()) rows.push_back({name->value(0), it->orders});
    }
    return busiestFirst(std::move(rows), 1);
}

void registerReportProcedures(ProcedureRegistry& r) {
    addOrderSummaries(r);
    addCourierSummaries(r);
    addOrderCounts(r);
}

}  // namespace db
