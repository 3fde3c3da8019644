/*
 * Finds the 8-digit mobile numbers held for customers and orders, shows what the ninth digit would
 * do to them, and converts them when asked. The plan comes from read-only queries and serves three
 * ends: the printed preview, the collision check inside the converting transaction, and the result
 * handed back. Counts and updates select by the same SQL range, so the preview and the conversion
 * look for the same numbers.
 */
#include "tools/admin/NinthDigit.h"

#include <stdexcept>

#include "data/Connection.h"
#include "data/Telephone.h"
#include "tools/admin/Cli.h"

namespace admin {

namespace {

// The numbers concerned, the telephone rule's older mobiles; the statements are plain SQL that
// every engine takes as written.
QString oldMobiles() {
    // Completes a where clause after the column name, both ends included. By the rule in the
    // header 81234567 is inside the range and its converted form 981234567 is outside, so a second
    // run does not add the digit again.
    return QString("between %1 and %2").arg(telephone::kFirstOldMobile).arg(telephone::kLastOldMobile);
}

// Longer than a landline and not today's mobile: no typed or rung number finds them.
QString unreachableNumbers() {
    // For example, 812345678 is listed because it has nine digits and does not begin with 9, while
    // 981234567 is not; the 8-digit 81234567 is left out too, since the conversion handles it.
    return QString("TELEFONE > %1 and TELEFONE not between %2 and %3")
        .arg(telephone::kLastOldMobile)
        .arg(telephone::kNinthDigit)
        .arg(telephone::kLastMobile);
}

qint64 count(Backend& db, const QString& sql) {
    const db::ResultSet rs = db.run(sql, {});
    return rs.rows.isEmpty() ? 0 : rs.rows[0].value(0).toLongLong();
}

// Expects the number in the first column and a name in the second. The new number is computed
// here, but whose name it is depends on the query: the customer's own for the sample, the other
// customer's for a collision.
QVector<NinthDigitPlan::Number> numbers(const db::ResultSet& rs) {
    QVector<NinthDigitPlan::Number> found;
    for (const auto& row : rs.rows) {
        const qint64 from = row.value(0).toLongLong();
        found.push_back({from, telephone::withNinthDigit(from), row.value(1).toString().trimmed()});
    }
    return found;
}

}  // namespace

NinthDigitPlan planNinthDigit(Backend& db) {
    const QString mobile = oldMobiles();
    NinthDigitPlan plan;
    plan.customers = count(db, "select count(*) from cliente where TELEFONE " + mobile);
    plan.orders = count(db, "select count(*) from pedido where telefone " + mobile);
    plan.sample = numbers(db.run(QString("select top %1 TELEFONE, NOME from cliente where TELEFONE %2 "
                                         "order by TELEFONE")
                                     .arg(kNinthDigitSample)
                                     .arg(mobile),
                                 {}));
    // The self-join pairs an old number with the customer already under its converted form: with
    // 81234567 and 981234567 both registered, one row comes back, bearing the name of the holder
    // of 981234567. The offset must stay the one the update adds, or the check would miss real
    // clashes.
    plan.collisions = numbers(db.run(
        "select c.TELEFONE, n.NOME from cliente c inner join cliente n on "
        "n.TELEFONE = c.TELEFONE + " +
            QString::number(telephone::kNinthDigit) + " where c.TELEFONE " + mobile + " order by c.TELEFONE",
        {}));
    for (const auto& row :
         db.run("select TELEFONE, NOME from cliente where " + unreachableNumbers() + " order by TELEFONE", {})
             .rows)
        plan.unreachable.push_back({row.value(0).toLongLong(), row.value(1).toString().trimmed()});
    return plan;
}

NinthDigitPlan applyNinthDigit(Backend& db) {
    const QString mobile = oldMobiles();
    const QString add = QString::number(telephone::kNinthDigit);
    NinthDigitPlan done;
    db.beginTransaction();
    try {
        // Checked inside the transaction: a seat may have registered a number since the preview.
        const NinthDigitPlan plan = planNinthDigit(db);
        // Thrown inside the try, so a refusal takes the same rollback path as a failed statement.
        if (!plan.collisions.isEmpty())
            throw std::runtime_error(
                QString("refused: %1 number(s) would take a number another customer already has "
                        "(run without --apply for the list); nothing was changed")
                    .arg(plan.collisions.size())
                    .toStdString());
        // The sample and the lists stay as they stood before the updates; only the two counts are
        // replaced, by the rows affected.
        done = plan;
        done.customers =
            db.run("update cliente set TELEFONE = TELEFONE + " + add + " where TELEFONE " + mobile, {})
                .rowsAffected;
        done.orders =
            db.run("update pedido set telefone = telefone + " + add + " where telefone " + mobile, {})
                .rowsAffected;
        db.commit();
    } catch (...) {
        // A failing rollback is swallowed so that the caller receives the first error, the one
        // that stopped the conversion.
        try {
            db.rollback();
        } catch (...) {
        }
        throw;
    }
    return done;
}

QString describe(const NinthDigitPlan& plan) {
    QStringList lines;
    lines << QString("8-digit mobile numbers (beginning with 6, 7, 8 or 9) to take the ninth digit:");
    lines << QString("  customers %1").arg(plan.customers);
    lines << QString("  orders    %1").arg(plan.orders);
    if (!plan.sample.isEmpty()) {
        lines << QString("First %1:").arg(plan.sample.size());
        for (const auto& n : plan.sample)
            lines << QString("  %1 -> %2  %3").arg(n.from).arg(n.to).arg(n.name);
    }
    if (!plan.collisions.isEmpty()) {
        lines << QString(
            "Refused while these new numbers are another customer's (merge or renumber them first):");
        for (const auto& n : plan.collisions)
            lines << QString("  %1 -> %2  already %3").arg(n.from).arg(n.to).arg(n.name);
    }
    if (!plan.unreachable.isEmpty()) {
        lines << QString(
            "Not converted: no call reaches these numbers (more than 8 digits, not a mobile of 9 beginning "
            "with 9); register the customers again under their right numbers:");
        for (const auto& n : plan.unreachable) lines << QString("  %1  %2").arg(n.number).arg(n.name);
    }
    return lines.join('\n');
}

int cmdNinthDigit(const QStringList& args) {
    if (args.isEmpty() || args.size() > 2 || (args.size() == 2 && args[1] != "--apply"))
        throw UsageError("ninth-digit needs DB and, to convert, --apply");
    auto db = openTarget(args[0]);
    const NinthDigitPlan plan = planNinthDigit(*db);
    print(describe(plan));
    if (args.size() == 1) {
        // A collision needs a customer already counted in the plan, so a zero sum also means there
        // are no collisions.
        if (plan.customers + plan.orders == 0)
            print("Nothing to convert.");
        else if (!plan.collisions.isEmpty())
            print("Nothing was changed.");
        else
            print(QString("Nothing was changed. To convert: mototaxi-admin ninth-digit %1 --apply")
                      .arg(args[0]));
        // Exit code 1 tells a script that --apply would be refused as things stand.
        return plan.collisions.isEmpty() ? 0 : 1;
    }
    // A refusal leaves here as an exception, after the preview above has already printed the
    // colliding numbers.
    const NinthDigitPlan done = applyNinthDigit(*db);
    print(QString("Converted in one transaction: customers %1, orders %2.")
              .arg(done.customers)
              .arg(done.orders));
    return 0;
}

}  // namespace admin
