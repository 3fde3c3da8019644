// Database files hold personal data and password hashes: a new database and its -wal and -shm
// are readable by their owner only; a database widened for a group of operator accounts (see
// administrator's guide) gives its -wal and -shm the same group access, and never any to other users.
#include <sys/stat.h>

#include <QTemporaryDir>
#include <QTest>

#include "db/EmbeddedServer.h"
#include "db/Error.h"
#include "db/Files.h"
#include "tests/support/FileMode.h"
#include "tests/support/TestRegistry.h"

class FileModesTest : public QObject {
    Q_OBJECT
    mode_t umask_ = 0;

  private slots:
    // No umask to lean on: the modes are the program's own.
    void init() { umask_ = ::umask(0); }
    void cleanup() { ::umask(umask_); }

    void databaseFilesAreNeverWorldReadable_data() {
        QTest::addColumn<int>("databaseMode");  // set by the administrator; 0: as created
        QTest::addColumn<int>("expected");
        QTest::newRow("new database") << 0 << 0600;
        QTest::newRow("shared by a group") << 0660 << 0660;
    }
    void databaseFilesAreNeverWorldReadable() {
        QFETCH(int, databaseMode);
        QFETCH(int, expected);
        QTemporaryDir dir;
        const QString file = dir.filePath("mototaxi.db");
        db::EmbeddedServer::open(file, true).reset();  // the last connection removes -wal and -shm
        QCOMPARE(fileMode(file), 0600);
        if (databaseMode) QVERIFY(::chmod(QFile::encodeName(file).constData(), mode_t(databaseMode)) == 0);

        auto server = db::EmbeddedServer::open(file);
        server->exec("CREATE TABLE t (x)", {});
        server->exec("INSERT INTO t VALUES (1)", {});
        for (const char* suffix : {"", "-wal", "-shm"})
            QCOMPARE(fileMode(file + QString::fromLatin1(suffix)), expected);
    }

    void createdOnlyWhereNothingIs() {
        QTemporaryDir dir;
        const QString file = dir.filePath("copia.db");
        QVERIFY(db::createDatabaseFile(file));
        QCOMPARE(fileMode(file), 0600);
        QVERIFY(!db::createDatabaseFile(file));
        QVERIFY_THROWS_EXCEPTION(db::Error, db::createDatabaseFile(dir.filePath("no/such/folder.db")));
    }
};

MOTOTAXI_TEST(FileModesTest)
#include "test_file_modes.moc"
