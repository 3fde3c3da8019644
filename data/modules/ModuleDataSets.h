#pragma once
// Builders for the datasets the modules own: all on the program's one connection,
// children of their module, named as the program names them.
#include "data/DataSet.h"

namespace modules {

Connection& connection();  // TDMPRINCIPAL's sqlconnection

CommandDataSet* command(QObject* module, const QString& name, const QString& commandText,
                        QVector<ParamDef> params = {});
FreeQuery* query(QObject* module, const QString& name);
// componentName is the module's name for it; procedureName the server's.
ProcedureCall* procedure(QObject* module, const QString& componentName, const QString& procedureName,
                         QVector<ParamDef> params);
// A catalogue procedure with the catalogue's parameters, in its order and of its types (dates as
// their year/day/month texts); named as the server names it.
ProcedureCall* catalogueProcedure(QObject* module, const QString& procedureName);

inline ParamDef text(const QString& name) {
    return {name, ParamType::Text};
}
inline ParamDef integer(const QString& name) {
    return {name, ParamType::Integer};
}

}  // namespace modules
