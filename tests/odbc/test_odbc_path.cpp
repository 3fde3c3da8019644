// The SQL Server path without a server: the settings as written, the host forms, the connection
// string, the results a procedure that writes first answers with, and the driver's transactions.
#include <QTemporaryDir>
#include <QTest>

#include "data/Errors.h"
#include "data/OdbcBackend.h"
#include "tests/odbc/ScriptedSession.h"
#include "tests/support/TestRegistry.h"

// Builds connection strings, reads settings files, reduces scripted results and drives a backend
// over a recording session, so the SQL Server code is exercised with no driver manager or network.
// The slots ending in _data fill tables, and Qt Test runs the slot of the same name once per row.
// The later slots hand the backend a RecordingSession and compare the log of calls it leaves,
// which shows order as well as content. No state is shared between slots: whatever a slot needs,
// it builds for itself.
class OdbcPathTest : public QObject {
    Q_OBJECT

  private slots:
    // An empty port column means that no PORT= may appear in the string at all, not that an empty
    // one is written.
    void hostForms_data() {
        QTest::addColumn<QString>("hostName");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("port");
        QTest::newRow("host") << "db.zelvora.local"
                              << "SERVER={db.zelvora.local};"
                              << "";
        QTest::newRow("host:port") << "192.0.2.10:1433"
                                   << "SERVER={192.0.2.10};"
                                   << "PORT=1433;";
        QTest::newRow("host,port") << "192.0.2.10, 14330"
                                   << "SERVER={192.0.2.10};"
                                   << "PORT=14330;";
        // The doubled backslash is C++ escaping, so the host holds a single one. The instance
        // stays inside the SERVER braces and brings no port with it.
        QTest::newRow("host\\instance") << "srv01\\SQLEXPRESS"
                                        << "SERVER={srv01\\SQLEXPRESS};"
                                        << "";
    }
    void hostForms() {
        QFETCH(QString, hostName);
        QFETCH(QString, server);
        QFETCH(QString, port);
        const QString text = odbcConnectionString(serverSettings(hostName));
        QVERIFY2(text.contains(server), qPrintable(text));
        // Compared as two booleans so that it fails both ways: a port that was asked for and is
        // missing, and a PORT= that nobody asked for.
        QCOMPARE(text.contains("PORT="), !port.isEmpty());
        if (!port.isEmpty()) QVERIFY(text.contains(port));
        QVERIFY(text.startsWith("DRIVER={FreeTDS};"));
        // The password keeps its ';', '=' and '}' inside the braces, as FreeTDS reads them.
        QVERIFY(text.contains("PWD={s3;cr=e}t};"));
    }

    // ODBC doubles a '}' inside braces; FreeTDS reads up to the first "};" and undoubles nothing,
    // so a value holding "};" cannot reach it and is refused before the connection.
    void bracesAsTheDriverReadsThem_data() {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("written");  // empty: refused
        QTest::newRow("FreeTDS") << "" << "a}b" << "PWD={a}b};";
        // A driver given as the path of its library gets the same brace rule as the FreeTDS name:
        // the '}' of "a}b" is not doubled.
        QTest::newRow("FreeTDS by path") << "/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so" << "a}b" << "PWD={a}b};";
        QTest::newRow("FreeTDS, };") << "" << "a};b" << "";
        // Here the brace is doubled and the value accepted: "a};b" becomes "a}};b", and the
        // closing "};" follows it. The same password is refused in the row above, so the outcome
        // depends on the driver and not on the password alone.
        QTest::newRow("Microsoft's") << "ODBC Driver 18 for SQL Server" << "a};b" << "PWD={a}};b};";
    }
    void bracesAsTheDriverReadsThem() {
        QFETCH(QString, driver);
        QFETCH(QString, password);
        QFETCH(QString, written);
        ConnectionSettings s = serverSettings();
        s.odbcDriver = driver;
        s.password = password;
        // The refusal is a DatabaseError thrown while the string is being built. The return keeps
        // such a row from going on to the comparison, where building the string again would throw
        // outside any check.
        if (written.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(DatabaseError, odbcConnectionString(s));
            return;
        }
        const QString text = odbcConnectionString(s);
        QVERIFY2(text.contains(written), qPrintable(text));
    }

    void badHostFormsAreRefused_data() {
        QTest::addColumn<QString>("hostName");
        QTest::newRow("no port") << "srv:";
        QTest::newRow("port not a number") << "srv:sql";
        // A port is a 16-bit number, 65535 at most, so 70000 is refused although it is made of
        // digits only.
        QTest::newRow("port too large") << "srv:70000";
        QTest::newRow("no host") << ":1433";
        QTest::newRow("no instance") << "srv\\";
        QTest::newRow("instance and port") << "srv\\SQLEXPRESS:1433";
    }
    // The same bad host is tried at two levels: parse() reports through its error text, while
    // odbcConnectionString() turns the problem into an exception. Both must refuse it, whichever
    // one a caller uses.
    void badHostFormsAreRefused() {
        QFETCH(QString, hostName);
        QString error;
        ServerAddress::parse(hostName, &error);
        QVERIFY(!error.isEmpty());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, odbcConnectionString(serverSettings(hostName)));
    }

    // The INI is read as written: "host,port" is not a list, a backslash stays, a ';' in a
    // password does not end it.
    void settingsAreReadAsWritten() {
        QTemporaryDir dir;
        const QString ini = dir.filePath("mototaxi.ini");
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The [Outra] section comes first with a HostName of its own, so a reader that ignored
        // sections could pick up "nada". Once the C++ escapes are undone, the password in the file
        // is a;b\c"d, with a semicolon, a backslash and a lone quote.
        f.write(
            "; seats of the office\n[Outra]\nHostName=nada\n[MSSQLConnection]\nDriverName=MSSQL\n"
            "HostName=srv01\\SQLEXPRESS\nDataBase=MotoTaxi\nUser_Name=mototaxi\nPassword=a;b\\c\"d\n");
        // Closing flushes QFile's buffer. The settings are read back through the path, not through
        // this object, so the text has to be on disk first.
        f.close();
        const ConnectionSettings s = ConnectionSettings::fromFile(ini);
        QCOMPARE(s.hostName, QString("srv01\\SQLEXPRESS"));
        QCOMPARE(s.password, QString("a;b\\c\"d"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(
            "[MSSQLConnection]\nDriverName=MSSQL\nHostName=192.0.2.10,1433\nDataBase=MotoTaxi\nUser_Name="
            "u\n");
        f.close();
        QCOMPARE(ConnectionSettings::fromFile(ini).hostName, QString("192.0.2.10,1433"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The port "porta" is not a number, and the file is already refused when it is loaded,
        // before any connection string is asked for.
        f.write("[MSSQLConnection]\nDriverName=MSSQL\nHostName=srv:porta\nDataBase=MotoTaxi\nUser_Name=u\n");
        f.close();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ConnectionSettings::fromFile(ini));
    }

    // pri_locacao writes before its select: two row counts come first.
    void firstResultWithColumnsIsRead() {
        // Each scripted result is columns, rows and an affected count, with -1 where the result
        // has columns. The expected rowsAffected is the sum of the counts passed on the way, 1 + 1
        // = 2; the -1 is not added in.
        ScriptedCursor cursor({{{}, {}, 1}, {{}, {}, 1}, {{{"ID_LOCACAO", SQL_INTEGER}}, {{4711}}, -1}});
        const db::ResultSet rs = readFirstResultWithColumns(cursor, db::findServerObject("pri_locacao"));
        QCOMPARE(rs.columns.size(), 1);
        QCOMPARE(rs.columns[0].name, QString("ID_LOCACAO"));
        QCOMPARE(rs.rows.value(0).value(0).toLongLong(), 4711);
        QCOMPARE(rs.rowsAffected, 2);
        // With no columns anywhere, the reader runs to the end and returns an empty column list
        // with the summed counts, 1 + 3 = 4, instead of failing.
        ScriptedCursor onlyCounts({{{}, {}, 1}, {{}, {}, 3}});
        const db::ResultSet none = readFirstResultWithColumns(onlyCounts, nullptr);
        QVERIFY(none.columns.isEmpty());
        QCOMPARE(none.rowsAffected, 4);
    }

    // The same column shows the same on both backends: declared types first, then the driver's.
    void columnTypesFollowTheCatalogue() {
        // Fl_Receita arrives from the driver as an integer, but the declaration of the procedure
        // makes it a Bool. The value is converted along with the column type, so the 1 in the row
        // must come back as a bool variant.
        ScriptedCursor cash({{{{"VL_SALDO", SQL_NUMERIC}, {"Fl_Receita", SQL_INTEGER}, {"HORA", SQL_CHAR}},
                              {{12.5, 1, "10:15"}},
                              -1}});
        const db::ResultSet rs =
            readFirstResultWithColumns(cash, db::findServerObject("PRS_CONSULTA_CAIXA_RELATORIO"));
        QCOMPARE(rs.columns[0].type, db::ColumnType::Money);
        QCOMPARE(rs.columns[1].type, db::ColumnType::Bool);
        QCOMPARE(rs.rows[0][1].typeId(), int(QMetaType::Bool));
        // Without a declared object the driver's type decides: SQL_FLOAT gives Float, SQL_BIT
        // gives Bool and SQL_DECIMAL gives Money.
        ScriptedCursor share({{{{"PERCENTUAL", SQL_FLOAT}, {"fl_receita", SQL_BIT}, {"valor", SQL_DECIMAL}},
                               {{33.33, 0, 8.0}},
                               -1}});
        const db::ResultSet plain = readFirstResultWithColumns(share, nullptr);
        QCOMPARE(plain.columns[0].type, db::ColumnType::Float);
        QCOMPARE(plain.columns[1].type, db::ColumnType::Bool);
        QCOMPARE(plain.columns[2].type, db::ColumnType::Money);
    }

    void declaredObjectIsFoundInTheText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("object");
        QTest::newRow("exec") << "exec proc_Conta_pedido_mes :ano"
                              << "proc_Conta_pedido_mes";
        QTest::newRow("bare call") << "prs_verifica_radio_locado :Motoqueiro"
                                   << "prs_verifica_radio_locado";
        QTest::newRow("view") << "select top 5 * from dbo.VW_PEDIDO_NEW where telefone like :p"
                              << "VW_PEDIDO_NEW";
        // An empty object column stands for a null result: a plain table is not a declared object,
        // even when its name follows "from".
        QTest::newRow("table") << "select * from bairro order by bairro"
                               << "";
    }
    void declaredObjectIsFoundInTheText() {
        QFETCH(QString, text);
        QFETCH(QString, object);
        const db::ServerObject* o = declaredObject(text);
        QCOMPARE(o ? o->name : QString(), object);
    }

    void backendUsesTheDriversTransactionsAndChecksItsOptions() {
        auto session = std::make_unique<RecordingSession>();
        // The reference is taken before the move because the unique_ptr is empty afterwards.
        // Moving it passes on ownership without relocating the session, so the reference can still
        // read the log while the backend keeps the session.
        RecordingSession& calls = *session;
        auto backend = makeOdbcBackend(serverSettings(), std::move(session));
        backend->open();
        QVERIFY(calls.calls.join('\n').contains("direct SET DATEFORMAT ydm"));
        QVERIFY(calls.calls.join('\n').contains("direct SET TRANSACTION ISOLATION LEVEL READ COMMITTED"));
        // The log is emptied after open() so that the exact comparison below sees only the unit of
        // work and not the session options.
        calls.calls.clear();
        backend->beginTransaction();
        // The bound value is a number, so "like :pTelefone" is sent as "= ?". The named
        // placeholder becomes a positional one in the same step.
        backend->run(
            "select top 5 * from VW_PEDIDO_NEW where telefone like :pTelefone order by id_pedido desc",
            {32001234});
        backend->commit();
        QCOMPARE(calls.calls,
                 QStringList(
                     {"driver begin",
                      "execute select top 5 * from VW_PEDIDO_NEW where telefone = ? order by id_pedido desc",
                      "driver commit"}));
        calls.calls.clear();
        backend->beginTransaction();
        backend->rollback();
        QCOMPARE(calls.calls, QStringList({"driver begin", "driver rollback"}));
        // A text pattern keeps its "like".
        calls.calls.clear();
        backend->run("select * from vw_trajeto where trajeto like :p", {QString("BARRA%")});
        QCOMPARE(calls.calls.value(0), QString("execute select * from vw_trajeto where trajeto like ?"));
    }

    // The new row's key read in the insert's own statement, the scope SCOPE_IDENTITY() knows (a
    // prepared insert is a scope of its own), with its row count beside it; never @@IDENTITY,
    // which a company trigger's insert elsewhere would change, nor the newest row of the table.
    void lastInsertIdIsReadWithTheInsert() {
        auto session = std::make_unique<RecordingSession>();
        RecordingSession& calls = *session;
        auto backend = makeOdbcBackend(serverSettings(), std::move(session));
        backend->open();
        QVERIFY(backend->lastInsertId().isNull());  // nothing inserted on this session yet
        calls.calls.clear();
        // Two results answer one statement: the insert's own count, then the row of the appended
        // select with the key 4711 and the count 1. The caller must see only the count, with no
        // columns; the key is kept for lastInsertId().
        calls.next = {ScriptedResult{{}, {}, 1},
                      ScriptedResult{{{"id", SQL_BIGINT}, {"written", SQL_INTEGER}}, {{QVariant(4711), 1}}}};
        const db::ResultSet rs = backend->run("insert into pedido (telefone) values (:t)", {32001234});
        QCOMPARE(rs.rowsAffected, 1);
        QVERIFY(rs.columns.isEmpty());
        QCOMPARE(backend->lastInsertId(), QVariant(qint64(4711)));
        // Comparing the whole list also proves that reading the key cost no second call to the
        // session.
        QCOMPARE(calls.calls, QStringList{"execute insert into pedido (telefone) values (?); select "
                                          "cast(SCOPE_IDENTITY() as bigint) as id, @@ROWCOUNT as written"});
    }

    void refusedSessionOptionFailsTheOpen() {
        auto session = std::make_unique<RecordingSession>();
        // The refusal has to be set before the session is moved into the backend, and it makes one
        // of the options sent during open() fail.
        session->refuse = "SET DATEFORMAT";
        RecordingSession& calls = *session;
        auto backend = makeOdbcBackend(serverSettings(), std::move(session));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, backend->open());
        QVERIFY(!backend->isOpen());
        // A failed open must not leave the session connected, so the last call logged is the
        // close.
        QCOMPARE(calls.calls.value(calls.calls.size() - 1), QString("close"));
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so the .moc include that follows is what
// brings in its meta-object code.
MOTOTAXI_TEST(OdbcPathTest)
#include "test_odbc_path.moc"
