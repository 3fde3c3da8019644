/*
 * Creates the datasets and procedure calls of the data modules on the connection owned by
 * TDMPRINCIPAL, each with the module as its parent. The plain builders take parameters from the
 * caller; catalogueProcedure derives them from the server catalogue and then goes through
 * procedure like the others.
 */
#include "data/modules/ModuleDataSets.h"

#include "data/Connection.h"
#include "db/Catalogue.h"
#include "data/modules/UDMPRINCIPAL.h"

namespace modules {

Connection& connection() {
    // TDMPRINCIPAL::get() aborts the program while that module is not live, so no builder may run
    // before it is.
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

ProcedureCall* procedure(QObject* module, const QString& componentName, const QString& procedureName,
                         QVector<ParamDef> params) {
    auto* p = new ProcedureCall(connection(), procedureName, std::move(params), module);
    p->setObjectName(componentName);
    return p;
}

ProcedureCall* catalogueProcedure(QObject* module, const QString& procedureName) {
    const db::ServerObject* declared = db::findServerObject(procedureName);
    // The assertion exists only in debug builds. Elsewhere an unknown name yields a call without
    // parameters, under the name as given.
    Q_ASSERT_X(declared && !declared->isView(), "catalogueProcedure", qPrintable(procedureName));
    QVector<ParamDef> params;
    if (declared)
        for (const db::CatalogueParam& p : declared->params) {
            // Types without a case below, dates among them, stay Text.
            ParamType type = ParamType::Text;
            switch (p.type) {
                case db::ColumnType::Integer: type = ParamType::Integer; break;
                case db::ColumnType::Money: type = ParamType::Money; break;
                case db::ColumnType::Float: type = ParamType::Float; break;
                case db::ColumnType::Bool: type = ParamType::Bool; break;
                default: break;
            }
            params.push_back({p.name, type});
        }
    // The object keeps the caller's spelling of the name, while the server is called by the
    // catalogue's.
    return procedure(module, procedureName, declared ? declared->name : procedureName, params);
}

}  // namespace modules
