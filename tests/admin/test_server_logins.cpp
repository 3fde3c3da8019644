// Operators' own logins on PostgreSQL: `mototaxi-admin user` makes, changes and drops each
// operator's server login in his level's role; a level-1 operator at psql, with his own login,
// is refused what no level-1 window does; the server stamps the money he writes with his own
// operator whatever id he passes; and `server check` tells a right given too many.
#include <libpq-fe.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTest>

#include "data/Connection.h"
#include "data/Errors.h"
#include "data/PgBackend.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestServer.h"

namespace {

QString adminProgram() {
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../tools/mototaxi-admin");
}

struct Run {
    int exitCode = -1;
    QString out, error;
};

Run admin(const QStringList& args, const QString& input = {}) {
    QProcess p;
    p.start(adminProgram(), args);
    p.write((input + "\n").toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Roles are the whole server's: names of this process only, so parallel tests never meet.
QString operatorName(const char* tag) {
    return QString("%1%2").arg(QLatin1String(tag)).arg(QCoreApplication::applicationPid());
}

// A session of the operator's own login, as psql would open it: statements as they stand.
class OwnLogin {
  public:
    OwnLogin(ConnectionSettings s, const QString& name, const QString& password) {
        s.userName = name;
        s.password = password;
        c_ = pg::connectSession(s);
    }
    ~OwnLogin() { PQfinish(c_); }
    // The SQLSTATE of the statement's failure; empty when it ran.
    QString refusal(const QByteArray& sql) {
        PGresult* r = PQexec(c_, sql.constData());
        const ExecStatusType st = PQresultStatus(r);
        const QString state = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK
                                  ? QString()
                                  : QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
        PQclear(r);
        return state;
    }
    QString value(const QByteArray& sql) {
        PGresult* r = PQexec(c_, sql.constData());
        const QString v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) ? QString::fromUtf8(PQgetvalue(r, 0, 0))
                                                                               : QStringLiteral("<refused>");
        PQclear(r);
        return v;
    }

  private:
    PGconn* c_ = nullptr;
};

bool connects(const ConnectionSettings& s, const QString& name, const QString& password) {
    try {
        OwnLogin login(s, name, password);
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

}  // namespace

class ServerLoginsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TempServerDatabase> db_;
    QString level1_, level3_;

  private slots:
    void init() {
        if (!testserver::available()) QSKIP(qPrintable(testserver::unavailableReason()));
        db_ = std::make_unique<TempServerDatabase>();
        level1_ = operatorName("CAIXA");
        level3_ = operatorName("CHEFE");
        const Run a = admin({"user", "add", db_->adminSettingsFile(), level1_.toLower(), "2"}, "senha um");
        QVERIFY2(a.exitCode == 0, qPrintable(a.error));
        const Run b = admin({"user", "add", db_->adminSettingsFile(), level3_, "3"}, "senha tres");
        QVERIFY2(b.exitCode == 0, qPrintable(b.error));
    }
    void cleanup() {
        if (db_)
            for (const QString& name : {level1_, level3_}) admin({"user", "remove", db_->adminSettingsFile(), name});
        db_.reset();
    }

    // The login is the operator's name as the program writes it, his password upper-cased as
    // the login dialog sends it; his level's role and no other; passwd, level and remove follow.
    void userCommandsKeepTheServerLogin() {
        const ConnectionSettings s = db_->settings();
        QVERIFY(connects(s, level1_, "SENHA UM"));
        QVERIFY(!connects(s, level1_, "senha um"));
        QVERIFY(!connects(s, level1_, "OUTRA"));
        const auto memberOf = [&](const QString& name) {
            return db_->scalar("select string_agg(b.rolname, ',' order by b.rolname) from pg_auth_members m "
                               "join pg_roles r on r.oid = m.member join pg_roles b on b.oid = m.roleid "
                               "where r.rolname = :n",
                               {name})
                .toString();
        };
        QCOMPARE(memberOf(level1_), QString("mototaxi_nivel1"));
        QCOMPARE(memberOf(level3_), QString("mototaxi_nivel3"));

        QCOMPARE(admin({"user", "passwd", db_->adminSettingsFile(), level1_}, "nova").exitCode, 0);
        QVERIFY(connects(s, level1_, "NOVA"));
        QVERIFY(!connects(s, level1_, "SENHA UM"));

        QCOMPARE(admin({"user", "level", db_->adminSettingsFile(), level1_, "3"}).exitCode, 0);
        QCOMPARE(memberOf(level1_), QString("mototaxi_nivel3"));
        QCOMPARE(db_->scalar("select trim(acesso) from usuario where usuario = :n", {level1_}).toString(), "3");

        QCOMPARE(admin({"user", "remove", db_->adminSettingsFile(), level1_}).exitCode, 0);
        QVERIFY(!connects(s, level1_, "NOVA"));
        QCOMPARE(db_->scalar("select count(*) from usuario where usuario = :n", {level1_}).toInt(), 0);
        QCOMPARE(db_->scalar("select count(*) from pg_roles where rolname = :n", {level1_}).toInt(), 0);
    }

    // The back office's operators window deactivates an operator and changes his level: his
    // server login follows (psql would otherwise still let a deactivated operator in).
    void theOperatorsWindowsProceduresKeepTheLogin() {
        const ConnectionSettings s = db_->settings();
        Connection& back = db_->admin();
        back.run("exec proc_ativa_usuario :aUsuario,:aAtivo,:aOperador", {level1_, false, QVariant()});
        QVERIFY(!connects(s, level1_, "SENHA UM"));
        QCOMPARE(admin({"user", "passwd", db_->adminSettingsFile(), level1_}, "outra").exitCode, 0);
        QVERIFY(!connects(s, level1_, "OUTRA"));
        back.run("exec proc_ativa_usuario :aUsuario,:aAtivo,:aOperador", {level1_, true, QVariant()});
        QVERIFY(connects(s, level1_, "OUTRA"));
        back.run("exec proc_nivel_usuario :aUsuario,:aAcesso", {level1_, 3});
        QCOMPARE(db_->scalar("select pg_has_role(:n, 'mototaxi_nivel3', 'MEMBER')", {level1_}).toBool(), true);
        back.run("exec proc_nivel_usuario :aUsuario,:aAcesso", {level1_, 1});
        QCOMPARE(db_->scalar("select pg_has_role(:n, 'mototaxi_nivel3', 'MEMBER')", {level1_}).toBool(), false);
    }

    // What an operator could do at psql with the shared seat login, tried with a
    // level-1 operator's own: each refused by the server for want of the right.
    void levelOneRefusedOutsideTheProgram_data() {
        QTest::addColumn<QByteArray>("sql");
        QTest::newRow("reading the password hashes") << QByteArray("SELECT usuario, senha FROM dbo.usuario");
        QTest::newRow("every order's value") << QByteArray("UPDATE dbo.pedido SET VALOR = 0");
        QTest::newRow("every column of cliente") << QByteArray("UPDATE dbo.cliente SET REFERENCIA = 'x'");
        QTest::newRow("a level-3 report") << QByteArray("SELECT * FROM dbo.proc_PEDIDO_PERIODO('2009/01/01', '2009/31/12')");
        QTest::newRow("a level-3 registry")
            << QByteArray("SELECT dbo.proc_cad_usuario('INTRUSO', '$argon2id$x', 3)");
        QTest::newRow("the cash book by hand")
            << QByteArray("INSERT INTO dbo.tb_caixa_movimento (Id_Caixa, Id_Tipo_Lancamento, Vl_Lancamento, "
                          "Cd_Usuario) VALUES (15, 1, 100, 1)");
        QTest::newRow("a radio's status") << QByteArray("UPDATE dbo.tb_radio SET Id_Status_Radio = 3");
        QTest::newRow("the history erased") << QByteArray("DELETE FROM dbo.historico");
        QTest::newRow("the history read") << QByteArray("SELECT * FROM dbo.historico");
        QTest::newRow("a function in pg_temp")
            << QByteArray("CREATE FUNCTION pg_temp.upper(text) RETURNS text LANGUAGE sql AS 'SELECT $1'");
    }
    void levelOneRefusedOutsideTheProgram() {
        QFETCH(QByteArray, sql);
        OwnLogin caixa(db_->settings(), level1_, "SENHA UM");
        QCOMPARE(caixa.refusal(sql), QString("42501"));  // insufficient_privilege
        // What the windows read is still there.
        QCOMPARE(caixa.refusal("SELECT usuario, acesso FROM dbo.usuario"), QString());
        QCOMPARE(caixa.refusal("SELECT * FROM dbo.VW_Consulta_Usuario"), QString());
    }

    // The cash report of the day is level 1's (Caixa do dia); any other day's is level 3's.
    void levelOneReadsTheCashOfTheDayOnly() {
        const QByteArray today = QDate::currentDate().toString("yyyy/dd/MM").toLatin1();
        const QByteArray day = "SELECT * FROM dbo.PRS_CONSULTA_CAIXA_RELATORIO('" + today + " 00:00:00', '" + today +
                               " 23:59:59')";
        const QByteArray other = "SELECT * FROM dbo.PRS_CONSULTA_CAIXA_RELATORIO('2009/01/01 00:00:00', '" + today +
                                 " 23:59:59')";
        OwnLogin caixa(db_->settings(), level1_, "SENHA UM");
        QCOMPARE(caixa.refusal(day), QString());
        QCOMPARE(caixa.refusal(other), QString("P0001"));
        OwnLogin chefe(db_->settings(), level3_, "SENHA TRES");
        QCOMPARE(chefe.refusal(other), QString());
    }

    // Level 3 runs the level-3 procedures.
    void levelThreeRunsItsReports() {
        OwnLogin chefe(db_->settings(), level3_, "SENHA TRES");
        QCOMPARE(chefe.refusal("SELECT * FROM dbo.proc_PEDIDO_PERIODO('2009/01/01', '2009/31/12')"), QString());
        QCOMPARE(chefe.refusal("SELECT * FROM dbo.proc_historico_pedido(1)"), QString());
        QCOMPARE(chefe.refusal("SELECT senha FROM dbo.usuario"), QString("42501"));
    }

    // A credit to a courier under the administrator's id is stamped with the operator whose login
    // wrote it, in the movement and in the history.
    void creditStampedWithTheSessionsOperator() {
        db_->sql("insert into tb_categoria_motoqueiro (Id_Categoria, Diaria, Vl_Categoria) values (1, 'DIA', 10)");
        const int chefe = db_->scalar("select id_usuario from usuario where usuario = :n", {level3_}).toInt();
        const int caixa = db_->scalar("select id_usuario from usuario where usuario = :n", {level1_}).toInt();
        db_->sql("insert into tb_motoqueiro (Nr_Matricula, Nm_Motoqueiro, Cd_Turno, Nr_CEP, Nr_Telefone, Nr_CPF, "
                 "Ds_Identidade, Dt_Nascimento, Nm_Pai, Nm_Mae, Cd_Categoria_CNH, Cd_Usuario, Dt_Cadastro, "
                 "Vl_Limite_Debito, Nr_CNH, Dt_Validade_CNH, Qt_Colete, Cd_Estado_Civil, Id_Categoria) values "
                 "(1010, 'JOSÉ', 1, 40000000, '7199', '1', '1', :d, 'P', 'M', 'A', :u, :d, 50, '1', :d, '1', 1, 1)",
                 {QDateTime(QDate(1980, 1, 1), QTime(0, 0)), chefe, QDateTime(QDate(2009, 1, 1), QTime(0, 0)),
                  QDateTime(QDate(2012, 1, 1), QTime(0, 0))});
        OwnLogin login(db_->settings(), level1_, "SENHA UM");
        QCOMPARE(login.refusal(QString("SELECT dbo.pri_motoqueiro_movimento(1010, NULL, true, 500, 3, %1)")
                                   .arg(chefe)
                                   .toLatin1()),
                 QString());
        QCOMPARE(db_->scalar("select Cd_Usuario from tb_motoqueiro_movimento where Nr_Matricula = 1010").toInt(), caixa);
        const auto line = db_->sql("select id_usuario, ds_login, ds_acao, vl_valor from historico "
                                   "where ds_tabela = 'tb_motoqueiro_movimento'")
                              .rows;
        QCOMPARE(line.size(), 1);
        QCOMPARE(line[0][0].toInt(), caixa);
        QCOMPARE(line[0][1].toString(), level1_);
        QCOMPARE(line[0][2].toString(), QString::fromUtf8("CRÉDITO AO MOTOQUEIRO"));
    }

    // A fresh install holds the design; a right granted by hand to a level's role is reported.
    void serverCheckTellsARightTooMany() {
        const Run clean = admin({"server", "check", db_->adminSettingsFile()});
        QVERIFY2(clean.exitCode == 0, qPrintable(clean.out + clean.error));
        QVERIFY2(clean.out.contains("hold what their windows need and no more"), qPrintable(clean.out));
        db_->admin().run("GRANT UPDATE ON dbo.pedido TO mototaxi_nivel1", {});
        db_->admin().run("GRANT EXECUTE ON FUNCTION dbo.proc_reajuste_valor TO mototaxi_nivel1", {});
        db_->admin().run("GRANT SELECT (senha) ON dbo.usuario TO mototaxi_nivel3", {});
        db_->admin().run("GRANT TEMPORARY ON DATABASE " + db_->name() + " TO mototaxi_nivel1", {});
        const Run loose = admin({"server", "check", db_->adminSettingsFile()});
        QCOMPARE(loose.exitCode, 1);
        for (const char* line : {"mototaxi_nivel1 may UPDATE any column of pedido",
                                 "mototaxi_nivel1 may EXECUTE proc_reajuste_valor (level 3)",
                                 "mototaxi_nivel3 may read usuario.senha",
                                 "mototaxi_nivel1 may create temporary objects"})
            QVERIFY2(loose.out.contains(QLatin1String(line)), qPrintable(line + ("\n" + loose.out)));
    }
};

MOTOTAXI_TEST(ServerLoginsTest)
#include "test_server_logins.moc"
