// mototaxi-admin demo: the demonstration company in a new database file, or in the installed,
// empty database of the server a settings file names.
#include <QElapsedTimer>
#include <QFileInfo>
#include <optional>

#include "data/MssqlDemo.h"
#include "data/MssqlLogins.h"
#include "data/OperatorRules.h"
#include "data/Passwords.h"
#include "data/PgServer.h"
#include "db/DemoData.h"
#include "db/EmbeddedServer.h"
#include "db/Files.h"
#include "tools/admin/Cli.h"
#include "tools/admin/PgCommands.h"

namespace admin {
namespace {

// Reads the options from index 1, since args[0] names the database. A bad option or value ends in
// a UsageError before cmdDemo has touched a database.
db::DemoOptions demoOptions(const QStringList& args) {
    db::DemoOptions o;
    // Callers pass ++i, so the index already points at the value and the loop goes on after it;
    // the reference a was bound earlier and still holds the option's name for the messages.
    const auto number = [&](int i, const QString& option) {
        if (i >= args.size()) throw UsageError(("missing value after " + option).toStdString());
        bool ok = false;
        const qlonglong v = args[i].toLongLong(&ok);
        // The upper limit also keeps the value within an int, which the callers cast to.
        if (!ok || v < 0 || v > 100000000)
            throw UsageError(("invalid number for " + option + ": " + args[i]).toStdString());
        return v;
    };
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--customers")
            o.customers = int(number(++i, a));
        else if (a == "--orders")
            o.orders = int(number(++i, a));
        else if (a == "--days")
            o.days = int(number(++i, a));
        else if (a == "--streets")
            o.streets = int(number(++i, a));
        else if (a == "--seed")
            o.seed = quint64(number(++i, a));
        else if (a == "--admin-password" && i + 1 < args.size())
            o.adminPassword = args[++i];
        else if (a == "--operator-password" && i + 1 < args.size())
            o.operatorPassword = args[++i];
        else
            throw UsageError(("unknown or incomplete option " + a).toStdString());
    }
    // Catches an empty value given on the command line; a password option with no value after it
    // has already failed in the loop.
    if (o.adminPassword.isEmpty() || o.operatorPassword.isEmpty()) throw UsageError("a password is empty");
    // Letters are upper-cased before hashing, just as cmdDemo does for the server logins, so both
    // are made from the same form of the password.
    o.passwordHasher = [](const QString& typed) { return hashPassword(upperAsciiLetters(typed)); };
    return o;
}

// The counting is passed in because the engines name tables differently: the servers need the dbo
// prefix, the embedded file does not.
void printSummary(const QString& where, qint64 milliseconds, const db::DemoOptions& o,
                  const std::function<qint64(const QString&)>& count) {
    print(QString("Demo data written to %1 in %2 s:").arg(where).arg(milliseconds / 1000.0, 0, 'f', 1));
    for (const char* t : {"bairro", "logradouro", "cliente", "pedido", "tb_motoqueiro", "tb_radio",
                          "tb_locacao_radio", "tb_motoqueiro_movimento", "tb_caixa_movimento"})
        print(QString("  %1 %2").arg(t, -24).arg(count(QString::fromLatin1(t))));
    print(QString("Users: %1 (level 3) and %2 (level 1).").arg(o.adminName, o.operatorName));
}

}  // namespace

int cmdDemo(QStringList args) {
    if (args.isEmpty()) throw UsageError("the database file is missing");
    const db::DemoOptions o = demoOptions(args);
    QElapsedTimer timer;
    timer.start();
    if (namesServer(args)) {
        const ConnectionSettings s = targetSettings(args[0]);
        // PostgreSQL is seeded from the settings, before the connection below is opened, and uses
        // that connection only for the counts. SQL Server does its seeding and logins over it. In
        // both cases the data goes in before the logins.
        if (isPostgres(s)) {
            pg::seedDemo(s, o);
            // Its two users as logins of their own too, for a seat with OperatorLogins=True.
            pg::saveOperatorLogin(s, operators::loginName(o.adminName), upperAsciiLetters(o.adminPassword), 3);
            pg::saveOperatorLogin(s, operators::loginName(o.operatorName), upperAsciiLetters(o.operatorPassword), 1);
        }
        auto server = makeBackend(s);
        server->open();
        if (!isPostgres(s)) {
            mssql::seedDemo(*server, o);
            mssql::saveOperatorLogin(*server, operators::loginName(o.adminName), upperAsciiLetters(o.adminPassword), 3);
            mssql::saveOperatorLogin(*server, operators::loginName(o.operatorName),
                                     upperAsciiLetters(o.operatorPassword), 1);
        }
        printSummary(s.dataBase + " on " + s.hostName, timer.elapsed(), o, [&](const QString& table) {
            return server->run("SELECT count(*) FROM dbo." + table, {}).rows.value(0).value(0).toLongLong();
        });
        return 0;
    }
    args = withEmbeddedFile(args);
    // A new file is made here and removed again when the demo fails; an existing one must be a
    // database of ours.
    std::optional<NewDatabaseFile> created;
    // Only a file that this run created gets the guard that deletes it. If the file exists, or
    // creating it returns false, it is checked instead and a failure leaves it in place.
    if (!QFileInfo::exists(args[0]) && db::createDatabaseFile(args[0]))
        created.emplace(args[0]);
    else
        requireOurDatabase(args[0], true);
    // Declared after created, so on a failure the database is closed before the guard removes its
    // file.
    auto file = db::EmbeddedServer::open(args[0], false);
    db::seedDemo(*file, o);
    printSummary(args[0], timer.elapsed(), o, [&](const QString& table) {
        return file->exec("SELECT count(*) FROM " + table, {}).rows.value(0).value(0).toLongLong();
    });
    // Reached only when both the seeding and the summary went through; an exception before this
    // leaves the guard to remove the new file.
    if (created) created->keep();
    return 0;
}

}  // namespace admin
