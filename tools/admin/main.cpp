// mototaxi-admin: creates the embedded database, seeds the demonstration company, manages
// the operators' logins and backs the database up.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <stdexcept>

#include "db/DemoData.h"
#include "db/Error.h"
#include "tools/admin/Cli.h"
#include "tools/admin/Import.h"
#include "tools/admin/NinthDigit.h"

namespace {

using admin::print;
using admin::requireArgs;
using admin::UsageError;

// Writes the help to the stream the caller chooses: standard output when it was asked for,
// standard error when the command line was wrong.
void usage(FILE* to) {
    // A default-constructed DemoOptions supplies the figures and names in the text, so a changed
    // default shows up here without editing the help.
    const db::DemoOptions d;
    // The text is a printf format: a literal percent sign in it must be doubled, and the arguments
    // at the end must keep the order of the placeholders, which is four counts, the seed, two user
    // names and two passwords. The seed is cast because %llu requires exactly unsigned long long.
    // The temporary strings behind qPrintable live until the call ends.
    std::fprintf(
        to,
        "Usage (DB is a database file, or a settings file *.ini whose [MSSQLConnection] names one\n"
        "or a server; but for init, and demo on a new file, a file must be a MotoTaxi database.\n"
        "A command that fails leaves its files as they were):\n"
        "  mototaxi-admin init DB [--group GROUP]\n"
        "      Creates a new database with the tables, views and reference data, and the folders\n"
        "      missing on its path (its owner's only). --group shares a database file with the\n"
        "      operators' accounts of that group (the package makes mototaxi): the folders made\n"
        "      get mode 2770 and the file 0660, both of the group, and nobody else's.\n"
        "  mototaxi-admin demo DB [--customers N] [--orders N] [--days N] [--streets N] [--seed N]\n"
        "                      [--admin-password P] [--operator-password P]\n"
        "      Fills a new database with a demonstration company (defaults: %d customers,\n"
        "      %d orders over %d days ending now, %d streets, seed %llu; users %s, level 3, and\n"
        "      %s, level 1, with the passwords \"%s\" and \"%s\").\n"
        "      A server's database must be installed (init or server install) and hold no\n"
        "      users, neighbourhoods or orders.\n"
        "  mototaxi-admin user add DB NAME LEVEL\n"
        "  mototaxi-admin user passwd DB NAME\n"
        "  mototaxi-admin user level DB NAME LEVEL\n"
        "  mototaxi-admin user remove DB NAME\n"
        "      Adds an operator, changes his password or his level, or removes him (his row stays,\n"
        "      deactivated, while orders or cash entries name him). The password is read from the\n"
        "      terminal without echo, or from the first line of standard input. On PostgreSQL each\n"
        "      also makes, changes or drops his own server login in the role mototaxi_nivel1 or\n"
        "      mototaxi_nivel3 (for seats with OperatorLogins=True); DB is then the settings file\n"
        "      of a login with CREATEROLE.\n"
        "  mototaxi-admin backup FILE DEST\n"
        "      Copies the database, also while the program is using it, into the new file DEST.\n"
        "      (A server's database is backed up with the server's own backup.)\n"
        "  mototaxi-admin server install INI\n"
        "      Creates the server's database if missing, applies the schema steps it lacks and\n"
        "      (re)creates the views, procedures and the operators' roles (mototaxi_nivel1,\n"
        "      mototaxi_nivel3, and mototaxi_operador for a shared seat login).\n"
        "  mototaxi-admin server check INI\n"
        "      Calls every view and procedure the program uses with null parameters, in a\n"
        "      transaction rolled back, and lists each one missing or answering otherwise; on\n"
        "      PostgreSQL also every right an operator's role holds that it should not.\n"
        "  mototaxi-admin copy FROM TO\n"
        "      Copies a whole company, every table with its keys, from one database into another,\n"
        "      on any engines (file, PostgreSQL, SQL Server). TO must be installed (init or server\n"
        "      install) at the same schema step and hold no data; it is written in one transaction,\n"
        "      committed only when every table's rows and money totals match FROM's (both listed).\n"
        "  mototaxi-admin ninth-digit DB [--apply]\n"
        "      Lists the customers' and orders' 8-digit mobile numbers (beginning with 6, 7, 8 or\n"
        "      9) with a sample; --apply puts a 9 before each, all in one transaction. Refused\n"
        "      while a new number is already another customer's.\n"
        "  mototaxi-admin import KIND DB FILE.csv [--apply]\n"
        "  mototaxi-admin import KIND --template\n"
        "      KIND is bairros, motoqueiros or radios. Reads a CSV file as the program exports it\n"
        "      (UTF-8, ';' and the decimal comma; a heading line without ';' is read with ',' and\n"
        "      the decimal point), columns found by their headings, and lists by line what it would\n"
        "      add, change and refuse, in the registry procedures' own words; writes nothing.\n"
        "      --apply writes every line in one transaction, and nothing when a line is refused.\n"
        "      --template prints the heading line.\n",
        d.customers, d.orders, d.days, d.streets, static_cast<unsigned long long>(d.seed),
        qPrintable(d.adminName), qPrintable(d.operatorName), qPrintable(d.adminPassword),
        qPrintable(d.operatorPassword));
}

}  // namespace

// Picks the command by its first word and turns its outcome into the exit code: the command's own
// return value, 2 for a wrong command line, 1 for a command that failed.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Drops the program's name, so index 0 is the command.
    QStringList args = app.arguments().mid(1);
    // Help that was asked for is a success and goes to standard output with 0; a call without
    // arguments is a mistake and goes to standard error with 2. The option is recognised in first
    // place; after a command word it is passed on to that command.
    if (args.isEmpty() || args[0] == "-h" || args[0] == "--help") {
        usage(args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    // The command word is removed, so each handler sees its own arguments from index 0: user add
    // x.db ANA 3 reaches cmdUser as add, x.db, ANA, 3.
    const QString command = args.takeFirst();
    // The handlers below are tried in order, from the particular to the general. std::exception
    // has to stay last, since ahead of the others it would take any error derived from it, and
    // with that the usage text and the exit code 2 could be lost.
    try {
        if (command == "init") return admin::cmdInit(args);
        if (command == "demo") return admin::cmdDemo(args);
        if (command == "user") return admin::cmdUser(args);
        if (command == "server") return admin::cmdServer(args);
        if (command == "copy") return admin::cmdCopy(args);
        if (command == "ninth-digit") return admin::cmdNinthDigit(args);
        if (command == "import") return admin::cmdImport(args);
        // A backup aimed at a server goes to cmdServerBackup, which answers with an error naming
        // the server's own tool. Otherwise withEmbeddedFile prepares the argument list that
        // cmdBackup works on. Both run inside the try, so their errors are reported like the rest.
        if (command == "backup")
            return admin::namesServer(args) ? admin::cmdServerBackup(args)
                                            : admin::cmdBackup(admin::withEmbeddedFile(args));
        // Thrown rather than printed, so a mistyped command gets the same message, usage text and
        // exit code as wrong arguments to a known one.
        throw UsageError(("unknown command " + command).toStdString());
    } catch (const UsageError& e) {
        // The empty line sets the reason apart from the long usage text that follows.
        std::fprintf(stderr, "mototaxi-admin: %s\n\n", e.what());
        usage(stderr);
        return 2;
    } catch (const db::Error& e) {
        // This error carries its message as a QString, which is converted to the terminal's own
        // encoding; the what() texts of the other handlers are printed byte for byte.
        std::fprintf(stderr, "mototaxi-admin: %s\n", e.text().toLocal8Bit().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mototaxi-admin: %s\n", e.what());
    }
    // Reached from the two handlers above that do not return. Scripts can tell a failed command,
    // 1, from a wrong call, 2.
    return 1;
}
