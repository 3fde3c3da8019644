/*
 * Creates datasets and procedure calls for the modules without opening or running them.
 */
#include "data/modules/ModuleDataSets.h"

#include "data/Connection.h"
#include "data/modules/UDMPRINCIPAL.h"

namespace modules {

// Ends the program through qFatal when TDMPRINCIPAL is not live yet, so no builder may run before
// that module exists.
Connection& connection() {
    return TDMPRINCIPAL::get().sqlconnection;
}

CommandDataSet* command(QObject* module, const QString& name, const QString& commandText,
                        QVector<ParamDef> params) {
    auto* ds = new CommandDataSet(connection(), name, commandText, std::move(params), module);
    ds->setObjectName(name);
    return ds;
}

FreeQuery* query(QObject* module, const QString& name) {
    auto* q = new FreeQuery(connection(), name, module);
    q->setObjectName(name);
    return q;
}

// The two names differ in use: Pri_mov_motoqueiro is the object name, PRI_MOTOQUEIRO_MOVIMENTO is
// what the server is asked for.
ProcedureCall* procedure(QObject* module, const QString& componentName, const QString& procedureName,
                         QVector<ParamDef> params) {
    auto* p = new ProcedureCall(connection(), procedureName, std::move(params), module);
    p->setObjectName(componentName);
    return p;
}

}  // namespace modules
