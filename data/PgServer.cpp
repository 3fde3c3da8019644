/*
 * Administers a PostgreSQL database for the program: creates it and its schema, reports which
 * migration steps it has, loads whole tables into it with COPY, and manages the operators' login
 * roles. Each entry point opens a session of its own. Schema installation, table loads and role
 * changes run in a transaction that is rolled back on failure, with the error passed on to the
 * caller. Creating the database, VACUUM and ANALYZE stay outside those transactions.
 */
#include "data/PgServer.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QSet>

#include "data/DemoCopy.h"
#include "data/Errors.h"
#include "data/PgBackend.h"

namespace pg {
namespace {

// A Qt resource path: the scripts are compiled into the program, so a changed script takes effect
// only after a rebuild.
const QString kScripts = QStringLiteral(":/server/postgresql");

// One libpq session for the administrative work: scripts as they stand, rows as texts.
class Session {
  public:
    explicit Session(const ConnectionSettings& s, const QString& database = {})
        : c_(connectSession(s, database)) {}
    ~Session() { PQfinish(c_); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // PQexec accepts several statements in one string, which lets a whole script go in one call;
    // an error stops the rest of it. The text in what, a script or table name, is added to the
    // error message.
    void exec(const QByteArray& sql, const QString& what = {}) {
        PQclear(checked(PQexec(c_, sql.constData()), what));
    }
    // Unlike exec, takes a single statement, a limit of PQexecParams. Values go as parameters and
    // need no quoting; an SQL null comes back as an empty string.
    QVector<QStringList> rows(const QByteArray& sql, const QStringList& params = {}) {
        QVector<QByteArray> utf8;
        QVector<const char*> values;
        for (const QString& p : params) utf8 << p.toUtf8();
        for (const QByteArray& p : utf8) values << p.constData();
        PGresult* r = checked(PQexecParams(c_, sql.constData(), int(values.size()), nullptr,
                                           values.constData(), nullptr, nullptr, 0),
                              {});
        QVector<QStringList> out;
        for (int i = 0; i < PQntuples(r); ++i) {
            QStringList row;
            for (int f = 0; f < PQnfields(r); ++f) row << QString::fromUtf8(PQgetvalue(r, i, f));
            out << row;
        }
        PQclear(r);
        return out;
    }
    // First field of the first row. No row, an SQL null and an empty text all give an empty
    // string, so a caller cannot tell them apart.
    QString scalar(const QByteArray& sql, const QStringList& params = {}) {
        const auto r = rows(sql, params);
        return r.isEmpty() || r[0].isEmpty() ? QString() : r[0][0];
    }
    PGconn* handle() const { return c_; }

    // Takes over the result: on success it is handed back for the caller to clear, on failure it
    // is cleared here before the throw. COPY_IN counts as success because copyTable starts its
    // load through this. A null result has no error field, so the connection's own message is
    // used.
    PGresult* checked(PGresult* r, const QString& what) {
        const ExecStatusType st = PQresultStatus(r);
        if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || st == PGRES_COPY_IN) return r;
        const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        QString text = QString::fromUtf8(primary ? primary : PQerrorMessage(c_)).trimmed();
        PQclear(r);
        if (!what.isEmpty()) text += " (" + what + ")";
        throw DatabaseError(text);
    }

  private:
    PGconn* c_;
};

QByteArray script(const QString& name) {
    QFile f(kScripts + u'/' + name);
    if (!f.open(QIODevice::ReadOnly)) throw DatabaseError("cannot read the server script " + name);
    return f.readAll();
}

// Sorted by name, so the file names alone decide the order in which scripts run.
QStringList scriptsIn(const QString& folder) {
    return QDir(kScripts + u'/' + folder).entryList({"*.sql"}, QDir::Files, QDir::Name);
}

// Doubles inner quotes, so a"b becomes "a""b". Quoting also keeps the case, which the server would
// otherwise fold to lower.
QString quotedIdentifier(const QString& name) {
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The database the settings name, created when it is missing. The character type must know
// accented letters (UTF-8), or upper, lower and the case-insensitive comparisons would not.
void ensureDatabase(const ConnectionSettings& s, QStringList& done) {
    try {
        Session probe(s);
        return;
    } catch (const DatabaseError&) {
        Session maintenance(s, QStringLiteral("postgres"));
        // The first connection can fail for other reasons than a missing database, such as a wrong
        // password. If the database is listed, nothing is created and the first error is thrown
        // again.
        if (!maintenance.rows("SELECT 1 FROM pg_database WHERE datname = $1", {s.dataBase}).isEmpty()) throw;
        QString last;
        // The name of a UTF-8 locale depends on the server's system, so each is tried until one is
        // accepted; when none is, only the last refusal is reported.
        for (const char* ctype : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
            try {
                // template0 is needed because the server refuses an encoding or locale that
                // differs from that of any other template. CREATE DATABASE cannot run inside a
                // transaction, so this comes before the BEGIN of installSchema.
                maintenance.exec(("CREATE DATABASE " + quotedIdentifier(s.dataBase) +
                                  " TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE '" + ctype +
                                  "'")
                                     .toUtf8());
                done << "Created the database " + s.dataBase + " (LC_CTYPE " + ctype + ")";
                return;
            } catch (const DatabaseError& e) {
                last = e.message();
            }
        }
        throw DatabaseError(last);
    }
}

}  // namespace

// Schema changes are transactional in PostgreSQL, so a failing script leaves the earlier schema as
// it was. A database just created by ensureDatabase stays, since that happened before the BEGIN.
QStringList installSchema(const ConnectionSettings& s) {
    QStringList done;
    ensureDatabase(s, done);
    Session db(s);
    db.exec("BEGIN");
    try {
        // Two installs at once would both apply the same step.
        db.exec("SELECT pg_advisory_xact_lock(hashtext('mototaxi schema'))");
        // Runs at every install, so it must tolerate being applied again, and it must come before
        // dbo.schema_version is read.
        db.exec(script("00_base.sql"), "00_base.sql");
        // Tests the behaviour rather than the locale's name: under the plain C character type the
        // accented capitals would stay unchanged.
        if (db.scalar("SELECT lower('ÁÇÉ') = 'áçé'") != "t")
            throw DatabaseError("the database " + s.dataBase + " has the character type " +
                                db.scalar("SELECT current_setting('lc_ctype')") +
                                ", which does not know accented letters; create it with LC_CTYPE 'C.UTF-8'");
        const auto applied = db.rows("SELECT name FROM dbo.schema_version");
        QSet<QString> have;
        for (const auto& row : applied) have << row[0];
        // Counts every shipped script, applied or not, so a step is the script's position by name:
        // with two of three applied, the third is recorded as 3. A new script must sort after the
        // old ones; placed between them it would get a number already recorded.
        int step = 0;
        for (const QString& name : scriptsIn("migrations")) {
            ++step;
            // A step is recognised by its file name, so renaming an applied script would run it
            // again.
            if (have.contains(name)) continue;
            // Set before each script, so a search_path changed by one script does not carry over
            // to the next; LOCAL ends it with the transaction.
            db.exec("SET LOCAL search_path = dbo, public");
            db.exec(script("migrations/" + name), name);
            db.rows("INSERT INTO dbo.schema_version (step, name) VALUES ($1, $2)",
                    {QString::number(step), name});
            done << "Applied " + name;
        }
        // These run at every install without being recorded, so each script must be able to
        // replace what it made before.
        for (const QString& name : scriptsIn("objects")) {
            db.exec("SET LOCAL search_path = dbo, public");
            db.exec(script("objects/" + name), name);
        }
        done << QString("Views, procedures and the operators' roles made again (%1 scripts)")
                    .arg(scriptsIn("objects").size());
        db.exec("COMMIT");
    } catch (...) {
        // Sent past exec, so that a failing ROLLBACK cannot throw and hide the error that led
        // here.
        PQclear(PQexec(db.handle(), "ROLLBACK"));
        throw;
    }
    return done;
}

SchemaState schemaState(const ConnectionSettings& s) {
    SchemaState state;
    state.shipped = scriptsIn("migrations");
    Session db(s);
    // to_regclass gives null for a missing table instead of an error, so a database without the
    // schema reports no applied steps.
    if (db.scalar("SELECT to_regclass('dbo.schema_version') IS NOT NULL") == "t")
        for (const auto& row : db.rows("SELECT name FROM dbo.schema_version ORDER BY step"))
            state.applied << row[0];
    return state;
}

namespace {

// A value of the embedded file as a field of COPY's text format.
void appendField(QByteArray& line, sqlite3_stmt* st, int column) {
    // In COPY's text format a tab ends a field, a newline ends a row and \N is null. An empty text
    // adds nothing to the line and so stays distinct from null.
    switch (sqlite3_column_type(st, column)) {
        case SQLITE_NULL:
            line += "\\N";
            return;
        case SQLITE_BLOB: {
            const QByteArray blob(static_cast<const char*>(sqlite3_column_blob(st, column)),
                                  sqlite3_column_bytes(st, column));
            // The server reads bytea as \x and hex digits, and COPY takes one backslash away, so
            // two are sent: the bytes 01 AB become \\x01ab.
            line += "\\\\x" + blob.toHex();
            return;
        }
        default: {
            // Numbers come through here too, turned into text by SQLite. The text is asked for
            // before its length, so that the length is that of the converted value.
            const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
            const int n = sqlite3_column_bytes(st, column);
            for (int i = 0; i < n; ++i) {
                // Going byte by byte is sound in UTF-8: the bytes of a multi-byte character are
                // all 0x80 or higher and never equal one of these four.
                switch (p[i]) {
                    case '\\':
                        line += "\\\\";
                        break;
                    case '\n':
                        line += "\\n";
                        break;
                    case '\r':
                        line += "\\r";
                        break;
                    case '\t':
                        line += "\\t";
                        break;
                    default:
                        line += p[i];
                }
            }
        }
    }
}

// A table's own indexes and foreign keys, set aside while a large load goes in: built once
// afterwards, they cost a fraction of keeping them up row by row.
struct SetAside {
    // Statements in the order they must run: indexes first, foreign keys last.
    QStringList recreate;
};

// Drops the table's foreign keys and free-standing indexes and returns the statements that bring
// them back. The definitions are read before anything is dropped. It needs an open transaction, or
// a failed load would leave the table without them.
SetAside setAside(Session& db, const QString& table) {
    SetAside out;
    const QString relation = "dbo." + table.toLower();
    for (const auto& row : db.rows("SELECT conname, pg_get_constraintdef(oid) FROM pg_constraint "
                                   "WHERE conrelid = $1::regclass AND contype = 'f'",
                                   {relation})) {
        db.exec(("ALTER TABLE " + relation + " DROP CONSTRAINT " + quotedIdentifier(row[0])).toUtf8());
        out.recreate << "ALTER TABLE " + relation + " ADD CONSTRAINT " + quotedIdentifier(row[0]) + " " +
                            row[1];
    }
    // Indexes that a constraint relies on are left in place: DROP INDEX refuses those behind a
    // primary key or unique constraint, and foreign keys of other tables may point at them.
    for (const auto& row :
         db.rows("SELECT i.indexname, i.indexdef FROM pg_indexes i WHERE i.schemaname = 'dbo' "
                 "AND i.tablename = $1 AND NOT EXISTS (SELECT 1 FROM pg_constraint c "
                 "WHERE c.conindid = ('dbo.' || quote_ident(i.indexname))::regclass)",
                 {table.toLower()})) {
        db.exec(("DROP INDEX dbo." + quotedIdentifier(row[0])).toUtf8());
        // Put in front of the foreign keys already listed: key F followed by indexes A and B gives
        // B, A, F.
        out.recreate.prepend(row[1]);
    }
    return out;
}

// Columns are named in the COPY in the order the source gives them, and field c of each row is
// read from the same position, so the server table's own column order does not matter.
void copyTable(Session& db, democopy::TableRows& rows) {
    QStringList columns;
    for (const democopy::ScratchColumn& c : rows.columns()) columns << c.name;
    // From here until the copy is ended the connection is in COPY mode and takes only row data.
    PQclear(
        db.checked(PQexec(db.handle(),
                          ("COPY dbo." + rows.table() + " (" + columns.join(", ") + ") FROM STDIN").toUtf8()),
                   rows.table()));
    QByteArray chunk;
    const auto flush = [&] {
        if (PQputCopyData(db.handle(), chunk.constData(), int(chunk.size())) != 1)
            throw DatabaseError(QString::fromUtf8(PQerrorMessage(db.handle())).trimmed());
        chunk.clear();
    };
    while (rows.next()) {
        for (int c = 0; c < columns.size(); ++c) {
            if (c) chunk += '\t';
            appendField(chunk, rows.statement(), c);
        }
        chunk += '\n';
        // Tested after each whole row, so a chunk can pass 1 MiB (1048576 bytes) by up to one row;
        // memory stays bounded however large the table is.
        if (chunk.size() > (1 << 20)) flush();
    }
    if (!chunk.isEmpty()) flush();
    // The null argument ends the copy normally; a text there would make the server abort it.
    if (PQputCopyEnd(db.handle(), nullptr) != 1)
        throw DatabaseError(QString::fromUtf8(PQerrorMessage(db.handle())).trimmed());
    // Rows the server refuses, for a bad value or a broken constraint, show up in this result and
    // not while sending. The loop after it reads until null, which marks the command as finished.
    PQclear(db.checked(PQgetResult(db.handle()), rows.table()));
    while (PGresult* rest = PQgetResult(db.handle())) PQclear(rest);
}

// COPY into each table, with its indexes and foreign keys set aside meanwhile.
class CopyTarget : public democopy::Target {
  public:
    explicit CopyTarget(Session& db) : db_(db) {}
    QString scalar(const QString& sql) override { return db_.scalar(sql.toUtf8()); }
    void execute(const QString& sql) override { db_.exec(sql.toUtf8()); }
    bool keepsFractionsOfSeconds() const override { return false; }  // timestamp(0)
    // The larger memory speeds up rebuilding indexes and foreign keys in load, and LOCAL drops it
    // again at the end of the transaction.
    void begin() override {
        db_.exec("BEGIN");
        db_.exec("SET LOCAL maintenance_work_mem = '256MB'");
    }
    void commit() override { db_.exec("COMMIT"); }
    void rollback() override { PQclear(PQexec(db_.handle(), "ROLLBACK")); }
    void load(democopy::TableRows& rows) override {
        // Must run between begin and commit: if a later step fails, the rollback is what restores
        // the dropped indexes and keys and the disabled triggers.
        const SetAside aside = setAside(db_, rows.table());
        // The file's rows are whole already, the counts its triggers kept included: the
        // server's triggers would count the orders a second time.
        const QByteArray relation = ("dbo." + rows.table()).toUtf8();
        db_.exec("ALTER TABLE " + relation + " DISABLE TRIGGER USER", rows.table());
        copyTable(db_, rows);
        db_.exec("ALTER TABLE " + relation + " ENABLE TRIGGER USER", rows.table());
        // Adding a foreign key checks the rows already present, so the tables it refers to must
        // have been loaded before this one.
        for (const QString& sql : aside.recreate) db_.exec(sql.toUtf8(), rows.table());
    }
    // Identity keys go on after the highest key copied.
    void finish(const QStringList&) override {
        // COPY with explicit keys does not move the sequences. With false as third argument the
        // value set is the next one given out: a highest key of 41 sets 42 and the next row gets
        // 42; an empty table starts at 1.
        for (const auto& row : db_.rows("SELECT table_name, column_name FROM information_schema.columns "
                                        "WHERE table_schema = 'dbo' AND is_identity = 'YES'"))
            db_.exec(("SELECT setval(pg_get_serial_sequence('dbo." + row[0] + "', '" + row[1] +
                      "'), coalesce((SELECT max(" + row[1] + ") FROM dbo." + row[0] + "), 0) + 1, false)")
                         .toUtf8());
    }

  private:
    // Borrowed, so the session must outlive the target.
    Session& db_;
};

}  // namespace

namespace {

// A CopyTarget that keeps its session alive itself, for callers that have none to lend.
class OwnedCopyTarget : public CopyTarget {
  public:
    // The base is built first and takes a reference to the session; moving the unique_ptr
    // afterwards leaves the session at the same address, so the reference stays valid.
    explicit OwnedCopyTarget(std::unique_ptr<Session> db) : CopyTarget(*db), owned_(std::move(db)) {}
    void commit() override {
        CopyTarget::commit();
        // The planner's figures for the new rows, as after the demo.
        PQclear(PQexec(owned_->handle(), "ANALYZE"));
    }

  private:
    std::unique_ptr<Session> owned_;
};

}  // namespace

namespace {

// The result includes the surrounding quotes, ready to be joined into a statement. Role statements
// accept no parameters for names, so this is how a login name gets into them.
QByteArray escapedIdentifier(PGconn* c, const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    char* quoted = PQescapeIdentifier(c, utf8.constData(), size_t(utf8.size()));
    if (!quoted) throw DatabaseError(QString::fromUtf8(PQerrorMessage(c)).trimmed());
    const QByteArray out(quoted);
    PQfreemem(quoted);
    return out;
}

}  // namespace

namespace {

// Whether the role exists, under the lock that keeps two commands (or two tests' databases on one
// server) from making the same login at once; refuses a role with rights of its own.
bool operatorRoleExists(Session& db, const QString& name) {
    // The lock is released when the transaction ends, so callers must already be inside
    // inTransaction; alone, the SELECT would let it go at once.
    db.exec("SELECT pg_advisory_xact_lock(hashtext('mototaxi operator logins'))");
    const auto existing =
        db.rows("SELECT rolsuper OR rolcreaterole OR rolcreatedb FROM pg_roles WHERE rolname = $1", {name});
    if (!existing.isEmpty() && existing[0][0] == "t")
        throw DatabaseError("the server role " + name + " has rights of its own; it cannot be an operator's login");
    return !existing.isEmpty();
}

template <typename Work>
void inTransaction(Session& db, Work work) {
    // COMMIT is inside the try, so a failure of the work or of the commit itself takes the same
    // path: roll back, then pass the error on.
    db.exec("BEGIN");
    try {
        work();
        db.exec("COMMIT");
    } catch (...) {
        PQclear(PQexec(db.handle(), "ROLLBACK"));
        throw;
    }
}

}  // namespace

void saveOperatorLogin(const ConnectionSettings& s, const QString& name, const QString& password, int level) {
    Session db(s);
    const QByteArray role = escapedIdentifier(db.handle(), name);
    inTransaction(db, [&] {
        // An existing login keeps LOGIN or NOLOGIN: a deactivated operator stays shut out.
        db.exec((operatorRoleExists(db, name) ? "ALTER ROLE " + role : "CREATE ROLE " + role + " LOGIN") +
                " NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS INHERIT");
        // Without a password a new role is still created, but with none stored, so password
        // authentication refuses it until one is set.
        if (!password.isEmpty()) {
            const QByteArray typed = password.toUtf8(), user = name.toUtf8();
            char* verifier = PQencryptPasswordConn(db.handle(), typed.constData(), user.constData(), "scram-sha-256");
            if (!verifier) throw DatabaseError(QString::fromUtf8(PQerrorMessage(db.handle())).trimmed());
            const QByteArray text(verifier);
            PQfreemem(verifier);
            // The server recognises a SCRAM verifier and stores it as it is. Its characters are
            // letters, digits and a few signs, with no quote or backslash, so it can stand between
            // plain quotes.
            db.exec("ALTER ROLE " + role + " PASSWORD '" + text + "'");
        }
        // Revoking all three first makes a change of level clean: going from 3 to 1 leaves only
        // mototaxi_nivel1. Revoking a membership the role lacks gives a warning, not an error.
        db.exec("REVOKE mototaxi_nivel1, mototaxi_nivel3, mototaxi_operador FROM " + role);
        db.exec("GRANT " + QByteArray(level == 3 ? "mototaxi_nivel3" : "mototaxi_nivel1") + " TO " + role);
    });
}

void dropOperatorLogin(const ConnectionSettings& s, const QString& name) {
    Session db(s);
    inTransaction(db, [&] {
        // The server refuses to drop a role that still owns objects or holds direct grants; that
        // error undoes the transaction and reaches the caller.
        if (operatorRoleExists(db, name)) db.exec("DROP ROLE " + escapedIdentifier(db.handle(), name));
    });
}

std::unique_ptr<democopy::Target> copyTarget(const ConnectionSettings& s) {
    return std::make_unique<OwnedCopyTarget>(std::make_unique<Session>(s));
}

void seedDemo(const ConnectionSettings& s, const db::DemoOptions& options) {
    Session db(s);
    // Uses the session of this function, which is still needed after the load.
    CopyTarget target(db);
    democopy::copyDemo(target, options);
    // VACUUM cannot run inside a transaction block, so the copy must have been committed by now.
    db.exec("VACUUM ANALYZE");
    // The load written out now rather than by a checkpoint in the middle of the first calls; a
    // login without the right to ask for one leaves it to the server.
    PQclear(PQexec(db.handle(), "CHECKPOINT"));
}

}  // namespace pg
