#include "db/Schema.h"

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include "db/EmbeddedServer.h"
#include "db/Error.h"

namespace db {
namespace {

void execScript(sqlite3* handle, const QByteArray& sql, const QString& name) {
    char* err = nullptr;
    if (sqlite3_exec(handle, sql.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString text = QString::fromUtf8(err ? err : sqlite3_errmsg(handle));
        sqlite3_free(err);
        throw Error(text + " (" + name + ")");
    }
}

}  // namespace

void ensureSchema(EmbeddedServer& server) {
    QDir dir(":/db/sql");
    const QStringList names = dir.entryList({"*.sql"}, QDir::Files, QDir::Name);
    QVector<QByteArray> scripts;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& n : names) {
        QFile f(dir.filePath(n));
        if (!f.open(QIODevice::ReadOnly)) throw Error("cannot read schema script " + n);
        scripts << f.readAll();
        hash.addData(scripts.back());
    }
    const QString version = QString::fromLatin1(hash.result().toHex());

    sqlite3* h = server.handle();
    execScript(h, "CREATE TABLE IF NOT EXISTS schema_version (version TEXT NOT NULL)", "schema_version");
    const ResultSet current = server.exec("SELECT version FROM schema_version", {});
    if (!current.rows.isEmpty() && current.rows[0][0].toString() == version) return;

    server.beginTransaction();
    try {
        // Re-check inside the write lock: another seat may have upgraded meanwhile.
        const ResultSet again = server.exec("SELECT version FROM schema_version", {});
        if (again.rows.isEmpty() || again.rows[0][0].toString() != version) {
            for (int i = 0; i < scripts.size(); ++i) execScript(h, scripts[i], names[i]);
            server.exec("DELETE FROM schema_version", {});
            server.exec("INSERT INTO schema_version (version) VALUES (?)", {version});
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
