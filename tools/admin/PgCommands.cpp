#include "tools/admin/PgCommands.h"

#include <QElapsedTimer>
#include <cstdio>
#include <stdexcept>

#include "data/Connection.h"
#include "data/Errors.h"
#include "data/Passwords.h"
#include "data/PgServer.h"
#include "tools/admin/PasswordPrompt.h"

namespace admin {
namespace {

void print(const QString& text) {
    std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
}

bool isPostgres(const ConnectionSettings& s) {
    return s.driverName.compare("PostgreSQL", Qt::CaseInsensitive) == 0;
}

ConnectionSettings serverSettings(const QString& ini) {
    const ConnectionSettings s = ConnectionSettings::fromFile(ini);
    if (!isPostgres(s))
        throw std::runtime_error(("the server commands need DriverName=PostgreSQL in " + ini + "; DriverName is " +
                                  s.driverName).toStdString());
    return s;
}

bool userExists(Connection& c, const QString& name) {
    return !c.run("select 1 from usuario where usuario = :pUsuario", {name}).rows.isEmpty();
}

}  // namespace

bool isSettingsFile(const QString& argument) {
    return argument.endsWith(".ini", Qt::CaseInsensitive);
}

int serverInstall(const QString& ini) {
    const ConnectionSettings s = serverSettings(ini);
    for (const QString& line : pg::installSchema(s)) print(line);
    const pg::SchemaState state = pg::schemaState(s);
    print(QString("Schema of %1 on %2: %3 of %4 steps applied.")
              .arg(s.dataBase, s.hostName)
              .arg(state.applied.size())
              .arg(state.shipped.size()));
    return 0;
}

int serverDemo(const QString& ini, const db::DemoOptions& options) {
    const ConnectionSettings s = serverSettings(ini);
    QElapsedTimer timer;
    timer.start();
    pg::seedDemo(s, options);
    print(QString("Demo data written to %1 on %2 in %3 s:")
              .arg(s.dataBase, s.hostName)
              .arg(timer.elapsed() / 1000.0, 0, 'f', 1));
    for (const auto& [table, rows] :
         pg::tableCounts(s, {"bairro", "logradouro", "cliente", "pedido", "tb_motoqueiro", "tb_radio", "tb_locacao_radio",
                             "tb_motoqueiro_movimento", "tb_caixa_movimento"}))
        print(QString("  %1 %2").arg(table, -24).arg(rows));
    print(QString("Users: %1 (level 3) and %2 (level 1).").arg(options.adminName, options.operatorName));
    return 0;
}

int userAdd(const QString& ini, const QString& name, const QString& level) {
    Connection c(ini);
    if (userExists(c, name)) throw std::runtime_error(("the user " + name + " already exists").toStdString());
    const QString hash = hashPassword(upperAsciiLetters(readNewPassword()));
    c.run("insert into usuario (usuario, senha, acesso) values (:pUsuario, :pSenha, :pAcesso)", {name, hash, level});
    print("User " + name + " added with level " + level + ".");
    return 0;
}

int userPasswd(const QString& ini, const QString& name) {
    Connection c(ini);
    if (!userExists(c, name)) throw std::runtime_error(("no user " + name).toStdString());
    const QString hash = hashPassword(upperAsciiLetters(readNewPassword()));
    c.run("update usuario set senha = :pSenha where usuario = :pUsuario", {hash, name});
    print("Password of " + name + " changed.");
    return 0;
}

}  // namespace admin
