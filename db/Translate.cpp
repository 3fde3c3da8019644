/*
 * Rewrites a T-SQL text for the engines in two stages. translate cleans the text and either
 * recognises a procedure call, whose arguments it lists as markers or literals, or moves "top n"
 * to the end as a limit and has markText split the statement at its markers. The engine's text is
 * made only later, once the values are known, because joinPieces picks "like" or "=" by the type
 * of each bound value. The same pieces can thus serve many executions with different values.
 */
#include "db/Translate.h"

#include <QRegularExpression>

#include "db/Error.h"

namespace db {
namespace {

bool isIntegerValue(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
        case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
            return true;
        default:
            return false;
    }
}

// Applies fn to the parts of text outside quoted literals.
QString mapOutsideLiterals(const QString& text, const std::function<QString(const QString&)>& fn) {
    // fn gets each stretch between literals separately, while literals are copied untouched. A
    // doubled quote does not end a literal: in a 'it''s' b, fn sees "a " and " b" only.
    QString out, chunk;
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\'') {
            out += fn(chunk);
            chunk.clear();
            int j = i + 1;
            for (; j < n; ++j) {
                if (text[j] == u'\'') {
                    if (j + 1 < n && text[j + 1] == u'\'') { ++j; continue; }
                    break;
                }
            }
            // For a literal left open j equals n: the rest of the text is copied as it is and the
            // loop ends.
            out += text.mid(i, j - i + 1);
            i = j;
            continue;
        }
        chunk += c;
    }
    out += fn(chunk);
    return out;
}

QString stripSchemaPrefixes(const QString& text) {
    // The lookbehind keeps longer names whole: "sa.dbo.t" and "dbo.t" become "t", but "xdbo.t"
    // stays.
    static const QRegularExpression prefix(R"((?<![\w.])(?:sa\.)?dbo\.)", QRegularExpression::CaseInsensitiveOption);
    return mapOutsideLiterals(text, [](const QString& s) { return QString(s).remove(prefix); });
}

// The end returned is an index into text itself, leading spaces included, so that the caller can
// cut the remainder with mid(end). For "  foo 1" the word is "foo" and end is 5.
QString firstWord(const QString& text, int* end) {
    int i = 0;
    const int n = int(text.size());
    while (i < n && text[i].isSpace()) ++i;
    int j = i;
    while (j < n && (text[j].isLetterOrNumber() || text[j] == u'_' || text[j] == u'.' || text[j] == u'#')) ++j;
    *end = j;
    return text.mid(i, j - i);
}

// Splits procedure arguments at commas outside literals.
QStringList splitArguments(const QString& args) {
    QStringList parts;
    QString cur;
    bool inQuote = false;
    for (int i = 0; i < args.size(); ++i) {
        const QChar c = args[i];
        // A doubled quote flips the flag twice, so a comma later in the same literal still does
        // not split: 'a''b,c' is one argument.
        if (c == u'\'') inQuote = !inQuote;
        if (c == u',' && !inQuote) {
            parts << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += c;
    }
    // Blank text gives no arguments at all, but "1," gives two, the second empty.
    if (!cur.trimmed().isEmpty() || !parts.isEmpty()) parts << cur.trimmed();
    return parts;
}

// Integers are tried before doubles, so 5 stays a whole number and 5.5 becomes a double. A bare
// word that is neither is passed on as text.
QVariant literalValue(const QString& arg) {
    if (arg.compare("null", Qt::CaseInsensitive) == 0) return {};
    if (arg.size() >= 2 && arg.startsWith(u'\'') && arg.endsWith(u'\''))
        return arg.mid(1, arg.size() - 2).replace("''", "'");
    bool ok = false;
    const qlonglong i = arg.toLongLong(&ok);
    if (ok) return i;
    const double d = arg.toDouble(&ok);
    if (ok) return d;
    return arg;
}

const QStringList& sqlKeywords() {
    static const QStringList k = {"SELECT", "INSERT", "UPDATE", "DELETE", "WITH", "CREATE", "DROP",
                                  "ALTER", "PRAGMA", "BEGIN", "COMMIT", "ROLLBACK", "REPLACE",
                                  "VALUES", "SAVEPOINT", "RELEASE", "VACUUM", "ANALYZE", "EXPLAIN"};
    return k;
}

}  // namespace

TranslatedText translate(const QString& tsql, const std::function<bool(const QString&)>& isProcedure) {
    // Closing semicolons have to go, since " limit n" may be appended after the last character.
    QString text = tsql.trimmed();
    while (text.endsWith(u';')) text = text.left(text.size() - 1).trimmed();
    text = stripSchemaPrefixes(text);

    TranslatedText t;
    int end = 0;
    const QString word = firstWord(text, &end);
    QString procName, rest;
    // After exec the next word is taken as the name without asking isProcedure. A bare first word
    // must be no SQL keyword and be known to isProcedure.
    if (word.compare("exec", Qt::CaseInsensitive) == 0 || word.compare("execute", Qt::CaseInsensitive) == 0) {
        const QString after = text.mid(end);
        int nameEnd = 0;
        procName = firstWord(after, &nameEnd);
        rest = after.mid(nameEnd);
    } else if (!sqlKeywords().contains(word.toUpper()) && isProcedure(word)) {
        procName = word;
        rest = text.mid(end);
    }
    if (!procName.isEmpty()) {
        t.isProcedure = true;
        t.call.name = procName;
        const QVector<Marker> markers = scanMarkers(rest);
        t.markerCount = int(markers.size());
        int markerSeen = 0;
        for (QString arg : splitArguments(rest)) {
            const int eq = arg.indexOf(u'=');
            if (arg.startsWith(u'@') && eq > 0) arg = arg.mid(eq + 1).trimmed();  // @name = value
            if (arg.startsWith(u':') && !arg.startsWith(u"::")) {
                // Both lists grow together, one entry per argument. For the arguments 5, :a they
                // end as markerIndex {-1, 0} and literal {5, null}.
                t.call.markerIndex << markerSeen++;
                t.call.literal << QVariant();
            } else {
                t.call.markerIndex << -1;
                t.call.literal << literalValue(arg);
            }
        }
        // Each marker argument takes one bound value: a text whose markers the arguments do not
        // account for one to one would take values that were never bound.
        if (markerSeen != t.markerCount)
            throw Error(QString("Incorrect syntax in the call of %1: %2 parameter marker(s), %3 marker argument(s).")
                            .arg(procName).arg(t.markerCount).arg(markerSeen));
        return t;
    }

    // select top n ... -> select ... limit n
    static const QRegularExpression top(R"(^select\s+(distinct\s+)?top\s*\(?\s*(\d+)\s*\)?\s+)",
                                        QRegularExpression::CaseInsensitiveOption);
    QString limit;
    const auto m = top.match(text);
    if (m.hasMatch()) {
        // "select distinct top 10 nome from t" leaves limit "10" and the text "select distinct
        // nome from t".
        limit = m.captured(2);
        text = "select " + m.captured(1) + text.mid(m.capturedEnd());
    }
    // Only the MarkedText part is assigned; isProcedure stays false. markText always adds a
    // closing piece, so back() below has one to extend.
    static_cast<MarkedText&>(t) = markText(text);
    if (!limit.isEmpty()) t.pieces.back() += " limit " + limit;
    return t;
}

MarkedText markText(const QString& text) {
    MarkedText t;
    const QVector<Marker> markers = scanMarkers(text);
    static const QRegularExpression likeBefore(R"(\blike\s*$)", QRegularExpression::CaseInsensitiveOption);
    int from = 0;
    for (const Marker& mk : markers) {
        QString before = text.mid(from, mk.position - from);
        const bool afterLike = likeBefore.match(before).hasMatch();
        t.pieces << before;
        t.afterLike << afterLike;
        from = mk.position + mk.length;
    }
    // Added even when empty, which keeps one more piece than there are markers.
    t.pieces << text.mid(from);
    t.markerCount = int(markers.size());
    return t;
}

// Bit i is set exactly where joinPieces writes "=" for marker i, so the two conditions must change
// together. With markers 0 and 2 after "like", the integers 7, 3, 9 give 1 + 4 = 5; a text in
// place of 9 gives 1.
quint64 MarkedText::likeSignature(const QVector<QVariant>& values) const {
    quint64 sig = 0;
    for (int i = 0; i < afterLike.size() && i < 64; ++i)
        if (afterLike[i] && i < values.size() && isIntegerValue(values[i])) sig |= quint64(1) << i;
    return sig;
}

namespace {

// The text of the pieces with each marker written by `marker` (0-based) and each piece passed
// through `piece`. An integer pattern has no wildcards: "like" before it is plain equality,
// which an index serves.
QString joinPieces(const MarkedText& t, const QVector<QVariant>& values, const std::function<QString(int)>& marker,
                   const std::function<QString(const QString&)>& piece) {
    static const QRegularExpression likeEnd(R"(\blike(\s*)$)", QRegularExpression::CaseInsensitiveOption);
    QString out;
    for (int i = 0; i < t.markerCount; ++i) {
        QString p = t.pieces[i];
        // Done before piece() runs, so that a "like" turned into "=" is not made "ilike". The
        // group keeps the spacing: "nome like " becomes "nome = ".
        if (t.afterLike[i] && i < values.size() && isIntegerValue(values[i])) p.replace(likeEnd, "=\\1");
        out += piece(p);
        out += marker(i);
    }
    out += piece(t.pieces.value(t.markerCount));
    return out;
}

QString caseInsensitiveLike(const QString& piece) {
    // The lookarounds leave alone a longer name containing "like" and a quoted identifier "like".
    static const QRegularExpression like(R"((?<![\w"])like(?![\w"]))", QRegularExpression::CaseInsensitiveOption);
    if (!piece.contains(QLatin1String("like"), Qt::CaseInsensitive)) return piece;
    return mapOutsideLiterals(piece, [](const QString& s) { return QString(s).replace(like, "ilike"); });
}

}  // namespace

QString MarkedText::positional(const QVector<QVariant>& values) const {
    return joinPieces(*this, values, [](int) { return QStringLiteral("?"); }, [](const QString& p) { return p; });
}

QString MarkedText::postgresText(const QVector<QVariant>& values) const {
    const auto marker = [&](int i) {
        // PostgreSQL takes a backslash in a pattern as an escape unless ESCAPE '' follows, and
        // that clause fits only a pattern match. A text gives "ilike $1 ESCAPE ''", an integer "=
        // $1".
        const bool pattern = afterLike[i] && !(i < values.size() && isIntegerValue(values[i]));
        return u'$' + QString::number(i + 1) + (pattern ? QStringLiteral(" ESCAPE ''") : QString());
    };
    return joinPieces(*this, values, marker, caseInsensitiveLike);
}

QString postgresCallText(const QString& name, int arguments) {
    QStringList marks;
    // PostgreSQL numbers parameters from 1. With no arguments the list is empty and the call ends
    // in "()".
    for (int i = 1; i <= arguments; ++i) marks << u'$' + QString::number(i);
    return "SELECT * FROM " + name + "(" + marks.join(", ") + ")";
}

}  // namespace db
