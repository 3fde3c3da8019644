// Renting and returning one radio lock its rows in one order on PostgreSQL, the radio before its
// rental, as pri_locacao does (SQL Server's twin: rentalsLockInOneOrder in test_tsql_scripts.cpp).
// A return that finds its radio held by another seat waits holding nothing: that seat can still
// take the rental, where the other order would deadlock.
#include <libpq-fe.h>

#include <QDeadlineTimer>
#include <QTest>
#include <memory>

#include "data/PgBackend.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestServer.h"

namespace {

using Session = std::unique_ptr<PGconn, void (*)(PGconn*)>;

Session open(const ConnectionSettings& s) {
    return Session(pg::connectSession(s), PQfinish);
}

// The statement's result status; the first value in *value when given.
ExecStatusType exec(PGconn* c, const QByteArray& sql, QByteArray* value = nullptr) {
    PGresult* r = PQexec(c, sql.constData());
    const ExecStatusType status = PQresultStatus(r);
    if (value && status == PGRES_TUPLES_OK && PQntuples(r) > 0) *value = PQgetvalue(r, 0, 0);
    PQclear(r);
    return status;
}

}  // namespace

class RentalLockOrderTest : public QObject {
    Q_OBJECT
  private slots:
    void aReturnTakesTheRadioBeforeItsRental() {
        if (!testserver::available()) QSKIP(qPrintable(testserver::unavailableReason()));
        TempServerDatabase server;
        server.sql("insert into usuario (usuario, senha, acesso) values ('ADMIN', 'x', '3')");
        const int user = server.scalar("select id_usuario from usuario").toInt();
        server.sql(
            "insert into tb_categoria_motoqueiro (Id_Categoria, Diaria, Vl_Categoria, "
            "Vl_Atualiza_Limite_Debito) values (2, 'DIARIA', 15, 5)");
        server.sql(
            "insert into tb_motoqueiro (Nr_Matricula, Nm_Motoqueiro, Cd_Turno, Nr_CEP, Nr_Telefone, "
            "Nr_CPF, Ds_Identidade, Dt_Nascimento, Nm_Pai, Nm_Mae, Cd_Categoria_CNH, Cd_Usuario, "
            "Dt_Cadastro, Vl_Limite_Debito, Nr_CNH, Dt_Validade_CNH, Qt_Colete, Cd_Estado_Civil, "
            "Id_Categoria) values (5678, 'JOSE', 1, 40000000, '3333', '1', '1', :n, 'P', 'M', 'A', :u, "
            ":c, 50, '1', :v, '1', 1, 2)",
            {QDateTime(QDate(1980, 1, 1), QTime(0, 0)), user, QDateTime(QDate(2008, 1, 1), QTime(9, 0)),
             QDateTime(QDate(2038, 1, 1), QTime(0, 0))});
        server.sql("insert into tb_radio (Cd_Radio, NR_SERIAL) values (157, '426TKM0157')");
        const int rental =
            server.sql("exec pri_locacao :r,:m,:u,:c,:p,:v,:s", {157, 5678, user, 1, 0.0, 0.0, QVariant()})
                .rows[0][0]
                .toInt();

        const Session holder = open(server.settings()), returner = open(server.settings());
        QCOMPARE(PQstatus(holder.get()), CONNECTION_OK);
        QCOMPARE(PQstatus(returner.get()), CONNECTION_OK);
        QCOMPARE(exec(holder.get(), "BEGIN"), PGRES_COMMAND_OK);
        QCOMPARE(exec(holder.get(), "SELECT 1 FROM dbo.tb_radio WHERE Cd_Radio = 157 FOR UPDATE"),
                 PGRES_TUPLES_OK);

        // The return runs on its own session and stops at the first lock it cannot take.
        const QByteArray call =
            QString("SELECT dbo.pri_devolucao(%1, %2, 0, NULL)").arg(rental).arg(user).toLatin1();
        QVERIFY(PQsendQuery(returner.get(), call.constData()));
        const QByteArray waiting = QString(
                                       "SELECT count(*) FROM pg_stat_activity WHERE pid = %1 "
                                       "AND wait_event_type = 'Lock'")
                                       .arg(PQbackendPID(returner.get()))
                                       .toLatin1();
        QByteArray count;
        const QDeadlineTimer deadline(20000);
        while (count != "1" && !deadline.hasExpired())
            QCOMPARE(exec(holder.get(), waiting, &count), PGRES_TUPLES_OK);
        QCOMPARE(count, QByteArray("1"));

        // Waiting for the radio, it holds no lock on the rental.
        const QByteArray takeRental =
            QString("SELECT 1 FROM dbo.tb_locacao_radio WHERE Id_Locacao = %1 FOR NO KEY UPDATE NOWAIT")
                .arg(rental)
                .toLatin1();
        const ExecStatusType took = exec(holder.get(), takeRental);
        QCOMPARE(exec(holder.get(), "ROLLBACK"), PGRES_COMMAND_OK);
        bool returned = true;
        while (PGresult* r = PQgetResult(returner.get())) {
            returned = returned && PQresultStatus(r) == PGRES_TUPLES_OK;
            PQclear(r);
        }
        QCOMPARE(took, PGRES_TUPLES_OK);
        QVERIFY(returned);
        QCOMPARE(server.scalar("select Id_Status_Radio from tb_locacao_radio where Id_Locacao = :i", {rental})
                     .toInt(),
                 5);
    }
};

MOTOTAXI_TEST(RentalLockOrderTest)
#include "test_rental_lock_order.moc"
