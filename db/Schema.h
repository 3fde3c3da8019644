#pragma once
#include <QString>
#include <QVector>

namespace db {

class EmbeddedServer;

// What a database file is brought up to: numbered steps, each run once per file in number order
// (tables and columns: "create if not exists" never adds a column to an old file), and the
// objects scripts (views, triggers, indexes), idempotent, run again whenever their text changed.
struct SchemaScripts {
    struct Step {
        int number = 0;
        QString name;
        QByteArray sql;
    };
    QVector<Step> steps;                          // ascending numbers
    QVector<QPair<QString, QByteArray>> objects;  // in name order

    // The scripts shipped with the program: :/db/sql/steps/NNN_*.sql and :/db/sql/*.sql.
    static const SchemaScripts& shipped();
    QString objectsHash() const;
};

// Brings the database up to the shipped schema. A file whose steps are newer than this program
// knows is refused (db::Error).
void ensureSchema(EmbeddedServer& server);
void ensureSchema(EmbeddedServer& server, const SchemaScripts& scripts);

// The step a file has reached: 0 for a new file.
int schemaStep(EmbeddedServer& server);

// The step a database file of ours has reached, read without opening it as a seat does (which
// would bring it up to date). Throws db::Error with SQLite's text.
int fileSchemaStep(const QString& path);

// What a file holds, looked at without changing it: no schema is created in it, and for a file
// this process can write no -wal or -shm stays behind. Ours: it has the schema_version table.
enum class FileKind { Missing, Empty, NotADatabase, OtherDatabase, Ours };
// Throws db::Error with SQLite's text when the file cannot be read.
FileKind inspectFile(const QString& path);

}  // namespace db
