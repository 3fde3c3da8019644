/*
 * Checks a database after several seats have worked on it, by comparing its tables with each other
 * and with what the seats logged. Each check returns a list of readable findings, and an empty
 * list means that it found nothing wrong. The baseline has to be taken before the seats start,
 * because two of the checks use it to separate new rows from those already there. Queries go
 * through Reader, which hides whether they run on the embedded database or over a server
 * connection. Amounts are compared as whole cents.
 */
#include "tests/e2e/Checks.h"

#include <QHash>
#include <algorithm>
#include <cmath>

#include "data/Connection.h"
#include "db/EmbeddedServer.h"
#include "tests/e2e/Seats.h"

namespace seats {

namespace {

// Rounds to the nearest cent instead of cutting off: 0.29 * 100 comes out as 28.999999999999996 in
// a double and has to become 29. NULL counts as 0.
qint64 cents(const QVariant& v) {
    return v.isNull() ? 0 : std::llround(v.toDouble() * 100.0);
}

}  // namespace

// Both constructors keep only a reference to their source inside the function they store, so the
// source must outlive the Reader.
Reader::Reader(db::EmbeddedServer& file)
    : run_([&file](const QString& text, const QVector<QVariant>& values) { return file.run(text, values); }),
      embedded_(true) {}

Reader::Reader(Connection& server)
    : run_([&server](const QString& text, const QVector<QVariant>& values) {
          return server.run(text, values);
      }),
      embedded_(false) {}

// Gives the first value of the first row, or an invalid QVariant when the query returns nothing;
// converted to a number, that reads as 0.
QVariant Reader::scalar(const QString& text, const QVector<QVariant>& values) const {
    const db::ResultSet rs = sql(text, values);
    return rs.rows.isEmpty() || rs.rows[0].isEmpty() ? QVariant() : rs.rows[0][0];
}

// Remembers the highest ids, so later rows are recognised by a larger id; coalesce makes an empty
// table start at 0. Customers are counted instead. Rentals still open, status 2, are kept by id
// because a later return changes an old row and adds no new rental id.
Baseline baseline(const Reader& db) {
    Baseline b;
    b.rental = db.count("select coalesce(max(Id_Locacao), 0) from tb_locacao_radio");
    b.movement = db.count("select coalesce(max(ID_MOVIMENTACAO), 0) from tb_motoqueiro_movimento");
    b.cash = db.count("select coalesce(max(Id_Movimento_Caixa), 0) from tb_caixa_movimento");
    b.customers = db.count("select count(*) from cliente");
    for (const auto& row : db.sql("select Id_Locacao from tb_locacao_radio where Id_Status_Radio = 2").rows)
        b.openRentals << row[0].toInt();
    return b;
}

QStringList integrity(const Reader& db) {
    QStringList found;
    if (!db.embedded()) return found;
    // SQLite answers with the single row "ok" when it finds no damage, and otherwise with one row
    // for each problem.
    for (const auto& row : db.sql("PRAGMA integrity_check").rows)
        if (row[0].toString() != "ok") found << "integrity_check: " + row[0].toString();
    for (const auto& row : db.sql("PRAGMA foreign_key_check").rows)
        found << "foreign key broken in " + row[0].toString() + " row " + row[1].toString();
    // Every telephone's count of calls is the number of its orders, whoever wrote them.
    for (const auto& row : db.sql("SELECT p.telefone, p.n, coalesce(ch.chamadas, 0) FROM "
                                  "(SELECT telefone, count(*) AS n FROM pedido WHERE telefone IS NOT NULL "
                                  "GROUP BY telefone) p "
                                  "LEFT JOIN tb_chamadas_telefone ch ON ch.telefone = p.telefone "
                                  "WHERE coalesce(ch.chamadas, 0) <> p.n")
                               .rows)
        found << QString("telephone %1: %2 orders, counted %3")
                     .arg(row[0].toString(), row[1].toString(), row[2].toString());
    return found;
}

// Neither a radio nor a courier may be in two rentals at the same time. The same pass runs once
// for each key: rows are sorted by key and then by rental id, so comparing neighbours is enough to
// see each rental against the next one.
QStringList rentalsOneAtATime(const Reader& db) {
    QStringList found;
    for (const char* key : {"Cd_Radio", "Nr_Matricula"}) {
        const auto rs = db.sql(QString("select %1, Id_Locacao, Dt_Locacao, Dt_Devolucao, Id_Status_Radio "
                                       "from tb_locacao_radio order by %1, Id_Locacao")
                                   .arg(key));
        for (int i = 1; i < rs.rows.size(); ++i) {
            const auto& a = rs.rows[i - 1];
            const auto& b = rs.rows[i];
            // The neighbours belong to different radios or couriers, so there is nothing to
            // compare.
            if (a[0] != b[0]) continue;
            const QString where = QString("%1 %2: rentals %3 and %4")
                                      .arg(key, a[0].toString(), a[1].toString(), b[1].toString());
            // The earlier rental must be closed, must have a return time, and must have ended by
            // the time the next began. A return at 10:00 followed by a rental at 10:00 passes; one
            // followed by a rental at 09:59 overlaps.
            if (a[4].toInt() == 2)
                found << where + " open at once";
            else if (a[3].isNull())
                found << where + ": the first has no return time";
            else if (a[3].toDateTime() > b[2].toDateTime())
                found << where + " overlap";
        }
    }
    return found;
}

// Works out from the rental rows which debits, credits and cash entries should exist since the
// baseline, then compares them with the entries found. Both missing and surplus entries are
// reported.
QStringList bookingsComplete(const Reader& db, const Baseline& before) {
    QStringList found;
    // Movements since the baseline, by rental and kind.
    QHash<int, QVector<qint64>> debits, credits;  // rental -> amounts
    QHash<int, QVector<qint64>> receipts;         // courier -> amounts of credits without a rental
    for (const auto& row :
         db.sql("select Id_Locacao, Fl_Credito, Vl_Movimento, Id_Tipo_Lancamento, Nr_Matricula "
                "from tb_motoqueiro_movimento where ID_MOVIMENTACAO > :v",
                {before.movement})
             .rows) {
        const bool credit = row[1].toInt() != 0;
        const int kind = row[3].toInt();
        // A movement without a rental is accepted only as a credit of kind 3, a receipt; it is
        // grouped by courier because it has no rental to be grouped by.
        if (row[0].isNull()) {
            if (!credit || kind != 3)
                found << "movement without rental that is not a receipt: courier " + row[4].toString();
            else
                receipts[row[4].toInt()] << cents(row[2]);
        } else if (credit) {
            // An entry of the wrong kind is reported but still counted, so it does not also appear
            // as a missing one.
            if (kind != 1) found << "rental credit of kind " + QString::number(kind);
            credits[row[0].toInt()] << cents(row[2]);
        } else {
            if (kind != 3) found << "rental debit of kind " + QString::number(kind);
            debits[row[0].toInt()] << cents(row[2]);
        }
    }
    QHash<int, QVector<qint64>> cashDaily, cashReceipts;  // courier -> amounts
    for (const auto& row :
         db.sql("select Id_Tipo_Lancamento, Vl_Lancamento, Nr_Matricula from tb_caixa_movimento "
                "where Id_Movimento_Caixa > :v",
                {before.cash})
             .rows)
        (row[0].toInt() == 1 ? cashDaily : cashReceipts)[row[2].toInt()] << cents(row[1]);

    // What the rules make of each rental and return since the baseline.
    QHash<int, QVector<qint64>> wantDebits, wantCredits, wantCash;
    // Besides the new rentals, this reads old ones that are no longer open, since a return since
    // the baseline may belong to an older rental.
    for (const auto& row : db.sql("select Id_Locacao, Nr_Matricula, Vl_Locacao, Vl_Pagamento, Dt_Devolucao, "
                                  "Vl_Pagamento_Devolucao from tb_locacao_radio where Id_Locacao > :v or "
                                  "Id_Status_Radio <> 2",
                                  {before.rental})
                               .rows) {
        const int id = row[0].toInt(), courier = row[1].toInt();
        const qint64 price = cents(row[2]), paid = cents(row[3]);
        const bool rentedNow = id > before.rental;
        // An old rental closed before the baseline also comes through the query, but it was not
        // among the open ones, so it adds no expectation.
        const bool returnedNow = !row[4].isNull() && (rentedNow || before.openRentals.contains(id));
        if (rentedNow) {
            // A rental at 25.00 with 10.00 paid wants a debit of 2500, a credit of 1000 and 1000
            // in cash. With nothing paid, only the debit remains. A rental at price 0 wants a
            // credit even when that credit is 0.
            if (price > 0) wantDebits[id] << price;
            if (price == 0 || paid > 0) wantCredits[id] << paid;
            if (paid > 0) wantCash[courier] << paid;
        }
        if (returnedNow) {
            const qint64 back = cents(row[5]);
            // A return wants a credit even when nothing was paid, but a cash entry only for a
            // positive amount.
            wantCredits[id] << back;
            if (back > 0) wantCash[courier] << back;
        }
    }
    // Takes the keys of both sides, so an entry that exists on one side alone is noticed. Amounts
    // are sorted because the order of booking does not matter, while repeated amounts still count
    // separately. The message gives only the numbers of entries, so equal numbers there mean that
    // the amounts differ.
    const auto compare = [&found](const char* what, QHash<int, QVector<qint64>> want,
                                  QHash<int, QVector<qint64>> have) {
        QSet<int> keys;
        for (auto it = want.cbegin(); it != want.cend(); ++it) keys << it.key();
        for (auto it = have.cbegin(); it != have.cend(); ++it) keys << it.key();
        for (int k : keys) {
            QVector<qint64> w = want.value(k), h = have.value(k);
            std::sort(w.begin(), w.end());
            std::sort(h.begin(), h.end());
            if (w != h)
                found << QString("%1 %2: expected %3 entries, found %4")
                             .arg(what)
                             .arg(k)
                             .arg(w.size())
                             .arg(h.size());
        }
    };
    compare("debits of rental", wantDebits, debits);
    compare("credits of rental", wantCredits, credits);
    compare("rental cash of courier", wantCash, cashDaily);
    // Receipts have no rental row to be derived from, so the courier's movements and the cash
    // entries are held against each other.
    compare("receipt cash of courier", receipts, cashReceipts);
    return found;
}

// Compares the balance from the stored procedure with credits minus debits over all movements, not
// just the new ones. A courier without movements is expected to have 0.
QStringList balancesAgree(const Reader& db) {
    QStringList found;
    QHash<int, qint64> sums;
    for (const auto& row :
         db.sql("select Nr_Matricula, Fl_Credito, Vl_Movimento from tb_motoqueiro_movimento").rows)
        sums[row[0].toInt()] += (row[1].toInt() ? 1 : -1) * cents(row[2]);
    for (const auto& row : db.sql("select Nr_Matricula from tb_motoqueiro").rows) {
        const int courier = row[0].toInt();
        const db::ResultSet rs = db.sql("exec PRC_SALDO_MOTOQUEIRO :aSaldo", {QString::number(courier)});
        const qint64 saldo = rs.rows.isEmpty() ? -1 : cents(rs.rows[0][0]);
        if (saldo != sums.value(courier))
            found << QString("courier %1: balance %2, movements add up to %3")
                         .arg(courier)
                         .arg(saldo)
                         .arg(sums.value(courier));
    }
    return found;
}

// Compares in both directions: what a seat reported must be stored, and what is stored must have
// been reported, within the limit set by exact.
QStringList successesStored(const Reader& db, const QVector<SeatLog>& logs, const Baseline& before,
                            bool exact) {
    QStringList found;
    QSet<QString> remarks, telephones;
    qint64 orderRows = 0;
    for (const auto& row : db.sql("select rtrim(OBS) from pedido where OBS like 'SEAT%-%'").rows) {
        remarks << row[0].toString();
        ++orderRows;
    }
    // The remark is each order's key, so fewer distinct remarks than rows means repeats: 12 rows
    // with 11 remarks give one order stored twice.
    if (orderRows != remarks.size())
        found << QString("%1 orders stored twice").arg(orderRows - remarks.size());
    for (const auto& row : db.sql("select TELEFONE from cliente").rows) telephones << row[0].toString();
    QHash<int, QVector<QVariant>> rentals;
    for (const auto& row : db.sql("select Id_Locacao, Cd_Radio, Nr_Matricula, Vl_Pagamento, Id_Status_Radio, "
                                  "Vl_Pagamento_Devolucao from tb_locacao_radio where Id_Locacao > :v or "
                                  "Id_Status_Radio <> 2",
                                  {before.rental})
                               .rows)
        rentals.insert(row[0].toInt(), row);
    QHash<int, QVector<qint64>> receipts;
    for (const auto& row : db.sql("select Nr_Matricula, Vl_Movimento from tb_motoqueiro_movimento where "
                                  "ID_MOVIMENTACAO > :v and Id_Locacao is null",
                                  {before.movement})
                               .rows)
        receipts[row[0].toInt()] << cents(row[1]);

    int logged = 0;
    QHash<int, int> receiptCount;
    for (const SeatLog& log : logs) {
        logged += log.successes();
        for (const QString& key : log.orders)
            if (!remarks.contains(key)) found << "order " + key + " reported but not stored";
        for (const QString& t : log.customers)
            if (!telephones.contains(t)) found << "customer " + t + " reported but not stored";
        for (const Rent& r : log.rents) {
            const auto row = rentals.value(r.id);
            // An unknown rental id yields an empty row, so isEmpty has to be tested before any
            // column is read.
            if (row.isEmpty() || row[1].toInt() != r.radio || row[2].toInt() != r.courier ||
                cents(row[3]) != r.paidCents)
                found << QString("rental %1 of radio %2 reported but not stored as reported")
                             .arg(r.id)
                             .arg(r.radio);
        }
        for (const Return& r : log.returns) {
            const auto row = rentals.value(r.id);
            if (row.isEmpty() || row[2].toInt() != r.courier || row[4].toInt() == 2 ||
                cents(row[5]) != r.paidCents)
                found << QString("return of rental %1 reported but not stored as reported").arg(r.id);
        }
        // Several seats can take receipts from the same courier, so their numbers are added up
        // over all logs before being compared.
        for (auto it = log.receipts.cbegin(); it != log.receipts.cend(); ++it)
            receiptCount[it.key()] += int(it->size());
    }
    for (auto it = receiptCount.cbegin(); it != receiptCount.cend(); ++it)
        if (receipts.value(it.key()).size() < it.value())
            found << QString("courier %1: %2 receipts reported, %3 stored")
                         .arg(it.key())
                         .arg(it.value())
                         .arg(receipts.value(it.key()).size());

    // What the database holds that no seat reported: nothing for seats that ended normally, at most
    // the operation in progress of each seat that was killed.
    qint64 stored = orderRows + db.count("select count(*) from cliente") - before.customers +
                    db.count("select count(*) from tb_locacao_radio where Id_Locacao > :v", {before.rental});
    // Returns are counted apart from rentals, so a rental both made and returned since the
    // baseline adds two operations to stored.
    for (const auto& row : db.sql("select Id_Locacao from tb_locacao_radio where Id_Status_Radio <> 2").rows)
        if (row[0].toInt() > before.rental || before.openRentals.contains(row[0].toInt())) ++stored;
    for (const auto& amounts : receipts) stored += amounts.size();
    const qint64 unreported = stored - logged;
    // With 3 seats and 40 operations logged, exact accepts only 40 stored, and otherwise 40 to 43
    // pass. Fewer stored than logged fails either way.
    if (unreported < 0 || (exact && unreported != 0) || (!exact && unreported > logs.size()))
        found << QString("%1 operations reported, %2 stored").arg(logged).arg(stored);
    return found;
}

}  // namespace seats
