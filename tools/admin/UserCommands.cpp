// init and user, on a database file or on the database a settings file names.
#include <QFileInfo>

#include "data/Passwords.h"
#include "db/EmbeddedServer.h"
#include "db/Files.h"
#include "tools/admin/Cli.h"
#include "tools/admin/PasswordPrompt.h"
#include "tools/admin/PgCommands.h"
#include "tools/admin/ServerInstall.h"

namespace admin {

int cmdInit(const QStringList& args) {
    requireArgs(args, 1);
    const ConnectionSettings s = targetSettings(args[0]);
    if (isPostgres(s)) return installPostgres(s, true);
    if (!s.isEmbedded()) {
        auto backend = installServer(s, InstallMode::NewDatabase);
        print("Created the database " + s.dataBase + " on " + s.hostName);
        return 0;
    }
    if (QFileInfo::exists(s.dataBase) || !db::createDatabaseFile(s.dataBase))
        throw std::runtime_error(("the file " + s.dataBase + " already exists").toStdString());
    NewDatabaseFile created(s.dataBase);
    db::EmbeddedServer::open(s.dataBase, true);
    created.keep();
    print("Created " + s.dataBase);
    return 0;
}

int cmdUser(const QStringList& args) {
    if (args.isEmpty()) throw UsageError("user needs add or passwd");
    const QString verb = args[0];
    if (verb != "add" && verb != "passwd") throw UsageError(("unknown user command " + verb).toStdString());
    requireArgs(args, verb == "add" ? 4 : 3);
    const QString name = upperAsciiLetters(args[2].trimmed());
    if (verb == "add") {
        bool ok = false;
        args[3].toInt(&ok);
        if (name.isEmpty() || name.size() > 20)
            throw UsageError("the user name must have 1 to 20 characters");
        if (!ok) throw UsageError("the level must be a whole number (3 is the administrative level)");
    }
    auto db = openTarget(args[1]);
    const bool exists = !db->run("select 1 from usuario where usuario = :nome", {name}).rows.isEmpty();
    if (verb == "add" && exists)
        throw std::runtime_error(("the user " + name + " already exists").toStdString());
    if (verb == "passwd" && !exists) throw std::runtime_error(("no user " + name).toStdString());
    const QString hash = hashPassword(upperAsciiLetters(readNewPassword()));
    if (verb == "add") {
        db->run("insert into usuario (usuario, senha, acesso) values (:nome, :senha, :acesso)",
                {name, hash, args[3].trimmed()});
        print("User " + name + " added with level " + args[3].trimmed() + ".");
    } else {
        db->run("update usuario set senha = :senha where usuario = :nome", {hash, name});
        print("Password of " + name + " changed.");
    }
    return 0;
}

int cmdServerBackup(const QStringList& args) {
    requireArgs(args, 2);
    const ConnectionSettings s = targetSettings(args[0]);
    if (isPostgres(s))
        throw std::runtime_error(("the database " + s.dataBase + " is on the server " + s.hostName +
                                  ": back it up with the server's own tools, e.g. pg_dump --format=custom "
                                  "--dbname=" + s.dataBase + " --file=mototaxi.dump")
                                     .toStdString());
    throw std::runtime_error(("the database " + s.dataBase + " is on the server " + s.hostName +
                              ": back it up with the server's own backup, e.g. BACKUP DATABASE [" +
                              s.dataBase + "] TO DISK = N'...' WITH COPY_ONLY, CHECKSUM")
                                 .toStdString());
}

}  // namespace admin
