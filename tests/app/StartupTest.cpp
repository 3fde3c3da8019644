/*
 * Makes a start-up fail, repairs the cause while the login is open, and checks that the same login
 * then succeeds. The settings file names a database in a folder that does not exist yet; the
 * scripted login creates folder, file and user, and clicks again. Message boxes and modal dialogs
 * are scripted, so those script objects are set up before the modules start.
 */
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/Startup.h"
#include "app/ufrmPrincipal.h"
#include "data/Passwords.h"
#include "data/SessionUser.h"
#include "db/EmbeddedServer.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"

class StartupTest : public QObject {
    Q_OBJECT
  private slots:
    // The database cannot be reached at start-up: its error is shown, the login still appears,
    // and "&Ok" once the database is there logs in.
    void unreachableDatabaseIsRetriedByTheLogin() {
        QTemporaryDir dir;
        // The folder "later" is missing at first, and SQLite does not create folders, so the first
        // start has nothing it can open.
        const QString file = dir.filePath("later/mototaxi.db");
        const QString ini = dir.filePath("mototaxi.ini");
        QFile settings(ini);
        QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Text));
        settings.write(
            QStringLiteral("[MSSQLConnection]\nDriverName=SQLite\nDataBase=%1\n").arg(file).toUtf8());
        settings.close();
        ui::ScriptedMessages messages;
        ui::ScriptedModalRunner modals;

        StartupModules modules(ini);
        QVERIFY(!modules.start());
        QCOMPARE(messages.said.size(), 1);
        QCOMPARE(messages.said[0].kind, ui::BoxKind::Error);
        QVERIFY2(messages.last().contains("mototaxi.db"), qPrintable(messages.last()));

        // Set inside the script and checked after it, because a failing QVERIFY in the lambda
        // would merely return from the lambda.
        bool stayedOpen = false;
        modals.push([&](QDialog& login) {
            TestApp::typeLogin(login, "maria", "segredo");
            stayedOpen = login.isVisible() && login.result() != QDialog::Accepted;
            QDir(dir.path()).mkdir("later");
            auto server = db::EmbeddedServer::open(file, true);
            server->exec("insert into usuario (usuario, senha, acesso) values (?, ?, '3')",
                         {"MARIA", hashPassword("SEGREDO")});
            // Closes this connection before the second click makes the program open the same file.
            server.reset();
            login.findChild<QPushButton*>("btnOk")->click();
        });
        TfrmPrincipal window([&modules] { modules.ensure(); });
        QVERIFY(window.FormCreate());
        QVERIFY(stayedOpen);
        QVERIFY(modules.ready());
        QCOMPARE(SessionUser().name, QStringLiteral("MARIA"));
        QCOMPARE(messages.texts().size(), 3);  // start-up error, the first Ok's error, welcome
        QCOMPARE(messages.said[1].kind, ui::BoxKind::Error);
        // The session user outlives the window, so it is emptied for the tests that follow.
        setSessionUser({});
    }
};

MOTOTAXI_TEST(StartupTest)
#include "StartupTest.moc"
