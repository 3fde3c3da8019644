// The PostgreSQL backend: the program's texts with the company server's comparisons, numbers typed
// as text, the login's exact name, a connection that drops (in the middle of a unit of work and
// between two), and two seats renting one radio at the same moment.
#include <libpq-fe.h>

#include <QFile>
#include <QTest>
#include <QThread>
#include <thread>

#include "data/Connection.h"
#include "data/Errors.h"
#include "data/PgBackend.h"
#include "data/modules/DataModules.h"
#include "db/Catalogue.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestServer.h"

namespace {

// A courier at work and two free radios, the least a rental needs.
void seedRental(TempServerDatabase& db) {
    db.sql("insert into usuario (id_usuario, usuario, senha, acesso) values (1, 'CAIXA', 'x', '1')");
    db.sql("insert into tb_categoria_motoqueiro (Id_Categoria, Diaria, Vl_Categoria) values (1, 'DIA', 10)");
    for (int m : {101, 102})
        db.sql(
            "insert into tb_motoqueiro (Nr_Matricula, Nm_Motoqueiro, Cd_Turno, Nr_CEP, Nr_Telefone, Nr_CPF, "
            "Ds_Identidade, Dt_Nascimento, Nm_Pai, Nm_Mae, Cd_Categoria_CNH, Cd_Usuario, Dt_Cadastro, "
            "Vl_Limite_Debito, Nr_CNH, Dt_Validade_CNH, Qt_Colete, Cd_Estado_Civil, Id_Categoria) values "
            "(:m, 'JOSÉ', 1, 40000000, '7199', '1', '1', :d, 'P', 'M', 'A', 1, :d, 50, '1', :d, '1', 1, 1)",
            {m, QDateTime(QDate(1980, 1, 1), QTime(0, 0)), QDateTime(QDate(2009, 1, 1), QTime(0, 0)),
             QDateTime(QDate(2012, 1, 1), QTime(0, 0))});
    for (int r : {7, 8})
        db.sql("insert into tb_radio (Cd_Radio, NR_SERIAL) values (:r, :s)", {r, QString("S%1").arg(r)});
}

const char* const kRent =
    "exec pri_locacao :aRadio,:aMatricula,:aUsuario,:aCategoria,:aPagamento,:aValor,:aStatus";

// The server process that serves this connection, seen from another session.
bool waitsOnLock(const ConnectionSettings& s, const QString& application) {
    PGconn* c = pg::connectSession(s);
    const QByteArray sql =
        "SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND query LIKE '%" +
        application.toUtf8() + "%'";
    PGresult* r = PQexec(c, sql.constData());
    const bool waiting = PQresultStatus(r) == PGRES_TUPLES_OK && QByteArray(PQgetvalue(r, 0, 0)) != "0";
    PQclear(r);
    PQfinish(c);
    return waiting;
}

}  // namespace

class PgBackendTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TempServerDatabase> db_;
    std::unique_ptr<Connection> seat_;

    bool skip() {
        if (testserver::available()) return false;
        qInfo("%s", qPrintable(testserver::unavailableReason()));
        return true;
    }

  private slots:
    void init() {
        if (skip()) return;
        db_ = std::make_unique<TempServerDatabase>();
        seat_ = std::make_unique<Connection>(db_->settingsFile());
    }
    void cleanup() {
        seat_.reset();
        db_.reset();
    }

    // Every catalogue procedure is a function of dbo taking the catalogue's parameters, in its
    // order and of its types (date-times travel as year/day/month text), each null by default.
    void proceduresTakeTheCatalogueParameters() {
        if (!db_) QSKIP("no PostgreSQL test server");
        const auto typeOf = [](db::ColumnType t) {
            switch (t) {
                case db::ColumnType::Integer:
                    return QStringLiteral("integer");
                case db::ColumnType::Money:
                    return QStringLiteral("numeric");
                case db::ColumnType::Bool:
                    return QStringLiteral("boolean");
                default:
                    return QStringLiteral("text");
            }
        };
        for (const db::ServerObject& o : db::catalogue()) {
            if (o.isView()) continue;
            const db::ResultSet f = db_->sql(
                "select coalesce(array_to_string(p.proargnames[1:p.pronargs], ','), ''), "
                "coalesce((select string_agg(format_type(t, null), ',' order by i) "
                "          from unnest(p.proargtypes) with ordinality as a(t, i)), ''), p.pronargdefaults "
                "from pg_proc p join pg_namespace n on n.oid = p.pronamespace "
                "where n.nspname = 'dbo' and p.proname = lower(:n)",
                {o.name});
            QVERIFY2(f.rows.size() == 1,
                     qPrintable(o.name + ": " + QString::number(f.rows.size()) + " functions"));
            QStringList names, types;
            for (const db::CatalogueParam& p : o.params) {
                names << p.name.mid(1).toLower();
                types << typeOf(p.type);
            }
            QCOMPARE(f.rows[0][0].toString(), names.join(','));
            QCOMPARE(f.rows[0][1].toString(), types.join(','));
            QCOMPARE(f.rows[0][2].toInt(), int(o.params.size()));
        }
    }

    // A seat's login (the operators' role) reaches every view and procedure the program calls.
    void operatorsReachEveryObject() {
        if (!db_) QSKIP("no PostgreSQL test server");
        for (const db::ServerObject& o : db::catalogue()) {
            QStringList marks;
            for (int i = 0; i < o.params.size(); ++i) marks << QString(":p%1").arg(i);
            const QString text =
                o.isView() ? "select * from " + o.name : "exec " + o.name + " " + marks.join(',');
            try {
                seat_->inTransaction([&] {
                    seat_->run(text, QVector<QVariant>(o.params.size()));
                    throw AppError("undone");  // nothing a call writes stays
                });
            } catch (const DatabaseError& e) {
                QVERIFY2(!e.message().contains("permission denied"), qPrintable(o.name + ": " + e.message()));
            } catch (const AppError&) {
            }
        }
    }

    // A new release installed while the seats work: a statement prepared before reads the
    // changed view as it now is.
    void statementsFollowAChangedView() {
        if (!db_) QSKIP("no PostgreSQL test server");
        Connection seat(db_->adminSettingsFile());
        db_->sql("create view vw_scratch as select 1 as a");
        QCOMPARE(seat.run("select * from vw_scratch", {}).columns.size(), 1);
        db_->sql("drop view vw_scratch");
        db_->sql("create view vw_scratch as select 1 as a, 2 as b");
        QCOMPARE(seat.run("select * from vw_scratch", {}).columns.size(), 2);
    }

    // A statement is prepared and described in one round trip: one the server refuses is told in
    // its words, each time it is sent, and the seat's next statements run as before.
    void refusedStatementLeavesTheSeatWorking() {
        if (!db_) QSKIP("no PostgreSQL test server");
        const QString byPhone = "select * from VW_CONSULTA_CLIENTE_TEL where fone= :Pfone";
        QCOMPARE(seat_->run(byPhone, {QString("71999990")}).rows.size(), 0);
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                seat_->run("select * from tabela_que_nao_existe where fone = :Pfone", {QString("7")});
                QFAIL("a statement on a missing table ran");
            } catch (const AppError& e) {
                QVERIFY2(e.message().contains("tabela_que_nao_existe"), qPrintable(e.message()));
            }
            QCOMPARE(seat_->run(byPhone, {QString("71999990")}).rows.size(), 0);
            QCOMPARE(seat_->run("select * from VW_CONSULTA_CLIENTE_TEL where fone= :Pfone and 1 = :Um",
                                {QString("7"), 1}).rows.size(), 0);
        }
    }

    // Every fixed command of the program's data modules runs on the server as a seat's login,
    // with its parameters null as the modules open them before anything is chosen.
    void everyCommandOfTheProgramRuns() {
        if (!db_) QSKIP("no PostgreSQL test server");
        seat_.reset();
        DataModules modules(db_->settingsFile());
        int ran = 0;
        for (QObject* m : modules.inCreationOrder())
            for (CommandDataSet* ds : m->findChildren<CommandDataSet*>()) {
                ds->close();
                for (int i = 0; i < ds->params().defs().size(); ++i) ds->setParam(i, QVariant());
                try {
                    ds->open();
                } catch (const AppError& e) {
                    QFAIL(qPrintable(ds->name() + " (" + ds->commandText() + "): " + e.message()));
                }
                ++ran;
            }
        QVERIFY(ran > 50);
    }

    // The test server offers TLS (scripts/pg-cluster.sh): the seat's connection takes it.
    void encryptedWhenTheServerOffersIt() {
        if (!db_) QSKIP("no PostgreSQL test server");
        QCOMPARE(
            seat_->run("select ssl from pg_stat_ssl where pid = pg_backend_pid()", {}).rows.value(0).value(0),
            QVariant(true));
    }

    // As on SQL Server's default collation: case ignored for every letter, accents kept.
    void comparisonsIgnoreCase_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("found");
        const QString like = "select * from bairro where bairro like :p";
        const QString equal = "select * from bairro where bairro = :p";
        QTest::newRow("like, accented capitals") << "CONCEIÇÃO" << like << "conceição%" << true;
        QTest::newRow("like, another accent") << "CONCEIÇÃO" << like << "CONCEICAO%" << false;
        QTest::newRow("like, backslash is a character") << "A\\B" << like << "a\\b" << true;
        QTest::newRow("like, underscore") << "RUA A" << like << "rua _" << true;
        QTest::newRow("equal, lower case") << "SÃO MARCOS" << equal << "são marcos" << true;
        QTest::newRow("equal, without accent") << "SÃO MARCOS" << equal << "SAO MARCOS" << false;
        QTest::newRow("upper") << "BROTAS"
                               << "select * from bairro where upper(:p) = bairro"
                               << "brotas" << true;
    }
    void comparisonsIgnoreCase() {
        if (!db_) QSKIP("no PostgreSQL test server");
        QFETCH(QString, stored);
        QFETCH(QString, sql);
        QFETCH(QString, typed);
        QFETCH(bool, found);
        db_->sql("insert into bairro (BAIRRO) values (:b)", {stored});
        QCOMPARE(seat_->run(sql, {typed}).rows.size(), found ? 1 : 0);
        QCOMPARE(seat_->run("select upper(:t)", {QString("conceição à ü")}).rows[0][0].toString(),
                 QString("CONCEIÇÃO À Ü"));
    }

    // The login names an operator exactly: the program upper-cases a to z, accents stay as typed.
    void loginComparesTheNameAsStored() {
        if (!db_) QSKIP("no PostgreSQL test server");
        db_->sql("insert into usuario (usuario, senha, acesso) values ('JOSÉ', 'x', '1')");
        const QString login =
            "select usuario, senha, id_usuario, acesso from usuario where rtrim(usuario) = :pUsuario";
        QCOMPARE(seat_->run(login, {QString("JOSÉ")}).rows.size(), 1);
        QCOMPARE(seat_->run(login, {QString("JOSé")}).rows.size(), 0);
    }

    // A wrong password or login in the settings is told as a refused login, not as a server
    // out of reach, with the server's own text below and never the password.
    void refusedLoginIsToldAsSuch_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("wrong password") << "mt_test_seat" << "senha-errada-123";
        QTest::newRow("unknown login") << "mt_ninguem" << "senha-errada-123";
    }
    void refusedLoginIsToldAsSuch() {
        if (!db_) QSKIP("no PostgreSQL test server");
        QFETCH(QString, user);
        QFETCH(QString, password);
        const QString ini = db_->dir() + "/errada.ini";
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QString("[MSSQLConnection]\nDriverName=PostgreSQL\nHostName=%1\nDataBase=%2\nUser_Name=%3\n"
                        "Password=%4\n")
                    .arg(db_->settings().hostName, db_->name(), user, password)
                    .toUtf8());
        f.close();
        Connection refused(ini);
        try {
            refused.run("select count(*) from bairro", {});
            QFAIL("a wrong password was let in");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.failure(), DatabaseFailure::LoginRefused);
            QVERIFY2(e.message().startsWith(QString::fromUtf8("Acesso recusado pelo servidor")),
                     qPrintable(e.message()));
            QCOMPARE(e.message(), failureAdvice(DatabaseFailure::LoginRefused) + u'\n' + e.databaseText());
            QVERIFY2(e.databaseText().contains("password authentication failed for user \"" + user + "\""),
                     qPrintable(e.databaseText()));
            QVERIFY2(!e.message().contains("28P01") && !e.message().contains(password),
                     qPrintable(e.message()));
        }
    }

    // A number typed into a text box reaches an integer column as SQL Server reads it.
    void numbersTypedAsText() {
        if (!db_) QSKIP("no PostgreSQL test server");
        const QString byPhone = "select * from VW_CONSULTA_CLIENTE_TEL where fone= :Pfone";
        QCOMPARE(seat_->run(byPhone, {QString("")}).rows.size(), 0);
        QCOMPARE(seat_->run(byPhone, {QString(" 71 ")}).rows.size(), 0);
        try {
            seat_->run(byPhone, {QString("71'; drop table cliente; --")});
            QFAIL("a text that is no number went through");
        } catch (const DatabaseError& e) {
            QVERIFY2(e.message().contains("Conversion failed"), qPrintable(e.message()));
        }
        QVERIFY(!db_->sql("select * from cliente").columns.isEmpty());
    }

    // The calls of a telephone follow its orders, written by a seat (which may not write the
    // counts itself), removed, or moved to another telephone; the caller lookup reads them.
    void callsCountedAsOrdersComeAndGo() {
        if (!db_) QSKIP("no PostgreSQL test server");
        const QString order = "insert into pedido (telefone, VALOR) values (:t, 8)";
        for (const qint64 telephone : {32345678, 32345678, 32345678, 32345679}) seat_->run(order, {telephone});
        seat_->run(order, {QVariant()});
        db_->sql("delete from pedido where id_pedido = (select min(id_pedido) from pedido)");
        // No window moves an order to another telephone: the seat may not; the back office may.
        db_->sql("update pedido set telefone = :a where telefone = :b", {32345679, 32345678});
        db_->sql("update pedido set telefone = :a where telefone is null", {71000000});
        db_->sql("update pedido set OBS = 'X'", {});  // the telephone left alone
        const auto counted = [this](qint64 telephone) {
            return db_->scalar("select coalesce((select chamadas from tb_chamadas_telefone where telefone = :t), 0)",
                               {telephone})
                .toLongLong();
        };
        QCOMPARE(counted(32345678), 0);
        QCOMPARE(counted(32345679), 3);
        QCOMPARE(counted(71000000), 1);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, seat_->run("update tb_chamadas_telefone set chamadas = 9", {}));
    }

    // The view's columns come back as the catalogue spells them, procedures' as declared.
    void columnsAsTheCatalogueSpellsThem() {
        if (!db_) QSKIP("no PostgreSQL test server");
        const db::ResultSet view =
            seat_->run("select top 5 * from VW_PEDIDO_NEW where telefone like :p", {1});
        QCOMPARE(view.columns.value(0).name, QString("ID_PEDIDO"));
        QCOMPARE(view.columns.value(3).name, QString::fromUtf8("ENDEREÇO"));
        QCOMPARE(view.columns.value(10).name, QString("Data"));
        QCOMPARE(view.columns.value(10).type, db::ColumnType::DateTime);
        const db::ResultSet proc = seat_->run("exec PRC_MOTOQUEIRO_AUSENTE :turno", {5});
        QCOMPARE(proc.columns.value(0).name, QString("Nr_Matricula"));
        const int limit = proc.columnIndex("vl_limite_debito");
        QCOMPARE(proc.columns.value(limit).name, QString("Vl_Limite_Debito"));
        QCOMPARE(proc.columns.value(limit).type, db::ColumnType::Money);
    }

    // The server drops the connection in the middle of a unit of work: the operation fails with
    // the server's words, nothing of it stays, and the next operation connects again by itself.
    void droppedInTheMiddleOfAUnitOfWork() {
        if (!db_) QSKIP("no PostgreSQL test server");
        Connection admin(db_->adminSettingsFile());
        admin.run("insert into bairro (BAIRRO) values ('ANTES')", {});
        try {
            admin.inTransaction([&] {
                admin.run("insert into bairro (BAIRRO) values ('METADE')", {});
                admin.run("select pg_terminate_backend(pg_backend_pid())", {});
                admin.run("insert into bairro (BAIRRO) values ('DEPOIS')", {});
            });
            QFAIL("the unit of work was reported done");
        } catch (const DatabaseError& e) {
            QVERIFY2(e.message().contains("terminating connection") || e.message().contains("server closed"),
                     qPrintable(e.message()));
        }
        // Beside the neighbourhood the install writes (the destination not given, key 0).
        QCOMPARE(admin.run("select count(*) from bairro where ID_BAIRRO <> 0", {}).rows[0][0].toInt(), 1);
        admin.run("insert into bairro (BAIRRO) values ('DE NOVO')", {});
        QCOMPARE(admin.run("select count(*) from bairro where ID_BAIRRO <> 0", {}).rows[0][0].toInt(), 2);
    }

    // Each seat is told the key of its own new order, also when another seat wrote a newer one,
    // and a seat that inserted nothing is told nothing (also inside a unit of work, which goes on).
    void lastInsertIdIsTheSeatsOwnRow() {
        if (!db_) QSKIP("no PostgreSQL test server");
        Connection other(db_->settingsFile());
        const QString insert = "insert into pedido (telefone, solicitante, VALOR) values (32025431, :s, 8)";
        QVERIFY(seat_->lastInsertId().isNull());
        seat_->inTransaction([&] {
            QVERIFY(seat_->lastInsertId().isNull());
            seat_->run("select count(*) from bairro", {});
        });
        seat_->run(insert, {QString("MEU PEDIDO")});
        const qlonglong mine = seat_->lastInsertId().toLongLong();
        other.run(insert, {QString("OUTRO PEDIDO")});
        QVERIFY(other.lastInsertId().toLongLong() > mine);
        QCOMPARE(seat_->lastInsertId().toLongLong(), mine);
        QCOMPARE(db_->scalar("select solicitante from pedido where id_pedido = :k", {mine}).toString(),
                 QString("MEU PEDIDO"));
    }

    // Dropped while idle (a restart between two calls): the next statement is not lost to it.
    void droppedBetweenTwoOperations() {
        if (!db_) QSKIP("no PostgreSQL test server");
        seat_->run("select count(*) from bairro", {});
        const QString seats =
            "select count(*) from pg_stat_activity where usename = 'mt_test_seat' and datname = :d";
        QCOMPARE(db_->scalar(seats, {db_->name()}).toInt(), 1);
        // This database's seats only: other tests' seats share the server and the role.
        db_->scalar("select count(pg_terminate_backend(pid)) from pg_stat_activity "
                    "where usename = 'mt_test_seat' and datname = :d",
                    {db_->name()});
        QTRY_COMPARE(db_->scalar(seats, {db_->name()}).toInt(), 0);
        QCOMPARE(seat_->run("select count(*) from bairro", {}).rows.size(), 1);
    }

    // Two seats rent the same radio, and one courier two radios, at the same moment: the second
    // waits for the first and is refused with the rule's own text.
    void oneRadioIsNeverRentedTwice_data() {
        QTest::addColumn<int>("secondRadio");
        QTest::addColumn<int>("secondCourier");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("same radio") << 7 << 102
                                    << QString::fromUtf8("O Rádio selecionado não esta disponivel ");
        QTest::newRow("same courier") << 8 << 101 << QString::fromUtf8("Motoqueiro já tem Rádio locado ");
    }
    void oneRadioIsNeverRentedTwice() {
        if (!db_) QSKIP("no PostgreSQL test server");
        QFETCH(int, secondRadio);
        QFETCH(int, secondCourier);
        QFETCH(QString, refusal);
        seedRental(*db_);
        Connection second(db_->settingsFile());
        QString secondSaid;
        std::thread other;
        seat_->inTransaction([&] {
            seat_->run(kRent, {7, 101, 1, 1, 10.0, 10.0, 2});
            other = std::thread([&] {
                try {
                    second.run(kRent, {secondRadio, secondCourier, 1, 1, 10.0, 10.0, 2});
                    secondSaid = "rented";
                } catch (const DatabaseError& e) {
                    secondSaid = e.message();
                }
            });
            // The first holds its locks until it commits: the second must be waiting on them.
            bool waited = false;
            for (int i = 0; i < 1000 && !waited; ++i)
                if (!(waited = waitsOnLock(db_->settings(), "pri_locacao"))) QThread::msleep(10);
            QVERIFY(waited);
        });
        other.join();
        QVERIFY2(secondSaid.startsWith(refusal), qPrintable(secondSaid));
        QCOMPARE(db_->scalar("select count(*) from tb_locacao_radio where Id_Status_Radio = 2").toInt(), 1);
    }
};

MOTOTAXI_TEST(PgBackendTest)
#include "test_pg_backend.moc"
