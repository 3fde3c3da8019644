/*
 * Runs every catalogue object against a database and reports those whose answer differs from the
 * declaration. Views are selected from and the others executed with nulls, and the column names
 * that come back are compared with the declared ones. Each object has its own transaction, rolled
 * back whatever the outcome.
 */
#include "tools/admin/ServerCheck.h"

#include "data/Errors.h"
#include "db/Catalogue.h"

namespace admin {
namespace {

// A QVariant built from a type alone is null yet still carries that type, so each parameter is
// bound as a null of its declared kind.
QVariant typedNull(db::ColumnType type) {
    switch (type) {
        case db::ColumnType::Integer:
            return QVariant(QMetaType::fromType<int>());
        case db::ColumnType::Bool:
            return QVariant(QMetaType::fromType<bool>());
        case db::ColumnType::Money:
        case db::ColumnType::Float:
            return QVariant(QMetaType::fromType<double>());
        default:
            return QVariant(QMetaType::fromType<QString>());
    }
}

// Names are compared in order, ignoring case; an empty result means they agree. value(i) is empty
// past the end, so with 2 columns against 3 declared the report names column 3 as ''.
QString columnsDiffer(const db::ServerObject& o, const db::ResultSet& rs) {
    QStringList got, want;
    for (const auto& c : rs.columns) got << c.name;
    for (const auto& c : o.columns) want << c.name;
    if (got.join(',').compare(want.join(','), Qt::CaseInsensitive) == 0) return {};
    for (int i = 0; i < std::max(got.size(), want.size()); ++i)
        if (got.value(i).compare(want.value(i), Qt::CaseInsensitive) != 0)
            return QString("column %1 is '%2', declared '%3' (%4 columns, %5 declared)")
                .arg(i + 1)
                .arg(got.value(i), want.value(i))
                .arg(got.size())
                .arg(want.size());
    return {};
}

QString check(Backend& db, const db::ServerObject& o) {
    // The false condition returns the view's columns without any rows.
    if (o.isView()) return columnsDiffer(o, db.run("select * from " + o.name + " where 1 = 0", {}));
    QStringList marks;
    QVector<QVariant> nulls;
    for (int i = 0; i < o.params.size(); ++i) {
        marks << QString(":p%1").arg(i);
        nulls << typedNull(o.params[i].type);
    }
    try {
        return columnsDiffer(o, db.run("exec " + o.name + " " + marks.join(","), nulls));
    } catch (const DatabaseError& e) {
        // Tested before acceptsNulls(), or a missing procedure declared to refuse nulls would pass
        // as correct.
        if (e.message().contains("Could not find stored procedure", Qt::CaseInsensitive)) return "missing";
        // Declared to refuse a null: the refusal is the answer.
        if (!o.acceptsNulls()) return {};
        return "refuses null parameters: " + e.message();
    }
}

}  // namespace

QVector<CheckFinding> checkServer(Backend& db) {
    QVector<CheckFinding> out;
    for (const db::ServerObject& o : db::catalogue()) {
        QString problem;
        db.beginTransaction();
        try {
            problem = check(db, o);
        } catch (const AppError& e) {
            problem = e.message();
        }
        // A failed rollback is ignored so that the finding is kept and the remaining objects are
        // still checked.
        try {
            db.rollback();
        } catch (const AppError&) {
        }
        if (!problem.isEmpty()) out.push_back({o.name, problem});
    }
    return out;
}

}  // namespace admin
