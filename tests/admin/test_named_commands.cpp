// The server scripts tell an administrator which mototaxi-admin command to run: each command
// they name is one the tool knows (its usage lists it).
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include "tests/support/TestRegistry.h"

class NamedCommandsTest : public QObject {
    Q_OBJECT
  private slots:
    void everyCommandTheScriptsNameExists() {
        QProcess admin;
        admin.start(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../tools/mototaxi-admin"),
                    {"--help"});
        QVERIFY(admin.waitForFinished(30000));
        const QString usage = QString::fromUtf8(admin.readAllStandardOutput());
        QVERIFY(usage.contains("mototaxi-admin server install"));

        // The command's words are lower case; INI, NAME and the like stand for what is given.
        static const QRegularExpression named(R"(mototaxi-admin((?: [a-z][a-z-]*)+))");
        int seen = 0;
        QDirIterator it(qEnvironmentVariable("MOTOTAXI_SOURCE_DIR") + "/server", {"*.sql"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = named.globalMatch(text); m.hasNext();) {
                const QString command = "mototaxi-admin" + m.next().captured(1);
                ++seen;
                QVERIFY2(usage.contains(command), qPrintable(it.fileName() + " names " + command));
            }
        }
        QVERIFY2(seen > 0, "no server scripts under MOTOTAXI_SOURCE_DIR");
    }
};

MOTOTAXI_TEST(NamedCommandsTest)
#include "test_named_commands.moc"
