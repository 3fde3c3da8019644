#include "db/DemoData.h"

#include <QFile>
#include <QStringList>

#include "db/DemoSeeder.h"
#include "db/EmbeddedServer.h"

namespace db::demo {

Seeder::Seeder(sqlite3* db, const DemoOptions& o, const QDateTime& now)
    : db_(db),
      o_(o),
      rng_(o.seed),
      firstDay_(now.date().addDays(-(o.days - 1))),
      moments_(firstDay_, o.days) {
    now_ = qint64(o.days - 1) * kDay + now.time().msecsSinceStartOfDay() / 1000;
}

void Seeder::run() {
    employeesAndUsers();
    cities();
    neighbourhoods();
    streets();
    phoneCategories();
    routes();
    vehicles();
    couriers();
    radios();
    customers();
    customerAndOrderRows();
    rentalsAndCash();
}

QString Seeder::name(bool female) {
    QString n = s(female ? rng_.pick(kFemaleNames) : rng_.pick(kMaleNames));
    if (rng_.chance(0.25)) n += " " + s(female ? rng_.pick(kFemaleNames) : rng_.pick(kMaleNames));
    return n;
}

QString Seeder::personName(bool female) {
    QString full = name(female) + " " + surname();
    if (rng_.chance(0.6)) {
        const QString last = surname();
        if (!full.endsWith(last)) full += " " + last;
    }
    return full.left(50);
}

int Seeder::neighbourhoodByWeight() {
    static const auto weights = [] {
        QVector<int> w;
        for (const auto& n : kNeighbourhoods) w << n.weight;
        return w;
    }();
    static const int total = [] {
        int t = 0;
        for (const auto& n : kNeighbourhoods) t += n.weight;
        return t;
    }();
    return rng_.weighted(weights, total);
}

void Seeder::employeesAndUsers() {
    Statement emp(db_,
                  "INSERT INTO tb_funcionario (nm_funcionario, Ds_Endereco, Nm_Bairro, Nr_Telefone, "
                  "Nr_Celular, Ds_Email, Dt_Cadastro) VALUES (?,?,?,?,?,?,?)");
    for (int i = 0; i < 12; ++i) {
        const bool female = rng_.chance(0.6);
        const QString nome = personName(female);
        const int b = rng_.below(kNeighbourhoodCount);
        emp.run({nome, QString("RUA %1, %2").arg(s(rng_.pick(kStreetThemes))).arg(rng_.between(1, 900)),
                 bairroName(b), 30000000 + rng_.below(9999999), 81000000 + rng_.below(18999999),
                 asciiLower(nome.section(' ', 0, 0)) + QString::number(i + 1) + "@zelvora.com.br",
                 text(-kDay * rng_.between(200, 2000) + 9 * kHour)});
        employees_ << emp.lastId();
    }
    if (!o_.passwordHasher) throw Error("seedDemo: no password hasher given");
    Statement user(db_,
                   "INSERT INTO usuario (usuario, senha, acesso, id_funcionario, Dt_Cadastro) "
                   "VALUES (?,?,?,?,?)");
    user.run({o_.adminName, o_.passwordHasher(o_.adminPassword), "3", employees_[0], text(-kDay * 900)});
    admin_ = user.lastId();
    user.run(
        {o_.operatorName, o_.passwordHasher(o_.operatorPassword), "1", employees_[1], text(-kDay * 600)});
    operator_ = user.lastId();
}
}  // namespace db::demo

namespace db {
namespace {

using namespace demo;

// At most 2 GiB, only what the load needs.
constexpr const char* kLoadCache = "PRAGMA cache_size = -2097152";

// While the company goes in, the file's settings are those of a bulk load into a file nobody
// else uses yet: a cache large enough that no page is written twice, the undo journal in memory
// (an error still undoes everything; the commit writes each page once, and waits for the disk as
// the file's setting asks), no key checked row by row (the keys are checked once at the end).
// The file's own settings come back afterwards, also on error.
class BulkLoad {
  public:
    explicit BulkLoad(sqlite3* db) : db_(db) {
        // The current settings are read before any of them is changed, as the destructor writes
        // them back.
        journal_ = text("PRAGMA journal_mode");
        cache_ = scalar(db, "PRAGMA cache_size");
        // SQLite ignores this setting inside a transaction, and the journal mode cannot be
        // switched there either, so the object has to be made before BEGIN.
        execSql(db, "PRAGMA foreign_keys = OFF");
        execSql(db, kLoadCache);
        execSql(db, "PRAGMA threads = 4");  // the indexes sorted by helper threads
        // Leaving WAL needs the file to itself; when another connection holds it, WAL it stays.
        sqlite3_exec(db, "PRAGMA journal_mode = MEMORY", nullptr, nullptr, nullptr);
    }
    // Must run after the transaction has ended, for the same reason as the constructor before it.
    // Results are ignored, because a destructor running during an exception must not throw
    // another.
    ~BulkLoad() {
        sqlite3_exec(db_, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, ("PRAGMA journal_mode = " + journal_).constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(db_, ("PRAGMA cache_size = " + QByteArray::number(cache_)).constData(), nullptr, nullptr,
                     nullptr);
        sqlite3_exec(db_, "PRAGMA threads = 0", nullptr, nullptr, nullptr);
    }
    BulkLoad(const BulkLoad&) = delete;
    BulkLoad& operator=(const BulkLoad&) = delete;

  private:
    QByteArray text(const char* sql) {
        sqlite3_stmt* st = nullptr;
        QByteArray out;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return out;
    }
    sqlite3* db_;
    QByteArray journal_;
    // A negative size counts KiB and a positive one pages; the value is written back with the sign
    // it was read with.
    qint64 cache_ = -2000;
};

// An index or trigger set aside for the load: the statement that makes it again, as the schema
// wrote it, and for an index whether its keys come in the order the rows went in (the orders go
// in by time).
struct BulkObject {
    QString sql;
    // Chooses the cache size in makeAgain(). It affects only the speed of the rebuild, not the
    // result.
    bool keysInOrder;
};

// The own indexes and triggers of the orders and the customers, dropped while a million rows go
// in: an index built once from sorted rows costs a fraction of keeping it up row by row, and the
// generator writes no text wider than its column.
QVector<BulkObject> setAsideBulkObjects(sqlite3* db) {
    QVector<BulkObject> recreate;
    QStringList drop;
    sqlite3_stmt* st = nullptr;
    // Indexes that SQLite makes itself for keys and unique columns have no SQL text. They cannot
    // be dropped, and the condition on sql leaves them out. The fourth column is true for an index
    // of pedido whose first key is datacad.
    if (sqlite3_prepare_v2(
            db,
            "SELECT type, name, sql, type = 'index' AND tbl_name = 'pedido' AND (SELECT name "
            "FROM pragma_index_info(m.name) WHERE seqno = 0) = 'datacad' FROM sqlite_master m "
            "WHERE tbl_name IN ('pedido', 'cliente') AND type IN ('index', 'trigger') AND sql IS "
            "NOT NULL ORDER BY type, name",
            -1, &st, nullptr) != SQLITE_OK)
        throw Error(QString::fromUtf8(sqlite3_errmsg(db)));
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto column = [st](int i) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
        };
        drop << "DROP " + column(0).toUpper() + " \"" + column(1) + "\"";
        recreate.push_back({column(2), sqlite3_column_int(st, 3) != 0});
    }
    sqlite3_finalize(st);
    // The drops wait until the query has been finalized, since SQLite refuses to drop an index or
    // table while a statement is still reading. The names are quoted to allow any spelling.
    for (const QString& sql : drop) execSql(db, sql.toUtf8().constData());
    return recreate;
}

// SQLite sorts the keys of a new index in runs as large as the page cache, each run by a helper
// thread, and then merges them: runs of a few MiB make the orders' indexes in about half the
// time of one sort of all their keys in memory. Keys that come in order are quicker in one run.
// Meanwhile the small cache may write pages of the load out early; the undo journal still holds
// what a rollback needs.
void makeAgain(sqlite3* db, const QVector<BulkObject>& objects) {
    // The query sorted by type, so the indexes are made before the triggers.
    for (const BulkObject& o : objects) {
        execSql(db, o.keysInOrder ? kLoadCache : "PRAGMA cache_size = -4096");
        execSql(db, o.sql.toUtf8().constData());
    }
    // Gives the large cache back to the steps that follow, whatever the last object needed.
    execSql(db, kLoadCache);
}

// The calls of each telephone counted from the orders written, as the schema's step 2 counts
// those of a file that had none.
void recountCalls(sqlite3* db) {
    QFile step(QStringLiteral(":/db/sql/steps/002_chamadas.sql"));
    // Opens the schema step from the program's resources, so the counting rule exists in one
    // place. Failing here undoes the load, rather than leaving customers with wrong counts.
    if (!step.open(QIODevice::ReadOnly)) throw Error("seedDemo: the schema's counting of calls is missing");
    execSql(db, step.readAll().constData());
}

}  // namespace

void seedDemo(EmbeddedServer& server, const DemoOptions& options) {
    if (options.customers < 1 || options.streets < 1 || options.days < 1 || options.orders < 0 ||
        options.couriers < 4 || options.radios < 0)
        throw Error("seedDemo: customers, streets and days must be at least 1, couriers at least 4");
    if (options.streets > 200000) throw Error("seedDemo: at most 200000 streets");
    sqlite3* db = server.handle();
    // The neighbourhood of key 0 (the destination not given) is the schema's, not data.
    if (scalar(db,
               "SELECT (SELECT count(*) FROM usuario) + (SELECT count(*) FROM bairro WHERE ID_BAIRRO <> 0) + "
               "(SELECT count(*) FROM pedido)") > 0)
        throw Error("the database already holds data; demo data goes into a new database");
    const QDateTime now = options.now.isValid() ? options.now : QDateTime::currentDateTime();

    BulkLoad load(db);
    try {
        execSql(db, "BEGIN IMMEDIATE");
        const QVector<BulkObject> bulkObjects = setAsideBulkObjects(db);
        Seeder(db, options, now).run();
        makeAgain(db, bulkObjects);
        recountCalls(db);
        // The demonstration's rows were generated, not typed by an operator: no history of them.
        execSql(db, "DELETE FROM historico");
        if (scalar(db, "SELECT count(*) FROM pragma_foreign_key_check") > 0)
            throw Error("seedDemo: generated rows break a foreign key");
        execSql(db, "COMMIT");
    } catch (...) {
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace db
