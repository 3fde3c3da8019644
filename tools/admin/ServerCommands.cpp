// mototaxi-admin server install INI / server check INI (and the operators' rights on the server).
#include "data/Errors.h"
#include "data/MssqlRights.h"
#include "data/PgRights.h"
#include "db/Catalogue.h"
#include "tools/admin/Cli.h"
#include "tools/admin/PgCommands.h"
#include "tools/admin/ServerCheck.h"
#include "tools/admin/ServerInstall.h"

namespace admin {

// Either installs or upgrades the schema named by the settings file, or checks it and prints the
// findings. The exit code of a check is 0 only when the objects match and, on a server, the
// operators' rights match too; bad arguments and refused settings leave as exceptions.
int cmdServer(const QStringList& args) {
    if (args.size() != 2 || (args[0] != "install" && args[0] != "check"))
        throw UsageError("server needs install INI or check INI");
    const ConnectionSettings s = ConnectionSettings::fromFile(args[1]);
    if (args[0] == "install") {
        if (s.isEmbedded())
            throw std::runtime_error("the settings name an embedded file: `init` creates one");
        // False means the database need not be new: a schema already there is brought up to date
        // instead of being refused.
        if (isPostgres(s)) return installPostgres(s, false);
        installServer(s, InstallMode::CreateOrUpgrade);
        print("Installed the MotoTaxi objects in " + s.dataBase + " on " + s.hostName + ".");
        return 0;
    }
    auto db = makeBackend(s);
    db->open();
    const QVector<CheckFinding> findings = checkServer(*db);
    print(QString("%1 %2").arg("Object", -34).arg("Finding"));
    for (const CheckFinding& f : findings) print(QString("%1 %2").arg(f.object, -34).arg(f.problem));
    // The subtraction relies on checkServer giving at most one finding per object: 2 findings
    // among 40 objects print as 38 of 40.
    print(QString("%1 of %2 catalogue objects answer as declared.")
              .arg(db::catalogue().size() - findings.size())
              .arg(db::catalogue().size()));
    // The check of the operators' roles applies to servers, so an embedded file is judged by its
    // objects alone.
    if (s.isEmbedded()) return findings.isEmpty() ? 0 : 1;
    const QStringList rights = isPostgres(s) ? pg::operatorRoleFindings(s) : mssql::operatorRoleFindings(*db);
    for (const QString& line : rights) print("Right: " + line);
    print(rights.isEmpty() ? QStringLiteral("The operators' roles hold what their windows need and no more.")
                           : QString("%1 right(s) of the operators' roles differ from what their windows need.")
                                 .arg(rights.size()));
    return findings.isEmpty() && rights.isEmpty() ? 0 : 1;
}

}  // namespace admin
