/*
 * Finds the named markers in a statement and swaps them for '?'. scanMarkers returns them in text
 * order without overlaps, which positionalText needs to copy the pieces in between. A name used
 * twice is listed twice, so it takes two positions.
 */
#include "db/Markers.h"

namespace db {

QVector<Marker> scanMarkers(const QString& text) {
    QVector<Marker> markers;
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"' || c == u'[') {  // skip quoted literals and identifiers
            const QChar close = c == u'[' ? u']' : c;
            for (++i; i < n; ++i) {
                if (text[i] == close) {
                    // A doubled quote stays inside the literal, so 'it''s :x' holds no marker.
                    if (close != u']' && i + 1 < n && text[i + 1] == close) { ++i; continue; }
                    break;
                }
            }
            continue;
        }
        if (c == u'-' && i + 1 < n && text[i + 1] == u'-') {  // line comment
            while (i < n && text[i] != u'\n') ++i;
            continue;
        }
        if (c != u':') continue;
        if (i + 1 < n && text[i + 1] == u':') { ++i; continue; }  // "::" is not a marker
        int j = i + 1;
        while (j < n && (text[j].isLetterOrNumber() || text[j] == u'_')) ++j;
        if (j == i + 1) continue;
        markers.push_back({i, j - i, text.mid(i + 1, j - i - 1)});
        // The loop's own step then lands just after the name. In "a = :id" the marker has position
        // 4 and length 3, giving "a = ?".
        i = j - 1;
    }
    return markers;
}

QString positionalText(const QString& text, const QVector<Marker>& markers) {
    QString out;
    out.reserve(text.size());
    int from = 0;
    for (const Marker& m : markers) {
        out += QStringView(text).mid(from, m.position - from);
        out += u'?';
        from = m.position + m.length;
    }
    out += QStringView(text).mid(from);
    return out;
}

}  // namespace db
