#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "app/Startup.h"
#include "data/Connection.h"
#include "data/Errors.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/WithoutFileOverride.h"

namespace {

const QString kOffice = QStringLiteral("/etc/mototaxi/mototaxi.ini");

void writeSettings(const QString& file, const QString& database) {
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Text));
    f.write(QStringLiteral("[MSSQLConnection]\nDriverName=SQLite\nDataBase=%1\n").arg(database).toUtf8());
}

// The operator's configuration folder pointed at a temporary one while it lives.
class OwnConfig {
  public:
    OwnConfig() : old_(qgetenv("XDG_CONFIG_HOME")) { qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit()); }
    ~OwnConfig() { qputenv("XDG_CONFIG_HOME", old_); }
    QString file() const { return dir_.filePath("zelvora/mototaxi.ini"); }

  private:
    QTemporaryDir dir_;
    QByteArray old_;
};

}  // namespace

class SettingsFileTest : public QObject {
    Q_OBJECT
  private slots:
    // The operator's own file first, then the office's; never the folder of the executable.
    void looksInTheOperatorsThenTheOfficesFile() {
        OwnConfig config;
        const QStringList places = ConnectionSettings::searchedFiles();
        QCOMPARE(places, QStringList({config.file(), kOffice}));
        for (const QString& place : places)
            QVERIFY2(!place.startsWith(QCoreApplication::applicationDirPath()), qPrintable(place));
    }

    // A settings file beside the executable (/usr/bin once installed) is not read; the
    // operator's own is.
    void aFileBesideTheProgramIsIgnored() {
        OwnConfig config;
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath("mototaxi.ini");
        writeSettings(beside, "/tmp/ao-lado.db");
        const auto removeBeside = qScopeGuard([&] { QFile::remove(beside); });
        const QString expected = QFile::exists(kOffice) ? kOffice : QString();
        QCOMPARE(ConnectionSettings::defaultFile(), expected);

        writeSettings(config.file(), "/tmp/do-operador.db");
        QCOMPARE(ConnectionSettings::defaultFile(), config.file());
        Connection connection;
        QCOMPARE(connection.settingsFile(), config.file());
    }

    // No settings file anywhere: start-up says so in Portuguese, naming both places, and the
    // file written while the login waits is found at the next attempt.
    void noSettingsFileIsToldWithThePlacesLookedIn() {
        if (QFile::exists(kOffice)) QSKIP("this machine has an office settings file in /etc/mototaxi");
        OwnConfig config;
        ui::ScriptedMessages messages;
        StartupModules modules(ConnectionSettings::defaultFile());
        QVERIFY(!modules.start());
        QCOMPARE(messages.said.size(), 1);
        QCOMPARE(messages.said[0].kind, ui::BoxKind::Error);
        const QString said = messages.last();
        QVERIFY2(said.contains(QString::fromUtf8("Arquivo de configuração não encontrado")), qPrintable(said));
        QVERIFY2(said.contains(config.file()) && said.contains(kOffice), qPrintable(said));

        QTemporaryDir data;
        writeSettings(config.file(), data.filePath("ainda-nao/mototaxi.db"));
        try {
            modules.ensure();
            QFAIL("opened a database that is not there");
        } catch (const DatabaseError& e) {
            QVERIFY2(e.message().contains("mototaxi.db"), qPrintable(e.message()));  // the file was read
        }
    }

    // A settings file named and missing, or unreadable, is told in Portuguese with its place.
    void aNamedFileMissingOrUnreadable() {
        QTemporaryDir dir;
        const QString missing = dir.filePath("nenhum.ini");
        try {
            ConnectionSettings::fromFile(missing);
            QFAIL("read a missing file");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.message(),
                     QString::fromUtf8("Arquivo de configuração não encontrado. Procurado em: ") + missing);
        }
        const QString locked = dir.filePath("mototaxi.ini");
        writeSettings(locked, "/tmp/mototaxi.db");
        QVERIFY(QFile::setPermissions(locked, QFile::WriteOwner));
        WithoutFileOverride asAnOperator;
        try {
            ConnectionSettings::fromFile(locked);
            QFAIL("read an unreadable file");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.message(), QString::fromUtf8("Arquivo de configuração sem permissão de leitura: ") + locked);
        }
    }
};

MOTOTAXI_TEST(SettingsFileTest)
#include "SettingsFileTest.moc"
