#pragma once
// Stand-in stored procedures: C++ bodies registered by case-insensitive name, each declared by
// its catalogue entry (parameters, result columns, whether it writes), run inside one
// transaction per call.
#include <QHash>
#include <QStringList>
#include <functional>
#include <vector>

#include "db/Catalogue.h"
#include "db/ResultSet.h"

namespace db {

class EmbeddedServer;

// What a procedure body gets: its arguments (converted to the declared types, null allowed)
// and the connection, with statements that share the server's prepared-statement cache.
class ProcContext {
  public:
    // mayReadElsewhere: a read-only call outside a client transaction, whose reads may run on
    // further connections (together).
    ProcContext(EmbeddedServer& server, const QVector<QVariant>& args, bool mayReadElsewhere = false)
        : server_(server), args_(args), mayReadElsewhere_(mayReadElsewhere) {}
    ~ProcContext();
    ProcContext(const ProcContext&) = delete;
    ProcContext& operator=(const ProcContext&) = delete;
    const QVariant& arg(int i) const;
    bool isNull(int i) const { return arg(i).isNull(); }
    qint64 integer(int i) const;  // 0 for null
    double number(int i) const;   // 0 for null
    QString text(int i) const;    // empty for null
    // A year/day/month date text argument as the stored local-time text; empty when null or invalid.
    QString moment(int i) const;
    ResultSet query(const QString& sqliteText, const QVector<QVariant>& values = {});
    qint64 execute(const QString& sqliteText, const QVector<QVariant>& values = {});  // rows affected
    qint64 lastInsertId() const;
    EmbeddedServer& server() { return server_; }

    // Runs independent reads at once: the first task here, each other one in a thread of its
    // own on a connection of its own (its context), all of them reading the same state of the
    // file as this call. Returns once every task has ended, rethrowing the first one's error.
    // Asked before the call has read anything, in a call that may read elsewhere, on a file
    // other seats share; otherwise the tasks run here one after the other, as they do past the
    // readers there are (the first task's own together() has those the others do not use). A
    // task writes only to what it alone holds until the return.
    using Task = std::function<void(ProcContext&)>;
    void together(const std::vector<Task>& tasks);
    // Before the call's first read: the further connections together() will use, when its
    // first use would ask for fewer.
    void readElsewhere(int readers);

  private:
    EmbeddedServer& server_;
    const QVector<QVariant>& args_;
    bool mayReadElsewhere_ = false;
    bool readersAsked_ = false;
    std::vector<EmbeddedServer*> readers_;  // in their read transactions until the call ends
    std::vector<bool> reading_;             // of each reader, whether a task has it now
};

using ProcedureBody = std::function<ResultRows(ProcContext&)>;
using ProcParam = CatalogueParam;

// A stand-in: its declaration copied from the catalogue entry of its name, and its body.
struct ProcedureDef {
    QString name;
    QVector<ProcParam> params;
    QVector<ResultColumn> columns;  // the result's columns; empty for procedures that return none
    bool writes = false;            // BEGIN IMMEDIATE instead of a read transaction
    ProcedureBody body;
};

class ProcedureRegistry {
  public:
    static ProcedureRegistry& instance();  // filled once with every procedure of the server
    // The body of the catalogue's procedure of that name; throws db::Error for a name the
    // catalogue does not declare as a procedure, or one already given a body.
    void add(const char* name, ProcedureBody body);
    // A procedure with its own declaration, outside the catalogue: for tests of the engine.
    void add(const ServerObject& declared, ProcedureBody body);
    const ProcedureDef* find(const QString& name) const;  // case-insensitive
    // Catalogue procedures that have no body here; empty when the stand-in is complete.
    QStringList missing() const;

  private:
    ProcedureRegistry();
    QHash<QString, ProcedureDef> byUpperName_;
};

// Registration functions, one per area; ProcedureRegistry's constructor calls them all.
void registerStartupProcedures(ProcedureRegistry& r);
void registerDispatchProcedures(ProcedureRegistry& r);
void registerRegistryProcedures(ProcedureRegistry& r);
void registerRadioProcedures(ProcedureRegistry& r);
void registerFinanceProcedures(ProcedureRegistry& r);
void registerReportProcedures(ProcedureRegistry& r);
void registerCourierRegistryProcedures(ProcedureRegistry& r);
void registerRadioRegistryProcedures(ProcedureRegistry& r);
void registerOperatorProcedures(ProcedureRegistry& r);
void registerFareProcedures(ProcedureRegistry& r);
void registerStreetRegistryProcedures(ProcedureRegistry& r);
void registerListProcedures(ProcedureRegistry& r);
void registerAgendaProcedures(ProcedureRegistry& r);
void registerOrderChangeProcedures(ProcedureRegistry& r);
void registerHistoryProcedures(ProcedureRegistry& r);

}  // namespace db
