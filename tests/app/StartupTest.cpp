/*
 * Runs start-up against a database that cannot be used yet, then makes it usable from inside the
 * scripted login dialog and checks that the next "&Ok" logs in. Both tests point StartupModules at
 * a temporary ini file, see start() fail with an error box, and give the main window a callback to
 * ensure(), which is how the login tries again. The dialog step has to be queued on the modal
 * runner before FormCreate(), because that call opens the login. The session user outlives the
 * window, so each test empties it at its end.
 */
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/Startup.h"
#include "app/ufrmPrincipal.h"
#include "data/Connection.h"
#include "data/Passwords.h"
#include "data/SessionUser.h"
#include "db/EmbeddedServer.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestServer.h"

class StartupTest : public QObject {
    Q_OBJECT
  private slots:
    // The database cannot be reached at start-up: its error is shown, the login still appears,
    // and "&Ok" once the database is there logs in.
    void unreachableDatabaseIsRetriedByTheLogin() {
        QTemporaryDir dir;
        // The folder "later" does not exist yet, and SQLite does not create missing folders, so
        // opening this file fails until the login step makes the folder.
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

        bool stayedOpen = false;
        modals.push([&](QDialog& login) {
            TestApp::typeLogin(login, "maria", "segredo");
            // Noted here and checked after FormCreate(): a QVERIFY inside the lambda would only
            // return from the lambda, not end the test.
            stayedOpen = login.isVisible() && login.result() != QDialog::Accepted;
            QDir(dir.path()).mkdir("later");
            auto server = db::EmbeddedServer::open(file, true);
            // Name and password are stored in capitals while the login is typed in small letters,
            // so logging in also depends on the typed text being brought to capitals.
            server->exec("insert into usuario (usuario, senha, acesso) values (?, ?, '3')",
                         {"MARIA", hashPassword("SEGREDO")});
            // The test lets go of its own server before pressing "&Ok", so that the program opens
            // the file by itself.
            server.reset();
            login.findChild<QPushButton*>("btnOk")->click();
        });
        // The callback holds a reference to modules, which is declared earlier and so is destroyed
        // after the window.
        TfrmPrincipal window([&modules] { modules.ensure(); });
        QVERIFY(window.FormCreate());
        QVERIFY(stayedOpen);
        QVERIFY(modules.ready());
        QCOMPARE(SessionUser().name, QStringLiteral("MARIA"));
        QCOMPARE(messages.texts().size(), 3);  // start-up error, the first Ok's error, welcome
        QCOMPARE(messages.said[1].kind, ui::BoxKind::Error);
        setSessionUser({});
    }

    // The server turns the settings' password away: start-up and the login's "&Ok" say the
    // login was refused, with the server's text below; the corrected password logs in.
    void refusedServerLoginIsToldAsSuch() {
        if (!testserver::available()) QSKIP(qPrintable(testserver::unavailableReason()));
        TempServerDatabase db;
        db.sql("insert into usuario (usuario, senha, acesso) values (:u, :s, '3')",
               {"MARIA", hashPassword("SEGREDO")});
        const QString ini = db.dir() + "/posto.ini";
        // Host, database and user are copied from the test server's own settings, so the password
        // is the only thing that differs between the two calls.
        const auto writeSettings = [&](const QString& password) {
            QFile settings(ini);
            QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
            const ConnectionSettings s = ConnectionSettings::fromFile(db.settingsFile());
            settings.write(QString("[MSSQLConnection]\nDriverName=PostgreSQL\nHostName=%1\nDataBase=%2\n"
                                   "User_Name=%3\nPassword=%4\n")
                               .arg(s.hostName, s.dataBase, s.userName, password)
                               .toUtf8());
        };
        writeSettings("senha-errada");
        ui::ScriptedMessages messages;
        ui::ScriptedModalRunner modals;
        const QString refused = QString::fromUtf8("Acesso recusado pelo servidor");
        const auto toldRefused = [&](int i) {
            // value() gives an empty box when the index is out of range, so a missing message
            // fails the check instead of reading past the list.
            const ui::ScriptedMessages::Said box = messages.said.value(i);
            return box.kind == ui::BoxKind::Error && box.text.startsWith(refused) &&
                   box.text.contains("password authentication failed");
        };

        StartupModules modules(ini);
        QVERIFY(!modules.start());
        QVERIFY2(toldRefused(0), qPrintable(messages.last()));
        QVERIFY(!messages.last().contains(QString::fromUtf8("inacessível")));

        modals.push([&](QDialog& login) {
            TestApp::typeLogin(login, "maria", "segredo");
            // The ini file changes while the dialog is open, so the second "&Ok" can succeed only
            // if the settings are read again.
            writeSettings(ConnectionSettings::fromFile(db.settingsFile()).password);
            login.findChild<QPushButton*>("btnOk")->click();
        });
        TfrmPrincipal window([&modules] { modules.ensure(); });
        QVERIFY(window.FormCreate());
        // Box 0 came from start(); box 1 comes from the first "&Ok", pressed while the ini still
        // held the wrong password.
        QVERIFY2(toldRefused(1), qPrintable(messages.texts().join(" | ")));
        QCOMPARE(SessionUser().name, QStringLiteral("MARIA"));
        setSessionUser({});
    }
};

MOTOTAXI_TEST(StartupTest)
#include "StartupTest.moc"
