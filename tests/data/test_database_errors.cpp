// Database failures as the operator reads them: one Portuguese sentence saying what happened and
// what to do, then the database's own text; the failure that ended an operation is the one told,
// also when SQLite has already rolled back everything a cleanup would undo.
#include <QFile>
#include <QTest>

#include "data/Connection.h"
#include "data/Errors.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"

namespace {

// Each row of the first table names a Provoke case; provoke() turns it into a real failure on a
// small database that init() builds anew, and hands back the DatabaseError it caught. The test
// then compares that error's kind, database text and whole message with the row. Two further
// tables skip the database and feed codes straight to the functions that sort SQLite codes,
// SQLSTATEs and ODBC codes into kinds. The last test fills the database inside a unit of work and
// checks the error told, the rollback and the recovery.
enum class Provoke {
    RepeatedTelephone, UnknownNeighbourhood, NameMissing, TextTooLong, HeldByAnother, ReadOnly, DiskFull,
    FileGone, NotADatabase, StatementBroken, ProcedureRefusal
};

// Street, city and category are fixed at 1, rows that init() stores, so only the three bound
// values can make this insert fail.
const QString kCustomer =
    QStringLiteral("INSERT INTO cliente (TELEFONE, NOME, ID_LOGRADOURO, NUMERO, ID_BAIRRO, ID_CIDADE, ID_CATEGORIA) "
                   "VALUES (:pTelefone, :pNome, 1, '10', :pBairro, 1, 1)");

// Only the settings file is written here; the database file it names need not exist. The name
// outro.ini is fixed, so a second call with the same directory replaces the first settings.
QString settingsFor(const QString& dir, const QString& file) {
    const QString ini = dir + "/outro.ini";
    QFile f(ini);
    f.open(QIODevice::WriteOnly);
    f.write("[MSSQLConnection]\nDriverName=SQLite\nDataBase=" + QFile::encodeName(file) + "\n");
    return ini;
}

// Cash entries until one finds the database full; each is a procedure call inside a unit of work.
void bookUntilFull(Connection& conn) {
    // The way out is the exception from the call. The bound only keeps the loop from running
    // forever if the limit never bites, in which case it returns normally.
    for (int i = 0; i < 100000; ++i)
        conn.callProcedure("pri_movimento_Caixa", {{"@aidcaixa", 15}, {"@atipoLancamento", 3},
                                                   {"@aValor", 10}, {"@aMatricula", QVariant()}, {"@aUsuario", 1}});
}

}  // namespace

Q_DECLARE_METATYPE(Provoke)
Q_DECLARE_METATYPE(DatabaseFailure)

class DatabaseErrorsTest : public QObject {
    Q_OBJECT
    TempDatabase* tdb = nullptr;
    Connection* conn = nullptr;

    // The failure, provoked through the program's own connection.
    DatabaseError provoke(Provoke what) {
        // Declared outside the switch because the lock or the second connection must still be
        // there when the statement runs; both end when provoke() returns.
        std::unique_ptr<db::EmbeddedServer> holder;
        std::unique_ptr<Connection> other;
        // A borrowed pointer: the fixture's connection, unless a case below opens another file.
        Connection* on = conn;
        QString statement = kCustomer;
        // In the order of kCustomer's markers, and acceptable as they stand: a new telephone, a
        // name, the stored neighbourhood 1. The first three cases each spoil one of them.
        QVector<QVariant> values = {32005555, "ANA", 1};
        switch (what) {
            case Provoke::RepeatedTelephone: values[0] = 32001234; break;
            case Provoke::UnknownNeighbourhood: values[2] = 99; break;
            case Provoke::NameMissing: values[1] = QVariant(); break;
            case Provoke::TextTooLong:
                statement = "INSERT INTO pedido (telefone, solicitante, VALOR) VALUES (:pTelefone, :pNome, :pValor)";
                // The telephone is the stored customer's and the amount is plain, which leaves the
                // 51-letter name as the one value to be refused.
                values = {32001234, QString(51, u'A'), 8};
                break;
            case Provoke::HeldByAnother:
                holder = db::EmbeddedServer::open(tdb->file());
                // EXCLUSIVE takes the lock at once; a plain BEGIN would take none until its first
                // statement, and the insert would go through.
                holder->exec("BEGIN EXCLUSIVE", {});
                // SQLite keeps retrying a locked file for this many milliseconds before it reports
                // it busy, so the row fails quickly.
                conn->run("PRAGMA busy_timeout = 100", {});
                break;
            // Makes SQLite refuse writes on this connection only; the file's permissions stay as
            // they are.
            case Provoke::ReadOnly: conn->run("PRAGMA query_only = 1", {}); break;
            // SQLite does not lower the limit below the file's present size, so 1 means no further
            // growth. Entries still fit into pages already there, hence the loop in
            // bookUntilFull().
            case Provoke::DiskFull: conn->run("PRAGMA max_page_count = 1", {}); break;
            // The connection is built outside the try below, so the missing file must show itself
            // when the statement runs, not in the constructor.
            case Provoke::FileGone: other = std::make_unique<Connection>(settingsFor(tdb->dir(), tdb->dir() + "/sumiu.db")); break;
            case Provoke::NotADatabase: {
                QFile junk(tdb->dir() + "/lixo.db");
                junk.open(QIODevice::WriteOnly);
                // An empty file would pass for a new database; these bytes are there so that
                // SQLite looks for its header and does not find it.
                junk.write(QByteArray(8192, 'x'));
                // Closing writes out the buffered bytes before the connection reads the file.
                junk.close();
                other = std::make_unique<Connection>(settingsFor(tdb->dir(), junk.fileName()));
                break;
            }
            // This text has no markers, so the customer's values are dropped with the customer's
            // statement.
            case Provoke::StatementBroken: statement = "select * from cliente_antigo"; values = {}; break;
            case Provoke::ProcedureRefusal: break;
        }
        if (other) on = other.get();
        try {
            if (what == Provoke::ProcedureRefusal)
                on->callProcedure("proc_cad_bairro", {{"@bairro", QString()}, {"@ponto", QString()}});
            else if (what == Provoke::DiskFull)
                bookUntilFull(*on);
            else
                on->run(statement, values);
        } catch (const DatabaseError& e) {
            return e;
        }
        // Reached when nothing was thrown. The text begins like no row's expected text, so the row
        // fails and shows it.
        return DatabaseError(QStringLiteral("nothing failed"));
    }

  private slots:
    void init() {
        tdb = new TempDatabase;
        // Operator 1 is the @aUsuario the cash entries pass.
        tdb->sql("INSERT INTO usuario (id_usuario, usuario, senha, acesso) VALUES (1, 'CAIXA', 'x', '1')");
        tdb->sql("INSERT INTO cidade (id_cidade, cidade, Uf) VALUES (1, 'SALVADOR', 'BA')");
        tdb->sql("INSERT INTO categoria_telefone (id_categoria, categoria_telefone) VALUES (1, 'RESIDENCIAL')");
        tdb->sql("INSERT INTO bairro (ID_BAIRRO, BAIRRO) VALUES (1, 'BARRA')");
        tdb->sql("INSERT INTO logradouro (ID_LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO) VALUES (1, 'AVENIDA SETE', 1)");
        // The telephone that RepeatedTelephone inserts again and TextTooLong orders for.
        tdb->sql(kCustomer, {32001234, "JOSÉ", 1});
        conn = new Connection(tdb->settingsFile());
    }
    void cleanup() {
        // The connection goes first, while the database it works on still exists.
        delete conn;
        delete tdb;
    }

    void operatorReadsWhatHappenedThenTheDatabaseText_data() {
        QTest::addColumn<Provoke>("what");
        QTest::addColumn<DatabaseFailure>("failure");
        QTest::addColumn<QString>("databaseText");
        const auto row = [](const char* name, Provoke what, DatabaseFailure failure, const char* text) {
            QTest::newRow(name) << what << failure << QString::fromUtf8(text);
        };
        using F = DatabaseFailure;
        row("telefone já cadastrado", Provoke::RepeatedTelephone, F::Duplicate, "UNIQUE constraint failed: cliente.TELEFONE");
        row("bairro não cadastrado", Provoke::UnknownNeighbourhood, F::MissingReference, "FOREIGN KEY constraint failed");
        row("nome em branco", Provoke::NameMissing, F::MissingValue, "NOT NULL constraint failed: cliente.NOME");
        row("texto longo demais", Provoke::TextTooLong, F::Rejected, "String or binary data would be truncated.");
        row("banco preso por outro programa", Provoke::HeldByAnother, F::Busy, "database is locked");
        row("banco somente leitura", Provoke::ReadOnly, F::ReadOnly, "attempt to write a readonly database");
        row("disco cheio", Provoke::DiskFull, F::DiskFull, "database or disk is full");
        row("banco inacessível", Provoke::FileGone, F::Unreachable, "unable to open database file");
        row("arquivo que não é banco", Provoke::NotADatabase, F::Damaged, "file is not a database");
        row("comando com defeito", Provoke::StatementBroken, F::Other, "no such table: cliente_antigo");
        row("recusa do procedimento", Provoke::ProcedureRefusal, F::Unclassified,
            "proc_cad_bairro: informe o nome do bairro.");
    }
    void operatorReadsWhatHappenedThenTheDatabaseText() {
        QFETCH(Provoke, what);
        QFETCH(DatabaseFailure, failure);
        QFETCH(QString, databaseText);
        const DatabaseError e = provoke(what);
        // Only the beginning is compared, so text added after the expected words does not matter.
        QVERIFY2(e.databaseText().startsWith(databaseText), qPrintable(e.message()));
        QCOMPARE(e.failure(), failure);
        const QString advice = failureAdvice(failure);
        QCOMPARE(advice.isEmpty(), failure == DatabaseFailure::Unclassified);
        // A locked file gives the advice, a line break, then the database's text; a procedure's
        // refusal has no advice and stands alone, without an empty first line.
        QCOMPARE(e.message(), advice.isEmpty() ? e.databaseText() : advice + u'\n' + e.databaseText());
    }

    // Each kind says its own thing.
    void everyKindHasItsOwnSentence() {
        QStringList seen;
        // Relies on the kinds being numbered without gaps from Duplicate to Other. Unclassified
        // must lie outside that range, as its advice is empty and would fail here.
        for (int k = int(DatabaseFailure::Duplicate); k <= int(DatabaseFailure::Other); ++k) {
            const QString advice = failureAdvice(DatabaseFailure(k));
            QVERIFY2(!advice.isEmpty() && !seen.contains(advice), qPrintable(QString::number(k)));
            seen << advice;
        }
    }

    // The codes a test cannot easily provoke, and the other engines' SQLSTATEs.
    void codesOfOtherFailures_data() {
        QTest::addColumn<int>("sqliteCode");
        QTest::addColumn<QString>("sqlState");
        QTest::addColumn<DatabaseFailure>("failure");
        using F = DatabaseFailure;
        // SQLite's extended codes hold the general code in the low byte and the detail above it:
        // 10 + 3 * 256 = 778.
        QTest::newRow("disk write") << (10 | (3 << 8)) << "58030" << F::DiskError;         // SQLITE_IOERR_WRITE
        QTest::newRow("snapshot busy") << (5 | (2 << 8)) << "40001" << F::Busy;           // SQLITE_BUSY_SNAPSHOT
        QTest::newRow("deadlock") << 6 << "40P01" << F::Busy;                             // SQLITE_LOCKED
        // 8 + 4 * 256 = 1032. The low byte alone would say read-only, as the plain 8 below does,
        // so the detail has to be looked at first.
        QTest::newRow("file moved") << (8 | (4 << 8)) << "08006" << F::Unreachable;       // SQLITE_READONLY_DBMOVED
        QTest::newRow("denied") << 23 << "08004" << F::Unreachable;                      // SQLITE_AUTH
        QTest::newRow("password refused") << -1 << "28P01" << F::LoginRefused;            // no SQLite login
        QTest::newRow("login refused") << -1 << "28000" << F::LoginRefused;
        QTest::newRow("corrupt") << 11 << "XX001" << F::Damaged;                          // SQLITE_CORRUPT
        QTest::newRow("disk full") << 13 << "53100" << F::DiskFull;                       // SQLITE_FULL
        QTest::newRow("read-only") << 8 << "25006" << F::ReadOnly;                        // SQLITE_READONLY
        // The constraint rows share the low byte 19; the detail tells them apart: 2067 is a
        // duplicate, 787 a missing reference, 275 and 1811 a rejected value.
        QTest::newRow("unique") << (19 | (8 << 8)) << "23505" << F::Duplicate;            // SQLITE_CONSTRAINT_UNIQUE
        QTest::newRow("reference") << (19 | (3 << 8)) << "23503" << F::MissingReference;  // ..._FOREIGNKEY
        QTest::newRow("check") << (19 | (1 << 8)) << "23514" << F::Rejected;              // ..._CHECK
        QTest::newRow("too long") << (19 | (7 << 8)) << "22001" << F::Rejected;           // ..._TRIGGER
        QTest::newRow("other") << 1 << "42P01" << F::Other;                               // SQLITE_ERROR
        QTest::newRow("own text") << 0 << "" << F::Unclassified;
    }
    void codesOfOtherFailures() {
        QFETCH(int, sqliteCode);
        QFETCH(QString, sqlState);
        QFETCH(DatabaseFailure, failure);
        // A negative code marks a row with no SQLite counterpart; only its SQLSTATE is checked.
        if (sqliteCode >= 0) QCOMPARE(failureFromSqliteCode(sqliteCode), failure);
        QCOMPARE(failureFromSqlState(sqlState), failure);
    }

    // What the ODBC driver hands over: SQL Server's error numbers and the SQLSTATEs of every
    // diagnostic (a failed connection under Qt 6.4: the number alone), told as the other engines
    // tell the same failure.
    void odbcCodesAreToldAsOnTheOtherEngines_data() {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<DatabaseFailure>("failure");
        using F = DatabaseFailure;
        QTest::newRow("login failed, its number") << QStringList{"18456"} << F::LoginRefused;
        // 08001 alone means unreachable, as two rows below, so 28000 must win when both are
        // present.
        QTest::newRow("login failed, its SQLSTATEs") << QStringList{"28000", "08001"} << F::LoginRefused;
        QTest::newRow("account locked out") << QStringList{"18486"} << F::LoginRefused;
        QTest::newRow("server not found") << QStringList{"08001"} << F::Unreachable;
        // 18456 and 28000 each mean a refused login on their own; 4060 has to outweigh them.
        QTest::newRow("no database of that name") << QStringList{"4060", "42000", "18456", "28000"}
                                                  << F::Unreachable;
        QTest::newRow("link dropped") << QStringList{"20017", "01000"} << F::Unreachable;
        QTest::newRow("link down") << QStringList{"08S01"} << F::Unreachable;
        // 23000 also comes with the reference and missing-value rows, so the server's number must
        // decide.
        QTest::newRow("unique key") << QStringList{"2627", "23000", "3621", "01000"} << F::Duplicate;
        QTest::newRow("unique index") << QStringList{"2601", "23000"} << F::Duplicate;
        QTest::newRow("reference") << QStringList{"547", "23000"} << F::MissingReference;
        QTest::newRow("missing value") << QStringList{"515", "23000"} << F::MissingValue;
        QTest::newRow("too long") << QStringList{"8152", "22001"} << F::Rejected;
        QTest::newRow("too long, 2019 on") << QStringList{"2628", "22001"} << F::Rejected;
        QTest::newRow("deadlock") << QStringList{"1205", "40001"} << F::Busy;
        // 42000 cannot settle the kind, since it also accompanies 4060 above; 50001 and 50000
        // leave the procedure's own words without advice.
        QTest::newRow("a procedure's refusal") << QStringList{"50001", "42000"} << F::Unclassified;
        QTest::newRow("RAISERROR") << QStringList{"50000", "42000"} << F::Unclassified;
        QTest::newRow("no such column") << QStringList{"207", "42S22"} << F::Other;
        QTest::newRow("nothing said") << QStringList{} << F::Unclassified;
    }
    void odbcCodesAreToldAsOnTheOtherEngines() {
        QFETCH(QStringList, codes);
        QFETCH(DatabaseFailure, failure);
        QCOMPARE(failureFromOdbcCodes(codes), failure);
    }

    // A full disk inside a unit of work: SQLite rolls the whole unit back, the procedure's
    // savepoint with it; the operator is told the disk is full, nothing of the unit stays, and
    // the next unit works once there is room.
    void fullDiskInsideAUnitOfWorkIsToldAsSuch() {
        // Counts through the fixture's database object, not through the connection under test.
        const auto entries = [&] { return tdb->scalar("select count(*) from tb_caixa_movimento").toInt(); };
        conn->run("PRAGMA max_page_count = 1", {});
        QString said;
        try {
            // The catch is outside inTransaction(), so it sees what the whole unit reports: an
            // error from a failed rollback taking the place of the first one would show here.
            conn->inTransaction([&] { bookUntilFull(*conn); });
        } catch (const DatabaseError& e) {
            // Kept for the check after the catch; if nothing is thrown it stays empty and that
            // check fails.
            said = e.message();
            QCOMPARE(e.failure(), DatabaseFailure::DiskFull);
        }
        QVERIFY2(said.endsWith("database or disk is full"), qPrintable(said));
        QCOMPARE(entries(), 0);

        // Raises the limit to 2^30 - 1 pages, on the same connection that has just failed.
        conn->run("PRAGMA max_page_count = 1073741823", {});
        conn->inTransaction([&] {
            conn->callProcedure("pri_movimento_Caixa", {{"@aidcaixa", 15}, {"@atipoLancamento", 3}, {"@aValor", 10},
                                                        {"@aMatricula", QVariant()}, {"@aUsuario", 1}});
        });
        // Exactly one: the new entry is stored and none from the failed unit came back with it.
        QCOMPARE(entries(), 1);
    }
};

MOTOTAXI_TEST(DatabaseErrorsTest)
#include "test_database_errors.moc"
