// A seat with operators' own logins (OperatorLogins=True) on SQL Server, through the real driver
// against our TDS endpoint: the login dialog's name and password are the operator's SQL login,
// checked by the server; his row is read without its password hash.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "app/ufrmlog.h"
#include "data/OperatorLogin.h"
#include "data/SessionUser.h"
#include "tests/support/TdsEndpoint.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"

class MssqlOwnLoginsTest : public QObject {
    Q_OBJECT

  private slots:
    void theServerChecksTheOperatorsPassword() {
        TdsEndpoint server;
        server.setAccounts({{QStringLiteral("MARIA"), QStringLiteral("CERTA")}});
        server.setScript([](const TdsRequest& r) -> std::optional<TdsReply> {
            if (!r.sql.contains(QLatin1String("VW_Consulta_Usuario"))) return std::nullopt;
            return TdsReply::rows({{"usuario", TdsType::NVarChar},
                                   {"id_usuario", TdsType::Int},
                                   {"acesso", TdsType::NVarChar},
                                   {"fl_ativo", TdsType::Bit}},
                                  {{QString("MARIA"), 7, QString("3"), true}});
        });
        QTemporaryDir dir;
        const QString file = dir.filePath("mssql.ini");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QString("[MSSQLConnection]\nDriverName=MSSQL\nHostName=127.0.0.1:%1\nDataBase=MotoTaxi\n"
                            "OperatorLogins=True\n")
                        .arg(server.port())
                        .toUtf8());
        }
        TestApp app(file, QDateTime(QDate(2009, 3, 2), QTime(10, 0)));
        Tfrmlog login;
        login.setBeforeLogin([&app] { app.ensureModules(); });
        TestApp::typeLogin(login, QStringLiteral("maria"), QStringLiteral("errada"));
        QCOMPARE(app.messages().texts(), QStringList{"Usuario ou senhas invalidos !"});
        QVERIFY(!operatorlogin::isSet());
        QCOMPARE(server.loginsSeen().value(0).userName, QString("MARIA"));
        QCOMPARE(server.loginsSeen().value(0).password, QString("ERRADA"));

        app.messages().clear();
        TestApp::typeLogin(login, QStringLiteral("maria"), QStringLiteral("certa"));
        QCOMPARE(app.messages().texts(), QStringList{"Seja bem vindo"});
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QCOMPARE(SessionUser().id, 7);
        QCOMPARE(SessionUser().level, 3);
        QCOMPARE(server.loginsSeen().last().password, QString("CERTA"));
        // Only the server saw a password: no statement asks for the hashes.
        for (const TdsRequest& r : server.requests())
            QVERIFY2(!r.sql.contains(QLatin1String("senha"), Qt::CaseInsensitive), qPrintable(r.sql));
    }
};

MOTOTAXI_TEST(MssqlOwnLoginsTest)
#include "test_mssql_own_logins.moc"
