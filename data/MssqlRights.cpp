/*
 * Compares what the two operator roles hold on the server with what the program's catalogue and
 * the level 1 column lists allow, and returns a line of text for each difference. It first makes
 * sure both roles exist, then sorts the granted permissions by class, handing those on objects and
 * columns to objectFinding, and last adds the roles' own memberships in other roles. It only
 * reads; nothing is revoked.
 */
#include "data/MssqlRights.h"

#include "data/OperatorRights.h"
#include "db/Catalogue.h"

namespace mssql {
namespace {

// Joined straight onto an alias such as "pr." or "m.", so the text has to begin with the column
// name and stay a single condition.
const char* const kRoles = "name IN (N'mototaxi_nivel1', N'mototaxi_nivel3')";

// A right on an object or one of its columns: what a level-1 window does with its own statements
// is allowed, the procedures by the level of their windows, any other right is one too many.
QString objectFinding(const QString& role, const QString& right, const QString& object, const QString& column) {
    // The lists in rights hold lower-case names and are searched by exact match; the messages keep
    // the server's spelling.
    const QString table = object.toLower();
    if (right == QLatin1String("EXECUTE")) {
        const db::ServerObject* o = db::findServerObject(object);
        if (!o) return role + " may EXECUTE " + object + " (none of the program's procedures)";
        // Only mototaxi_nivel1 is held to the procedure's level; mototaxi_nivel3 may execute
        // whatever the catalogue knows.
        if (o->level == 3 && role == QLatin1String("mototaxi_nivel1"))
            return role + " may EXECUTE " + object + " (level 3)";
        return {};
    }
    if (right == QLatin1String("SELECT")) {
        if (!rights::unreadTables().contains(table)) return {};
        if (table == QLatin1String("usuario")) {
            // An empty column means a grant on the whole table, senha included. SELECT on usuario
            // is therefore a finding, while SELECT on any single column but senha is not.
            if (!column.isEmpty() && column.toLower() != QLatin1String("senha")) return {};
            return role + " may read usuario.senha (the password hashes)";
        }
        return role + " may read " + object;
    }
    if (right == QLatin1String("INSERT") || right == QLatin1String("UPDATE")) {
        if (column.isEmpty()) return role + " may " + right + " any column of " + object;
        // A table without an entry yields an empty list, so a write to any of its columns is
        // reported. UPDATE on pedido.id_motoqueiro passes, UPDATE on pedido.valor does not.
        if (rights::levelOneColumns(right).value(table).contains(column.toLower())) return {};
        return role + " may " + right + " " + object + "." + column;
    }
    return role + " may " + right + " " + (column.isEmpty() ? object : object + "." + column);
}

}  // namespace

QStringList operatorRoleFindings(Backend& db) {
    const db::ResultSet roles = db.run(
        QStringLiteral("SELECT count(*) AS roles FROM sys.database_principals WHERE type = 'R' AND ") + kRoles, {});
    // A missing role would have no rows in the queries below and look like one without excess
    // rights, so the check stops here.
    if (roles.rows.value(0).value(0).toInt() != 2)
        return {"the roles mototaxi_nivel1 and mototaxi_nivel3 are missing: `server install` makes them"};
    QStringList out;
    // States G and W are grants without and with the grant option; denials are left out. The
    // column name stays empty when the grant covers the whole object.
    const db::ResultSet granted = db.run(
        QStringLiteral(
            "SELECT pr.name AS papel, p.class_desc AS classe, p.permission_name AS direito, "
            "ISNULL(s.name, N'') AS esquema, ISNULL(o.name, N'') AS objeto, ISNULL(c.name, N'') AS coluna "
            "FROM sys.database_permissions p "
            "JOIN sys.database_principals pr ON pr.principal_id = p.grantee_principal_id "
            "LEFT JOIN sys.objects o ON p.class = 1 AND o.object_id = p.major_id "
            "LEFT JOIN sys.schemas s ON p.class = 3 AND s.schema_id = p.major_id "
            "LEFT JOIN sys.columns c ON p.class = 1 AND p.minor_id > 0 AND c.object_id = p.major_id "
            "AND c.column_id = p.minor_id "
            "WHERE p.state IN ('G', 'W') AND pr.") +
            kRoles + " ORDER BY papel, classe, objeto, direito, coluna",
        {});
    for (const QVector<QVariant>& row : granted.rows) {
        const QString role = row.value(0).toString(), kind = row.value(1).toString(),
                      right = row.value(2).toString().trimmed();
        if (kind == QLatin1String("DATABASE")) {
            if (right != QLatin1String("CONNECT")) out << role + " may " + right + " in the database";
        } else if (kind == QLatin1String("SCHEMA")) {
            out << role + " may " + right + " on the schema " + row.value(3).toString() + " (every table in it)";
        } else if (kind == QLatin1String("OBJECT_OR_COLUMN")) {
            const QString finding = objectFinding(role, right, row.value(4).toString(), row.value(5).toString());
            if (!finding.isEmpty()) out << finding;
        } else {
            // A class not handled above is reported whatever the right, so an unexpected kind of
            // grant still shows up.
            out << role + " may " + right + " (" + kind + ")";
        }
    }
    // mototaxi_nivel3 is a member of mototaxi_nivel1 by design; any other membership lends rights.
    const db::ResultSet members = db.run(
        QStringLiteral("SELECT m.name AS membro, r.name AS papel FROM sys.database_role_members rm "
                       "JOIN sys.database_principals r ON r.principal_id = rm.role_principal_id "
                       "JOIN sys.database_principals m ON m.principal_id = rm.member_principal_id "
                       "WHERE r.name <> N'mototaxi_nivel1' AND m.") +
            kRoles + " ORDER BY membro, papel",
        {});
    // The query has already left out membership in mototaxi_nivel1, so each row is a finding.
    for (const QVector<QVariant>& row : members.rows)
        out << row.value(0).toString() + " is a member of " + row.value(1).toString() +
                   (row.value(1).toString() == QLatin1String("mototaxi_operador") ? " (reads the password hashes)"
                                                                                   : QString());
    return out;
}

}  // namespace mssql
