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

// A statement text split at its markers, for positional binding. An integer bound after "like"
// has no wildcards: "like" then becomes "=", which an index serves (on every engine).
struct MarkedText {
    QStringList pieces;       // the text around the markers (size = markers + 1)
    QVector<bool> afterLike;  // per marker: it follows "like"
    int markerCount = 0;

    // The text with "?" for each marker, for these values.
    QString positional(const QVector<QVariant>& values) const;
    // The PostgreSQL text for these values: $1, $2, ... for the markers, and "like" ignoring case
    // as on the company's server (ILIKE, a backslash a plain character).
    QString postgresText(const QVector<QVariant>& values) const;
    // A short key telling apart the texts positional gives for different value types.
    quint64 likeSignature(const QVector<QVariant>& values) const;
};

MarkedText markText(const QString& text);

struct TranslatedText : MarkedText {
    bool isProcedure = false;
    ProcedureCallText call;

    // The SQLite text for these values.
    QString sqliteText(const QVector<QVariant>& values) const { return positional(values); }
};

// isProcedure tells whether a bare first word names a registered procedure.
TranslatedText translate(const QString& tsql, const std::function<bool(const QString&)>& isProcedure);

// The PostgreSQL statement that calls a procedure (a set-returning function) with `arguments`
// values, all of them parameters: "SELECT * FROM name($1, $2)".
QString postgresCallText(const QString& name, int arguments);

}  // namespace db
