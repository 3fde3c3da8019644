/*
 * Gives one operator a SQL Server login, a database user and a role, or takes the login and user
 * away. Each function sends a single fixed batch with bound values; the batch looks up what the
 * server already holds and builds the statements it runs from that, so it can be repeated for the
 * same name. When saving, the login has to exist before its user, and the user before the role
 * membership.
 */
#include "data/MssqlLogins.h"

namespace mssql {
namespace {

// Statements built on the server, from values bound by the client: a name or password holding
// ']' or '\'' stays one name, one password. Without a password and a login there is nothing to
// place in a role: an operator of a shared seat login keeps none.
const char* const kSaveLogin =
    "DECLARE @nome sysname = :nome, @senha nvarchar(128) = :senha, @papel sysname = :papel;\n"
    "DECLARE @outro sysname = CASE @papel WHEN N'mototaxi_nivel3' THEN N'mototaxi_nivel1' "
    "ELSE N'mototaxi_nivel3' END, @sql nvarchar(max), @recusa nvarchar(400);\n"
    "IF IS_SRVROLEMEMBER(N'sysadmin', @nome) = 1 OR IS_ROLEMEMBER(N'db_owner', @nome) = 1\n"
    "BEGIN\n"
    "    SET @recusa = N'the login ' + @nome + N' has rights of its own (sysadmin or db_owner): not an operator''s';\n"
    "    THROW 50001, @recusa, 1;\n"
    "END;\n"
    "IF SUSER_ID(@nome) IS NULL AND @senha = N'' RETURN;\n"
    "IF SUSER_ID(@nome) IS NULL\n"
    "    SET @sql = N'CREATE LOGIN ' + QUOTENAME(@nome) + N' WITH PASSWORD = ' + QUOTENAME(@senha, N'''') +\n"
    "               N', CHECK_POLICY = OFF, DEFAULT_DATABASE = ' + QUOTENAME(DB_NAME()) + N', DEFAULT_LANGUAGE = us_english';\n"
    "ELSE IF @senha <> N''\n"
    "    SET @sql = N'ALTER LOGIN ' + QUOTENAME(@nome) + N' WITH PASSWORD = ' + QUOTENAME(@senha, N'''');\n"
    "IF @sql IS NOT NULL EXEC sp_executesql @sql;\n"
    "IF DATABASE_PRINCIPAL_ID(@nome) IS NULL\n"
    "BEGIN\n"
    "    SET @sql = N'CREATE USER ' + QUOTENAME(@nome) + N' FOR LOGIN ' + QUOTENAME(@nome);\n"
    "    EXEC sp_executesql @sql;\n"
    "END;\n"
    "IF IS_ROLEMEMBER(@outro, @nome) = 1\n"
    "BEGIN\n"
    "    SET @sql = N'ALTER ROLE ' + QUOTENAME(@outro) + N' DROP MEMBER ' + QUOTENAME(@nome);\n"
    "    EXEC sp_executesql @sql;\n"
    "END;\n"
    "SET @sql = N'ALTER ROLE ' + QUOTENAME(@papel) + N' ADD MEMBER ' + QUOTENAME(@nome);\n"
    "EXEC sp_executesql @sql;";

// The user goes before the login it belongs to, and each is looked up first, so a name with only
// one of them raises no error. A sysadmin login stays.
const char* const kDropLogin =
    "DECLARE @nome sysname = :nome, @sql nvarchar(max);\n"
    "IF DATABASE_PRINCIPAL_ID(@nome) IS NOT NULL\n"
    "BEGIN\n"
    "    SET @sql = N'DROP USER ' + QUOTENAME(@nome);\n"
    "    EXEC sp_executesql @sql;\n"
    "END;\n"
    "IF SUSER_ID(@nome) IS NOT NULL AND IS_SRVROLEMEMBER(N'sysadmin', @nome) = 0\n"
    "BEGIN\n"
    "    SET @sql = N'DROP LOGIN ' + QUOTENAME(@nome);\n"
    "    EXEC sp_executesql @sql;\n"
    "END;";

}  // namespace

void saveOperatorLogin(Backend& admin, const QString& name, const QString& password, int level) {
    // The batch also takes the name out of the other role, so saving a level 3 operator with level
    // 1 lowers his rights.
    const QString role = level == 3 ? QStringLiteral("mototaxi_nivel3") : QStringLiteral("mototaxi_nivel1");
    // The values stand in the order in which the batch first names its markers: :nome, :senha,
    // :papel.
    admin.run(QString::fromLatin1(kSaveLogin), {name, password, role});
}

void dropOperatorLogin(Backend& admin, const QString& name) { admin.run(QString::fromLatin1(kDropLogin), {name}); }

}  // namespace mssql
