// A SQL Server that turns the login away (error 18456), reached through the real ODBC driver
// manager, FreeTDS and Qt's driver: the operator is told the login was refused, in the same words
// as for PostgreSQL, with the server's text below and never the password.
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

#include "data/Connection.h"
#include "data/Errors.h"
#include "tests/support/TdsEndpoint.h"
#include "tests/support/TestRegistry.h"

class OdbcLoginTest : public QObject {
    Q_OBJECT

  private slots:
    void refusedLoginIsToldAsSuch() {
        if (!QSqlDatabase::isDriverAvailable("QODBC")) QSKIP("Qt's ODBC driver is not installed");
        const QString refusal = QStringLiteral("Login failed for user 'mototaxi'.");
        TdsEndpoint server;
        QVERIFY(server.port() > 0);
        server.setLoginErrors({{18456, refusal}});
        QTemporaryDir dir;
        const QString ini = dir.filePath("mssql.ini");
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QString("[MSSQLConnection]\nDriverName=MSSQL\nHostName=127.0.0.1:%1\nDataBase=MotoTaxi\n"
                        "User_Name=mototaxi\nPassword=senha-errada-7\n")
                    .arg(server.port())
                    .toUtf8());
        f.close();
        Connection seat(ini);
        try {
            seat.open();
            QFAIL("a refused login opened the connection");
        } catch (const DatabaseError& e) {
            if (e.message().contains("Can't open lib") || e.message().contains("Data source name not found"))
                QSKIP("the FreeTDS ODBC driver is not registered (scripts/install-deps.sh)");
            QCOMPARE(e.failure(), DatabaseFailure::LoginRefused);
            QVERIFY2(e.message().startsWith(failureAdvice(DatabaseFailure::LoginRefused) + u'\n'),
                     qPrintable(e.message()));
            QVERIFY2(e.databaseText().contains(refusal), qPrintable(e.databaseText()));
            QVERIFY2(!e.message().contains("senha-errada-7"), "the password must never reach a message");
        }
        QCOMPARE(server.logins(), 1);
    }
};

MOTOTAXI_TEST(OdbcLoginTest)
#include "test_odbc_login.moc"
