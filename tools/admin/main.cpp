// mototaxi-admin: creates the embedded database, seeds the demonstration company, manages
// the operators' logins and backs the database up.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "data/Passwords.h"
#include "db/DemoData.h"
#include "db/EmbeddedServer.h"
#include "db/Error.h"
#include "db/Files.h"
#include "tools/admin/Cli.h"
#include "tools/admin/NinthDigit.h"
#include "tools/admin/PgCommands.h"

namespace {

using admin::print;
using admin::requireArgs;
using admin::UsageError;

// The defaults come from a fresh DemoOptions, so the help follows any change to them. The
// arguments must keep the order of the format's placeholders: four %d, %llu for the seed, then
// four strings, both names before both passwords. The qPrintable buffers live until the fprintf
// call ends.
void usage(FILE* to) {
    const db::DemoOptions d;
    std::fprintf(
        to,
        "Usage (DB is a database file, or a settings file *.ini whose [MSSQLConnection] names one\n"
        "or a server):\n"
        "  mototaxi-admin init DB\n"
        "      Creates a new database with the tables, views and reference data.\n"
        "  mototaxi-admin demo DB [--customers N] [--orders N] [--days N] [--streets N] [--seed N]\n"
        "                      [--admin-password P] [--operator-password P]\n"
        "      Fills a new database with a demonstration company (defaults: %d customers,\n"
        "      %d orders over %d days ending now, %d streets, seed %llu; users %s, level 3, and\n"
        "      %s, level 1, with the passwords \"%s\" and \"%s\").\n"
        "  mototaxi-admin user add DB NAME LEVEL\n"
        "  mototaxi-admin user passwd DB NAME\n"
        "      Adds an operator or changes an operator's password. The password is read from the\n"
        "      terminal without echo, or from the first line of standard input.\n"
        "  mototaxi-admin backup FILE DEST\n"
        "      Copies the database, also while the program is using it, into the new file DEST.\n"
        "      (A server's database is backed up with the server's own backup.)\n"
        "  mototaxi-admin server install INI\n"
        "      Creates the server's database if missing, applies the schema steps it lacks and\n"
        "      (re)creates the views, procedures and the operators' role mototaxi_operador.\n"
        "  mototaxi-admin server check INI\n"
        "      Calls every view and procedure the program uses with null parameters, in a\n"
        "      transaction rolled back, and lists each one missing or answering otherwise.\n"
        "  mototaxi-admin ninth-digit DB [--apply]\n"
        "      Lists the customers' and orders' 8-digit mobile numbers (beginning with 6, 7, 8 or\n"
        "      9) with a sample; --apply puts a 9 before each, all in one transaction. Refused\n"
        "      while a new number is already another customer's.\n",
        d.customers, d.orders, d.days, d.streets, static_cast<unsigned long long>(d.seed),
        qPrintable(d.adminName), qPrintable(d.operatorName), qPrintable(d.adminPassword),
        qPrintable(d.operatorPassword));
}

// The table name is joined into the SQL because a placeholder cannot stand for one; cmdDemo passes
// fixed names. A result without rows counts as 0, through the defaults of value() and
// toLongLong().
qint64 count(db::EmbeddedServer& server, const char* table) {
    return server.exec(QString("SELECT count(*) FROM ") + table, {}).rows.value(0).value(0).toLongLong();
}

// Parses the options over the DemoOptions defaults, then fills either a PostgreSQL database
// through demoPostgres or an embedded file through seedDemo. The arguments are taken by value
// because the list is replaced on the embedded path.
int cmdDemo(QStringList args) {
    if (args.isEmpty()) throw UsageError("the database file is missing");
    db::DemoOptions o;
    // Accepts 0 to 100000000, a range that fits int, so the casts below lose nothing. The index is
    // checked first, since an option given last has no value to read.
    const auto number = [&](int i, const QString& option) {
        if (i >= args.size()) throw UsageError(("missing value after " + option).toStdString());
        bool ok = false;
        const qlonglong v = args[i].toLongLong(&ok);
        if (!ok || v < 0 || v > 100000000)
            throw UsageError(("invalid number for " + option + ": " + args[i]).toStdString());
        return v;
    };
    // args[0] is the database, so options start at 1. For --orders 500 at index 1, ++i moves to 2,
    // number reads 500 there, and the loop goes on at 3.
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // A password option given last fails its own size test and ends in the final else, which
        // is why that message says incomplete.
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
    if (o.adminPassword.isEmpty() || o.operatorPassword.isEmpty()) throw UsageError("a password is empty");
    // Set before the target is chosen, since both seeders receive o. The rule is the one cmdUser
    // applies, upperAsciiLetters and then hashPassword, so demonstration logins and added ones are
    // stored alike.
    o.passwordHasher = [](const QString& typed) { return hashPassword(upperAsciiLetters(typed)); };
    // Tested while args[0] still names the settings file; the next statement replaces the list for
    // the embedded path.
    if (admin::isSettingsFile(args[0]) && admin::isPostgres(admin::targetSettings(args[0])))
        return admin::demoPostgres(admin::targetSettings(args[0]), o);
    args = admin::withEmbeddedFile(args);

    QElapsedTimer timer;
    timer.start();
    auto server = db::EmbeddedServer::open(args[0], true);
    db::seedDemo(*server, o);
    // The time has one decimal: 2340 ms is shown as 2.3.
    print(QString("Demo data written to %1 in %2 s:").arg(args[0]).arg(timer.elapsed() / 1000.0, 0, 'f', 1));
    for (const char* t : {"bairro", "logradouro", "cliente", "pedido", "tb_motoqueiro", "tb_radio",
                          "tb_locacao_radio", "tb_motoqueiro_movimento", "tb_caixa_movimento"})
        print(QString("  %1 %2").arg(t, -24).arg(count(*server, t)));
    print(QString("Users: %1 (level 3) and %2 (level 1).").arg(o.adminName, o.operatorName));
    return 0;
}

// SQLite's online backup in one step: every page copied under one read transaction of the source,
// so the copy is the database as one moment saw it, however many seats write meanwhile (copying a
// few pages at a time would start again after each of their writes). A seat holding the write lock
// while the copy begins only delays it by the busy wait.
int cmdBackup(const QStringList& args) {
    requireArgs(args, 2);
    const QString& source = args[0];
    const QString& dest = args[1];
    // Tested before the destination is created, so a mistyped source leaves no empty file behind.
    if (!QFileInfo(source).isFile()) throw std::runtime_error(("no database file " + source).toStdString());
    // Created here, never world-readable: the copy holds the same personal data as the database.
    if (!db::createDatabaseFile(dest))
        throw std::runtime_error(("the file " + dest + " already exists").toStdString());

    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    // Shared exit for the failures after the destination was created here, so the file it removes
    // is this run's own. The message is copied first, because sqlite3_errmsg points into a
    // connection that is closed next. Closing a null handle does nothing, so fail also works
    // before the second open.
    const auto fail = [&](sqlite3* where, const QString& what) {
        const std::string text = (what + ": " + QString::fromUtf8(sqlite3_errmsg(where))).toStdString();
        sqlite3_close_v2(from);
        sqlite3_close_v2(to);
        QFile::remove(dest);  // no half-written copy stays behind
        throw std::runtime_error(text);
    };
    // Without SQLITE_OPEN_CREATE, a source that has vanished meanwhile is an error and not a new
    // empty database.
    if (sqlite3_open_v2(source.toUtf8().constData(), &from, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        fail(from, source);
    sqlite3_busy_timeout(from, 15000);
    if (sqlite3_open_v2(dest.toUtf8().constData(), &to, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) fail(to, dest);
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    // SQLite keeps the reason for a failed init in the destination connection, hence to and not
    // from.
    if (!backup) fail(to, dest);
    QElapsedTimer waited;
    waited.start();
    int rc;
    do {
        // -1 asks for all remaining pages. A busy or locked result may be retried on the same
        // handle; any other ends the loop. The limit of 60 seconds is tested after a try, so one
        // begun just before it may add its own wait of up to 15 seconds on the busy timeout.
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) QThread::msleep(50);
    } while ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && waited.elapsed() < 60000);
    // Releases the backup whether or not it completed, and must come before the connections are
    // closed. rc keeps the step's result, so a copy that ran out of time is reported and removed
    // as well.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) fail(to, "backup into " + dest);
    sqlite3_close_v2(from);
    sqlite3_close_v2(to);
    print("Backup of " + source + " written to " + dest);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Help that was asked for goes to stdout with code 0; a bare call is a usage mistake, so it
    // goes to stderr with 2.
    if (args.isEmpty() || args[0] == "-h" || args[0] == "--help") {
        usage(args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    const QString command = args.takeFirst();
    // A UsageError prints the help and gives 2; the other two handlers print only their message
    // and fall through to the final return of 1.
    try {
        if (command == "init") return admin::cmdInit(args);
        if (command == "demo") return cmdDemo(args);
        if (command == "user") return admin::cmdUser(args);
        if (command == "server") return admin::cmdServer(args);
        if (command == "ninth-digit") return admin::cmdNinthDigit(args);
        // The server case is split off first, because cmdBackup copies a file through SQLite's own
        // API and cannot reach a server's database.
        if (command == "backup")
            return admin::namesServer(args) ? admin::cmdServerBackup(args)
                                            : cmdBackup(admin::withEmbeddedFile(args));
        throw UsageError(("unknown command " + command).toStdString());
    } catch (const UsageError& e) {
        std::fprintf(stderr, "mototaxi-admin: %s\n\n", e.what());
        usage(stderr);
        return 2;
    } catch (const db::Error& e) {
        std::fprintf(stderr, "mototaxi-admin: %s\n", e.text().toLocal8Bit().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mototaxi-admin: %s\n", e.what());
    }
    return 1;
}
