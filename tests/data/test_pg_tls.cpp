// TLS to PostgreSQL as the office sets it up: a CA of its own signs the server's certificate; a
// seat with SSLMode=verify-full and the office's CA connects, with another CA it is refused. And
// the TLS settings as the settings file gives them, for PostgreSQL and SQL Server.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include "data/Connection.h"
#include "data/Errors.h"
#include "tests/support/TestRegistry.h"

namespace {

// Tests the TLS settings in two ways: against a real server, and as they are read from a settings
// file. For the first, openssl() makes certificates in a temporary folder, TlsServer starts a
// cluster with them through a shell script, and writeIni() writes the file a Connection is built
// from. The certificates must exist before the server starts and outlive it. The second needs no
// server: each row's keys go through writeIni() into ConnectionSettings::fromFile().
bool openssl(const QString& dir, const QStringList& args) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start("openssl", args);
    // exitCode() means something only after a normal exit, so a crash is ruled out first; a
    // program that cannot start or runs past 60 seconds already fails at waitForFinished().
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The office's CA, the server's certificate it signs (for 127.0.0.1), and a stranger's CA.
bool makeCertificates(const QString& dir) {
    QFile ext(dir + "/server.ext");
    if (!ext.open(QIODevice::WriteOnly)) return false;
    ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
    // Closing flushes what QFile still buffers; openssl, a process of its own, could otherwise
    // find the file empty.
    ext.close();
    // The order matters: signing needs ca.key, ca.crt and server.csr from the two steps before,
    // and && stops at the first failure. With -nodes the keys have no passphrase, so no command
    // waits for one.
    return openssl(dir, {"req", "-new", "-x509", "-days", "2", "-nodes", "-subj", "/CN=Escritorio CA", "-keyout",
                         "ca.key", "-out", "ca.crt"}) &&
           openssl(dir, {"req", "-new", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout", "server.key", "-out",
                         "server.csr"}) &&
           openssl(dir, {"x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key",
                         "-CAcreateserial", "-days", "2", "-out", "server.crt", "-extfile", "server.ext"}) &&
           openssl(dir, {"req", "-new", "-x509", "-days", "2", "-nodes", "-subj", "/CN=Outro CA", "-keyout",
                         "other.key", "-out", "other.crt"});
}

// A throw-away server of the test's own, ssl=on with the office's certificate.
class TlsServer {
  public:
    // Without both environment variables nothing is started: dir_ stays empty and started_ false,
    // which the destructor relies on.
    explicit TlsServer(const QString& certificates) {
        const QString clusters = qEnvironmentVariable("MOTOTAXI_TEST_PG_CLUSTERS");
        const QString source = qEnvironmentVariable("MOTOTAXI_SOURCE_DIR");
        if (clusters.isEmpty() || source.isEmpty()) return;
        script_ = QDir(source).filePath("scripts/pg-cluster.sh");
        dir_ = QDir(clusters).filePath(QString("tls-%1").arg(QCoreApplication::applicationPid()));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MOTOTAXI_PG_TLS_DIR", certificates);
        started_ = run("start", env);
    }
    ~TlsServer() {
        if (started_) run("stop", QProcessEnvironment::systemEnvironment());
        // A QDir made from an empty path is the current folder, so without this check a server
        // that was never set up would have the working folder deleted.
        if (!dir_.isEmpty()) QDir(dir_).removeRecursively();
    }
    bool started() const { return started_; }
    ConnectionSettings settings() const { return ConnectionSettings::fromFile(dir_ + "/admin.ini"); }

  private:
    // True only when the script ends by itself with exit code 0 within two minutes; a timeout
    // counts as failure.
    bool run(const char* action, const QProcessEnvironment& env) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start("bash", {script_, QString::fromLatin1(action), dir_});
        return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QString script_, dir_;
    bool started_ = false;
};

// Both drivers' keys go under the same heading. Each call with the same folder replaces seat.ini,
// so a path returned earlier then leads to the newer keys.
QString writeIni(const QString& dir, const QString& keys) {
    const QString file = dir + "/seat.ini";
    QFile f(file);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    // The temporary stream flushes into f at the end of this statement, and f closes on return, so
    // the caller finds the file complete.
    QTextStream(&f) << "[MSSQLConnection]\n" << keys;
    return file;
}

}  // namespace

class PgTlsTest : public QObject {
    Q_OBJECT

  private slots:
    void verifyFullChecksTheServersCertificate() {
        if (qEnvironmentVariableIsEmpty("MOTOTAXI_TEST_PG_CLUSTERS"))
            QSKIP("no folder for a server of the test's own (MOTOTAXI_TEST_PG_CLUSTERS)");
        QTemporaryDir certificates;
        QVERIFY(makeCertificates(certificates.path()));
        // QTemporaryDir opens its folder to the owner alone; this adds reading and entering for
        // other accounts (0705), with nothing for the group.
        QFile::setPermissions(certificates.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                       QFile::ReadOther | QFile::ExeOther);
        // Declared after certificates and so destroyed first: the server is stopped before its
        // certificate folder goes.
        TlsServer server(certificates.path());
        QVERIFY(server.started());
        const ConnectionSettings admin = server.settings();
        const auto seat = [&](const QString& mode, const QString& ca) {
            return writeIni(certificates.path(), "DriverName=PostgreSQL\nHostName=" + admin.hostName +
                                                     "\nDataBase=postgres\nUser_Name=" + admin.userName +
                                                     "\nPassword=" + admin.password + "\nSSLMode=" + mode +
                                                     "\nSSLRootCert=" + ca + "\n");
        };
        {
            Connection right(seat("verify-full", "ca.crt"));  // beside the settings file
            QCOMPARE(right.run("select 1 + 1", {}).rows.value(0).value(0).toInt(), 2);
            QCOMPARE(right.run("select ssl from pg_stat_ssl where pid = pg_backend_pid()", {})
                         .rows.value(0)
                         .value(0)
                         .toBool(),
                     true);
        }
        // The two modes differ in the host name check alone; a CA that did not sign the
        // certificate must fail both.
        for (const QString& mode : {QStringLiteral("verify-full"), QStringLiteral("verify-ca")}) {
            Connection wrong(seat(mode, "other.crt"));
            try {
                wrong.open();
                QFAIL(qPrintable(mode + " took a server the office's CA did not sign"));
            } catch (const DatabaseError& e) {
                // The text pins the reason: a connection that fails for another cause, such as a
                // wrong password, does not pass for a refused certificate.
                QVERIFY2(e.databaseText().contains("certificate verify failed"), qPrintable(e.databaseText()));
            }
        }
        // Without a CA to check against, encryption alone takes any server: what verify-full buys.
        // (libpq checks a CA it is given even under require.)
        Connection unchecked(seat("require", ""));
        QCOMPARE(unchecked.run("select 1", {}).rows.value(0).value(0).toInt(), 1);
    }

    void settingsOfTls_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("refusal");  // empty: taken
        QTest::addColumn<QString>("sslMode");
        QTest::addColumn<QString>("encrypt");
        const QString pg = "DriverName=PostgreSQL\nHostName=db\nDataBase=m\nUser_Name=u\n";
        const QString ms = "DriverName=MSSQL\nHostName=db\nDataBase=m\nUser_Name=u\n";
        QTest::newRow("defaults") << pg << "" << "prefer" << "request";
        // Values come back in lower case: Disable is read as disable, and OFF below as off.
        QTest::newRow("disable, any case") << pg + "SSLMode=Disable\n" << "" << "disable" << "request";
        QTest::newRow("require") << pg + "SSLMode=require\n" << "" << "require" << "request";
        QTest::newRow("unknown mode") << pg + "SSLMode=always\n" << "SSLMode 'always' is none of" << "" << "";
        QTest::newRow("verify-full without a CA") << pg + "SSLMode=verify-full\n"
                                                  << "SSLMode=verify-full needs SSLRootCert" << "" << "";
        // A CA file that is not there is refused while the settings are read, before a connection
        // is tried.
        QTest::newRow("verify-ca, CA missing") << pg + "SSLMode=verify-ca\nSSLRootCert=nowhere.crt\n"
                                               << "cannot be read" << "" << "";
        QTest::newRow("SQL Server encrypt") << ms + "Encrypt=require\n" << "" << "prefer" << "require";
        QTest::newRow("SQL Server encrypt off") << ms + "Encrypt=OFF\n" << "" << "prefer" << "off";
        QTest::newRow("SQL Server unknown encrypt") << ms + "Encrypt=yes\n" << "Encrypt 'yes' is none of" << ""
                                                    << "";
    }
    void settingsOfTls() {
        QFETCH(QString, keys);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString file = writeIni(dir.path(), keys);
        try {
            const ConnectionSettings s = ConnectionSettings::fromFile(file);
            QVERIFY2(refusal.isEmpty(), qPrintable("taken: " + refusal));
            QTEST(s.sslMode, "sslMode");
            QTEST(s.encrypt, "encrypt");
        } catch (const DatabaseError& e) {
            // Every string contains the empty one, so without the first test a row meant to be
            // taken would pass even when it is refused.
            QVERIFY2(!refusal.isEmpty() && e.message().contains(refusal), qPrintable(e.message()));
        }
    }
};

MOTOTAXI_TEST(PgTlsTest)
#include "test_pg_tls.moc"
