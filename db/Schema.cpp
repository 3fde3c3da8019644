#include "db/Schema.h"

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "db/EmbeddedServer.h"
#include "db/Error.h"

namespace db {
namespace {

// Runs every statement of a script up to the first that fails. The caller's transaction covers
// them all, so a script must not begin or commit one itself.
void execScript(sqlite3* handle, const QByteArray& sql, const QString& name) {
    char* err = nullptr;
    if (sqlite3_exec(handle, sql.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        // The message is copied before sqlite3_free releases it.
        const QString text = QString::fromUtf8(err ? err : sqlite3_errmsg(handle));
        sqlite3_free(err);
        throw Error(text + " (" + name + ")");
    }
}

QByteArray readResource(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw Error("cannot read schema script " + path);
    return f.readAll();
}

struct State {
    int step = 0;
    QString objects;  // hash of the objects scripts last applied
};

bool hasColumn(EmbeddedServer& server, const char* table, const char* column) {
    for (const auto& row : server.exec(QString("PRAGMA table_info(%1)").arg(table), {}).rows)
        if (row.value(1).toString().compare(column, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// schema_version (step, objects) since the steps were numbered. Files made before kept one row
// (version) with the hash of every script: they hold step 1, and their objects are re-applied.
State readState(EmbeddedServer& server) {
    if (server.exec("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_version'", {})
            .rows.isEmpty())
        return {};
    // The empty hash equals no SHA-256 text, so the objects scripts are sure to run.
    if (!hasColumn(server, "schema_version", "step")) return {1, QString()};
    const ResultSet rs = server.exec("SELECT step, objects FROM schema_version", {});
    if (rs.rows.isEmpty()) return {};
    return {rs.rows[0][0].toInt(), rs.rows[0][1].toString()};
}

void writeState(EmbeddedServer& server, const State& s) {
    // Dropping the table first also replaces the older layout, and leaves exactly one row to read
    // back.
    server.exec("DROP TABLE IF EXISTS schema_version", {});
    server.exec("CREATE TABLE schema_version (step INTEGER NOT NULL, objects TEXT NOT NULL)", {});
    server.exec("INSERT INTO schema_version (step, objects) VALUES (?, ?)", {s.step, s.objects});
}

// A step's "ALTER TABLE t ADD COLUMN c" left out where the file has c already (SQLite has no
// ADD COLUMN IF NOT EXISTS): a file made by a later release, or rolled back to an earlier step,
// takes the step again as the other steps' IF NOT EXISTS let it.
QByteArray withoutColumnsItHas(EmbeddedServer& server, const QByteArray& sql) {
    static const QRegularExpression addColumn(R"(ALTER TABLE (\w+) ADD COLUMN (\w+)[^;]*;)",
                                              QRegularExpression::CaseInsensitiveOption);
    QString text = QString::fromUtf8(sql);
    for (auto it = addColumn.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        if (hasColumn(server, m.captured(1).toUtf8().constData(), m.captured(2).toUtf8().constData()))
            text.replace(m.captured(0), QString());
    }
    return text.toUtf8();
}

}  // namespace

const SchemaScripts& SchemaScripts::shipped() {
    static const SchemaScripts scripts = [] {
        SchemaScripts s;
        static const QRegularExpression numbered(R"(^(\d+)_.*\.sql$)");
        QDir steps(":/db/sql/steps");
        // The order is by file name, while ensureSchema takes the last entry as the latest step.
        // Numbers therefore need leading zeros to one width: "10_" would sort before "9_".
        for (const QString& n : steps.entryList({"*.sql"}, QDir::Files, QDir::Name)) {
            const auto m = numbered.match(n);
            if (!m.hasMatch()) throw Error("schema step without a number: " + n);
            s.steps.push_back({m.captured(1).toInt(), n, readResource(steps.filePath(n))});
        }
        QDir objects(":/db/sql");
        for (const QString& n : objects.entryList({"*.sql"}, QDir::Files, QDir::Name))
            s.objects.push_back({n, readResource(objects.filePath(n))});
        return s;
    }();
    return scripts;
}

QString SchemaScripts::objectsHash() const {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Only the contents are hashed, in name order, so a rename that keeps the order does not run
    // the scripts again.
    for (const auto& [name, sql] : objects) hash.addData(sql);
    return QString::fromLatin1(hash.result().toHex());
}

int schemaStep(EmbeddedServer& server) {
    return readState(server).step;
}

FileKind inspectFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return FileKind::Missing;
    if (!info.isFile()) return FileKind::NotADatabase;
    if (info.size() == 0) return FileKind::Empty;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw Error("unable to open database file: " + path, SQLITE_CANTOPEN);
    if (file.read(16) != QByteArray("SQLite format 3", 16)) return FileKind::NotADatabase;
    file.close();
    // Read and write, no pragmas: closed as the file's last connection, it takes its -wal and
    // -shm with it, and nothing it reads changes the file.
    sqlite3* h = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* st = nullptr;
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(h, 1);
        sqlite3_busy_timeout(h, 15000);
        rc = sqlite3_prepare_v2(h, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_version'",
                                -1, &st, nullptr);
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    const int code = h ? sqlite3_extended_errcode(h) : SQLITE_NOMEM;
    const QString text = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("out of memory");
    sqlite3_finalize(st);
    sqlite3_close_v2(h);
    if (rc == SQLITE_ROW) return FileKind::Ours;
    if (rc == SQLITE_DONE) return FileKind::OtherDatabase;
    if ((code & 0xff) == SQLITE_NOTADB) return FileKind::NotADatabase;
    throw Error(text + ": " + path, code);
}

int fileSchemaStep(const QString& path) {
    sqlite3* h = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    const auto failed = [&] {
        const QString text = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("out of memory");
        const int code = h ? sqlite3_extended_errcode(h) : SQLITE_NOMEM;
        sqlite3_close_v2(h);
        return Error(text + ": " + path, code);
    };
    if (rc != SQLITE_OK) throw failed();
    sqlite3_busy_timeout(h, 15000);
    sqlite3_stmt* st = nullptr;
    // Files made before the steps were numbered have no step column: they hold step 1.
    rc = sqlite3_prepare_v2(h, "SELECT step FROM schema_version", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        const bool old = QString::fromUtf8(sqlite3_errmsg(h)).contains("no such column");
        if (!old) throw failed();
        sqlite3_close_v2(h);
        return 1;
    }
    rc = sqlite3_step(st);
    const int step = rc == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw failed();
    sqlite3_close_v2(h);
    return step;
}

void ensureSchema(EmbeddedServer& server) {
    ensureSchema(server, SchemaScripts::shipped());
}

void ensureSchema(EmbeddedServer& server, const SchemaScripts& scripts) {
    const int latest = scripts.steps.isEmpty() ? 0 : scripts.steps.back().number;
    const QString objects = scripts.objectsHash();
    const auto upToDate = [&](const State& s) {
        if (s.step > latest)
            throw Error(QString("the database file is at schema step %1; this program knows steps up to %2: "
                                "use a newer release")
                            .arg(s.step)
                            .arg(latest));
        return s.step == latest && s.objects == objects;
    };
    if (upToDate(readState(server))) return;

    sqlite3* h = server.handle();
    server.beginTransaction();
    try {
        // Re-read inside the write lock: another seat may have upgraded meanwhile.
        State state = readState(server);
        if (!upToDate(state)) {
            for (const SchemaScripts::Step& step : scripts.steps)
                if (step.number > state.step) execScript(h, withoutColumnsItHas(server, step.sql), step.name);
            for (const auto& [name, sql] : scripts.objects) execScript(h, sql, name);
            writeState(server, {latest, objects});
        }
        server.commit();
    } catch (...) {
        try {
            server.rollback();
        } catch (const Error&) {
            // SQLite may have rolled back already (a full disk): the first error is the one to tell.
        }
        throw;
    }
}

}  // namespace db
