// A seat with operators' own logins (OperatorLogins=True) on PostgreSQL: its settings file holds
// no password, the login dialog's name and password are the operator's server login, checked by
// the server; a level-1 operator takes a call and rents a radio through the windows, and the
// server stamps both with him whatever the program passed.
#include <QFile>
#include <QTest>
#include <QTextStream>

#include "app/ufrmlog.h"
#include "data/Connection.h"
#include "data/OperatorLogin.h"
#include "data/SessionUser.h"
#include "tests/e2e/Operator.h"
#include "tests/support/TestRegistry.h"

namespace {

QString seatFile(TempServerDatabase& db) {
    const ConnectionSettings s = db.settings();
    const QString file = db.dir() + "/own-logins.ini";
    QFile f(file);
    f.open(QIODevice::WriteOnly | QIODevice::Text);
    QTextStream(&f) << "[MSSQLConnection]\nDriverName=PostgreSQL\nHostName=" << s.hostName
                    << "\nDataBase=" << s.dataBase << "\nOperatorLogins=True\n";
    return file;
}

QString ownName() {
    return QString("OP%1").arg(QCoreApplication::applicationPid());
}

}  // namespace

class OperatorLoginsTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        if (!testserver::available()) QSKIP(qPrintable(testserver::unavailableReason()));
    }

    void takesACallAndRentsARadioWithHisOwnLogin() {
        TempServerDatabase db;
        const e2e::OwnLogin own{seatFile(db), ownName(), QStringLiteral("Moto 42")};
        e2e::Operator op(&db, &own);
        QVERIFY2(op.window, qPrintable(op.app.messages().texts().join("\n")));
        const int id = db.scalar("select id_usuario from usuario where usuario = :n", {own.name}).toInt();
        QCOMPARE(SessionUser().id, id);
        QCOMPARE(SessionUser().level, 1);

        op.registerOrder(QStringLiteral("LOGIN PROPRIO"));
        QCOMPARE(op.ordersWithRemark(QStringLiteral("LOGIN PROPRIO")), 1);
        QCOMPARE(db.scalar("select ID_USUARIO from pedido where OBS = 'LOGIN PROPRIO'").toInt(), id);
        QCOMPARE(db.scalar("select ds_login from historico h join pedido p on p.id_pedido = h.id_pedido "
                           "where p.OBS = 'LOGIN PROPRIO' and h.ds_acao = :a",
                           {QString::fromUtf8("INCLUSÃO")})
                     .toString(),
                 own.name);

        const e2e::Operator::Rental rental = op.freeCourierAndRadio();
        QVERIFY(!rental.courier.isEmpty() && !rental.radio.isEmpty());
        op.rentRadio(rental);
        QVERIFY2(op.errors().isEmpty(), qPrintable(op.errors().join("\n")));
        QCOMPARE(db.scalar("select Cd_Usuario from tb_locacao_radio where Cd_Radio = :r and Id_Status_Radio = 2",
                           {rental.radio.toInt()})
                     .toInt(),
                 id);
        QVERIFY(db.scalar("select count(*) from historico where ds_acao = :a and id_usuario = :u",
                          {QString::fromUtf8("LOCAÇÃO DE RÁDIO"), id})
                    .toInt() == 1);
    }

    // The seat's file names no login and no password; a wrong password is the login's own
    // refusal, and the right one then comes in on a connection of its own.
    void theServerChecksThePassword() {
        TempServerDatabase db;
        const QString file = seatFile(db);
        QVERIFY(!QString::fromUtf8([&] {
                     QFile f(file);
                     f.open(QIODevice::ReadOnly);
                     return f.readAll();
                 }())
                     .contains("Password", Qt::CaseInsensitive));
        db.sql("insert into usuario (usuario, senha, acesso) values (:u, 'not read', '3')", {ownName()});
        pg::saveOperatorLogin(db.settings(), ownName(), QStringLiteral("CERTA"), 3);
        TestApp app(file, seats::companyNow());
        Tfrmlog login;
        login.setBeforeLogin([&app] { app.ensureModules(); });
        TestApp::typeLogin(login, ownName().toLower(), QStringLiteral("errada"));
        QCOMPARE(app.messages().texts(), QStringList{"Usuario ou senhas invalidos !"});
        QVERIFY(!operatorlogin::isSet());
        app.messages().clear();
        TestApp::typeLogin(login, ownName().toLower(), QStringLiteral("certa"));
        QCOMPARE(app.messages().texts(), QStringList{"Seja bem vindo"});
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QCOMPARE(SessionUser().level, 3);
        QCOMPARE(SessionUser().name.trimmed(), ownName());
    }

    // A file that asks for operators' own logins and still holds a password is refused: the
    // password would be the very thing the option takes out of the seats.
    void aPasswordInTheFileIsRefused() {
        TempServerDatabase db;
        const QString file = seatFile(db);
        QFile f(file);
        QVERIFY(f.open(QIODevice::Append | QIODevice::Text));
        f.write("Password=segredo\n");
        f.close();
        try {
            ConnectionSettings::fromFile(file);
            QFAIL("a password beside OperatorLogins=True was taken");
        } catch (const DatabaseError& e) {
            QVERIFY2(e.message().contains("Password must not be set with OperatorLogins=True"), qPrintable(e.message()));
        }
    }
};

MOTOTAXI_TEST(OperatorLoginsTest)
#include "test_operator_logins.moc"
