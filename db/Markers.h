#pragma once
// Named parameter markers (":pTelefone") in a statement text, outside quoted literals.
#include <QString>
#include <QVector>

namespace db {

struct Marker {
    int position = 0;  // index of the ':'
    int length = 0;    // ':' plus the name
    QString name;      // without the ':'
};

QVector<Marker> scanMarkers(const QString& text);

// The text with every marker replaced by '?', in order.
QString positionalText(const QString& text, const QVector<Marker>& markers);

}  // namespace db
