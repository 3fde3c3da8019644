// Statement texts through the marker scanner, the translator and the embedded server.
// The input is one statement text, as the program would send it.
#include <sqlite3.h>

#include <QTemporaryDir>
#include <memory>

#include "db/EmbeddedServer.h"
#include "db/Error.h"
#include "db/Markers.h"
#include "db/Procedures.h"
#include "db/Translate.h"
#include "fuzz/FuzzCheck.h"

namespace {

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Markers in order, each ':' plus a whole name, none inside another.
void checkMarkers(const QString& text, const QVector<db::Marker>& markers) {
    int end = 0;
    for (const db::Marker& m : markers) {
        FUZZ_CHECK(m.position >= end && m.length >= 2 && m.position + m.length <= text.size(), shown(text));
        FUZZ_CHECK(text[m.position] == u':' && m.name == text.mid(m.position + 1, m.length - 1), shown(text));
        for (QChar c : m.name) FUZZ_CHECK(isNameChar(c), shown(text));
        FUZZ_CHECK(m.position + m.length == text.size() || !isNameChar(text[m.position + m.length]), shown(text));
        end = m.position + m.length;
    }

    // Putting the markers back into the positional text gives the text again.
    const QString positional = db::positionalText(text, markers);
    qsizetype removed = 0;
    for (const db::Marker& m : markers) removed += m.length - 1;
    FUZZ_CHECK(positional.size() == text.size() - removed, shown(text));
    QString rebuilt;
    qsizetype from = 0, shift = 0;
    for (const db::Marker& m : markers) {
        const qsizetype q = m.position - shift;
        FUZZ_CHECK(positional[q] == u'?', shown(text));
        rebuilt += positional.mid(from, q - from) + ':' + m.name;
        from = q + 1;
        shift += m.length - 1;
    }
    rebuilt += positional.mid(from);
    FUZZ_CHECK(rebuilt == text, shown(text) + " rebuilt as " + shown(rebuilt));
}

bool isIntegerValue(const QVariant& v) { return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int; }

void checkTranslation(const QString& text, const db::TranslatedText& t, const QVector<QVariant>& values) {
    if (t.isProcedure) {
        FUZZ_CHECK(!t.call.name.isEmpty(), shown(text));
        FUZZ_CHECK(t.call.markerIndex.size() == t.call.literal.size(), shown(text));
        // Each marker argument takes the next value the caller binds, never one it did not bind.
        int next = 0;
        for (int index : t.call.markerIndex) {
            if (index < 0) continue;
            FUZZ_CHECK(index == next && index < t.markerCount,
                       shown(text) + QString(": argument takes value %1 of %2").arg(index).arg(t.markerCount));
            ++next;
        }
        FUZZ_CHECK(next == t.markerCount, shown(text) + ": a bound value no argument takes");
        return;
    }
    FUZZ_CHECK(t.pieces.size() == t.markerCount + 1 && t.afterLike.size() == t.markerCount, shown(text));

    QVector<QVariant> texts(t.markerCount, QVariant(QStringLiteral("x")));
    FUZZ_CHECK(t.sqliteText(texts) == t.pieces.join(u'?'), shown(text));
    FUZZ_CHECK(t.likeSignature(texts) == 0, shown(text));

    // Only an integer after "like" changes the text: "like" becomes "=".
    const QString sqlite = t.sqliteText(values);
    const quint64 signature = t.likeSignature(values);
    int replaced = 0;
    for (int i = 0; i < t.markerCount; ++i) {
        const bool eq = t.afterLike[i] && isIntegerValue(values[i]);
        if (eq) ++replaced;
        if (i < 64) FUZZ_CHECK(bool(signature >> i & 1) == eq, shown(text));
    }
    FUZZ_CHECK(sqlite.size() == t.sqliteText(texts).size() - 3 * replaced, shown(text) + " -> " + shown(sqlite));
}

// Reads only: the fuzzer must not change the database it runs against, nor reach other files.
int readOnly(void*, int action, const char*, const char*, const char*, const char*) {
    switch (action) {
        case SQLITE_SELECT: case SQLITE_READ: case SQLITE_FUNCTION: case SQLITE_RECURSIVE:
        case SQLITE_TRANSACTION: case SQLITE_SAVEPOINT:
            return SQLITE_OK;
        default:
            return SQLITE_DENY;
    }
}

// Runaway statements (recursive CTEs, huge joins) are cut short.
int stopLongStatements(void* counter) { return ++*static_cast<int*>(counter) > 2000; }

struct Server {
    QTemporaryDir dir;
    std::unique_ptr<db::EmbeddedServer> server;
    int steps = 0;
    Server() {
        server = db::EmbeddedServer::open(dir.filePath("fuzz.db"), true);
        sqlite3* h = server->handle();
        sqlite3_set_authorizer(h, readOnly, nullptr);
        sqlite3_progress_handler(h, 1000, stopLongStatements, &steps);
        sqlite3_limit(h, SQLITE_LIMIT_LENGTH, 1 << 20);
    }
};

Server& server() {
    static Server s;
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QVector<db::Marker> markers = db::scanMarkers(text);
    checkMarkers(text, markers);

    // Values as a caller binds them, one per marker of the text; their kinds vary with the input.
    quint64 kinds = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i) kinds = (kinds ^ data[i]) * 1099511628211ull;
    QVector<QVariant> values;
    for (int i = 0; i < markers.size(); ++i) {
        switch ((kinds >> (2 * (i % 32))) & 3) {
            case 0: values << QVariant(qlonglong(12)); break;
            case 1: values << QVariant(QStringLiteral("12%")); break;
            case 2: values << QVariant(); break;
            default: values << QVariant(1.5); break;
        }
    }

    const auto isProc = [](const QString& name) { return db::ProcedureRegistry::instance().find(name) != nullptr; };
    try {
        const db::TranslatedText t = db::translate(text, isProc);
        QVector<QVariant> own = values;
        own.resize(t.markerCount);
        checkTranslation(text, t, own);
    } catch (const db::Error&) {
        // A call text whose arguments do not match its markers is refused.
    }

    // The server either runs the text or refuses it with the engine's own error.
    Server& s = server();
    s.steps = 0;
    try {
        s.server->run(text, values);
    } catch (const db::Error&) {
    }
    try {
        if (s.server->inTransaction()) s.server->rollback();
    } catch (const db::Error&) {
    }
    return 0;
}
