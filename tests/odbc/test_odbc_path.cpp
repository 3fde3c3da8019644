// The SQL Server path without a server: the settings as written, the host forms, the connection
// string, the results a procedure that writes first answers with, and the driver's transactions.
#include <sqlext.h>

#include <QSqlField>
#include <QTemporaryDir>
#include <QTest>

#include "data/Errors.h"
#include "data/OdbcBackend.h"
#include "tests/support/TestRegistry.h"

namespace {

// One result of a scripted sequence: columns (name, SQL type) and rows, or a bare row count.
struct ScriptedResult {
    QVector<QPair<QString, int>> columns;
    QVector<QVector<QVariant>> rows;
    // The value -1 means no count is known, as for a result that has rows.
    int rowsAffected = -1;
};

// Gives a field the Qt type its values arrive in. Exact and approximate numbers both become
// Double, so money and plain fractions can be told apart only by the SQL type kept beside it.
QMetaType metaFor(int sqlType) {
    switch (sqlType) {
        case SQL_INTEGER:
        case SQL_SMALLINT:
        case SQL_BIT:
            return QMetaType(QMetaType::Int);
        case SQL_DECIMAL:
        case SQL_NUMERIC:
        case SQL_FLOAT:
        case SQL_DOUBLE:
            return QMetaType(QMetaType::Double);
        case SQL_TYPE_TIMESTAMP:
            return QMetaType(QMetaType::QDateTime);
        default:
            return QMetaType(QMetaType::QString);
    }
}

// Walks a list of results as a driver does: at_ is the current result and row_ the current row,
// which stands at -1 before the first. A bare row count is a result without columns.
class ScriptedCursor : public ResultCursor {
  public:
    explicit ScriptedCursor(QVector<ScriptedResult> results) : results_(std::move(results)) {}
    QSqlRecord record() const override {
        QSqlRecord r;
        if (at_ >= results_.size()) return r;
        for (const auto& [name, sqlType] : results_[at_].columns) {
            QSqlField f(name, metaFor(sqlType));
            // Keeps the driver's own type code on the field, since the Qt type alone has lost the
            // difference between DECIMAL and FLOAT.
            f.setSqlType(sqlType);
            r.append(f);
        }
        return r;
    }
    // The result is checked first, so row_ moves only while there is a current result. For a bare
    // count the first call already returns false.
    bool next() override { return at_ < results_.size() && ++row_ < results_[at_].rows.size(); }
    // Valid only after next() has returned true; the indexes are used as they come.
    QVariant value(int column) const override { return results_[at_].rows[row_][column]; }
    bool nextResult() override {
        // Each result starts before its first row again, whatever was read of the one before.
        row_ = -1;
        return ++at_ < results_.size();
    }
    int rowsAffected() const override { return at_ < results_.size() ? results_[at_].rowsAffected : -1; }

  private:
    QVector<ScriptedResult> results_;
    int at_ = 0;
    int row_ = -1;
};

// A driver connection that records what the backend asks of it.
class RecordingSession : public SqlSession {
  public:
    QStringList calls;
    QString refuse;  // a direct statement beginning with this fails
    // Each execute gets its own copy, so the same answer is given until the test sets another.
    QVector<ScriptedResult> next;
    bool open(const QString& connectionString) override {
        calls << "open " + connectionString;
        return true;
    }
    void close() override { calls << "close"; }
    QString lastError() const override { return "refused by the driver"; }
    // The bound values are not kept here; these tests look only at the statement text and the
    // answer.
    std::unique_ptr<ResultCursor> execute(const QString& sql, const QVector<QVariant>&) override {
        calls << "execute " + sql;
        return std::make_unique<ScriptedCursor>(next);
    }
    bool executeDirect(const QString& sql) override {
        calls << "direct " + sql;
        // The emptiness test is needed because any text starts with an empty one: without it an
        // unset refuse would reject all direct statements.
        return refuse.isEmpty() || !sql.startsWith(refuse);
    }
    // The comma operator records the call and then yields true; the transaction calls of this
    // session do not fail.
    bool beginTransaction() override { return calls << "driver begin", true; }
    bool commit() override { return calls << "driver commit", true; }
    bool rollback() override { return calls << "driver rollback", true; }
};

// The password holds characters that have a meaning in a connection string, so a mistake in the
// quoting shows in the tests that build one.
ConnectionSettings serverSettings(const QString& host = "db.zelvora.local") {
    ConnectionSettings s;
    s.driverName = "MSSQL";
    s.hostName = host;
    s.dataBase = "MotoTaxi";
    s.userName = "mototaxi";
    s.password = "s3;cr=e}t";
    return s;
}

}  // namespace

// Covers the path in the order a connection takes it: host and settings, connection string,
// reading of results, then the session and its transactions. The backend is the real one and only
// the driver below it is scripted.
class OdbcPathTest : public QObject {
    Q_OBJECT

  private slots:
    // An empty port column means that no PORT key may appear at all.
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
        // The space after the comma must not reach the port.
        QTest::newRow("host,port") << "192.0.2.10, 14330"
                                   << "SERVER={192.0.2.10};"
                                   << "PORT=14330;";
        // A named instance stays in the SERVER value with its backslash, and no port is written
        // for it.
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
        // Compares presence with expectation in both directions, so a port that was not asked for
        // fails as well.
        QCOMPARE(text.contains("PORT="), !port.isEmpty());
        if (!port.isEmpty()) QVERIFY(text.contains(port));
        QVERIFY(text.startsWith("DRIVER={FreeTDS};"));
        // The password keeps its ';', '=' and '}' inside the braces.
        QVERIFY(text.contains("PWD={s3;cr=e}}t};"));
    }

    void badHostFormsAreRefused_data() {
        QTest::addColumn<QString>("hostName");
        QTest::newRow("no port") << "srv:";
        QTest::newRow("port not a number") << "srv:sql";
        // One past the range of a TCP port is 65536, so 70000 is a number but not a port.
        QTest::newRow("port too large") << "srv:70000";
        QTest::newRow("no host") << ":1433";
        QTest::newRow("no instance") << "srv\\";
        // Each part is valid alone; an instance and a port together are refused.
        QTest::newRow("instance and port") << "srv\\SQLEXPRESS:1433";
    }
    void badHostFormsAreRefused() {
        QFETCH(QString, hostName);
        QString error;
        // The returned address is ignored: parse reports through the error text, while the
        // connection string built from the same host must throw.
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
        // The other section comes first and has a HostName of its own, so a reader that ignores
        // sections would pick up the wrong host. The password carries a semicolon, a backslash and
        // a quote, which must come back unchanged.
        f.write(
            "; seats of the office\n[Outra]\nHostName=nada\n[MSSQLConnection]\nDriverName=MSSQL\n"
            "HostName=srv01\\SQLEXPRESS\nDataBase=MotoTaxi\nUser_Name=mototaxi\nPassword=a;b\\c\"d\n");
        f.close();
        const ConnectionSettings s = ConnectionSettings::fromFile(ini);
        QCOMPARE(s.hostName, QString("srv01\\SQLEXPRESS"));
        QCOMPARE(s.password, QString("a;b\\c\"d"));
        // Truncating replaces the previous file, so the keys of the first case cannot leak into
        // this one.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(
            "[MSSQLConnection]\nDriverName=MSSQL\nHostName=192.0.2.10,1433\nDataBase=MotoTaxi\nUser_Name="
            "u\n");
        f.close();
        QCOMPARE(ConnectionSettings::fromFile(ini).hostName, QString("192.0.2.10,1433"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[MSSQLConnection]\nDriverName=MSSQL\nHostName=srv:porta\nDataBase=MotoTaxi\nUser_Name=u\n");
        f.close();
        // A bad port already fails when the file is read, before a connection string is built.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ConnectionSettings::fromFile(ini));
    }

    // pri_locacao writes before its select: two row counts come first.
    void firstResultWithColumnsIsRead() {
        // Two bare counts of 1 come before the rows. The reader must pass over both, add them up
        // to 2 and leave the -1 of the result with rows out of the sum.
        ScriptedCursor cursor({{{}, {}, 1}, {{}, {}, 1}, {{{"ID_LOCACAO", SQL_INTEGER}}, {{4711}}, -1}});
        const db::ResultSet rs = readFirstResultWithColumns(cursor, db::findServerObject("pri_locacao"));
        QCOMPARE(rs.columns.size(), 1);
        QCOMPARE(rs.columns[0].name, QString("ID_LOCACAO"));
        QCOMPARE(rs.rows.value(0).value(0).toLongLong(), 4711);
        QCOMPARE(rs.rowsAffected, 2);
        // With no result that has columns, the reader runs to the end: the column list stays empty
        // and the counts add up, 1 + 3 = 4.
        ScriptedCursor onlyCounts({{{}, {}, 1}, {{}, {}, 3}});
        const db::ResultSet none = readFirstResultWithColumns(onlyCounts, nullptr);
        QVERIFY(none.columns.isEmpty());
        QCOMPARE(none.rowsAffected, 4);
    }

    // The same column shows the same on both backends: declared types first, then the driver's.
    void columnTypesFollowTheCatalogue() {
        // The driver calls the flag an integer, but the declared object makes it a Bool. The
        // declaration is found although the column names differ in case from one source to
        // another.
        ScriptedCursor cash({{{{"VL_SALDO", SQL_NUMERIC}, {"Fl_Receita", SQL_INTEGER}, {"HORA", SQL_CHAR}},
                              {{12.5, 1, "10:15"}},
                              -1}});
        const db::ResultSet rs =
            readFirstResultWithColumns(cash, db::findServerObject("PRS_CONSULTA_CAIXA_RELATORIO"));
        QCOMPARE(rs.columns[0].type, db::ColumnType::Money);
        QCOMPARE(rs.columns[1].type, db::ColumnType::Bool);
        // The value itself has to be converted, not only the column's type, since the driver
        // delivered the integer 1.
        QCOMPARE(rs.rows[0][1].typeId(), int(QMetaType::Bool));
        // Without a declared object the driver's type decides: FLOAT stays Float, BIT becomes Bool
        // and DECIMAL becomes Money, although both numbers arrive as doubles.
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
        // A procedure may be called without exec, so the first word of the text has to be tried as
        // a name too.
        QTest::newRow("bare call") << "prs_verifica_radio_locado :Motoqueiro"
                                   << "prs_verifica_radio_locado";
        // The object is named after FROM, and the dbo prefix is not part of its declared name.
        QTest::newRow("view") << "select top 5 * from dbo.VW_PEDIDO_NEW where telefone like :p"
                              << "VW_PEDIDO_NEW";
        // A plain table is not a declared object. The lookup gives a null pointer, which the test
        // turns into an empty name.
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
        // The reference is taken before the pointer moves into the backend. The object itself
        // stays where it is, so the record can be read for as long as the backend lives.
        RecordingSession& calls = *session;
        auto backend = makeOdbcBackend(serverSettings(), std::move(session));
        backend->open();
        // The date format makes the server read year, day, month, the order in which the load of
        // the demonstration company sends its moments.
        QVERIFY(calls.calls.join('\n').contains("direct SET DATEFORMAT ydm"));
        QVERIFY(calls.calls.join('\n').contains("direct SET TRANSACTION ISOLATION LEVEL READ COMMITTED"));
        calls.calls.clear();
        backend->beginTransaction();
        // With a number bound, the like becomes an equals sign, and the named parameter becomes a
        // question mark, as ODBC requires. The transaction goes through the driver's own calls and
        // not through SQL text.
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

    // The new row's key from the session itself: a prepared insert is a scope of its own, so the
    // session-wide identity, never the newest row of the table.
    void lastInsertIdAsksTheSession() {
        auto session = std::make_unique<RecordingSession>();
        RecordingSession& calls = *session;
        auto backend = makeOdbcBackend(serverSettings(), std::move(session));
        backend->open();
        calls.calls.clear();
        // The key comes from the driver as a numeric, so as the double 4711.0, and has to be
        // handed on as the whole number 4711.
        calls.next = {ScriptedResult{{{"", SQL_NUMERIC}}, {{QVariant(4711.0)}}}};
        QCOMPARE(backend->lastInsertId(), QVariant(qint64(4711)));
        QCOMPARE(calls.calls, QStringList{"execute select cast(@@IDENTITY as bigint)"});
        // A null from the server must stay null and not turn into the key 0.
        calls.next = {ScriptedResult{{{"", SQL_NUMERIC}}, {{QVariant()}}}};
        QVERIFY(backend->lastInsertId().isNull());  // nothing inserted on this session yet
    }

    // A session with the wrong date format would misread day and month, so a refused option makes
    // open throw instead of leaving a usable connection behind.
    void refusedSessionOptionFailsTheOpen() {
        auto session = std::make_unique<RecordingSession>();
        // Set before the session is handed over, because the option is sent during open.
        session->refuse = "SET DATEFORMAT";
        RecordingSession& calls = *session;
        auto backend = makeOdbcBackend(serverSettings(), std::move(session));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, backend->open());
        QVERIFY(!backend->isOpen());
        // The driver connection was already open when the option was refused, so the last call
        // must be the one that closes it.
        QCOMPARE(calls.calls.value(calls.calls.size() - 1), QString("close"));
    }
};

MOTOTAXI_TEST(OdbcPathTest)
#include "test_odbc_path.moc"
