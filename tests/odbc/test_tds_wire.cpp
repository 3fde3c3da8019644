// The real SQL Server session (QODBC, unixODBC, FreeTDS) against our own TDS endpoint on
// 127.0.0.1: what the wire carries, and what the caller is told.
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>

#include "data/Connection.h"
#include "data/Errors.h"
#include "data/OdbcBackend.h"
#include "tests/support/TdsEndpoint.h"
#include "tests/support/TestRegistry.h"

namespace {

// An office whose settings file names the endpoint.
struct Office {
    TdsEndpoint server;
    QTemporaryDir dir;
    QString ini;
    Office() {
        ini = dir.filePath("mssql.ini");
        QFile f(ini);
        if (f.open(QIODevice::WriteOnly)) f.write(server.settingsText().toUtf8());
    }
    // The requests of the program's own statements, the driver's clean-up (sp_unprepare) left out.
    QVector<TdsRequest> statements() const {
        QVector<TdsRequest> out;
        for (const TdsRequest& r : server.requests())
            if (r.procedure != QLatin1String("sp_unprepare")) out << r;
        return out;
    }
    QVector<TdsRequest> matching(const QString& part) const {
        QVector<TdsRequest> out;
        for (const TdsRequest& r : statements())
            if (r.sql.contains(part, Qt::CaseInsensitive)) out << r;
        return out;
    }
};

const QStringList kSessionSettings = {
    "SET LANGUAGE us_english", "SET DATEFORMAT ydm", "SET TRANSACTION ISOLATION LEVEL READ COMMITTED",
    "SET ANSI_NULLS, ANSI_PADDING, ANSI_WARNINGS, ARITHABORT, CONCAT_NULL_YIELDS_NULL, QUOTED_IDENTIFIER ON; "
    "SET NUMERIC_ROUNDABORT OFF"};

// The session settings each connection carried as plain batches, before its first RPC.
QStringList settingsBatchesOf(const QVector<TdsRequest>& requests, int connection) {
    QStringList out;
    for (const TdsRequest& r : requests) {
        if (r.connection != connection) continue;
        if (r.sql == QLatin1String("SET QUOTED_IDENTIFIER ON")) continue;  // Qt's own, see below
        if (!kSessionSettings.contains(r.sql)) break;
        if (r.kind == TdsRequest::Batch) out << r.sql;
    }
    return out;
}

// SQL Server's reading of a date text: in the session's DATEFORMAT, which only a plain batch
// sets for the session (us_english's mdy otherwise). Day 25 read as a month is Msg 242.
struct DateReadingServer {
    QMutex mutex;
    QHash<int, QString> format;  // by connection
    QStringList read;            // the dates the "server" understood, as yyyy-MM-dd

    std::optional<TdsReply> operator()(const TdsRequest& r) {
        QMutexLocker lock(&mutex);
        if (r.kind == TdsRequest::Batch && r.sql.startsWith(QLatin1String("SET LANGUAGE")))
            format[r.connection] = "mdy";
        if (r.kind == TdsRequest::Batch && r.sql.startsWith(QLatin1String("SET DATEFORMAT ")))
            format[r.connection] = r.sql.mid(15).trimmed();
        if (!r.sql.contains(QLatin1String("proc_Conta_pedido_mes"))) return std::nullopt;
        const QStringList parts = r.params.value(0).value.toString().left(10).split(u'/');
        const bool ydm = format.value(r.connection, "mdy") == QLatin1String("ydm");
        const QDate d(parts.value(0).toInt(), parts.value(ydm ? 2 : 1).toInt(), parts.value(ydm ? 1 : 2).toInt());
        if (!d.isValid())
            return TdsReply::error(242, "The conversion of a varchar data type to a datetime data type "
                                        "resulted in an out-of-range value.");
        read << d.toString(Qt::ISODate);
        return TdsReply::rows({{"total", TdsType::Int}}, {{7}});
    }
};

}  // namespace

class TdsWireTest : public QObject {
    Q_OBJECT

  private slots:
    // Every session setting, script and SET IDENTITY_INSERT goes as a plain batch (SQL Batch),
    // never inside a server cursor (sp_cursoropen), where a SET need not hold for the session.
    void directStatementsArePlainBatches() {
        Office office;
        Connection seat(office.ini);
        seat.open();
        seat.inTransaction([&] { seat.run("select 1", {}); });
        const auto backend = makeBackend(ConnectionSettings::fromFile(office.ini));
        backend->open();
        backend->runScript("SET IDENTITY_INSERT dbo.tb_radio ON");
        const QVector<TdsRequest> all = office.server.requests();
        QCOMPARE(settingsBatchesOf(all, 1), kSessionSettings);
        QCOMPARE(settingsBatchesOf(all, 2), kSessionSettings);
        const QVector<TdsRequest> identity = office.matching("IDENTITY_INSERT");
        QCOMPARE(identity.size(), 1);
        QCOMPARE(identity[0].kind, TdsRequest::Batch);
        QCOMPARE(identity[0].sql, QString("SET IDENTITY_INSERT dbo.tb_radio ON"));
        // Qt's own first statement of a connection is the one cursor left.
        for (const TdsRequest& r : all)
            if (r.procedure.startsWith(QLatin1String("sp_cursor")))
                QCOMPARE(r.sql, QString("SET QUOTED_IDENTIFIER ON"));
    }

    // The program's date texts are year/day/month: the server reads them so on every connection,
    // the first and one made again after a dropped link, whatever the login's language.
    void datesMeanTheSameOnEveryConnection() {
        Office office;
        DateReadingServer dates;
        bool dropNext = false;
        office.server.setScript([&](const TdsRequest& r) -> std::optional<TdsReply> {
            if (dropNext && r.sql.contains(QLatin1String("select 1"))) {
                dropNext = false;
                return TdsReply::drop();
            }
            return dates(r);
        });
        Connection seat(office.ini);
        const QString november25 = "2008/25/11 00:00:00", march1 = "2009/01/03 00:00:00";
        QCOMPARE(seat.callProcedure("proc_Conta_pedido_mes", {{"@adata", november25}}).rows.value(0).value(0),
                 QVariant(7LL));
        dropNext = true;
        QVERIFY_THROWS_EXCEPTION(DatabaseError, seat.run("select 1", {}));
        seat.callProcedure("proc_Conta_pedido_mes", {{"@adata", march1}});
        QCOMPARE(office.server.logins(), 2);
        QCOMPARE(dates.read, QStringList({"2008-11-25", "2009-03-01"}));
        // Each connection set its language and date order itself, in plain batches.
        QCOMPARE(settingsBatchesOf(office.server.requests(), 1), kSessionSettings);
        QCOMPARE(settingsBatchesOf(office.server.requests(), 2), kSessionSettings);
    }

    // A dropped link: the operation in flight fails with a clear message; the next one connects
    // again, sends the session settings again and works. Inside a unit of work the unit fails
    // whole, and the next unit begins on the new connection.
    void droppedLinkIsToldAndTheNextOperationConnectsAgain() {
        Office office;
        QString dropOn;
        office.server.setScript([&](const TdsRequest& r) -> std::optional<TdsReply> {
            if (!dropOn.isEmpty() && r.sql.contains(dropOn)) {
                dropOn.clear();
                return TdsReply::drop();
            }
            if (r.sql.contains(QLatin1String("from bairro")))
                return TdsReply::rows({{"bairro", TdsType::NVarChar}}, {{QString("Centro")}});
            return std::nullopt;
        });
        Connection seat(office.ini);
        seat.run("select bairro from bairro", {});
        dropOn = "from bairro";
        try {
            seat.run("select bairro from bairro", {});
            QFAIL("a statement on a dropped link succeeded");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.failure(), DatabaseFailure::Unreachable);
            QVERIFY2(e.message().startsWith(failureAdvice(DatabaseFailure::Unreachable) + u'\n'),
                     qPrintable(e.message()));
            QVERIFY2(e.databaseText().contains("connection to the server was lost"), qPrintable(e.databaseText()));
        }
        QCOMPARE(seat.run("select bairro from bairro", {}).rows.value(0).value(0), QVariant("Centro"));
        QCOMPARE(office.server.logins(), 2);
        QCOMPARE(settingsBatchesOf(office.server.requests(), 2), kSessionSettings);

        dropOn = "update bairro";
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 seat.inTransaction([&] { seat.run("update bairro set bairro = :b", {"Sé"}); }));
        seat.inTransaction([&] { seat.run("update bairro set bairro = :b", {"Sé"}); });
        QCOMPARE(office.server.logins(), 3);
        const QVector<TdsRequest> updates = office.matching("update bairro");
        QCOMPARE(updates.size(), 2);
        QCOMPARE(updates[1].connection, 3);
        QVERIFY(updates[1].inTransaction);
    }

    // SQL Server's own error numbers are told as the other engines tell the same failure.
    void errorsAreToldAsOnTheOtherEngines_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<DatabaseFailure>("failure");
        using F = DatabaseFailure;
        QTest::newRow("2627 unique key") << 2627 << F::Duplicate;
        QTest::newRow("2601 unique index") << 2601 << F::Duplicate;
        QTest::newRow("547 reference") << 547 << F::MissingReference;
        QTest::newRow("515 missing value") << 515 << F::MissingValue;
        QTest::newRow("8152 too long") << 8152 << F::Rejected;
        QTest::newRow("2628 too long") << 2628 << F::Rejected;
        QTest::newRow("1205 deadlock") << 1205 << F::Busy;
        QTest::newRow("208 no such object") << 208 << F::Other;
        QTest::newRow("50001 a procedure's refusal") << 50001 << F::Unclassified;
    }
    void errorsAreToldAsOnTheOtherEngines() {
        QFETCH(int, number);
        QFETCH(DatabaseFailure, failure);
        Office office;
        const QString text = QStringLiteral("Server text %1.").arg(number);
        office.server.setScript([&](const TdsRequest& r) -> std::optional<TdsReply> {
            if (r.sql.contains(QLatin1String("insert into cliente"))) return TdsReply::error(number, text);
            return std::nullopt;
        });
        Connection seat(office.ini);
        try {
            seat.run("insert into cliente (telefone) values (:t)", {32001234});
            QFAIL("the refused insert succeeded");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.failure(), failure);
            // The server's own words, without the driver's "[FreeTDS][SQL Server]" before them.
            QCOMPARE(e.databaseText(), text);
            QCOMPARE(e.message(), operatorText(failure, text));
        }
        // The session keeps SQL Server's number and the driver's SQLSTATE.
        auto session = makeQtOdbcSession();
        QVERIFY(session->open(odbcConnectionString(ConnectionSettings::fromFile(office.ini))));
        QVERIFY(!session->execute("insert into cliente (telefone) values (?)", {1}));
        QVERIFY2(session->lastErrorCodes().contains(QString::number(number)),
                 qPrintable(session->lastErrorCodes().join(',')));
        QVERIFY(session->lastErrorCodes().size() >= 2);
        QCOMPARE(session->lastErrorCodes().at(1).size(), 5);
    }

    // A deadlock victim's statement is sent once more outside a unit of work; inside one the
    // server has undone the whole unit, so it fails as busy and is not sent again.
    void deadlockVictimIsRetriedOnce() {
        Office office;
        int refusals = 0;
        office.server.setScript([&](const TdsRequest& r) -> std::optional<TdsReply> {
            if (r.procedure == QLatin1String("sp_prepexec") && r.sql.contains(QLatin1String("update tb_radio")) &&
                refusals-- > 0)
                return TdsReply::error(1205, "Transaction (Process ID 52) was deadlocked on lock resources with "
                                             "another process and has been chosen as the deadlock victim.",
                                       51, 13);
            return std::nullopt;
        });
        Connection seat(office.ini);
        refusals = 1;
        seat.run("update tb_radio set locado = 1", {});
        QCOMPARE(office.matching("update tb_radio").size(), 2);
        refusals = 2;
        try {
            seat.run("update tb_radio set locado = 1", {});
            QFAIL("two deadlocks in a row succeeded");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.failure(), DatabaseFailure::Busy);
        }
        QCOMPARE(office.matching("update tb_radio").size(), 4);
        refusals = 1;
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 seat.inTransaction([&] { seat.run("update tb_radio set locado = 1", {}); }));
        QCOMPARE(office.matching("update tb_radio").size(), 5);
    }

    // A database that is not there: SQL Server sends 4060, then the refused login it causes.
    void missingDatabaseIsToldAsUnreachable() {
        Office office;
        office.server.setLoginErrors(
            {{4060, "Cannot open database \"MotoTaxi\" requested by the login. The login failed."},
             {18456, "Login failed for user 'mototaxi'."}});
        Connection seat(office.ini);
        try {
            seat.open();
            QFAIL("a login without its database opened");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.failure(), DatabaseFailure::Unreachable);
            QVERIFY2(e.databaseText().contains("Cannot open database"), qPrintable(e.databaseText()));
        }
    }

    // The client's rollback is refused: the server had undone the transaction itself (a refusal
    // under XACT_ABORT), or turns the rollback away for a reason of its own. Either way the next
    // unit of work begins a transaction of its own, and a statement after it runs in auto-commit.
    void nextOperationStartsCleanAfterAServerSideAbort_data() {
        QTest::addColumn<bool>("serverUndid");
        QTest::newRow("undone under XACT_ABORT, then no transaction to roll back") << true;
        QTest::newRow("rollback refused") << false;
    }
    void nextOperationStartsCleanAfterAServerSideAbort() {
        QFETCH(bool, serverUndid);
        Office office;
        bool refuseRollback = !serverUndid;
        office.server.setScript([&](const TdsRequest& r) -> std::optional<TdsReply> {
            if (r.sql.contains(QLatin1String("pri_locacao"))) {
                TdsReply refusal = TdsReply::error(50001, QString::fromUtf8("Rádio já locado !"));
                refusal.results[0].abortsTransaction = serverUndid;
                return refusal;
            }
            if (r.kind == TdsRequest::Rollback && std::exchange(refuseRollback, false))
                return TdsReply::error(3998, "Uncommittable transaction is detected at the end of the batch.");
            return std::nullopt;
        });
        Connection seat(office.ini);
        try {
            seat.inTransaction([&] { seat.callProcedure("pri_locacao", {{"@aradio", 5}}); });
            QFAIL("the refused rental succeeded");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.failure(), DatabaseFailure::Unclassified);
            QVERIFY2(e.message().contains(QString::fromUtf8("Rádio já locado !")), qPrintable(e.message()));
        }
        const int before = int(office.server.requests().size());
        seat.inTransaction([&] { seat.run("update tb_radio set locado = 1", {}); });
        seat.run("update cliente set obs = ''", {});
        const QVector<TdsRequest> after = office.server.requests().mid(before);
        QStringList kinds;  // of the program's own requests
        for (const TdsRequest& r : after)
            if (r.procedure != QLatin1String("sp_unprepare") && !kSessionSettings.contains(r.sql) &&
                r.sql != QLatin1String("SET QUOTED_IDENTIFIER ON"))
                kinds << r.describe().section(u':', 0, 0);
        QCOMPARE(kinds.mid(0, 3), QStringList({"begin", "rpc sp_prepexec", "commit"}));
        const QVector<TdsRequest> rental = office.matching("update tb_radio");
        QVERIFY(rental.last().inTransaction);
        QVERIFY(!office.matching("update cliente").last().inTransaction);
    }

    // The new order's number is read in the insert's own statement (SCOPE_IDENTITY), never
    // @@IDENTITY, which answers for a company trigger's insert into another table.
    void newOrderNumberIsTheInsertsOwn() {
        Office office;
        office.server.setScript([&](const TdsRequest& r) -> std::optional<TdsReply> {
            if (r.sql.contains(QLatin1String("@@IDENTITY"))) return TdsReply::rows({{"", TdsType::BigInt}}, {{999}});
            if (r.sql.startsWith(QLatin1String("update pedido"))) return TdsReply::count(3);
            if (r.sql.startsWith(QLatin1String("insert into pedido"))) {
                TdsReply reply = TdsReply::count(1);
                if (r.sql.contains(QLatin1String("SCOPE_IDENTITY()")))
                    reply.results << TdsReply::rows({{"id", TdsType::BigInt}, {"written", TdsType::Int}}, {{4711, 1}})
                                         .results;
                return reply;
            }
            return std::nullopt;
        });
        Connection seat(office.ini);
        const db::ResultSet written =
            seat.run("insert into pedido (telefone, solicitante) values (:t, :s)", {32001234, "Ana"});
        QCOMPARE(seat.run("update pedido set obs = ''", {}).rowsAffected, 3);
        QCOMPARE(written.rowsAffected, 1);
        QVERIFY(written.columns.isEmpty());
        QCOMPARE(seat.lastInsertId(), QVariant(4711LL));
        QVERIFY(office.matching("@@IDENTITY").isEmpty());
        QCOMPARE(office.matching("insert into pedido").size(), 1);
    }

    // Texts travel as Unicode (NVARCHAR): letters outside the server's code page arrive whole.
    // An empty text stays a text, a number a number.
    void textParametersAreUnicode() {
        Office office;
        Connection seat(office.ini);
        const QString name = QString::fromUtf8("Łukasz Nguyễn — São João ☎");
        const QDateTime at(QDate(2009, 3, 1), QTime(18, 59, 59));
        seat.run("update cliente set solicitante = :s, numero = :n where telefone = :t and cadastro < :c",
                 {name, QString(), 32001234, at});
        const QVector<TdsRequest> update = office.matching("update cliente");
        QCOMPARE(update.size(), 1);
        QCOMPARE(update[0].params.size(), 4);
        QCOMPARE(update[0].params[0].type, QString("nvarchar"));
        QCOMPARE(update[0].params[0].value.toString(), name);
        QCOMPARE(update[0].params[1].type, QString("nvarchar"));
        QVERIFY(update[0].params[1].value.toString().isEmpty());
        QCOMPARE(update[0].params[2].type, QString("int"));
        QCOMPARE(update[0].params[2].value.toLongLong(), 32001234LL);
        // A moment the program holds as one travels typed, never as a text to be read.
        QCOMPARE(update[0].params[3].type, QString("datetime2"));
        QCOMPARE(update[0].params[3].value.toDateTime(), at);
    }
};

MOTOTAXI_TEST(TdsWireTest)
#include "test_tds_wire.moc"
