#pragma once
// Translation of the program's T-SQL texts into what the embedded engine (SQLite) and the
// PostgreSQL server run: one pass finds the call forms, "top n", "dbo." and the markers; each
// engine then writes its own text from the same pieces.
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

#include "db/Markers.h"

namespace db {

struct ProcedureCallText {
    QString name;
    // Per argument: the marker index it takes its value from, or -1 for a literal.
    QVector<int> markerIndex;
    QVector<QVariant> literal;
};

struct TranslatedText {
    bool isProcedure = false;
    ProcedureCallText call;
    // For statements: the SQLite text split at its markers (size = markers + 1), and for
    // each marker whether it follows "like" (an integer pattern then compares as "=").
    QStringList pieces;
    QVector<bool> afterLike;
    int markerCount = 0;

    // The SQLite text for these values ('?' markers).
    QString sqliteText(const QVector<QVariant>& values) const;
    // The PostgreSQL text for these values ($1, $2, ... markers; "like" ignores case as on the
    // company's server, through ILIKE).
    QString postgresText(const QVector<QVariant>& values) const;
    // A short key telling apart the texts sqliteText gives for different value types.
    quint64 likeSignature(const QVector<QVariant>& values) const;
};

// isProcedure tells whether a bare first word names a registered procedure.
TranslatedText translate(const QString& tsql, const std::function<bool(const QString&)>& isProcedure);

// The PostgreSQL statement that calls a procedure (a set-returning function) with `arguments`
// values, all of them parameters: "SELECT * FROM name($1, $2)".
QString postgresCallText(const QString& name, int arguments);

}  // namespace db
