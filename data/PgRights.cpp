/*
 * Asks a live PostgreSQL server what the two operator roles may do and turns each difference from
 * the program's own lists into a line of text. One connection serves the whole run, and three
 * checks (procedures, tables and columns, database and schemas) append to one shared list. The
 * roles must be known to exist before the checks start, because the server's has_..._privilege
 * functions raise an error for an unknown role name. The privilege functions report effective
 * rights, so what a role gets through PUBLIC or an inherited membership counts too.
 */
#include "data/PgRights.h"

#include <libpq-fe.h>

#include <QHash>
#include <QSet>

#include "data/Errors.h"
#include "data/OperatorRights.h"
#include "data/PgBackend.h"
#include "db/Catalogue.h"

namespace pg {
namespace {

// Owns its connection from construction to destruction; copying is deleted because two copies
// would both call PQfinish on it.
class Session {
  public:
    explicit Session(const ConnectionSettings& s) : c_(connectSession(s)) {}
    ~Session() { PQfinish(c_); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs one statement with text parameters and returns each field as text: booleans come back
    // as "t" or "f", and an SQL null as an empty string. The pointers handed to libpq point into
    // the buffers in utf8, which must live until the call returns.
    QVector<QStringList> rows(const QByteArray& sql, const QStringList& params = {}) {
        QVector<QByteArray> utf8;
        QVector<const char*> values;
        for (const QString& p : params) utf8 << p.toUtf8();
        for (const QByteArray& p : utf8) values << p.constData();
        PGresult* r = PQexecParams(c_, sql.constData(), int(values.size()), nullptr, values.constData(), nullptr,
                                   nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            // The message belongs to the result, so it is copied before PQclear frees it.
            const QString text = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
            PQclear(r);
            throw DatabaseError(text);
        }
        QVector<QStringList> out;
        for (int i = 0; i < PQntuples(r); ++i) {
            QStringList row;
            for (int f = 0; f < PQnfields(r); ++f) row << QString::fromUtf8(PQgetvalue(r, i, f));
            out << row;
        }
        PQclear(r);
        return out;
    }

  private:
    PGconn* c_;
};

const char* const kRoles[] = {"mototaxi_nivel1", "mototaxi_nivel3"};

void checkProcedures(Session& db, QStringList& out) {
    const auto granted = db.rows(
        "SELECT lower(p.proname), has_function_privilege('mototaxi_nivel1', p.oid, 'EXECUTE'), "
        "has_function_privilege('mototaxi_nivel3', p.oid, 'EXECUTE') "
        "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = 'dbo'");
    // Keyed by lower-case name, since the query lowers proname and the lookup below lowers the
    // catalogue's spelling.
    QHash<QString, QStringList> byName;
    for (const QStringList& row : granted) byName.insert(row[0], row);
    for (const db::ServerObject& o : db::catalogue()) {
        if (o.isView()) continue;
        const QStringList row = byName.value(o.name.toLower());
        if (row.isEmpty()) continue;  // missing: the calls of the check tell it
        const bool level1 = row[1] == "t", level3 = row[2] == "t";
        // The three tests are independent, so one object can give two lines: a level 3 procedure
        // open to mototaxi_nivel1 but closed to mototaxi_nivel3 is reported by the first and the
        // last.
        if (o.level == 3 && level1) out << "mototaxi_nivel1 may EXECUTE " + o.name + " (level 3)";
        if (o.level == 1 && !level1) out << "mototaxi_nivel1 may not EXECUTE " + o.name + " (level 1)";
        if (!level3) out << "mototaxi_nivel3 may not EXECUTE " + o.name;
    }
}

void checkTables(Session& db, QStringList& out) {
    for (const char* role : kRoles) {
        const QString r = QString::fromLatin1(role);
        // Rights on a whole table or view. No operator role should hold any of these six, so each
        // row found is a finding without further comparison.
        for (const QStringList& row :
             db.rows("SELECT c.relname, p.kind FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                     "CROSS JOIN unnest(ARRAY['INSERT', 'UPDATE', 'DELETE', 'TRUNCATE', 'REFERENCES', 'TRIGGER']) "
                     "AS p(kind) WHERE n.nspname = 'dbo' AND c.relkind IN ('r', 'v', 'p') "
                     "AND has_table_privilege($1, c.oid, p.kind) ORDER BY 1, 2",
                     {r}))
            out << r + " may " + row[1] + " any column of " + row[0];
        // Column grants, looked up only where the role lacks the same right on the whole table;
        // otherwise a single table-wide grant would be repeated here for every column.
        for (const QStringList& row :
             db.rows("SELECT c.relname, lower(a.attname), p.kind FROM pg_class c "
                     "JOIN pg_namespace n ON n.oid = c.relnamespace "
                     "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                     "CROSS JOIN unnest(ARRAY['INSERT', 'UPDATE']) AS p(kind) "
                     "WHERE n.nspname = 'dbo' AND c.relkind IN ('r', 'p') "
                     "AND NOT has_table_privilege($1, c.oid, p.kind) "
                     "AND has_column_privilege($1, c.oid, a.attnum, p.kind) ORDER BY 1, 2, 3",
                     {r})) {
            // The list is chosen by the kind, INSERT or UPDATE, and the same one is used for both
            // roles. A table absent from it yields an empty entry, so any column granted there is
            // reported.
            const auto& allowed = rights::levelOneColumns(row[2]);
            if (!allowed.value(row[0].toLower()).contains(row[1]))
                out << r + " may " + row[2] + " " + row[0] + "." + row[1];
        }
        // The table names travel as one comma-joined parameter that the server splits again, so no
        // name in that list may contain a comma. For usuario a grant on the column senha alone is
        // enough to be reported, as has_table_privilege sees only a SELECT on the whole table.
        for (const QStringList& row :
             db.rows("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                     "WHERE n.nspname = 'dbo' AND c.relname::text = ANY(string_to_array($2, ',')) AND "
                     "(has_table_privilege($1, c.oid, 'SELECT') OR "
                     "(c.relname = 'usuario' AND has_column_privilege($1, c.oid, 'senha', 'SELECT')))",
                     {r, rights::unreadTables().join(u',')}))
            out << r + " may read " + row[0] + (row[0] == "usuario" ? ".senha (the password hashes)" : "");
    }
}

void checkDatabase(Session& db, QStringList& out) {
    for (const char* role : kRoles) {
        const QString r = QString::fromLatin1(role);
        // A SELECT without FROM gives exactly one row, so taking [0] needs no test. MEMBER also
        // counts indirect membership, through another role.
        const QStringList row = db.rows(
            "SELECT has_database_privilege($1, current_database(), 'TEMPORARY'), "
            "has_database_privilege($1, current_database(), 'CREATE'), "
            "has_schema_privilege($1, 'dbo', 'CREATE'), has_schema_privilege($1, 'public', 'CREATE'), "
            "pg_has_role($1, 'mototaxi_operador', 'MEMBER')",
            {r})[0];
        if (row[0] == "t") out << r + " may create temporary objects (pg_temp)";
        if (row[1] == "t") out << r + " may create schemas in the database";
        if (row[2] == "t") out << r + " may create objects in dbo";
        if (row[3] == "t") out << r + " may create objects in public";
        if (row[4] == "t") out << r + " is a member of mototaxi_operador (reads the password hashes)";
    }
}

}  // namespace

QStringList operatorRoleFindings(const ConnectionSettings& settings) {
    Session db(settings);
    QStringList out;
    // The count arrives as text, hence the comparison with "2". With either role missing the
    // checks could only fail with a server error, so this single line is returned instead.
    if (db.rows("SELECT count(*) FROM pg_roles WHERE rolname IN ('mototaxi_nivel1', 'mototaxi_nivel3')")[0][0] != "2")
        return {"the roles mototaxi_nivel1 and mototaxi_nivel3 are missing: `server install` makes them"};
    checkProcedures(db, out);
    checkTables(db, out);
    checkDatabase(db, out);
    return out;
}

}  // namespace pg
