// mototaxi-admin server install, server check and demo on SQL Server, through the real driver
// against our TDS endpoint: every script, session setting and SET IDENTITY_INSERT goes as a plain
// batch; check asks each catalogue object inside a transaction it rolls back.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "data/MssqlRights.h"
#include "db/Catalogue.h"
#include "tests/support/TdsEndpoint.h"
#include "tests/support/TestRegistry.h"
#include "tools/admin/Cli.h"
#include "tools/admin/ServerInstall.h"

namespace {

// Runs the admin commands and the operators' rights check against a scripted endpoint, then
// asserts on the requests it recorded. Each test builds its own Office, whose settings file leads
// the command to that Office's endpoint, and sets any scripted replies before the command or
// connection needs them. RightsServer answers the queries on the server's rights views, and
// declaredAnswer puts the catalogue objects' declared columns on top of it. Afterwards the tests
// filter the recorded requests by kind, procedure and text, and compare their order, their values
// and whether a transaction was open. Grants travel as rows of six unnamed cells, so grant,
// installedGrants and RightsServer must agree on the cell order.
struct Office {
    TdsEndpoint server;
    QTemporaryDir dir;
    QString ini;
    // The settings text comes from the endpoint, so server has to be declared before the
    // constructor body uses it, as it is. The QFile is local, so it is flushed and closed by the
    // time the constructor returns and a command, even in another process, can read the file.
    Office() {
        ini = dir.filePath("mssql.ini");
        QFile f(ini);
        if (f.open(QIODevice::WriteOnly)) f.write(server.settingsText().toUtf8());
    }
    // Keeps the recorded order, which the install test relies on. A script sent as an Rpc does not
    // appear here, so that test's lookup fails for it.
    QVector<TdsRequest> batches() const {
        QVector<TdsRequest> out;
        for (const TdsRequest& r : server.requests())
            if (r.kind == TdsRequest::Batch) out << r;
        return out;
    }
    // Server cursors other than Qt's own first statement of a connection.
    QStringList cursors() const {
        // The prefix takes in the whole family, such as sp_cursoropen and sp_cursorprepexec. The
        // statements' text is returned, not a count, and an empty list means that no other cursor
        // was used.
        QStringList out;
        for (const TdsRequest& r : server.requests())
            if (r.procedure.startsWith(QLatin1String("sp_cursor")) && r.sql != QLatin1String("SET QUOTED_IDENTIFIER ON"))
                out << r.sql;
        return out;
    }
};

// Used for the column headers declaredAnswer sends. The default sends each type not named here as
// NVarChar, so a new ColumnType lands there without a compiler warning about a missing case.
TdsType wireType(db::ColumnType t) {
    switch (t) {
        case db::ColumnType::Integer: return TdsType::Int;
        case db::ColumnType::Money: return TdsType::Money;
        case db::ColumnType::Float: return TdsType::Float;
        case db::ColumnType::Bool: return TdsType::Bit;
        case db::ColumnType::DateTime: return TdsType::DateTime;
        default: return TdsType::NVarChar;
    }
}

// The list the install test expects, in order: the migrations' batches come before the objects',
// and within a folder the files go by name. Both folders are Qt resources, so they must be built
// into the test program.
QStringList allInstallBatches() {
    QStringList out;
    for (const char* folder : {":/server/mssql/migrations", ":/server/mssql/objects"}) {
        const QDir d(QString::fromLatin1(folder));
        for (const QString& name : d.entryList({"*.sql"}, QDir::Files, QDir::Name))
            out << admin::scriptBatches(d.filePath(name));
    }
    return out;
}

// mototaxi-admin itself, the password on its standard input.
int runAdmin(const QStringList& args, const QString& input = {}) {
    QProcess p;
    p.start(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../tools/mototaxi-admin"), args);
    // The newline ends the password line and closing the channel gives end of file, so a program
    // that reads further does not wait. With no input given, a bare newline is sent. QProcess
    // buffers the write until the program has started.
    p.write((input + "\n").toUtf8());
    p.closeWriteChannel();
    // A program that could not be started and one still running after 60 seconds both give -1,
    // which no test expects as a status.
    if (!p.waitForFinished(60000)) return -1;
    if (p.exitCode() != 0) qWarning("%s", p.readAllStandardError().constData());
    return p.exitCode();
}

// The statements that carry the operator's login, with the values they were sent.
QVector<TdsRequest> loginStatements(const TdsEndpoint& server) {
    // The release of a prepared statement is a request too. Without the sp_unprepare condition,
    // one recorded with the statement's text would count the same login statement twice. The match
    // on LOGIN is case-sensitive.
    QVector<TdsRequest> out;
    for (const TdsRequest& r : server.requests())
        if (r.sql.contains(QLatin1String("LOGIN")) && r.procedure != QLatin1String("sp_unprepare")) out << r;
    return out;
}

// toString turns a NULL value into an empty string, so a caller comparing with "" accepts both
// NULL and ''.
QStringList values(const TdsRequest& r) {
    QStringList out;
    for (const TdsParam& p : r.params) out << p.value.toString();
    return out;
}

// The server's catalogue views as a test scripts them: both roles there, these grants
// (role, class, right, schema, object, column) and these memberships (member, role).
struct RightsServer {
    QVector<QVector<QVariant>> grants, members;
    std::optional<TdsReply> operator()(const TdsRequest& r) const {
        // Only a query with WHERE directly after the view's name gets the count of roles. One that
        // gives the view an alias goes on to the tests below, and a query matching none of them
        // returns nullopt, meaning nothing is scripted for it.
        if (r.sql.contains(QLatin1String("FROM sys.database_principals WHERE")))
            return TdsReply::rows({{"roles", TdsType::Int}}, {{2}});
        if (r.sql.contains(QLatin1String("FROM sys.database_permissions")))
            return TdsReply::rows({{"papel", TdsType::NVarChar},
                                   {"classe", TdsType::NVarChar},
                                   {"direito", TdsType::NVarChar},
                                   {"esquema", TdsType::NVarChar},
                                   {"objeto", TdsType::NVarChar},
                                   {"coluna", TdsType::NVarChar}},
                                  grants);
        if (r.sql.contains(QLatin1String("FROM sys.database_role_members")))
            return TdsReply::rows({{"membro", TdsType::NVarChar}, {"papel", TdsType::NVarChar}}, members);
        return std::nullopt;
    }
};

// The schema is the last argument but the fourth cell, because few rows need it. For example,
// grant("mototaxi_nivel1", "SCHEMA", "SELECT", "", "", "dbo") gives {mototaxi_nivel1, SCHEMA,
// SELECT, dbo, "", ""}, in the order of the columns RightsServer announces.
QVector<QVariant> grant(const char* role, const char* kind, const char* right, const char* object,
                        const char* column = "", const char* schema = "") {
    return {QString(role), QString(kind), QString(right), QString(schema), QString(object), QString(column)};
}

// The level roles' grants as server/mssql/objects/90_role.sql makes them, one row a column.
QVector<QVector<QVariant>> installedGrants() {
    QFile f(QStringLiteral(":/server/mssql/objects/90_role.sql"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    // Captures the right, the optional column list, the object and the role, from a GRANT at the
    // start of a line, bare or inside EXEC (N'. It takes one right per statement. The closing \b
    // keeps a longer role name such as mototaxi_nivel10 from matching as mototaxi_nivel1.
    static const QRegularExpression grantLine(
        R"(^(?:EXEC \(N')?GRANT (\w+)(?: \(([^)]*)\))? ON dbo\.(\w+) TO (mototaxi_nivel[13])\b)",
        QRegularExpression::MultilineOption);
    QVector<QVector<QVariant>> out;
    for (auto m = grantLine.globalMatch(QString::fromUtf8(f.readAll())); m.hasNext();) {
        const QRegularExpressionMatch g = m.next();
        // GRANT INSERT (A, B) ON dbo.pedido gives two rows, with columns A and B. Without a list
        // there is one row with an empty column, which stands for the whole object.
        const QStringList columns = g.captured(2).isEmpty() ? QStringList{QString()} : g.captured(2).split(", ");
        for (const QString& c : columns)
            out << QVector<QVariant>{g.captured(4), QString("OBJECT_OR_COLUMN"), g.captured(1), QString(),
                                     g.captured(3), c.trimmed()};
    }
    return out;
}

// Each catalogue object answering with its declared columns; the rights as `rights` scripts them.
std::optional<TdsReply> declaredAnswer(const TdsRequest& r, const RightsServer& rights) {
    if (r.sql.contains(QLatin1String(" sys.database_"))) return rights(r);
    for (const db::ServerObject& o : db::catalogue()) {
        // The space after the procedure's name, or the exact match when it takes no arguments,
        // keeps a name from matching a longer one that begins with it. The view's test does the
        // same with its where clause.
        const bool asked = o.isView() ? r.sql.startsWith("select * from " + o.name + " where 1 = 0")
                                      : r.sql.startsWith("exec " + o.name + " ") ||
                                            r.sql == "exec " + o.name;
        // An object that declares no columns gets no scripted reply, so it ends at the nullopt
        // below.
        if (!asked || o.columns.isEmpty()) continue;
        QVector<TdsColumn> columns;
        for (const db::ResultColumn& c : o.columns) columns << TdsColumn{c.name, wireType(c.type)};
        // Column headers without rows are enough here, since the check compares what an object
        // declares and not its data.
        return TdsReply::rows(columns, {});
    }
    return std::nullopt;
}

}  // namespace

class MssqlEndpointTest : public QObject {
    Q_OBJECT

  private slots:
    void installSendsEveryScriptAsAPlainBatch() {
        Office office;
        QCOMPARE(admin::cmdServer({"install", office.ini}), 0);
        QStringList sent;
        for (const TdsRequest& r : office.batches()) sent << r.sql;
        const QStringList scripts = allInstallBatches();
        // An empty script list would pass the loop below without testing anything, so missing
        // resources have to fail here.
        QVERIFY(scripts.size() > 20);
        // In their order, each once, after the session settings of the database's connection.
        int at = -1;
        for (const QString& script : scripts) {
            // The search starts after the previous match, so two equal batches need two separate
            // sends. Other batches may lie between them. A missing script gives -1, which is never
            // greater than at, since at starts at -1.
            const int found = int(sent.indexOf(script, at + 1));
            QVERIFY2(found > at, qPrintable(script.left(200)));
            at = found;
        }
        QCOMPARE(office.cursors(), QStringList());
        QVERIFY(sent.contains("SET DATEFORMAT ydm"));
        // Each step with its schema_version row, inside a transaction of its own.
        for (const TdsRequest& r : office.server.requests())
            if (r.sql.contains(QLatin1String("INSERT INTO dbo.schema_version"))) QVERIFY(r.inTransaction);
    }

    void checkAsksEveryObjectAndFindsItAsDeclared() {
        Office office;
        // RightsServer{} lists no grants and no memberships, so the rights part has nothing to
        // report and the result rests on the catalogue objects alone.
        office.server.setScript([](const TdsRequest& r) { return declaredAnswer(r, RightsServer{}); });
        QCOMPARE(admin::cmdServer({"check", office.ini}), 0);
        int asked = 0;
        // With the releases, the SET statements and the rights queries left out, the remaining Rpc
        // requests are the ones about catalogue objects. Their number must equal the catalogue's
        // size, and objects without declared columns count as well.
        for (const TdsRequest& r : office.server.requests())
            if (r.kind == TdsRequest::Rpc && r.procedure != QLatin1String("sp_unprepare") &&
                !r.sql.startsWith(QLatin1String("SET ")) && !r.sql.contains(QLatin1String(" sys.database_"))) {
                QVERIFY2(r.inTransaction, qPrintable(r.sql));
                ++asked;
            }
        QCOMPARE(asked, int(db::catalogue().size()));
        QCOMPARE(office.cursors(), QStringList());
    }

    void demoSetsIdentityInsertAsPlainBatches() {
        Office office;
        office.server.setScript([](const TdsRequest& r) -> std::optional<TdsReply> {
            // Tells demo which tables have an identity column. The three names are the ones the
            // loop below looks for.
            if (r.sql.contains(QLatin1String("sys.identity_columns")))
                return TdsReply::rows({{"name", TdsType::NVarChar}},
                                      {{QString("bairro")}, {QString("cliente")}, {QString("pedido")}});
            return std::nullopt;
        });
        QCOMPARE(admin::cmdDemo({office.ini, "--customers", "20", "--orders", "40", "--days", "2", "--streets",
                                 "10", "--seed", "3", "--admin-password", "chefe", "--operator-password", "mesa"}),
                 0);
        const QVector<TdsRequest> all = office.server.requests();
        for (const QString table : {"bairro", "cliente", "pedido"}) {
            // -1 means not seen, so a missing ON, OFF or insert fails the check below. With ON at
            // 10, inserts from 12 to 15 and OFF at 17, 10 < 12 and 15 < 17 hold. on and off keep
            // the last position seen, so an ON repeated after the first insert fails too.
            int on = -1, off = -1, firstInsert = -1, lastInsert = -1;
            for (int i = 0; i < all.size(); ++i) {
                const TdsRequest& r = all[i];
                if (r.sql == "SET IDENTITY_INSERT dbo." + table + " ON") {
                    // A SET run inside a procedure call such as sp_prepexec lapses when the call
                    // returns, so the inserts that follow would be refused their explicit identity
                    // values. A plain batch keeps it for the session.
                    QCOMPARE(r.kind, TdsRequest::Batch);
                    on = i;
                } else if (r.sql == "SET IDENTITY_INSERT dbo." + table + " OFF") {
                    QCOMPARE(r.kind, TdsRequest::Batch);
                    off = i;
                } else if (r.procedure == QLatin1String("sp_prepexec") &&
                           r.sql.startsWith("INSERT INTO dbo." + table + " ", Qt::CaseInsensitive)) {
                    if (firstInsert < 0) firstInsert = i;
                    lastInsert = i;
                    QVERIFY(r.inTransaction);
                }
            }
            QVERIFY2(on >= 0 && on < firstInsert && lastInsert < off, qPrintable(table));
        }
        QCOMPARE(office.cursors(), QStringList());
        QVERIFY(office.server.described().contains("commit"));
    }

    // user add, passwd, level and remove: the usuario row as on every engine, and the operator's
    // own login, user and role, the name and password as the statement's values only.
    void userCommandsMakeTheOperatorsLogin_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("procedure");  // the usuario row's
        QTest::addColumn<QStringList>("sent");   // the login statement's values
        // The name and password carry a quote, a bracket and a comment mark, to show that they
        // arrive unchanged except for upper case.
        QTest::newRow("add") << QStringList{"add", "ze'] ;--", "1"} << "proc_cad_usuario"
                             << QStringList{"ZE'] ;--", "S'E]NHA;--", "mototaxi_nivel1"};
        // The command line gives no level here. mototaxi_nivel3 follows from the acesso of 3 in
        // the scripted usuario row.
        QTest::newRow("passwd") << QStringList{"passwd", "maria"} << "proc_senha_usuario"
                                << QStringList{"MARIA", "S'E]NHA;--", "mototaxi_nivel3"};
        // The level on the command line decides the role, not the scripted 3. The password value
        // is empty, since this command sets none.
        QTest::newRow("level") << QStringList{"level", "maria", "1"} << "proc_nivel_usuario"
                               << QStringList{"MARIA", "", "mototaxi_nivel1"};
        QTest::newRow("remove") << QStringList{"remove", "maria"} << "proc_ativa_usuario" << QStringList{"MARIA"};
    }
    void userCommandsMakeTheOperatorsLogin() {
        QFETCH(QStringList, args);
        QFETCH(QString, procedure);
        QFETCH(QStringList, sent);
        Office office;
        office.server.setScript([&](const TdsRequest& r) -> std::optional<TdsReply> {
            // For add the lookup gets no scripted row, as the user is new. The other commands find
            // user 7 at level 3.
            if (r.sql.contains(QLatin1String("from usuario where")) && args[0] != "add")
                return TdsReply::rows({{"id_usuario", TdsType::Int}, {"acesso", TdsType::NVarChar}},
                                      {{7, QString("3")}});
            return std::nullopt;
        });
        // Turns {"add", name, "1"} into {"add", ini, name, "1"}. The script above holds args by
        // reference and reads args[0], which an insertion at 1 leaves in place.
        args.insert(1, office.ini);
        QCOMPARE(runAdmin(QStringList{"user"} + args, "s'e]nha;--"), 0);
        bool row = false;
        for (const TdsRequest& r : office.server.requests()) {
            row = row || r.sql.startsWith("exec " + procedure);
            // Looks for the password's tail only, in either case. The tail has no quote or
            // bracket, so it would still be found if the password had been written into the SQL
            // with those doubled.
            QVERIFY2(!r.sql.contains(QLatin1String("nha;--"), Qt::CaseInsensitive), qPrintable(r.sql));
        }
        QVERIFY(row);
        const QVector<TdsRequest> logins = loginStatements(office.server);
        // One parameterised request has to do the whole change to login, user and role, with the
        // name and password among its values.
        QCOMPARE(logins.size(), 1);
        QCOMPARE(logins[0].kind, TdsRequest::Rpc);
        QCOMPARE(values(logins[0]), sent);
        // The parts show the SQL text being put together on the server, as CREATE LOGIN takes no
        // variable for the name. QUOTENAME makes ZE'] ;-- into [ZE']] ;--], doubling the bracket.
        // With a single quote as its second argument it makes the password 'S''E]NHA;--', doubling
        // the quote.
        const QStringList made = args[0] == "remove" ? QStringList{"DROP USER ' + QUOTENAME(@nome)",
                                                                   "DROP LOGIN ' + QUOTENAME(@nome)"}
                                                     : QStringList{"CREATE LOGIN ' + QUOTENAME(@nome)",
                                                                   "ALTER LOGIN ' + QUOTENAME(@nome)",
                                                                   "CREATE USER ' + QUOTENAME(@nome)",
                                                                   "ADD MEMBER ' + QUOTENAME(@nome)",
                                                                   "QUOTENAME(@senha, N'''')"};
        for (const QString& part : made) QVERIFY2(logins[0].sql.contains(part), qPrintable(part));
    }

    // A right the operators' roles hold beyond what their windows need, as the server lists it.
    void checkTellsARightTooMany_data() {
        QTest::addColumn<QVector<QVariant>>("granted");
        QTest::addColumn<QString>("finding");  // empty: a right the windows need
        QTest::newRow("level-1 procedure") << grant("mototaxi_nivel1", "OBJECT_OR_COLUMN", "EXECUTE", "pri_locacao")
                                           << "";
        QTest::newRow("level-3 procedure to level 1")
            << grant("mototaxi_nivel1", "OBJECT_OR_COLUMN", "EXECUTE", "proc_cad_usuario")
            << "mototaxi_nivel1 may EXECUTE proc_cad_usuario (level 3)";
        // The same grant as in the row above, but to the level whose windows use the procedure, so
        // nothing is reported.
        QTest::newRow("level-3 procedure to level 3")
            << grant("mototaxi_nivel3", "OBJECT_OR_COLUMN", "EXECUTE", "proc_cad_usuario") << "";
        QTest::newRow("a procedure not the program's")
            << grant("mototaxi_nivel3", "OBJECT_OR_COLUMN", "EXECUTE", "xp_cmdshell")
            << "mototaxi_nivel3 may EXECUTE xp_cmdshell (none of the program's procedures)";
        QTest::newRow("the verifiers") << grant("mototaxi_nivel1", "OBJECT_OR_COLUMN", "SELECT", "usuario", "senha")
                                       << "mototaxi_nivel1 may read usuario.senha (the password hashes)";
        // An empty column means the whole table, which includes senha, so the finding names that
        // column just as it does for a grant on senha alone. The next row shows that another
        // column of usuario passes.
        QTest::newRow("the whole usuario") << grant("mototaxi_nivel3", "OBJECT_OR_COLUMN", "SELECT", "usuario")
                                           << "mototaxi_nivel3 may read usuario.senha (the password hashes)";
        QTest::newRow("usuario's names") << grant("mototaxi_nivel1", "OBJECT_OR_COLUMN", "SELECT", "usuario", "acesso")
                                         << "";
        QTest::newRow("the cash book") << grant("mototaxi_nivel1", "OBJECT_OR_COLUMN", "SELECT", "tb_caixa_movimento")
                                       << "mototaxi_nivel1 may read tb_caixa_movimento";
        QTest::newRow("an order's column") << grant("mototaxi_nivel1", "OBJECT_OR_COLUMN", "INSERT", "pedido", "OBS")
                                           << "";
        QTest::newRow("an order's money") << grant("mototaxi_nivel1", "OBJECT_OR_COLUMN", "UPDATE", "pedido", "VALOR")
                                          << "mototaxi_nivel1 may UPDATE pedido.VALOR";
        QTest::newRow("a whole table") << grant("mototaxi_nivel1", "OBJECT_OR_COLUMN", "INSERT", "tb_caixa_movimento")
                                       << "mototaxi_nivel1 may INSERT any column of tb_caixa_movimento";
        QTest::newRow("delete") << grant("mototaxi_nivel3", "OBJECT_OR_COLUMN", "DELETE", "pedido")
                                << "mototaxi_nivel3 may DELETE pedido";
        // For a grant on a schema or on the database the object cell stays empty. The class
        // decides whether the finding speaks of a schema or of the database.
        QTest::newRow("the schema") << grant("mototaxi_nivel1", "SCHEMA", "SELECT", "", "", "dbo")
                                    << "mototaxi_nivel1 may SELECT on the schema dbo (every table in it)";
        QTest::newRow("the database") << grant("mototaxi_nivel3", "DATABASE", "CREATE TABLE", "")
                                      << "mototaxi_nivel3 may CREATE TABLE in the database";
        // A database user needs CONNECT to enter the database at all, so this right is no finding.
        QTest::newRow("connect") << grant("mototaxi_nivel1", "DATABASE", "CONNECT", "") << "";
    }
    void checkTellsARightTooMany() {
        QFETCH(QVector<QVariant>, granted);
        QFETCH(QString, finding);
        Office office;
        office.server.setScript(RightsServer{{granted}, {}});
        // Calls the rights check directly instead of the whole command, so that the wording of the
        // finding can be compared.
        auto db = makeBackend(ConnectionSettings::fromFile(office.ini));
        db->open();
        QCOMPARE(mssql::operatorRoleFindings(*db), finding.isEmpty() ? QStringList() : QStringList{finding});
    }

    // What install grants, check finds no more than the windows need.
    void theInstalledGrantsAreNoneTooMany() {
        const QVector<QVector<QVariant>> grants = installedGrants();
        // Guards against an unreadable file or a pattern that matches nothing, since an empty list
        // of grants would give no findings and pass.
        QVERIFY(grants.size() > 100);
        Office office;
        office.server.setScript(RightsServer{grants, {}});
        auto db = makeBackend(ConnectionSettings::fromFile(office.ini));
        db->open();
        QCOMPARE(mssql::operatorRoleFindings(*db), QStringList());
    }

    // A membership that lends rights, and the whole command's answer.
    void checkFailsOnAMembershipThatLendsRights() {
        Office office;
        // Each pair is member, then role. Neither role has a grant of its own here, so the
        // findings come from the memberships alone.
        office.server.setScript(RightsServer{{},
                                             {{QString("mototaxi_nivel1"), QString("mototaxi_operador")},
                                              {QString("mototaxi_nivel3"), QString("db_owner")}}});
        auto db = makeBackend(ConnectionSettings::fromFile(office.ini));
        db->open();
        QCOMPARE(mssql::operatorRoleFindings(*db),
                 (QStringList{"mototaxi_nivel1 is a member of mototaxi_operador (reads the password hashes)",
                              "mototaxi_nivel3 is a member of db_owner"}));
        const RightsServer tooMany{{grant("mototaxi_nivel1", "OBJECT_OR_COLUMN", "DELETE", "pedido")}, {}};
        // The objects now answer as declared, so the DELETE grant alone makes the command return
        // 1. The run after it differs only in having no grant and returns 0. tooMany is held by
        // reference and outlives its use.
        office.server.setScript([&](const TdsRequest& r) { return declaredAnswer(r, tooMany); });
        QCOMPARE(admin::cmdServer({"check", office.ini}), 1);
        office.server.setScript([](const TdsRequest& r) { return declaredAnswer(r, RightsServer{}); });
        QCOMPARE(admin::cmdServer({"check", office.ini}), 0);
    }

    // demo makes its two users logins of their own, in their levels' roles.
    void demoMakesItsUsersLogins() {
        Office office;
        QCOMPARE(admin::cmdDemo({office.ini, "--customers", "5", "--orders", "5", "--days", "1", "--streets", "3",
                                 "--seed", "3", "--admin-password", "chefe", "--operator-password", "mesa"}),
                 0);
        QVector<QStringList> sent;
        for (const TdsRequest& r : loginStatements(office.server)) sent << values(r);
        QCOMPARE(sent.size(), 2);
        // mid(1) drops the login's name and leaves the password, in upper case as for user add,
        // and the role. The administrator's login must be sent before the operator's.
        QCOMPARE(sent[0].mid(1), (QStringList{"CHEFE", "mototaxi_nivel3"}));
        QCOMPARE(sent[1].mid(1), (QStringList{"MESA", "mototaxi_nivel1"}));
    }
};

MOTOTAXI_TEST(MssqlEndpointTest)
#include "test_mssql_endpoint.moc"
