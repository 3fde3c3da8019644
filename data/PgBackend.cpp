// DriverName=PostgreSQL through libpq, chosen over Qt's QPSQL driver for what a switchboard needs
// of it: statements prepared once per text and kept for the session (a keystroke lookup never
// parses SQL again), the SQLSTATE of every failure, a dropped connection seen as such (so the
// next operation connects again by itself, never in the middle of a unit of work), and TLS as the
// settings ask (SSLMode, SSLRootCert; by default whenever the server offers it).
#include "data/PgBackend.h"

#include <libpq-fe.h>
#include <poll.h>

#include <QDeadlineTimer>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include "data/Errors.h"
#include "data/PgValues.h"
#include "db/Catalogue.h"
#include "db/Translate.h"

namespace {

QString firstLine(const char* text) {
    QString s = QString::fromUtf8(text ? text : "").trimmed();
    const qsizetype nl = s.indexOf(u'\n');
    return nl < 0 ? s : s.left(nl).trimmed();
}

// PQconnectdbParams with the error verbosity raised before the server answers: only then does the
// text of a refused connection carry the server's SQLSTATE ("FATAL:  28P01: ..."). The wait is
// connect_timeout's, which libpq enforces only when it connects by itself.
PGconn* connectTelling(const char* const* keys, const char* const* values) {
    PGconn* c = PQconnectStartParams(keys, values, 0);
    if (!c || PQstatus(c) == CONNECTION_BAD) return c;
    PQsetErrorVerbosity(c, PQERRORS_VERBOSE);
    const QDeadlineTimer deadline(std::chrono::seconds(10));
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    while (state != PGRES_POLLING_OK && state != PGRES_POLLING_FAILED) {
        pollfd p{PQsocket(c), short(state == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        const int ready = ::poll(&p, 1, int(std::max<qint64>(0, deadline.remainingTime())));
        if (ready == 0) {
            PQfinish(c);
            throw DatabaseError(DatabaseFailure::Unreachable, QStringLiteral("timeout expired"));
        }
        state = PQconnectPoll(c);
    }
    PQsetErrorVerbosity(c, PQERRORS_DEFAULT);
    return c;
}

}  // namespace

namespace pg {

PGconn* connectSession(const ConnectionSettings& s, const QString& database) {
    QString error;
    const ServerAddress at = ServerAddress::parse(s.hostName, &error);
    if (!error.isEmpty()) throw DatabaseError(error);
    if (!at.instance.isEmpty())
        throw DatabaseError("HostName '" + s.hostName +
                            "' names a SQL Server instance; PostgreSQL takes host or host:port");
    // An IPv6 address with a port is written in brackets, "[2001:db8::1]:5432".
    QString hostText = at.host;
    if (hostText.startsWith(u'[') && hostText.endsWith(u']')) hostText = hostText.mid(1, hostText.size() - 2);
    const QByteArray host = hostText.toUtf8(), port = at.port ? QByteArray::number(at.port) : QByteArray(),
                     db = (database.isEmpty() ? s.dataBase : database).toUtf8(), user = s.userName.toUtf8(),
                     password = s.password.toUtf8(), sslMode = s.sslMode.toUtf8(),
                     rootCert = s.sslRootCert.toUtf8();
    const char* keys[] = {"host",
                          "port",
                          "dbname",
                          "user",
                          "password",
                          "sslmode",
                          "sslrootcert",
                          "connect_timeout",
                          "application_name",
                          "client_encoding",
                          "keepalives_idle",
                          "options",
                          nullptr};
    const char* values[] = {
        host.constData(),
        port.isEmpty() ? nullptr : port.constData(),
        db.constData(),
        user.constData(),
        password.constData(),
        sslMode.isEmpty() ? "prefer" : sslMode.constData(),
        rootCert.isEmpty() ? nullptr : rootCert.constData(),
        "10",
        "mototaxi",
        "UTF8",
        "30",
        "-c search_path=dbo,public -c DateStyle=ISO,YMD "
        "-c default_transaction_isolation=read\\ committed -c client_min_messages=warning",
        nullptr};
    PGconn* c = connectTelling(keys, values);
    if (!c || PQstatus(c) != CONNECTION_OK) {
        QString text = c ? firstLine(PQerrorMessage(c)) : QStringLiteral("out of memory");
        PQfinish(c);
        // A refused login told as such, also in the server's language: by its SQLSTATE.
        static const QRegularExpression code(R"(\b(?=[0-9A-Z]{0,4}[0-9])([0-9A-Z]{5}):\s+)");
        const QRegularExpressionMatch m = code.match(text);
        DatabaseFailure failure = DatabaseFailure::Unreachable;
        if (m.hasMatch()) {
            if (failureFromSqlState(m.captured(1)) == DatabaseFailure::LoginRefused)
                failure = DatabaseFailure::LoginRefused;
            text.remove(m.capturedStart(), m.capturedLength());
        }
        throw DatabaseError(failure, text);
    }
    PQsetNoticeProcessor(
        c, [](void*, const char*) {}, nullptr);  // nothing goes to a log
    return c;
}

}  // namespace pg

namespace {

using namespace pg;

// The reply of a failed statement, as libpq gives it.
struct Failure {
    QString sqlState;  // five characters; empty when the connection itself failed
    QString message;   // the server's or libpq's first line
    bool connectionLost = false;
};

class PgBackend : public Backend {
  public:
    explicit PgBackend(ConnectionSettings s) : s_(std::move(s)) {}
    ~PgBackend() override { close(); }

    void open() override {
        connectNow();
        open_ = true;
    }
    void close() override {
        drop();
        open_ = false;
        inTransaction_ = false;
    }
    bool isOpen() const override { return open_; }

    db::ResultSet send(const QString& text, const QVector<QVariant>& values) override {
        startStatement();
        const Planned p = plan(text, values);
        db::ResultSet rs = execute(p.sql, p.values, p.typed, p.spelling);
        static const QRegularExpression insert(R"(^\s*insert\s+into\s+(?:(?:sa\.)?dbo\.)?([A-Za-z_]\w*))",
                                               QRegularExpression::CaseInsensitiveOption);
        if (const QRegularExpressionMatch m = insert.match(text); m.hasMatch()) lastInsertTable_ = m.captured(1);
        return rs;
    }

    // Reads sent in one pipeline: every statement, then one sync, and the replies of all in one
    // round trip (bench_pg_remote, remote_new_call_20ms_ms). Inside a unit of work, or for a text
    // prepared before whose objects have changed since, one after another as send does.
    QVector<db::ResultSet> sendTogether(const QVector<Statement>& statements) override {
        startStatement();
        if (inTransaction_ || statements.size() < 2) return Backend::sendTogether(statements);
        makeRoomFor(statements.size());
        QVector<Prepared> prepared;
        QVector<QVector<WireValue>> wires;
        for (const Statement& s : statements) {
            const Planned p = plan(s.text, s.values);
            QVector<WireValue> wire;
            QVector<Oid> types;
            for (const QVariant& v : p.values) {
                wire.push_back(wireValue(v, p.typed));
                types << wire.back().type;
            }
            prepared << prepare(p.sql, types, p.spelling);  // a copy: the cache may grow meanwhile
            wires << wire;
        }
        QVector<PGresult*> replies = pipeline(prepared, wires);
        const auto failed = [](PGresult* r) {
            const ExecStatusType st = PQresultStatus(r);
            return st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK;
        };
        const auto firstFailed = std::find_if(replies.begin(), replies.end(), failed);
        if (firstFailed != replies.end()) {
            PGresult* failure = *firstFailed;
            const bool changed = failure && PQresultStatus(failure) == PGRES_FATAL_ERROR &&
                                 qstrcmp(PQresultErrorField(failure, PG_DIAG_SQLSTATE), "0A000") == 0;
            for (PGresult* r : replies)
                if (r != failure) PQclear(r);
            if (!changed) fail(failure);
            PQclear(failure);
            return Backend::sendTogether(statements);  // each prepared again as send does
        }
        QVector<db::ResultSet> results;
        for (qsizetype i = 0; i < replies.size(); ++i) results << result(prepared[i], replies[i]);
        return results;
    }

    db::ResultSet sendProcedure(const QString& name,
                                const QVector<QPair<QString, QVariant>>& params) override {
        startStatement();
        QVector<QVariant> args;
        for (const auto& p : params)
            if (p.first.compare("@RETURN_VALUE", Qt::CaseInsensitive) != 0) args << p.second;
        return execute(db::postgresCallText(name, int(args.size())), args, false, db::findServerObject(name));
    }

    void beginTransaction() override {
        startStatement();
        command("BEGIN");
        inTransaction_ = true;
    }
    void commit() override {
        // Whatever the reply, the unit of work is over: committed, or undone by the server.
        inTransaction_ = false;
        if (!conn_) throw lostInTransaction();
        command("COMMIT");
    }
    void runScript(const QString& text) override {
        startStatement();
        const QByteArray sql = text.toUtf8();
        PGresult* r = PQexec(conn_, sql.constData());
        const ExecStatusType st = PQresultStatus(r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) fail(r);
        PQclear(r);
    }
    void rollback() override {
        inTransaction_ = false;
        if (conn_ && PQstatus(conn_) == CONNECTION_OK) PQclear(PQexec(conn_, "ROLLBACK"));
    }
    // The session's own last identity: another seat's newer row never answers for this one. It is
    // the key the table of the session's last insert took (currval of its identity), not
    // lastval(): the server's triggers write rows of their own (the history) after the insert. A
    // session that has inserted nothing yet has no key to tell; inside a unit of work a refusal
    // must not abort the unit, so it is asked under a savepoint there.
    QVariant lastInsertId() override {
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK || lastInsertTable_.isEmpty()) return {};
        if (inTransaction_) PQclear(PQexec(conn_, "SAVEPOINT mototaxi_lastval"));
        const QByteArray table = lastInsertTable_.toLower().toUtf8();
        const char* value = table.constData();
        PGresult* r = PQexecParams(
            conn_,
            "SELECT currval(pg_get_serial_sequence(c.oid::regclass::text, a.attname)) FROM pg_class c "
            "JOIN pg_namespace n ON n.oid = c.relnamespace AND n.nspname = 'dbo' "
            "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attidentity <> '' WHERE c.relname = $1",
            1, nullptr, &value, nullptr, nullptr, 0);
        QVariant id;
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 && !PQgetisnull(r, 0, 0))
            id = QByteArray(PQgetvalue(r, 0, 0)).toLongLong();
        PQclear(r);
        if (inTransaction_)
            PQclear(PQexec(conn_, id.isNull() ? "ROLLBACK TO SAVEPOINT mototaxi_lastval"
                                              : "RELEASE SAVEPOINT mototaxi_lastval"));
        return id;
    }

  private:
    struct Prepared {
        QByteArray name;
        QVector<Oid> paramTypes;  // as the server took them
        QVector<db::ResultColumn> columns;
        QVector<Oid> types;
        QVector<int> kept;  // result fields that become columns (a void function's is not one)
    };

    void connectNow() {
        PGconn* c = pg::connectSession(s_);
        serverGone_ = false;
        PQsetNoticeReceiver(c, noticeReceiver, &serverGone_);
        conn_ = c;
        lastInsertTable_.clear();
        // Times the server stamps are the office's wall clock, as the program's date texts are.
        const QByteArray zone = QTimeZone::systemTimeZoneId();
        const char* zoneValue = zone.constData();
        if (!zone.isEmpty())
            PQclear(PQexecParams(conn_, "SELECT set_config('TimeZone', $1, false)", 1, nullptr, &zoneValue,
                                 nullptr, nullptr, 0));
        loadProcedureNames();
    }

    void loadProcedureNames() {
        procedures_.clear();
        PGresult* r =
            PQexec(conn_,
                   "SELECT upper(p.proname) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                   "WHERE n.nspname = 'dbo'");
        if (PQresultStatus(r) == PGRES_TUPLES_OK)
            for (int i = 0; i < PQntuples(r); ++i) procedures_.insert(QString::fromUtf8(PQgetvalue(r, i, 0)));
        PQclear(r);
        translations_.clear();
        texts_.clear();
    }

    void drop() {
        if (conn_) PQfinish(conn_);
        conn_ = nullptr;
        prepared_.clear();
    }

    DatabaseError lostInTransaction() const {
        return DatabaseError(DatabaseFailure::Unreachable,
                             QStringLiteral("server closed the connection unexpectedly"));
    }

    // Between units of work a connection the server has closed (a restart, an idle timeout) is
    // opened again before anything is sent; inside one, the unit fails whole.
    void startStatement() {
        if (!open_) throw DatabaseError(QStringLiteral("connection is closed"));
        if (inTransaction_) {
            if (!conn_) throw lostInTransaction();
            return;
        }
        if (conn_ && !alive()) drop();
        if (!conn_) connectNow();
    }

    // An idle connection hears from the server only when it goes away: a FATAL message (an
    // administrator's command, a shutdown), then the end of the stream.
    bool alive() {
        for (int i = 0; i < 4; ++i) {
            pollfd p{PQsocket(conn_), POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0) break;
            if (PQconsumeInput(conn_) == 0) return false;
            PQisBusy(conn_);  // hands what arrived to the notice receiver
            if (serverGone_ || PQstatus(conn_) != CONNECTION_OK) return false;
        }
        return !serverGone_ && PQstatus(conn_) == CONNECTION_OK;
    }

    static void noticeReceiver(void* gone, const PGresult* r) {
        const char* severity = PQresultErrorField(r, PG_DIAG_SEVERITY_NONLOCALIZED);
        if (severity && (qstrcmp(severity, "FATAL") == 0 || qstrcmp(severity, "PANIC") == 0))
            *static_cast<bool*>(gone) = true;
    }

    // A statement's translation, and the catalogue view it reads, if any: the server folds the
    // names of a view's columns to lower case, and the program shows them as the catalogue
    // spells them.
    struct Translation {
        db::TranslatedText text;
        const db::ServerObject* view = nullptr;
    };

    // What the server is sent for a statement of the program: its text, values, whether they
    // go typed, and the catalogue object that spells the result's columns.
    struct Planned {
        QString sql;
        QVector<QVariant> values;
        bool typed = true;
        const db::ServerObject* spelling = nullptr;
    };

    Planned plan(const QString& text, const QVector<QVariant>& values) {
        const Translation& tr = translation(text);
        const db::TranslatedText& t = tr.text;
        if (t.markerCount != values.size())
            throw DatabaseError(QString("statement has %1 parameter marker(s), %2 value(s) given")
                                    .arg(t.markerCount)
                                    .arg(values.size()));
        if (t.isProcedure) {
            QVector<QVariant> args;
            for (int i = 0; i < t.call.markerIndex.size(); ++i)
                args << (t.call.markerIndex[i] >= 0 ? values[t.call.markerIndex[i]] : t.call.literal[i]);
            return {db::postgresCallText(t.call.name, int(args.size())), args, false,
                    db::findServerObject(t.call.name)};
        }
        const QString key = text + QChar(0) + QString::number(t.likeSignature(values));
        auto it = texts_.find(key);
        if (it == texts_.end()) {
            if (texts_.size() > 2048) texts_.clear();
            it = texts_.insert(key, t.postgresText(values));
        }
        return {*it, values, true, tr.view};
    }

    const Translation& translation(const QString& tsql) {
        auto it = translations_.find(tsql);
        if (it == translations_.end()) {
            if (translations_.size() > 2048) translations_.clear();
            const auto isProc = [this](const QString& name) { return procedures_.contains(name.toUpper()); };
            Translation t;
            try {
                t.text = db::translate(tsql, isProc);
            } catch (const std::exception& e) {
                throw DatabaseError(QString::fromUtf8(e.what()));
            }
            static const QRegularExpression from(R"(\bfrom\s+(?:(?:sa\.)?dbo\.)?([A-Za-z_]\w*))",
                                                 QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch m = from.match(tsql);
            if (m.hasMatch()) {
                const db::ServerObject* o = db::findServerObject(m.captured(1));
                if (o && o->isView()) t.view = o;
            }
            it = translations_.insert(tsql, t);
        }
        return *it;
    }

    [[noreturn]] void fail(PGresult* r) {
        Failure f;
        f.sqlState = QString::fromLatin1(r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr);
        const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        // The server's own text as it stands (a procedure's refusal may end in a blank).
        f.message = primary ? QString::fromUtf8(primary) : firstLine(PQerrorMessage(conn_));
        PQclear(r);
        f.connectionLost = PQstatus(conn_) != CONNECTION_OK;
        if (f.connectionLost) drop();
        throw DatabaseError(failure(f), f.message);
    }

    // The operator is told as for the same failure of the embedded engine. A procedure's own
    // refusal (RAISE, SQLSTATE P0001) is shown in its own words.
    static DatabaseFailure failure(const Failure& f) {
        if (f.connectionLost) return DatabaseFailure::Unreachable;
        if (f.sqlState == QLatin1String("P0001")) return DatabaseFailure::Unclassified;
        return f.sqlState.isEmpty() ? DatabaseFailure::Other : failureFromSqlState(f.sqlState);
    }

    void command(const char* sql) {
        PGresult* r = PQexec(conn_, sql);
        if (PQresultStatus(r) != PGRES_COMMAND_OK) fail(r);
        PQclear(r);
    }

    static QString preparedKey(const QString& sql, const QVector<Oid>& types) {
        QString key = sql;
        for (Oid t : types) key += u',' + QString::number(t);
        return key;
    }

    void forget(const QString& sql, const QVector<Oid>& types) {
        const auto it = prepared_.find(preparedKey(sql, types));
        if (it == prepared_.end()) return;
        PQclear(PQexec(conn_, ("DEALLOCATE " + it->name).constData()));
        prepared_.erase(it);
    }

    // The statement prepared and described in one round trip, not two: a seat across a network
    // meets every statement of its start-up for the first time (bench_pg_remote,
    // remote_start_to_ready_20ms_ms). The results of both, either null when the link failed.
    std::pair<PGresult*, PGresult*> prepareAndDescribe(const QByteArray& name, const QByteArray& text,
                                                       const QVector<Oid>& types) {
        if (PQenterPipelineMode(conn_) != 1) return {nullptr, nullptr};
        PGresult* prepared = nullptr;
        PGresult* described = nullptr;
        if (PQsendPrepare(conn_, name.constData(), text.constData(), int(types.size()), types.constData()) == 1 &&
            PQsendDescribePrepared(conn_, name.constData()) == 1 && PQpipelineSync(conn_) == 1) {
            // Each request's result is followed by a null; the sync's own result ends the pipeline.
            const auto next = [this] {
                PGresult* r = PQgetResult(conn_);
                if (r) PQclear(PQgetResult(conn_));
                return r;
            };
            prepared = next();
            described = prepared ? next() : nullptr;
            while (PGresult* rest = PQgetResult(conn_)) {
                const bool synced = PQresultStatus(rest) == PGRES_PIPELINE_SYNC;
                PQclear(rest);
                if (synced) break;
            }
        }
        PQexitPipelineMode(conn_);
        return {prepared, described};
    }

    // A program with ever new texts: the cache starts again (never while statements prepared for
    // one pipeline wait to be sent).
    void makeRoomFor(qsizetype statements) {
        if (prepared_.size() + statements <= 1001) return;
        command("DEALLOCATE ALL");
        prepared_.clear();
    }

    Prepared& prepare(const QString& sql, const QVector<Oid>& types, const db::ServerObject* spelling) {
        const QString key = preparedKey(sql, types);
        auto it = prepared_.find(key);
        if (it != prepared_.end()) return *it;
        makeRoomFor(1);
        Prepared p;
        p.name = "mt" + QByteArray::number(++statements_);
        const QByteArray text = sql.toUtf8();
        auto [prepared, r] = prepareAndDescribe(p.name, text, types);
        if (PQresultStatus(prepared) != PGRES_COMMAND_OK) {
            PQclear(r);
            fail(prepared);
        }
        PQclear(prepared);
        if (PQresultStatus(r) != PGRES_COMMAND_OK) fail(r);
        for (int i = 0; i < PQnparams(r); ++i) p.paramTypes << PQparamtype(r, i);
        describe(p, r, spelling);
        PQclear(r);
        return *prepared_.insert(key, p);
    }

    db::ResultSet execute(const QString& sql, const QVector<QVariant>& values, bool typed,
                          const db::ServerObject* spelling) {
        QVector<WireValue> wire;
        wire.reserve(values.size());
        QVector<Oid> types;
        for (const QVariant& v : values) {
            wire.push_back(wireValue(v, typed));
            types << wire.back().type;
        }
        for (int attempt = 0;; ++attempt) {
            Prepared& p = prepare(sql, types, spelling);
            PGresult* r = executePrepared(p, wire);
            // The objects changed under a statement prepared before (a new release installed while
            // the seats work): nothing ran, so it is prepared again and sent once more.
            if (attempt == 0 && !inTransaction_ && PQresultStatus(r) == PGRES_FATAL_ERROR &&
                qstrcmp(PQresultErrorField(r, PG_DIAG_SQLSTATE), "0A000") == 0) {
                PQclear(r);
                forget(sql, types);
                continue;
            }
            return result(p, r);
        }
    }

    // The values as the prepared statement takes them: an untyped number where the server
    // inferred an integer goes as one.
    static void fitToPrepared(const Prepared& p, QVector<WireValue>& wire, QVector<const char*>& texts,
                              QVector<int>& lengths) {
        for (int i = 0; i < wire.size() && i < p.paramTypes.size(); ++i) {
            const Oid inferred = p.paramTypes[i];
            if (!wire[i].null && wire[i].type == 0 && isIntegerType(inferred)) asServerInteger(wire[i]);
        }
        for (const WireValue& w : wire) {
            texts << (w.null ? nullptr : w.text.constData());
            lengths << int(w.text.size());
        }
    }

    PGresult* executePrepared(const Prepared& p, QVector<WireValue> wire) {
        QVector<const char*> texts;
        QVector<int> lengths;
        fitToPrepared(p, wire, texts, lengths);
        return PQexecPrepared(conn_, p.name.constData(), int(wire.size()), texts.constData(),
                              lengths.constData(), nullptr, 0);
    }

    // Each prepared statement executed in one pipeline; a reply per statement, in order (null
    // where the link failed, PGRES_PIPELINE_ABORTED after one that failed).
    QVector<PGresult*> pipeline(const QVector<Prepared>& prepared, QVector<QVector<WireValue>>& wires) {
        QVector<PGresult*> replies(prepared.size(), nullptr);
        if (PQenterPipelineMode(conn_) != 1) return replies;
        bool sent = true;
        for (qsizetype i = 0; sent && i < prepared.size(); ++i) {
            QVector<const char*> texts;
            QVector<int> lengths;
            fitToPrepared(prepared[i], wires[i], texts, lengths);
            sent = PQsendQueryPrepared(conn_, prepared[i].name.constData(), int(wires[i].size()),
                                       texts.constData(), lengths.constData(), nullptr, 0) == 1;
        }
        if (sent && PQpipelineSync(conn_) == 1) {
            for (PGresult*& reply : replies) {
                reply = PQgetResult(conn_);
                if (!reply) break;
                PQclear(PQgetResult(conn_));  // the null that ends each statement's replies
            }
            while (PGresult* rest = PQgetResult(conn_)) {
                const bool synced = PQresultStatus(rest) == PGRES_PIPELINE_SYNC;
                PQclear(rest);
                if (synced) break;
            }
        }
        PQexitPipelineMode(conn_);
        return replies;
    }

    db::ResultSet result(const Prepared& p, PGresult* r) {
        const ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) fail(r);
        db::ResultSet rs;
        rs.columns = p.columns;
        const int rows = PQntuples(r);
        rs.rows.reserve(rows);
        for (int i = 0; i < rows; ++i) {
            QVector<QVariant> row(p.kept.size());
            for (int c = 0; c < p.kept.size(); ++c) {
                const int f = p.kept[c];
                if (!PQgetisnull(r, i, f))
                    row[c] = readValue(PQgetvalue(r, i, f), PQgetlength(r, i, f), p.types[c]);
            }
            rs.rows.push_back(std::move(row));
        }
        // A call of a procedure that only writes answers one row of its void result: no rows.
        if (p.kept.isEmpty()) rs.rows.clear();
        const char* affected = PQcmdTuples(r);
        rs.rowsAffected = affected && *affected ? QByteArray(affected).toLongLong() : 0;
        PQclear(r);
        return rs;
    }

    static void describe(Prepared& p, PGresult* r, const db::ServerObject* spelling) {
        for (int f = 0; f < PQnfields(r); ++f) {
            const Oid type = PQftype(r, f);
            if (type == kVoid) continue;
            QString name = QString::fromUtf8(PQfname(r, f));
            if (spelling)
                for (const db::ResultColumn& c : spelling->columns)
                    if (c.name.compare(name, Qt::CaseInsensitive) == 0) name = c.name;
            p.kept << f;
            p.types << type;
            p.columns.push_back({name, columnType(type)});
        }
    }

    ConnectionSettings s_;
    PGconn* conn_ = nullptr;
    bool open_ = false;
    bool inTransaction_ = false;
    bool serverGone_ = false;
    quint64 statements_ = 0;
    QHash<QString, Prepared> prepared_;
    QHash<QString, Translation> translations_;
    QHash<QString, QString> texts_;
    QSet<QString> procedures_;
    QString lastInsertTable_;  // of the session's last insert statement
};

}  // namespace

std::unique_ptr<Backend> makePostgresBackend(const ConnectionSettings& settings) {
    return std::make_unique<PgBackend>(settings);
}
