/*
 * Drives the login dialog as an operator would and checks what it leaves behind: the dialog's
 * result, the messages shown and the session. TestApp comes first in each test, as it supplies the
 * database for the users and records the message boxes. LoginDialog then opens the dialog, the
 * test types a name and a password and presses "&Ok", and SessionUser tells who is logged in. A
 * refused or failed login has to leave the dialog open and the session at id 0.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/ufrmlog.h"
#include "data/SessionUser.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"

namespace {

// Wraps a shown dialog and finds its controls by object name. The dialog must stay the first
// member, because the pointers after it are initialised by searching it; it also owns the
// controls.
struct LoginDialog {
    Tfrmlog dialog;
    QLineEdit* user = dialog.findChild<QLineEdit*>("edtusuario");
    QLineEdit* password = dialog.findChild<QLineEdit*>("edtsenha");
    QPushButton* ok = dialog.findChild<QPushButton*>("btnOk");
    QPushButton* cancel = dialog.findChild<QPushButton*>("btnCancela");
    LoginDialog() {
        dialog.show();
        // setFocus gives a control the real focus only in an active window, and the Return key
        // test depends on that.
        QApplication::setActiveWindow(&dialog);
    }
    // False covers both a cancelled dialog and one still open, so tests that expect it to stay
    // also check isVisible.
    bool accepted() const { return dialog.result() == QDialog::Accepted; }
};

}  // namespace

class LoginTest : public QObject {
    Q_OBJECT
  private slots:
    void dialogLayout() {
        TestApp app;
        LoginDialog login;
        QCOMPARE(login.dialog.windowTitle(), QStringLiteral("Login"));
        // Equal minimum and maximum sizes mean that the window cannot be resized.
        QCOMPARE(login.dialog.minimumSize(), login.dialog.maximumSize());
        QCOMPARE(login.ok->text(), QStringLiteral("&Ok"));
        QCOMPARE(login.cancel->text(), QStringLiteral("&Cancela"));
        testsupport::typeText(login.password, "abc");
        QCOMPARE(login.password->displayText(), QStringLiteral("***"));
    }

    // Letters a to z are matched without case; any other letter must be typed as stored.
    void matchesNameAndPassword_data() {
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("storedPassword");
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("typedPassword");
        QTest::addColumn<bool>("success");
        QTest::newRow("as stored") << "MARIA"
                                   << "segredo"
                                   << "MARIA"
                                   << "SEGREDO" << true;
        QTest::newRow("name in lower case") << "MARIA"
                                            << "segredo"
                                            << "maria"
                                            << "segredo" << true;
        QTest::newRow("mixed case") << "MARIA"
                                    << "SEGREDO"
                                    << "MaRiA"
                                    << "SeGrEdO" << true;
        // One letter short, so that matching the beginning of the password is not enough.
        QTest::newRow("wrong password") << "MARIA"
                                        << "segredo"
                                        << "maria"
                                        << "segred" << false;
        QTest::newRow("unknown operator") << "MARIA"
                                          << "segredo"
                                          << "MARIO"
                                          << "segredo" << false;
        // Folding a to z turns "joÃo" into "JOÃO", which equals the stored name; the password's ã
        // is typed exactly as stored.
        QTest::newRow("accented as stored") << "JOÃO"
                                            << "pão"
                                            << "joÃo"
                                            << "PãO" << true;
        // Here the typed name folds to "JOãO": the ã keeps its case and differs from the stored Ã.
        QTest::newRow("accented letter in other case") << "JOÃO"
                                                       << "pão"
                                                       << "joão"
                                                       << "pão" << false;
        QTest::newRow("accented password in other case") << "JOÃO"
                                                         << "pão"
                                                         << "JOÃO"
                                                         << "PÃO" << false;
    }
    void matchesNameAndPassword() {
        QFETCH(QString, storedName);
        QFETCH(QString, storedPassword);
        QFETCH(QString, typedName);
        QFETCH(QString, typedPassword);
        QFETCH(bool, success);
        TestApp app;
        // Another user with the same password is added first. A login that matched by password
        // alone could pick this one, and the id and name checks below would catch it.
        app.addUser("OUTRO", storedPassword, "3");
        const int id = app.addUser(storedName, storedPassword, "3");
        LoginDialog login;
        testsupport::typeText(login.user, typedName);
        testsupport::typeText(login.password, typedPassword);
        login.ok->click();
        QCOMPARE(login.accepted(), success);
        if (success) {
            QCOMPARE(app.messages().texts(), QStringList{"Seja bem vindo"});
            QCOMPARE(SessionUser().id, id);
            QCOMPARE(SessionUser().name, storedName);
            // The access level was stored as the text "3" and arrives in the session as a number.
            QCOMPARE(SessionUser().level, 3);
        } else {
            QCOMPARE(app.messages().texts(), QStringList{"Usuario ou senhas invalidos !"});
            QVERIFY(login.dialog.isVisible());
            QCOMPARE(login.user->text(), typedName);  // what was typed stays
            QCOMPARE(SessionUser().id, 0);
        }
    }

    void enterConfirmsOnlyOnTheButton() {
        TestApp app;
        app.addUser("MARIA", "segredo");
        LoginDialog login;
        testsupport::typeText(login.user, "maria");
        testsupport::typeText(login.password, "segredo");
        login.password->setFocus();
        // Return in the password field must not press a default button. A good and a bad login
        // both show a message, so an empty list proves that no attempt was made.
        QTest::keyClick(login.password, Qt::Key_Return);
        QVERIFY(app.messages().said.isEmpty());
        QVERIFY(!login.accepted());
        login.ok->setFocus();
        QTest::keyClick(login.ok, Qt::Key_Return);
        QVERIFY(login.accepted());
    }

    void accessThatIsNotANumberIsAConversionError() {
        TestApp app;
        // Name and password match, so the attempt gets as far as the access level, and "adm"
        // cannot be turned into a number.
        app.addUser("ANA", "x", "adm");
        LoginDialog login;
        testsupport::typeText(login.user, "ana");
        testsupport::typeText(login.password, "x");
        login.ok->click();
        QVERIFY(!login.accepted());
        QVERIFY(login.dialog.isVisible());
        QCOMPARE(app.messages().said.size(), 1);
        QCOMPARE(app.messages().said[0].kind, ui::BoxKind::Error);
        QVERIFY2(app.messages().last().contains("adm"), qPrintable(app.messages().last()));
        // The failure comes after the user was matched, yet the session must not hold any part of
        // that user.
        QCOMPARE(SessionUser().id, 0);
    }

    // A database error is shown and the dialog stays; the next "&Ok" tries again.
    void databaseErrorThenRetry() {
        TestApp app;
        app.addUser("MARIA", "segredo");
        // With its table renamed the login query fails, and the message has to name the missing
        // table.
        app.database().sql("alter table usuario rename to usuario_fora");
        LoginDialog login;
        testsupport::typeText(login.user, "maria");
        testsupport::typeText(login.password, "segredo");
        login.ok->click();
        QVERIFY(!login.accepted());
        QCOMPARE(app.messages().said.size(), 1);
        QCOMPARE(app.messages().said[0].kind, ui::BoxKind::Error);
        QVERIFY2(app.messages().last().contains("usuario"), qPrintable(app.messages().last()));

        app.database().sql("alter table usuario_fora rename to usuario");
        app.messages().clear();
        // Nothing is typed again: the name and password kept in the dialog must be enough for the
        // second attempt.
        login.ok->click();
        QVERIFY(login.accepted());
        QCOMPARE(app.messages().texts(), QStringList{"Seja bem vindo"});
    }
};

MOTOTAXI_TEST(LoginTest)
#include "LoginTest.moc"
