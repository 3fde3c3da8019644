// The operators window: an operator added logs in through the real login dialog, a reset
// password replaces the old one, a deactivated operator is refused at login; the refusals with
// nothing written.
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "app/ufrmPrincipal.h"
#include "app/ufrmlog.h"
#include "data/OperatorRules.h"
#include "data/SessionUser.h"
#include "registry/ufrmCadUsuario.h"
#include "tests/support/OperatorKeys.h"
#include "tests/support/TestRegistry.h"

using namespace operatorkeys;

// Drives the operators window by keyboard and checks each action by the messages said, the rows
// stored and what the login dialog accepts. init logs in CHEFE at level 3 and opens the window on
// a new TestApp, so each test starts with CHEFE as the one operator in it; the refusals about the
// last administrator depend on that. The tests share the recorded messages and clear them before a
// step, so that the texts compared belong to that step. An accepted login changes the session
// user, so a test that goes on as CHEFE has to set him back.
class CadUsuarioTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> app_;
    std::unique_ptr<TfrmPrincipal> main_;
    std::unique_ptr<TfrmCadUsuario> w_;

    // Null before openWindow and after cleanup: the helpers that look controls up through it work
    // only in between.
    QWidget* form() { return w_.get(); }
    // Every operator as stored: name, level, active; and the verifiers, to tell nothing changed.
    QStringList operatorsStored() {
        // Ordered by id_usuario, so that two snapshots can be compared element by element; the
        // trims keep column padding out of the comparison.
        QStringList out;
        for (const auto& row : app_->database()
                                   .sql("select rtrim(usuario), trim(acesso), fl_ativo, senha from usuario "
                                        "order by id_usuario")
                                   .rows)
            out << QString("%1|%2|%3|%4").arg(row[0].toString(), row[1].toString(), row[2].toString(),
                                              row[3].toString());
        return out;
    }
    // The real login dialog, typed as an operator types it; its messages as said.
    bool logsIn(const QString& name, const QString& password) {
        // After a refusal the texts hold what this login said, which the callers compare next.
        app_->messages().clear();
        Tfrmlog login;
        login.show();
        // The dialog is shown without exec, so the result is read once the typing is done. A new
        // QDialog's result is Rejected: a login refused with the dialog still open also reads as
        // false.
        TestApp::typeLogin(login, name, password);
        return login.result() == QDialog::Accepted;
    }
    void openWindow() {
        w_ = std::make_unique<TfrmCadUsuario>();
        show(*w_);
        // Drops what opening the window may have said, since the first test compares messages
        // without clearing them itself.
        app_->messages().clear();
    }
    // Name, password twice and level typed, each followed by Enter; Enter on "&Incluir".
    void add(const QString& name, const QString& password, const QString& repeated, const QString& level) {
        // Each Enter moves the focus on, so the four texts land in the right controls only while
        // the window keeps the order name, password, repetition, level, button.
        control(form(), "edtUsuario")->setFocus();
        typeAndEnter(name);
        typeAndEnter(password);
        typeAndEnter(repeated);
        typeAndEnter(level);
        // Shows that the chain ended on the button before the last Enter presses it. On a failure
        // QCOMPARE returns from add only; the calling test runs on to its own checks.
        QCOMPARE(focused(), "btnIncluir");
        typeAndEnter({});
    }
    // Chooses an operator by typing the name, with no Enter after it: the window has to follow the
    // text itself. The box is cleared first, or the name would be appended to the one of the step
    // before.
    void pick(const QString& name) {
        control(form(), "edtUsuario")->clear();
        control(form(), "edtUsuario")->setFocus();
        testsupport::typeText(control(form(), "edtUsuario"), name);
    }

  private slots:
    void init() {
        app_ = std::make_unique<TestApp>();
        main_ = app_->loggedIn(3, QStringLiteral("CHEFE"));
        // A failure here makes Qt Test skip the test function, so no test runs without a logged-in
        // main window.
        QVERIFY(main_);
        openWindow();
    }
    void cleanup() {
        // Reverse order of init: the window under test, then the main window, then the application
        // that owns the database they use.
        w_.reset();
        main_.reset();
        app_.reset();
    }

    // The steps build on each other and cannot be reordered: pão123 comes with the addition and is
    // refused after the reset to nova; nova is refused after the deactivation and accepted again
    // after the reactivation.
    void addedOperatorLogsInUntilDeactivated() {
        QCOMPARE(focused(), "edtUsuario");
        add("ana", "pão123", "pão123", "1");
        QCOMPARE(app_->messages().texts(), QStringList{"Operador ANA cadastrado com sucesso !"});
        QCOMPARE(control<QLabel>(form(), "lblSituacao")->text(), "ATIVO");
        // CHEFE from init and ANA just added.
        QCOMPARE(control<QTableView>(form(), "grdUsuarios")->model()->rowCount(), 2);
        QVERIFY(text(form(), "edtSenha").isEmpty() && text(form(), "edtConfirma").isEmpty());
        const QString stored = app_->database().scalar("select senha from usuario where usuario = 'ANA'").toString();
        // The column has to hold an Argon2id verifier in its encoded text form, not the password
        // typed.
        QVERIFY2(stored.startsWith("$argon2id$") && !stored.contains(QString::fromUtf8("pão")), qPrintable(stored));
        QCOMPARE(app_->database().scalar("select trim(acesso) from usuario where usuario = 'ANA'").toString(), "1");

        // Her name in either case, her password's letters a to z in either case.
        QVERIFY(logsIn("Ana", QString::fromUtf8("PãO123")));
        // The accepted login made ANA the session user in place of CHEFE, while the operators
        // window stayed open.
        QCOMPARE(SessionUser().name.trimmed(), "ANA");
        QCOMPARE(SessionUser().level, 1);

        // A reset password replaces the old one.
        pick("ana");
        // ANA, level 1, is still the session user here, left so by the login above.
        alt(form(), 's');
        testsupport::typeText(control(form(), "edtSenha"), "nova");
        testsupport::typeText(control(form(), "edtConfirma"), "nova");
        app_->messages().clear();
        alt(form(), 't');
        QCOMPARE(app_->messages().texts(), QStringList{"Senha do operador ANA alterada !"});
        // Both logins are needed: nova being accepted does not show that pão123 stopped working.
        QVERIFY(!logsIn("ana", QString::fromUtf8("pão123")));
        QVERIFY(logsIn("ana", "NOVA"));

        // Deactivated: the right password no longer opens the program, and the login says why.
        setSessionUser({app_->database().scalar("select id_usuario from usuario where usuario = 'CHEFE'").toInt(),
                        "CHEFE", 3});
        // The logins above left ANA as the session user. Without CHEFE set back, this would be an
        // operator deactivating himself, which is refused.
        pick("ana");
        app_->messages().clear();
        // Set before the key, because the question is asked and answered while alt is still
        // running.
        app_->messages().answer(true);
        alt(form(), 'd');
        QCOMPARE(app_->messages().texts(), QStringList({QString::fromUtf8("Confirma a desativação do operador ANA ?"),
                                                         "Operador ANA desativado !"}));
        QCOMPARE(control<QLabel>(form(), "lblSituacao")->text(), "DESATIVADO");
        QVERIFY(!logsIn("ana", "nova"));
        QCOMPARE(app_->messages().texts(), QStringList{operators::inactiveRefusal()});
        // A wrong password tells nothing of the account.
        QVERIFY(!logsIn("ana", "errada"));
        QCOMPARE(app_->messages().texts(), QStringList{"Usuario ou senhas invalidos !"});

        // Active again, she logs in again.
        pick("ana");
        // One button serves both directions, and its shortcut goes with the caption: Alt+D on an
        // active operator, Alt+R on a deactivated one.
        QCOMPARE(control<QPushButton>(form(), "btnAtivo")->text(), "&Reativar");
        alt(form(), 'r');
        QVERIFY(logsIn("ana", "nova"));
    }

    // Level 2 means no more than 1; a new administrator can take the level of the first away.
    void levelsChange() {
        // BIA becomes a second active administrator. With CHEFE alone the same lowering is
        // refused, as "lowering the last administrator" shows.
        add("bia", "x", "x", "3");
        QCOMPARE(app_->database().scalar("select trim(acesso) from usuario where usuario = 'BIA'").toString(), "3");
        pick("chefe");
        // Index 0 is level 1, as the stored value below confirms.
        control<QComboBox>(form(), "cbbAcesso")->setCurrentIndex(0);
        app_->messages().clear();
        alt(form(), 'm');
        QCOMPARE(app_->messages().texts(), QStringList{QString::fromUtf8("Nível do operador CHEFE alterado !")});
        QCOMPARE(app_->database().scalar("select trim(acesso) from usuario where usuario = 'CHEFE'").toString(), "1");
    }

    void refusalsWriteNothing_data() {
        QTest::addColumn<QString>("action");  // add, level, deactivate
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<QString>("message");
        const QString taken = QString::fromUtf8("O operador CHEFE já está cadastrado !");
        QTest::newRow("name taken, other case") << "add"
                                                << "Chefe"
                                                << "x"
                                                << "x" << taken;
        QTest::newRow("blank name") << "add"
                                    << "   "
                                    << "x"
                                    << "x" << QString::fromUtf8("Informe o nome do operador !");
        QTest::newRow("empty password") << "add"
                                        << "ana"
                                        << ""
                                        << "" << operators::passwordRefusal({}, {});
        QTest::newRow("passwords differ") << "add"
                                          << "ana"
                                          << "um"
                                          << "outro" << QString::fromUtf8("As senhas digitadas não conferem !");
        QTest::newRow("lowering the last administrator")
            << "level"
            << "chefe"
            << ""
            << "" << QString::fromUtf8("CHEFE é o último administrador ativo e não pode perder o nível 3 !");
        // CHEFE is also the last administrator here, so the message shows that the rule about
        // oneself answers first.
        QTest::newRow("deactivating himself") << "deactivate"
                                              << "chefe"
                                              << ""
                                              << "" << QString::fromUtf8("O operador não pode desativar a si mesmo !");
    }
    void refusalsWriteNothing() {
        QFETCH(QString, action);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, repeated);
        QFETCH(QString, message);
        const QStringList before = operatorsStored();
        if (action == "add") {
            control(form(), "edtUsuario")->setFocus();
            typeAndEnter(name);
            typeAndEnter(password);
            typeAndEnter(repeated);
            app_->messages().clear();
            alt(form(), 'i');
        } else {
            pick(name);
            // Set for both actions; when deactivating, the snapshot also shows that the level
            // chosen in the box was not stored.
            control<QComboBox>(form(), "cbbAcesso")->setCurrentIndex(0);
            app_->messages().clear();
            app_->messages().answer(true);
            alt(form(), action == "level" ? 'm' : 'd');
        }
        // value(0) gives an empty text when nothing was said, so a missing refusal fails the
        // comparison instead of reading past the list.
        QCOMPARE(app_->messages().texts().value(0), message);
        QCOMPARE(operatorsStored(), before);
        QVERIFY(text(form(), "edtSenha").isEmpty());  // a password never stays in the window
    }

    // The server refuses the last administrator's deactivation even when the window lets it
    // through (he is not the one logged in).
    void lastAdministratorStaysActive() {
        // A session user who is not CHEFE gets past the rule about deactivating oneself, so the
        // request goes on to the server.
        setSessionUser({999, "CONSOLE", 3});
        const QStringList before = operatorsStored();
        pick("chefe");
        app_->messages().clear();
        app_->messages().answer(true);
        alt(form(), 'd');
        // The confirmation question comes first in the texts; the refusal is the last of them.
        QCOMPARE(app_->messages().texts().last(),
                 QString::fromUtf8("CHEFE é o último administrador ativo e não pode ser desativado !"));
        QCOMPARE(operatorsStored(), before);
    }
};

MOTOTAXI_TEST(CadUsuarioTest)
#include "test_cad_usuario.moc"
