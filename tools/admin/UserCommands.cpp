// init and user, on a database file or on the database a settings file names.
#include <QFileInfo>

#include "data/Errors.h"
#include "data/MssqlLogins.h"
#include "data/OperatorRules.h"
#include "data/Passwords.h"
#include "data/PgServer.h"
#include "db/EmbeddedServer.h"
#include "db/Files.h"
#include "tools/admin/Cli.h"
#include "tools/admin/DatabaseFolder.h"
#include "tools/admin/PasswordPrompt.h"
#include "tools/admin/PgCommands.h"
#include "tools/admin/ServerInstall.h"

namespace admin {

// Creates a new database and returns the exit code. PostgreSQL, a server installed through
// installServer and a database file take separate paths, and only the file path uses the group and
// the two guards. Failures leave by exception, so 0 is returned after the whole path has run.
int cmdInit(QStringList args) {
    QString groupName;
    // The option and its value are taken out before requireArgs counts, so the one argument left
    // is DB wherever --group stood. The value goes first because removing the higher index leaves
    // at valid: from --group moto x.db, taking index 1 and then index 0 leaves x.db.
    if (const qsizetype at = args.indexOf("--group"); at >= 0) {
        if (at + 1 >= args.size()) throw UsageError("--group needs the operators' group");
        groupName = args.takeAt(at + 1);
        args.removeAt(at);
    }
    requireArgs(args, 1);
    const ConnectionSettings s = targetSettings(args[0]);
    if (!groupName.isEmpty() && !s.isEmbedded())
        throw UsageError("--group is for a database file; a server keeps its own logins");
    if (isPostgres(s)) return installPostgres(s, true);
    if (!s.isEmbedded()) {
        auto backend = installServer(s, InstallMode::NewDatabase);
        print("Created the database " + s.dataBase + " on " + s.hostName);
        return 0;
    }
    // Refused here, before the folder guard is constructed, so an existing file stops the command
    // ahead of any work on its path.
    if (QFileInfo::exists(s.dataBase))
        throw std::runtime_error(("the file " + s.dataBase + " already exists").toStdString());
    NewDatabaseFolder folder(s.dataBase, groupName);
    // False also means that the file exists: one that appeared since the check above is refused
    // instead of being opened. The guard for the file is made after this line, so it does not
    // cover a file this command did not create.
    if (!db::createDatabaseFile(s.dataBase))
        throw std::runtime_error(("the file " + s.dataBase + " already exists").toStdString());
    NewDatabaseFile created(s.dataBase);
    db::EmbeddedServer::open(s.dataBase, true);
    if (folder.group()) shareWithGroup(s.dataBase, *folder.group());
    // keep() is reached once the database has been opened and, where asked, shared; an exception
    // before that leaves both guards unkept. On the way out created is destroyed before folder,
    // the reverse of their declaration.
    created.keep();
    folder.keep();
    print("Created " + s.dataBase + (groupName.isEmpty() ? QString() : ", shared with the group " + groupName));
    if (!folder.advice().isEmpty()) print("Note: " + folder.advice());
    return 0;
}

// The operators' rules and procedures are the back-office window's (data/OperatorRules.h,
// proc_cad_usuario, proc_senha_usuario, proc_nivel_usuario, proc_ativa_usuario): the refusals
// come in the same words. On a server each command also makes, changes or drops the operator's
// own server login and its level's role (pg::saveOperatorLogin, mssql::saveOperatorLogin), for
// OperatorLogins=True.
int cmdUser(const QStringList& args) {
    if (args.isEmpty()) throw UsageError("user needs add, passwd, level or remove");
    const QString verb = args[0];
    if (verb != "add" && verb != "passwd" && verb != "level" && verb != "remove")
        throw UsageError(("unknown user command " + verb).toStdString());
    // The count includes the verb: add and level take verb, DB, NAME and LEVEL, the other two stop
    // at NAME. Later code indexes args up to 3 on the strength of this check.
    requireArgs(args, verb == "add" || verb == "level" ? 4 : 3);
    const QString name = operators::loginName(args[2]);
    int level = 0;
    if (verb == "add" || verb == "level") {
        bool ok = false;
        // A LEVEL that is not a number, such as abc, goes to levelRefusal as 0. These checks come
        // before the database is opened; passwd and remove skip them and rely on the lookup below.
        level = args[3].trimmed().toInt(&ok);
        if (const QString refusal = operators::nameRefusal(name); !refusal.isEmpty())
            throw UsageError(refusal.toStdString());
        if (const QString refusal = operators::levelRefusal(ok ? level : 0); !refusal.isEmpty())
            throw UsageError(refusal.toStdString());
    }
    const ConnectionSettings settings = targetSettings(args[1]);
    const bool pgLogins = isPostgres(settings);
    auto db = openTarget(args[1]);
    // On a database file both flags are false, so the login calls below are skipped there.
    const bool mssqlLogins = !pgLogins && !settings.isEmbedded();
    // Matches without regard to case or to trailing blanks in the stored name. The row is used
    // again further down: column 0 is the id for the delete, column 1 the access level for passwd.
    const auto found =
        db->run("select id_usuario, acesso from usuario where upper(rtrim(usuario)) = upper(:nome)", {name}).rows;
    if (verb == "add" && !found.isEmpty())
        throw std::runtime_error(QString::fromUtf8("O operador %1 já está cadastrado !").arg(name).toStdString());
    if (verb != "add" && found.isEmpty())
        throw std::runtime_error(QString::fromUtf8("Operador %1 não cadastrado !").arg(name).toStdString());

    if (verb == "level") {
        db->run("exec proc_nivel_usuario :aUsuario,:aAcesso", {name, level});
        // The empty argument stands where add and passwd give a password, since none is typed for
        // a level change. The level passed and printed is storedLevel's result, not the number as
        // typed.
        if (pgLogins) pg::saveOperatorLogin(settings, name, {}, operators::storedLevel(level));
        if (mssqlLogins) mssql::saveOperatorLogin(*db, name, {}, operators::storedLevel(level));
        print("Level of " + name + " set to " + QString::number(operators::storedLevel(level)) + ".");
        return 0;
    }
    if (verb == "remove") {
        // His orders and cash entries name him: his row stays, deactivated, and he can no longer
        // log in; a row nothing names goes.
        db->run("exec proc_ativa_usuario :aUsuario,:aAtivo,:aUsuarioSessao", {name, false, QVariant()});
        // A delete the database refuses is no failure here: the row was deactivated first, and the
        // command goes on to drop the login in either case.
        try {
            db->run("delete from usuario where id_usuario = :id", {found[0][0]});
        } catch (const DatabaseError&) {
        }
        if (pgLogins) pg::dropOperatorLogin(settings, name);
        if (mssqlLogins) mssql::dropOperatorLogin(*db, name);
        print("User " + name + " removed.");
        return 0;
    }
    // Asked for after the lookup, so an unknown or duplicate operator is refused before anyone
    // types a password.
    const TypedPassword typed = readNewPassword();
    if (const QString refusal = operators::passwordRefusal(typed.password, typed.repeated); !refusal.isEmpty())
        throw std::runtime_error(refusal.toStdString());
    // The procedures receive this verifier, while the server login further down is made from the
    // typed password itself, passed through upperAsciiLetters.
    const QString hash = operators::verifier(typed.password);
    if (verb == "add") {
        db->run("exec proc_cad_usuario :aUsuario,:aSenha,:aAcesso", {name, hash, level});
        if (pgLogins)
            pg::saveOperatorLogin(settings, name, upperAsciiLetters(typed.password), operators::storedLevel(level));
        if (mssqlLogins)
            mssql::saveOperatorLogin(*db, name, upperAsciiLetters(typed.password), operators::storedLevel(level));
        print("User " + name + " added with level " + QString::number(operators::storedLevel(level)) + ".");
    } else {
        db->run("exec proc_senha_usuario :aUsuario,:aSenha", {name, hash});
        // passwd has no LEVEL argument, so the login is saved with the level read from the row:
        // "3" with or without blanks around it gives 3, anything else gives 1.
        const int current = found[0][1].toString().trimmed() == "3" ? 3 : 1;
        if (pgLogins) pg::saveOperatorLogin(settings, name, upperAsciiLetters(typed.password), current);
        if (mssqlLogins) mssql::saveOperatorLogin(*db, name, upperAsciiLetters(typed.password), current);
        print("Password of " + name + " changed.");
    }
    return 0;
}

// Makes no backup: both branches throw, and main prints the text and exits with 1. The arguments
// are still counted first, so a missing DEST is reported as wrong usage.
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
