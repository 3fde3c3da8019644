/*
 * Creates the SQL Server database if it is missing and brings its schema up to date from scripts
 * held in the program's resources. The highest version recorded in dbo.schema_version decides
 * which numbered steps still run; the object scripts follow, on every install. Each script file
 * has its own transaction, so a failure keeps the files already committed and the next run resumes
 * from the recorded step.
 */
#include "tools/admin/ServerInstall.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "tools/admin/Cli.h"

namespace admin {
namespace {

void runFile(Backend& db, const QString& resource) {
    for (const QString& batch : scriptBatches(resource)) db.runScript(batch);
}

}  // namespace

// Gives 0 both when the version table does not exist and when it is empty, so either case runs the
// steps from the first.
int serverSchemaStep(Backend& db) {
    const auto rs = db.run(
        "IF OBJECT_ID(N'dbo.schema_version', N'U') IS NULL SELECT 0 AS step "
        "ELSE SELECT ISNULL(MAX(version), 0) AS step FROM dbo.schema_version",
        {});
    return rs.rows.value(0).value(0).toInt();
}

// GO is a separator for client tools, not a statement the server understands, so the text is cut
// at lines holding nothing else, in either case of letters. Blank pieces, such as the one after a
// final GO, are dropped.
QStringList scriptBatches(const QString& resource) {
    QFile f(resource);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(("cannot read " + resource).toStdString());
    static const QRegularExpression go(
        R"(^\s*GO\s*$)", QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    QStringList out;
    for (const QString& b : QString::fromUtf8(f.readAll()).split(go))
        if (!b.trimmed().isEmpty()) out << b;
    return out;
}

std::unique_ptr<Backend> installServer(const ConnectionSettings& settings, InstallMode mode) {
    static const QRegularExpression plainName(R"(^[A-Za-z_][A-Za-z0-9_]{0,127}$)");
    if (!plainName.match(settings.dataBase).hasMatch())
        throw std::runtime_error(
            ("DataBase '" + settings.dataBase + "' must be letters, digits and _").toStdString());
    {
        // The database, with the collation the program relies on (names and texts compared
        // without regard to case), whatever the server's default.
        ConnectionSettings master = settings;
        // The target database may not exist yet, so this connection goes to master.
        master.dataBase = "master";
        auto server = makeBackend(master);
        server->open();
        server->run(
            "DECLARE @nome sysname = :nome; IF DB_ID(@nome) IS NULL "
            "EXEC (N'CREATE DATABASE ' + QUOTENAME(@nome) + N' COLLATE Latin1_General_CI_AS')",
            {settings.dataBase});
    }
    auto db = makeBackend(settings);
    db->open();
    const int from = serverSchemaStep(*db);
    if (mode == InstallMode::NewDatabase && from > 0)
        throw std::runtime_error(
            ("the database " + settings.dataBase + " already holds the schema; `server install` upgrades it")
                .toStdString());
    QDir steps(":/server/mssql/migrations");
    static const QRegularExpression numbered(R"(^(\d+)_.*\.sql$)");
    // Files run in text order, not numeric order: 10_x.sql would come before 2_x.sql, so step
    // numbers need leading zeros to the same width. A name without a leading number and underscore
    // yields 0 and is skipped.
    for (const QString& name : steps.entryList({"*.sql"}, QDir::Files, QDir::Name)) {
        const int step = numbered.match(name).captured(1).toInt();
        if (step <= from) continue;
        // DDL is transactional on SQL Server: a step is applied whole or not at all.
        db->beginTransaction();
        try {
            runFile(*db, steps.filePath(name));
            // Recorded in the step's own transaction, so the version and the schema cannot
            // disagree. The first step must therefore leave dbo.schema_version in place.
            db->run("INSERT INTO dbo.schema_version (version, description) VALUES (:v, :d)", {step, name});
            db->commit();
        } catch (...) {
            db->rollback();
            throw;
        }
        print("  step " + name);
    }
    QDir objects(":/server/mssql/objects");
    // No version guards these files, so each must be able to run again over objects that already
    // exist.
    for (const QString& name : objects.entryList({"*.sql"}, QDir::Files, QDir::Name)) {
        db->beginTransaction();
        try {
            runFile(*db, objects.filePath(name));
            db->commit();
        } catch (...) {
            db->rollback();
            throw;
        }
        print("  objects " + name);
    }
    return db;
}

}  // namespace admin
