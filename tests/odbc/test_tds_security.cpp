// Who logs in to SQL Server and how the link is protected, read from what the real driver sends
// our TDS endpoint: the operator's own login in LOGIN7 (OperatorLogins=True), and the pre-login's
// encryption as the settings' Encrypt asks.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "data/Connection.h"
#include "data/Errors.h"
#include "data/OperatorLogin.h"
#include "tests/support/TdsEndpoint.h"
#include "tests/support/TestRegistry.h"

namespace {

// A seat's settings file, as written.
struct Seat {
    QTemporaryDir dir;
    QString ini;
    explicit Seat(const QString& text) {
        ini = dir.filePath("mssql.ini");
        QFile f(ini);
        if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
    }
    QByteArray file() const {
        QFile f(ini);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

QString ownLoginsFile(const TdsEndpoint& server) {
    return QStringLiteral("[MSSQLConnection]\nDriverName=MSSQL\nHostName=127.0.0.1:%1\nDataBase=MotoTaxi\n"
                          "OperatorLogins=True\n")
        .arg(server.port());
}

struct ForgetOperator {
    ~ForgetOperator() { operatorlogin::clear(); }
};

}  // namespace

class TdsSecurityTest : public QObject {
    Q_OBJECT

  private slots:
    // The seat's file names no login and holds no password: LOGIN7 carries the name and the
    // password the operator typed, and nothing of the file's.
    void theOperatorsOwnLoginTravelsInLogin7() {
        TdsEndpoint server;
        Seat seat(ownLoginsFile(server));
        QVERIFY(!seat.file().contains("Password"));
        QVERIFY(!seat.file().contains("User_Name"));
        ForgetOperator forget;
        operatorlogin::set(QStringLiteral("MARIA"), QStringLiteral("S3;G}R=E'}DO"));
        server.setAccounts({{QStringLiteral("MARIA"), QStringLiteral("S3;G}R=E'}DO")}});
        Connection connection(seat.ini);
        connection.open();
        QVERIFY(connection.usesOperatorLogins());
        const QVector<TdsLogin> logins = server.loginsSeen();
        QCOMPARE(logins.size(), 1);
        QCOMPARE(logins[0].userName, QString("MARIA"));
        QCOMPARE(logins[0].password, QString("S3;G}R=E'}DO"));
        QCOMPARE(logins[0].database, QString("MotoTaxi"));
    }

    // A wrong password is SQL Server's 18456, told as the operator's own refusal; before anyone
    // has logged in the seat does not even try.
    void aWrongPasswordIsTheLoginsRefusal() {
        TdsEndpoint server;
        Seat seat(ownLoginsFile(server));
        server.setAccounts({{QStringLiteral("MARIA"), QStringLiteral("CERTA")}});
        ForgetOperator forget;
        {
            Connection connection(seat.ini);
            QVERIFY_THROWS_EXCEPTION(DatabaseError, connection.open());
            QCOMPARE(server.logins(), 0);
        }
        operatorlogin::set(QStringLiteral("MARIA"), QStringLiteral("ERRADA"));
        Connection connection(seat.ini);
        try {
            connection.open();
            QFAIL("a wrong password came in");
        } catch (const OperatorLoginRefused& e) {
            QCOMPARE(e.failure(), DatabaseFailure::LoginRefused);
            QVERIFY2(e.databaseText().contains("Login failed for user 'MARIA'"), qPrintable(e.databaseText()));
        }
        QVERIFY(!connection.isOpen());
        QCOMPARE(server.loginsSeen().value(0).password, QString("ERRADA"));
    }

    // What the pre-login asks for, by Encrypt (0 encryption possible, 1 wanted, 2 not supported);
    // the endpoint offers none, so a seat that requires it gives up before sending its login.
    void encryptionAsTheSettingsAsk_data() {
        QTest::addColumn<QString>("encrypt");
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("connects");
        QTest::newRow("off") << "off" << 2 << true;
        QTest::newRow("request") << "request" << 0 << true;
        QTest::newRow("require") << "require" << 1 << false;
        QTest::newRow("default") << "" << 0 << true;
    }
    void encryptionAsTheSettingsAsk() {
        QFETCH(QString, encrypt);
        QFETCH(int, asked);
        QFETCH(bool, connects);
        TdsEndpoint server;
        Seat seat(server.settingsText() + (encrypt.isEmpty() ? QString() : "Encrypt=" + encrypt + "\n"));
        Connection connection(seat.ini);
        bool opened = false;
        try {
            connection.open();
            opened = true;
        } catch (const DatabaseError& e) {
            QVERIFY2(!connects, qPrintable(e.message()));
            QCOMPARE(e.failure(), DatabaseFailure::Unreachable);
        }
        QCOMPARE(opened, connects);
        QVERIFY(!server.loginsSeen().isEmpty());
        QCOMPARE(server.loginsSeen()[0].encryption, asked);
        // Refused: no LOGIN7, so the password never went out in clear.
        QCOMPARE(server.logins(), connects ? 1 : 0);
    }
};

MOTOTAXI_TEST(TdsSecurityTest)
#include "test_tds_security.moc"
