/*
 * Gives each server test a PostgreSQL database of its own by cloning a template. MOTOTAXI_TEST_PG
 * names the settings file of the administrator's login; without it the cases are marked as left
 * out, which decides the exit code of the test run. TempServerDatabase asks templateDatabase for
 * the source, clones it, and writes two settings files, one for the administrator and one for a
 * seat. Its destructor drops the clone, while the template stays for later runs.
 */
#include "tests/support/TestServer.h"

#include <libpq-fe.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "data/Errors.h"
#include "data/PgBackend.h"
#include "data/PgServer.h"

namespace testserver {

namespace {

const char* const kVariable = "MOTOTAXI_TEST_PG";
const char* const kSeatRole = "mt_test_seat";

QString iniFile() {
    return qEnvironmentVariable(kVariable);
}

// Once set, the mark stays for the whole process, as the test main reads it after the last class.
bool& casesLeftOut() {
    static bool any = false;
    return any;
}

// A session on the server's maintenance database; statements as they stand.
class Maintenance {
  public:
    explicit Maintenance(const ConnectionSettings& s) : c_(pg::connectSession(s)) {}
    ~Maintenance() { PQfinish(c_); }
    // Returns the first column of the first row as text; a command without rows, or an SQL NULL,
    // gives an empty string.
    QString scalar(const QByteArray& sql) {
        PGresult* r = PQexec(c_, sql.constData());
        const ExecStatusType st = PQresultStatus(r);
        if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
            // The message belongs to the result, so it is copied before PQclear.
            const QString text = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
            PQclear(r);
            throw DatabaseError(text);
        }
        const QString v = PQntuples(r) > 0 ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
        PQclear(r);
        return v;
    }

  private:
    PGconn* c_;
};

QString literal(const QString& text) {
    // Doubles the quotes inside the text: it's becomes 'it''s'.
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// The database every test database is cloned from: made once per version of the scripts, by
// the first test to need it (the others wait on the lock).
QString templateDatabase(const ConnectionSettings& server, Maintenance& m) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QDir dir(QStringLiteral(":/server/postgresql"));
    for (const QString& sub : {QString(), QStringLiteral("migrations"), QStringLiteral("objects")}) {
        QDir d(dir.filePath(sub));
        // Sorting by name keeps the hash the same from run to run. A change in any script's
        // content changes the template's name, so an outdated template is not picked up.
        for (const QString& n : d.entryList({"*.sql"}, QDir::Files, QDir::Name)) {
            QFile f(d.filePath(n));
            f.open(QIODevice::ReadOnly);
            hash.addData(f.readAll());
        }
    }
    const QString name = "mt_template_" + QString::fromLatin1(hash.result().toHex().left(12));
    // The lock belongs to the session of m, so the same m has to release it. The existence check
    // comes after it, so that a test which waited finds the finished template.
    m.scalar("SELECT pg_advisory_lock(hashtext('mototaxi test template'))");
    try {
        if (m.scalar(("SELECT count(*) FROM pg_database WHERE datname = " + literal(name)).toUtf8()) == "0") {
            ConnectionSettings t = server;
            t.dataBase = name + "_new";
            // The template is built under a provisional name and renamed last, so the final name
            // exists only once the schema is complete. The drop removes what an interrupted build
            // left behind.
            m.scalar(("DROP DATABASE IF EXISTS " + t.dataBase).toUtf8());
            pg::installSchema(t);
            m.scalar(("ALTER DATABASE " + t.dataBase + " RENAME TO " + name).toUtf8());
        }
        // Roles belong to the server and not to a database, so this is checked even when the
        // template already exists. The seat gets the administrator's password, which lets both
        // settings files share it.
        m.scalar(("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '" + QString(kSeatRole) +
                  "') THEN CREATE ROLE " + kSeatRole + " LOGIN PASSWORD " + literal(server.password) +
                  " IN ROLE mototaxi_operador; END IF; END $$")
                     .toUtf8());
    } catch (...) {
        // A session lock survives a failed statement; without this the other tests would wait
        // until the session of m ends.
        m.scalar("SELECT pg_advisory_unlock(hashtext('mototaxi test template'))");
        throw;
    }
    m.scalar("SELECT pg_advisory_unlock(hashtext('mototaxi test template'))");
    return name;
}

void writeIni(const QString& file, const ConnectionSettings& s) {
    QFile f(file);
    f.open(QIODevice::WriteOnly | QIODevice::Text);
    QTextStream(&f) << "[MSSQLConnection]\nDriverName=PostgreSQL\nHostName=" << s.hostName
                    << "\nDataBase=" << s.dataBase << "\nUser_Name=" << s.userName
                    << "\nPassword=" << s.password << "\n";
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace

// Not a pure question: a negative answer also marks cases as left out.
bool available() {
    const bool there = !iniFile().isEmpty() && QFileInfo::exists(iniFile());
    if (!there) leftOut();
    return there;
}

void leftOut() { casesLeftOut() = true; }

bool anyLeftOut() { return casesLeftOut(); }

QString unavailableReason() {
    if (iniFile().isEmpty())
        return QStringLiteral(
            "no PostgreSQL test server: MOTOTAXI_TEST_PG is not set (scripts/test.sh starts one)");
    return QString("no PostgreSQL test server: %1 names %2, which does not exist").arg(kVariable, iniFile());
}

ConnectionSettings adminSettings() {
    if (!available()) throw DatabaseError(unavailableReason());
    return ConnectionSettings::fromFile(iniFile());
}

}  // namespace testserver

TempServerDatabase::TempServerDatabase(const ConnectionSettings& server) : server_(server) {
    static int counter = 0;
    // The process id keeps test executables running side by side apart, the counter the databases
    // within one: process 4711 makes mt_test_4711_1, then mt_test_4711_2.
    name_ = QString("mt_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    {
        testserver::Maintenance m(server_);
        const QString source = testserver::templateDatabase(server_, m);
        // A process id can come round again, so a database left by an interrupted run may already
        // hold this name.
        m.scalar(("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)").toUtf8());
        m.scalar(("CREATE DATABASE " + name_ + " TEMPLATE " + source).toUtf8());
        // A database's own rights are not the template's: as the install leaves them.
        m.scalar(("REVOKE TEMPORARY ON DATABASE " + name_ + " FROM PUBLIC").toUtf8());
    }
    ConnectionSettings mine = settings();
    adminIni_ = dir_.filePath("admin.ini");
    testserver::writeIni(adminIni_, mine);
    // Only the user changes between the two files; the password is valid for the seat's role as
    // well.
    mine.userName = QString::fromLatin1(testserver::kSeatRole);
    seatIni_ = dir_.filePath("mototaxi.ini");
    testserver::writeIni(seatIni_, mine);
}

TempServerDatabase::~TempServerDatabase() {
    admin_.reset();
    try {
        testserver::Maintenance m(server_);
        // FORCE ends sessions still open on the database, which would otherwise make the drop
        // fail.
        m.scalar(("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)").toUtf8());
    } catch (...) {
        // A server already gone takes its databases with it.
    }
}

ConnectionSettings TempServerDatabase::settings() const {
    ConnectionSettings s = server_;
    s.dataBase = name_;
    return s;
}

Connection& TempServerDatabase::admin() {
    if (!admin_) admin_ = std::make_unique<Connection>(adminIni_);
    return *admin_;
}

QVariant TempServerDatabase::scalar(const QString& text, const QVector<QVariant>& values) {
    const auto rs = sql(text, values);
    // No row gives an invalid QVariant, the same as a missing column.
    return rs.rows.isEmpty() || rs.rows[0].isEmpty() ? QVariant() : rs.rows[0][0];
}
