// init makes the folders a new database file needs and, given the operators' group, shares the
// folder and the file with that group only.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "db/EmbeddedServer.h"
#include "tests/support/FileMode.h"
#include "tests/support/TestRegistry.h"

namespace {

QString adminProgram() {
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../tools/mototaxi-admin");
}

struct Run {
    int status = -1;
    QString out, err;
};

Run admin(const QStringList& args) {
    QProcess p;
    p.start(adminProgram(), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

gid_t groupOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_gid : gid_t(-1);
}

// A group this process may give files to that is not the one it gives them anyway: any group
// for root, otherwise a supplementary one (or, lacking one, its own).
gid_t anotherGroup() {
    if (::geteuid() == 0) return ::getgrnam("nogroup") ? ::getgrnam("nogroup")->gr_gid : 65534;
    gid_t groups[64];
    const int n = ::getgroups(64, groups);
    for (int i = 0; i < n; ++i)
        if (groups[i] != ::getegid()) return groups[i];
    return ::getegid();
}

QString nameOf(gid_t gid) {
    const group* g = ::getgrgid(gid);
    return g ? QString::fromLocal8Bit(g->gr_name) : QString::number(gid);
}

}  // namespace

class InitFolderTest : public QObject {
    Q_OBJECT
  private slots:
    void makesTheFolders_data() {
        QTest::addColumn<bool>("shared");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("databaseMode");
        QTest::newRow("the owner's only") << false << 0700 << 0600;
        QTest::newRow("--group") << true << 02770 << 0660;
    }

    // The folders missing on the path are made; with --group they and the file are the group's,
    // readable and writable by it and by nobody else; SQLite's -wal and -shm follow.
    void makesTheFolders() {
        QFETCH(bool, shared);
        QFETCH(int, folderMode);
        QFETCH(int, databaseMode);
        QTemporaryDir dir;
        const QString file = dir.filePath("srv/mototaxi/mototaxi.db");
        const gid_t group = anotherGroup();
        QStringList args{"init", file};
        if (shared) args << "--group" << nameOf(group);
        const Run run = admin(args);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        for (const QString& folder : {dir.filePath("srv"), dir.filePath("srv/mototaxi")}) {
            QCOMPARE(fileMode(folder), folderMode);
            if (shared) QCOMPARE(groupOf(folder), group);
        }
        QCOMPARE(fileMode(file), databaseMode);
        if (!shared) return;
        QCOMPARE(groupOf(file), group);
        QVERIFY2(run.out.contains("shared with the group " + nameOf(group)), qPrintable(run.out));
        QVERIFY2(!run.out.contains("Note:"), qPrintable(run.out));

        auto db = db::EmbeddedServer::open(file, false);
        db->exec("insert into usuario (usuario, senha, acesso) values ('ANA', 'x', '1')", {});
        for (const char* part : {"-wal", "-shm"}) {
            QCOMPARE(fileMode(file + part), 0660);
            QCOMPARE(groupOf(file + part), group);
        }
    }

    // A group that does not exist is refused before anything is made.
    void unknownGroupMakesNothing() {
        QTemporaryDir dir;
        const Run run = admin({"init", dir.filePath("novo/mototaxi.db"), "--group", "sem-grupo-xyz"});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains("there is no group sem-grupo-xyz"), qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(dir.filePath("novo")));
    }

    // A folder already there is left as it is; when the group cannot make files in it, init says
    // what to run.
    void aFolderAlreadyThereIsToldNotChanged() {
        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const gid_t group = anotherGroup();
        const QString file = dir.filePath("mototaxi.db");
        const Run run = admin({"init", file, "--group", nameOf(group)});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(fileMode(dir.path()), 0700);
        QCOMPARE(fileMode(file), 0660);
        QVERIFY2(run.out.contains("Note: the folder " + dir.path()) &&
                     run.out.contains("chgrp " + nameOf(group) + " " + dir.path() + " && chmod 2770 " + dir.path()),
                 qPrintable(run.out));
    }
};

MOTOTAXI_TEST(InitFolderTest)
#include "test_init_folder.moc"
