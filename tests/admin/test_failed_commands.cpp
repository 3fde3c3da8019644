// A mototaxi-admin command that fails leaves the files it was given as they were: no schema made
// in an empty file or in another program's, no -wal or -shm left behind, no half-made new file;
// and a backup that cannot read its source says why, instead of blaming the copy.
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

#include "data/Passwords.h"
#include "db/EmbeddedServer.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/WithoutFileOverride.h"
#include "tools/admin/Cli.h"

namespace {

enum class Given { Nothing, Empty, Junk, OtherProgram, Ours, OursWithData };

// The file a row gives the command, made with no connection left open on it.
void make(const QString& file, Given given) {
    QFile f(file);
    switch (given) {
        case Given::Nothing:
            return;
        case Given::Empty:
            f.open(QIODevice::WriteOnly);
            return;
        case Given::Junk:
            f.open(QIODevice::WriteOnly);
            f.write(QByteArray(3000, 'x'));
            return;
        case Given::OtherProgram: {
            auto other = db::EmbeddedServer::open(file, true);
            other->exec("DROP TABLE schema_version", {});
            return;
        }
        case Given::Ours:
            db::EmbeddedServer::open(file, true).reset();
            return;
        case Given::OursWithData:
            db::EmbeddedServer::open(file, true)
                ->exec("insert into usuario (usuario, senha, acesso) values (?, ?, '3')",
                       {"ADMIN", hashPassword("ADMIN123")});
            return;
    }
}

QByteArray contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

QString adminProgram() {
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../tools/mototaxi-admin");
}

}  // namespace

Q_DECLARE_METATYPE(Given)

class FailedCommandsTest : public QObject {
    Q_OBJECT
  private slots:
    void failedCommandLeavesTheFilesAsTheyWere_data() {
        QTest::addColumn<Given>("given");
        QTest::addColumn<QStringList>("args");  // DB: the file given, COPY: a backup's new file
        QTest::addColumn<QString>("said");
        const QStringList addUser = {"user", "add", "DB", "MARIA", "1"};
        const QStringList demo = {"demo", "DB", "--customers", "5", "--orders", "5", "--streets", "5"};
        const QString empty = "is empty, not a MotoTaxi database";
        QTest::newRow("user add, empty file") << Given::Empty << addUser << empty;
        QTest::newRow("user passwd, empty file")
            << Given::Empty << QStringList{"user", "passwd", "DB", "MARIA"} << empty;
        QTest::newRow("ninth-digit, empty file")
            << Given::Empty << QStringList{"ninth-digit", "DB", "--apply"} << empty;
        QTest::newRow("demo, empty file") << Given::Empty << demo << empty;
        QTest::newRow("backup, empty file") << Given::Empty << QStringList{"backup", "DB", "COPY"} << empty;
        QTest::newRow("user add, not a database") << Given::Junk << addUser << "is not a database";
        QTest::newRow("user add, another program's database")
            << Given::OtherProgram << addUser << "is not a MotoTaxi database";
        QTest::newRow("demo, another program's database")
            << Given::OtherProgram << demo << "is not a MotoTaxi database";
        QTest::newRow("user add, no password") << Given::Ours << addUser << "no password given";
        QTest::newRow("user add, name taken")
            << Given::OursWithData << QStringList{"user", "add", "DB", "admin", "3"}
            << QString::fromUtf8("O operador ADMIN já está cadastrado !");
        QTest::newRow("demo, database with data") << Given::OursWithData << demo << "already holds data";
        QTest::newRow("demo, new file, refused")
            << Given::Nothing << QStringList{"demo", "DB", "--customers", "0"} << "customers";
    }
    void failedCommandLeavesTheFilesAsTheyWere() {
        QFETCH(Given, given);
        QFETCH(QStringList, args);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString file = dir.filePath("e.db"), copy = dir.filePath("copia.db");
        make(file, given);
        const QByteArray before = contents(file);
        args.replaceInStrings(QRegularExpression("^DB$"), file)
            .replaceInStrings(QRegularExpression("^COPY$"), copy);

        QProcess admin;
        admin.start(adminProgram(), args);
        admin.closeWriteChannel();  // no password on standard input
        QVERIFY(admin.waitForFinished(60000));
        const QString error = QString::fromLocal8Bit(admin.readAllStandardError());
        QCOMPARE(admin.exitCode(), 1);
        QVERIFY2(error.contains(said), qPrintable(error));

        QCOMPARE(contents(file), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 given == Given::Nothing ? QStringList() : QStringList{"e.db"});
    }

    // The source's folder cannot be written: SQLite cannot make the -shm it needs to read the
    // database, and the message says so instead of "backup into ...: attempt to write a readonly
    // database".
    void backupFromAFolderThatCannotBeWrittenSaysSo() {
        TempDatabase tdb;
        tdb.disconnect();  // no seat at work: the -wal and -shm are gone with the last connection
        QTemporaryDir elsewhere;
        const QString copy = elsewhere.filePath("copia.db");
        const QByteArray folder = QFile::encodeName(tdb.dir());
        QString said;
        {
            WithoutFileOverride asAnOperator;
            QVERIFY(::chmod(folder.constData(), 0555) == 0);
            try {
                admin::cmdBackup({tdb.file(), copy});
            } catch (const std::runtime_error& e) {
                said = QString::fromUtf8(e.what());
            }
            QVERIFY(::chmod(folder.constData(), 0755) == 0);
        }
        QVERIFY2(
            said.startsWith("cannot read " + tdb.file() + ": the folder " + tdb.dir() +
                            " is read-only for this user, and SQLite creates mototaxi.db-wal and -shm there"),
            qPrintable(said));
        QVERIFY(!QFile::exists(copy));
        QCOMPARE(QDir(tdb.dir()).entryList({"mototaxi.db*"}, QDir::Files), QStringList{"mototaxi.db"});
    }
};

MOTOTAXI_TEST(FailedCommandsTest)
#include "test_failed_commands.moc"
