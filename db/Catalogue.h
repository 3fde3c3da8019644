#pragma once
// The server contract: every view and procedure the program calls, with its parameters, its
// result columns and whether it writes. One entry per object, read by everything that has to
// agree on it: the embedded stand-ins declare themselves from it, the server scripts are checked
// against it, `mototaxi-admin server check` holds a server to it and the contract tests call it.
#include <QString>
#include <QVector>

#include "db/ResultSet.h"

namespace db {

struct CatalogueParam {
    QString name;  // with its '@'
    ColumnType type = ColumnType::Text;
    // false: a call with null here is refused with an error (and writes nothing).
    bool nullable = true;
};

struct ServerObject {
    enum class Kind { View, Procedure };
    QString name;
    Kind kind = Kind::Procedure;
    QVector<CatalogueParam> params;  // procedures only; date-times travel as year/day/month text
    QVector<ResultColumn> columns;   // in order; empty for a procedure that returns no rows
    bool writes = false;
    int level = 1;  // 3: called only by the level-3 windows

    bool isView() const { return kind == Kind::View; }
    // True when the object answers a call with every parameter null (rather than refusing it).
    bool acceptsNulls() const;
};

// Every object, views first, in a fixed order.
const QVector<ServerObject>& catalogue();
// By name, ignoring case; nullptr when the program calls no such object.
const ServerObject* findServerObject(const QString& name);

}  // namespace db
