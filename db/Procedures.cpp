/*
 * Runs a named procedure as one atomic unit on the embedded SQLite server. callProcedure looks the
 * name up in the registry, converts the given arguments to the declared types, opens a transaction
 * or savepoint, hands the body a ProcContext and, after the commit, shapes the rows to the
 * declared columns. The registry fills itself on first use from the registration functions. A
 * ProcContext lends the body its arguments and the connection; in a read-only call outside a
 * transaction it can also spread tasks over further connections, which it gives back when it is
 * destroyed.
 */
#include "db/Procedures.h"

#include <QDateTime>
#include <exception>
#include <memory>
#include <thread>

#include "db/EmbeddedServer.h"
#include "db/Error.h"
#include "db/Functions.h"

#include <sqlite3.h>

namespace db {

// An index outside the list gives a shared null, which the typed readers below turn into 0 or
// empty text. The reference leads into the argument list or to that static, never to a temporary.
const QVariant& ProcContext::arg(int i) const {
    static const QVariant null;
    return i >= 0 && i < args_.size() ? args_[i] : null;
}
qint64 ProcContext::integer(int i) const { return arg(i).toLongLong(); }
double ProcContext::number(int i) const { return arg(i).toDouble(); }
QString ProcContext::text(int i) const { return arg(i).toString(); }
QString ProcContext::moment(int i) const { return isNull(i) ? QString() : storedMomentFromYdm(text(i)); }
ResultSet ProcContext::query(const QString& sql, const QVector<QVariant>& values) { return server_.exec(sql, values); }
qint64 ProcContext::execute(const QString& sql, const QVector<QVariant>& values) {
    return server_.exec(sql, values).rowsAffected;
}
// SQLite keeps this value per connection, so read it before another insert runs on the same one.
qint64 ProcContext::lastInsertId() const { return sqlite3_last_insert_rowid(server_.handle()); }

ProcContext::~ProcContext() {
    for (EmbeddedServer* reader : readers_) EmbeddedServer::endRead(*reader);
}

// The first request that gets past the test settles the readers for the whole call; a later,
// larger one changes nothing. The flags follow the number of readers obtained, not the number
// asked for.
void ProcContext::readElsewhere(int readers) {
    if (!mayReadElsewhere_ || readersAsked_) return;
    readersAsked_ = true;
    readers_ = server_.beginReadsLikeThis(readers);
    reading_.assign(readers_.size(), false);
}

void ProcContext::together(const std::vector<Task>& tasks) {
    if (tasks.empty()) return;
    readElsewhere(int(tasks.size()) - 1);
    // One task stays on this thread, so four tasks take at most three readers. A reader marked
    // busy belongs to an outer together() whose first task is making this call.
    std::vector<size_t> free;  // the readers these tasks take
    for (size_t r = 0; r < readers_.size() && free.size() + 1 < tasks.size(); ++r)
        if (!reading_[r]) free.push_back(r);
    const size_t elsewhere = free.size();
    std::vector<std::unique_ptr<ProcContext>> contexts;
    std::vector<std::exception_ptr> errors(tasks.size());
    std::vector<std::thread> threads;
    threads.reserve(elsewhere);
    for (size_t i = 0; i < elsewhere; ++i) {
        // Each context sits behind a unique_ptr, so the reference a running thread holds stays
        // good when the vector grows. It is built without leave to read elsewhere, so a together()
        // inside such a task runs its tasks in turn.
        contexts.push_back(std::make_unique<ProcContext>(*readers_[free[i]], args_));
        try {
            threads.emplace_back([&tasks, &errors, &context = *contexts.back(), i] {
                try {
                    tasks[i + 1](context);
                } catch (...) {
                    // An exception leaving a thread's function would end the program, so it is
                    // kept in the task's own slot, which no other thread writes.
                    errors[i + 1] = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            break;  // no thread to be had: the rest run here
        }
        reading_[free[i]] = true;
    }
    try {
        tasks[0](*this);
        // Tasks 1 to threads.size() have threads; the rest run here. With five tasks and two
        // threads, this thread runs 0, 3 and 4. An exception here skips those of its own still to
        // run.
        for (size_t i = threads.size() + 1; i < tasks.size(); ++i) tasks[i](*this);
    } catch (...) {
        errors[0] = std::current_exception();
    }
    // The threads use locals of this function, and destroying a joinable std::thread terminates
    // the program, so they are joined before anything is rethrown.
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < threads.size(); ++i) reading_[free[i]] = false;
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
}

ProcedureRegistry& ProcedureRegistry::instance() {
    // C++ makes this initialisation thread-safe. If a registration throws, the next call starts it
    // again.
    static ProcedureRegistry registry;
    return registry;
}

ProcedureRegistry::ProcedureRegistry() {
    registerStartupProcedures(*this);
    registerDispatchProcedures(*this);
    registerRegistryProcedures(*this);
    registerRadioProcedures(*this);
    registerFinanceProcedures(*this);
    registerReportProcedures(*this);
    registerCourierRegistryProcedures(*this);
    registerRadioRegistryProcedures(*this);
    registerOperatorProcedures(*this);
    registerFareProcedures(*this);
    registerStreetRegistryProcedures(*this);
    registerListProcedures(*this);
    registerAgendaProcedures(*this);
    registerOrderChangeProcedures(*this);
    registerHistoryProcedures(*this);
}

void ProcedureRegistry::add(const char* name, ProcedureBody body) {
    const ServerObject* declared = findServerObject(QString::fromLatin1(name));
    if (!declared || declared->isView())
        throw Error(QString("stand-in %1 is not a procedure of the catalogue").arg(QString::fromLatin1(name)));
    add(*declared, std::move(body));
}

void ProcedureRegistry::add(const ServerObject& declared, ProcedureBody body) {
    const QString key = declared.name.toUpper();
    if (byUpperName_.contains(key)) throw Error("stand-in " + declared.name + " registered twice");
    byUpperName_.insert(key, {declared.name, declared.params, declared.columns, declared.writes, std::move(body)});
}

QStringList ProcedureRegistry::missing() const {
    QStringList out;
    for (const ServerObject& o : catalogue())
        if (!o.isView() && !byUpperName_.contains(o.name.toUpper())) out << o.name;
    return out;
}

// The pointer leads into the hash, so it holds only while nothing more is added; callProcedure
// keeps using it after the body has run.
const ProcedureDef* ProcedureRegistry::find(const QString& name) const {
    auto it = byUpperName_.constFind(name.toUpper());
    return it == byUpperName_.constEnd() ? nullptr : &*it;
}

namespace {

// Null stays null whatever the declared type. For integer and boolean parameters fractions are cut
// towards zero, so 12.7 and the text "12.7" both arrive as 12. Text that is no number, the empty
// text included, throws for the numeric types.
QVariant convertArgument(const QString& proc, const ProcParam& p, const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    switch (p.type) {
        case ColumnType::Integer:
        case ColumnType::Bool: {
            if (v.typeId() == QMetaType::Double) return qlonglong(v.toDouble());
            if (v.typeId() == QMetaType::Bool) return qlonglong(v.toBool() ? 1 : 0);
            bool ok = false;
            // Whole numbers are tried first because a double cannot hold every integer above 2^53
            // exactly.
            const qlonglong i = v.toString().trimmed().toLongLong(&ok);
            if (!ok) {
                const double d = v.toString().trimmed().toDouble(&ok);
                if (ok) return qlonglong(d);
                throw Error(QString("Error converting data type varchar to int (procedure %1, parameter %2).")
                                .arg(proc, p.name));
            }
            return i;
        }
        case ColumnType::Money:
        case ColumnType::Float: {
            bool ok = false;
            // A decimal comma is accepted: "12,50" gives 12.5. With a thousands point as well,
            // "1.234,50" becomes "1.234.50" and is refused.
            const double d = v.toString().trimmed().replace(u',', u'.').toDouble(&ok);
            if (!ok)
                throw Error(QString("Error converting data type varchar to numeric (procedure %1, parameter %2).")
                                .arg(proc, p.name));
            return d;
        }
        case ColumnType::DateTime:
            // Date-times travel as year/day/month text; a date-time value is written the same way.
            if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString("yyyy/dd/MM HH:mm:ss");
            return v.toString();
        default:
            return v.toString();
    }
}

// After a failed call: its writes undone, the error that ended it kept. On a full disk or an I/O
// error SQLite has already rolled back the whole transaction, savepoint included; the cleanup
// then has nothing left to undo, and its own failure would only hide the first error.
void undoCall(EmbeddedServer& server, bool nested) {
    if (!server.inTransaction()) return;
    try {
        if (nested) {
            server.exec("ROLLBACK TO proc", {});
            // ROLLBACK TO undoes the writes but leaves the savepoint open; releasing it lets the
            // client's transaction go on as before the call.
            server.exec("RELEASE proc", {});
        } else {
            server.exec("ROLLBACK", {});
        }
    } catch (const Error&) {
    }
}

}  // namespace

ResultSet EmbeddedServer::callProcedure(const QString& name, const QVector<QVariant>& given) {
    const ProcedureDef* def = ProcedureRegistry::instance().find(name);
    if (!def) throw Error(QString("Could not find stored procedure '%1'.").arg(name));
    if (given.size() > def->params.size())
        throw Error(QString("Procedure or function %1 has too many arguments specified.").arg(def->name));
    // Arguments the caller left out at the end stay null. Conversion can throw, and does so before
    // a transaction is open, so there is nothing to undo.
    QVector<QVariant> args(def->params.size());
    for (int i = 0; i < given.size(); ++i) args[i] = convertArgument(def->name, def->params[i], given[i]);

    // One transaction per call; inside a client transaction a savepoint keeps it atomic.
    const bool nested = inTransaction();
    // BEGIN IMMEDIATE takes SQLite's write lock at once instead of at the first write. The fixed
    // savepoint name may repeat when calls nest, since RELEASE and ROLLBACK TO act on the
    // innermost one.
    exec(nested ? QString("SAVEPOINT proc") : QString(def->writes ? "BEGIN IMMEDIATE" : "BEGIN"), {});
    ResultSet rs;
    try {
        // Other connections cannot see uncommitted changes, so only a read-only call outside a
        // client transaction may read through them.
        ProcContext ctx(*this, args, !nested && !def->writes);
        rs.rows = def->body(ctx);
        // Inside the try, so that a failed commit is undone too. On an exception ctx is destroyed,
        // ending its readers, before the handler rolls back.
        exec(nested ? QString("RELEASE proc") : QString("COMMIT"), {});
    } catch (...) {
        undoCall(*this, nested);
        throw;
    }
    rs.columns = def->columns;
    // Gives every row the declared width, which the loop below needs to index by column.
    rs.rows.resizeRows(rs.columns.size());
    for (int c = 0; c < rs.columns.size(); ++c) {
        if (rs.columns[c].type != ColumnType::DateTime) continue;
        for (qsizetype r = 0; r < rs.rows.size(); ++r)
            if (rs.rows.isString(r, c)) {
                const QDateTime dt = QDateTime::fromString(rs.rows[r][c].toString(), kStoredDateTimeFormat);
                if (dt.isValid()) rs.rows.set(r, c, dt);
            }
    }
    return rs;
}

}  // namespace db
