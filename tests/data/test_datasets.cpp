// The three kinds of dataset over the real connection and embedded server.
#include <QSignalSpy>
#include <QTest>

#include "data/Connection.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/DateTexts.h"
#include "data/Errors.h"
#include "data/Regional.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"

// Runs the datasets against a small street table that init() makes anew for each test and data
// row. CommandDataSet declares its parameters with their types, FreeQuery takes whatever SQL it is
// given, and DataSetModel shows a dataset's rows to a grid. Tests write through tdb when a change
// has to come from outside the dataset under test. The date and number texts and the errors of
// failed connections are checked here as well.
class DataSetTest : public QObject {
    Q_OBJECT
    TempDatabase* tdb = nullptr;
    Connection* conn = nullptr;

private slots:
    void init() {
        tdb = new TempDatabase;
        tdb->sql("create table t_ruas (id integer primary key, nome varchar(70), bairro char(50), valor money)");
        const QStringList nomes = {"AVENIDA SETE", "RUA CHILE", "RUA CHARLES", "AVENIDA OCEANICA", "RUA D'AJUDA",
                                   "CENTRO"};
        // Ids run from 1 to 6 in the order of the list. Odd ids get "Cecilia" and even ones
        // "CENTRO"; valor is half the index, so id 4 has 1.5. The counts expected below rest on
        // these rows.
        for (int i = 0; i < nomes.size(); ++i)
            tdb->sql("insert into t_ruas values (?, ?, ?, ?)", {i + 1, nomes[i], i % 2 ? "CENTRO" : "Cecilia", 0.5 * i});
        conn = new Connection(tdb->settingsFile());
    }
    // The connection is deleted before the database it works on.
    void cleanup() {
        delete conn;
        delete tdb;
    }

    // Each connection is told the key of its own last row, also when another seat has written
    // a newer one since.
    void lastInsertIdIsThisConnectionsRow() {
        Connection other(tdb->settingsFile());
        // Two connections to one file stand for two seats.
        FreeQuery mine(*conn, "mine"), theirs(other, "theirs");
        mine.setSql("insert into t_ruas (nome) values (:pNome)");
        mine.setParam("pNome", QString("RUA NOVA"));
        mine.execute();
        theirs.setSql("insert into t_ruas (nome) values (:pNome)");
        theirs.setParam("pNome", QString("RUA DE OUTRO"));
        theirs.execute();
        // Asked after the other seat has written row 8: six rows were there, so this connection's
        // own is 7. Reading the table's highest key instead would give 8.
        QCOMPARE(conn->lastInsertId().toLongLong(), 7LL);
        QCOMPARE(other.lastInsertId().toLongLong(), 8LL);
        QCOMPARE(mine.connection().lastInsertId().toLongLong(), 7LL);
        // Never opened, so there is no last row to tell, and the answer is a null value, not an
        // error.
        Connection closed(tdb->settingsFile());
        QVERIFY(closed.lastInsertId().isNull());
    }

    void bindsByPositionAndByNameIgnoringCase() {
        CommandDataSet cds(*conn, "cds", "select * from t_ruas where id >= :pDe and id <= :pAte order by id",
                           {{"pDe", ParamType::Integer}, {"pAte", ParamType::Integer}});
        cds.setParam(0, QString("2"));  // text converted to the declared integer
        // The name was declared as pAte. With 2 and 4 bound, ids 2, 3 and 4 are read.
        cds.setParam("PATE", 4);
        cds.open();
        QCOMPARE(cds.recordCount(), 3);
        QCOMPARE(cds.integer("ID"), 2);

        FreeQuery q(*conn, "q");
        q.setSql("select * from t_ruas where nome like :pNome");
        // SQLite's LIKE ignores case for ASCII letters, so "rua%" finds RUA CHILE, RUA CHARLES and
        // RUA D'AJUDA.
        q.setParam("pnome", "rua%");
        q.open();
        QCOMPARE(q.recordCount(), 3);
        // A name that is not in the SQL is refused, so a misspelt parameter does not pass
        // unnoticed.
        QVERIFY_THROWS_EXCEPTION(AppError, q.setParam("outro", 1));
    }

    void reopenAfterParameterChangeButNotWithoutClosing() {
        CommandDataSet cds(*conn, "cds", "select * from t_ruas where id = :id", {{"id", ParamType::Integer}});
        cds.setParam(0, 1);
        cds.open();
        QCOMPARE(cds.text("nome"), QString("AVENIDA SETE"));
        // The new value waits until the dataset is closed and opened again; until then the rows of
        // id 1 stay.
        cds.setParam(0, 2);
        cds.open();  // already open: keeps its rows
        QCOMPARE(cds.text("nome"), QString("AVENIDA SETE"));
        cds.close();
        cds.open();
        QCOMPARE(cds.text("nome"), QString("RUA CHILE"));
    }

    // Read again to the same rows, a dataset tells nobody: its grid is not laid out anew. Other
    // rows, and a read that fails, are told.
    void reopenTellsOnlyWhatChanged() {
        CommandDataSet cds(*conn, "cds", "select * from t_ruas where id <= :ate order by id",
                           {{"ate", ParamType::Integer}});
        DataSetModel model(&cds);
        // This first read happens before the spies are attached, so the signals it causes are not
        // counted.
        cds.reopen([&] { cds.setParam(0, 2); });
        QSignalSpy told(&cds, &DataSet::rowsChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        // The callback sets the parameters for the new read. The value is the same, so the same
        // two rows come back and neither signal may fire.
        cds.reopen([&] { cds.setParam(0, 2); });
        QCOMPARE(told.count(), 0);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(cds.recordCount(), 2);

        // Changed behind the dataset's back: the number of rows stays at two, so the difference
        // has to be found in their contents.
        tdb->sql("update t_ruas set nome = 'RUA NOVA' where id = 2");
        cds.reopen();
        QCOMPARE(told.count(), 1);
        QCOMPARE(model.index(1, 1).data().toString(), QString("RUA NOVA"));
        cds.reopen([&] { cds.setParam(0, 3); });
        // The spy counts on from before: one for the changed name, one for the third row.
        QCOMPARE(told.count(), 2);
        QCOMPARE(model.rowCount(), 3);

        tdb->sql("drop table t_ruas");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, cds.reopen());
        // The failed read throws and also tells the grid, which ends up empty instead of showing
        // rows that could not be read again.
        QCOMPARE(told.count(), 3);
        QCOMPARE(model.rowCount(), 0);
    }

    void nonNumericIntegerParameterIsAConversionError() {
        CommandDataSet cds(*conn, "cds", "select * from t_ruas where id = :id", {{"id", ParamType::Integer}});
        try {
            // Conversion happens when the value is set, before anything is opened. "12a" is
            // refused whole, not cut down to 12.
            cds.setParam(0, QString("12a"));
            QFAIL("no error");
        } catch (const ConversionError& e) {
            QCOMPARE(e.message(), QString("'12a' is not a valid integer value"));
        }
    }

    void locateFindsTheFirstInCurrentOrder() {
        CommandDataSet cds(*conn, "cds", "select * from t_ruas order by id");
        cds.open();
        // Matches the beginning of the text without regard to case. "rua ch" fits ids 2 and 3, and
        // the first in the dataset's order wins.
        QVERIFY(cds.locate("NOME", "rua ch"));
        QCOMPARE(cds.integer("id"), 2);  // RUA CHILE before RUA CHARLES
        QVERIFY(!cds.locate("nome", "travessa"));
        // An unknown column is an error, while a text that is not found merely returns false.
        QVERIFY_THROWS_EXCEPTION(AppError, cds.locate("naoexiste", "x"));
    }

    void filterOnUpperCasedPrefix() {
        CommandDataSet cds(*conn, "cds", "select * from t_ruas order by id");
        // Adds a column that is not in the SELECT and is filled with the row's number.
        cds.setRowNumberColumn("RecNo", db::ColumnType::Text);
        cds.open();
        cds.setFilter("BAIRRO", "ce");
        QCOMPARE(cds.recordCount(), 6);  // "Cecilia" and "CENTRO" both begin with CE
        cds.setFilter("nome", "rua d'");
        QCOMPARE(cds.recordCount(), 1);  // the quote is compared as a quote
        QCOMPARE(cds.text("nome"), QString("RUA D'AJUDA"));
        // Numbers are given among the rows shown: RUA D'AJUDA has id 5 but is row 1 under the
        // filter.
        QCOMPARE(cds.text("RecNo"), QString("1"));
        cds.close();
        cds.open();  // the filter stays on across a reopening
        QCOMPARE(cds.recordCount(), 1);
        cds.clearFilter();
        QCOMPARE(cds.recordCount(), 6);
        const int before = cds.recordCount();
        // A filter on an unknown column must be refused before it touches the rows, so the count
        // stays as it was.
        QVERIFY_THROWS_EXCEPTION(AppError, cds.setFilter("coluna", "x"));
        QCOMPARE(cds.recordCount(), before);
    }

    // Accented and expanding letters (ß upper-cased is SS) compared as upper-cased texts.
    void filterOnUpperCasedPrefixOfAnyText_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("kept");
        // Finds "josé maria" and "JOSE". The next row, with its accent, keeps just the first,
        // since É and E are different letters.
        QTest::newRow("plain letters") << "jos" << 2;
        QTest::newRow("an accented letter") << "josé" << 1;
        // Upper-cased it is ÁB, which begins ÁBACO but not ABACATE.
        QTest::newRow("an accented capital") << "áB" << 1;
        // Both "straße" and "STRASSE" become STRASSE. The first has six letters as stored and
        // seven once upper-cased, so lengths and positions in the stored text cannot be relied on.
        QTest::newRow("a letter that expands") << "STRASS" << 2;
        QTest::newRow("ascii all through") << "ab" << 2;
        // ABC is longer than the stored "ab", which must not count as a match, and ABACATE differs
        // at the third letter.
        QTest::newRow("longer than the text") << "abc" << 0;
        QTest::newRow("a digit first") << "1 A" << 1;
    }
    void filterOnUpperCasedPrefixOfAnyText() {
        QFETCH(QString, prefix);
        QFETCH(int, kept);
        tdb->sql("create table t_nomes (id integer primary key, nome varchar(70))");
        // The empty name begins with none of the prefixes, so no row of data counts it.
        for (const char* nome : {"josé maria", "JOSE", "straße", "STRASSE", "Ábaco", "abacate", "ab", "1 ab", ""})
            tdb->sql("insert into t_nomes (nome) values (?)", {QString::fromUtf8(nome)});
        CommandDataSet cds(*conn, "cds", "select * from t_nomes order by id");
        cds.open();
        cds.setFilter("nome", prefix);
        QCOMPARE(cds.recordCount(), kept);
    }

    void rowNumbersCountInDisplayedOrder() {
        // Descending order sets the two numberings apart: the first row shown has number 1 and id
        // 6.
        CommandDataSet cds(*conn, "cds", "select * from t_ruas order by id desc");
        cds.setRowNumberColumn("RecNO");
        cds.open();
        const int c = cds.columnIndex("recno");
        QCOMPARE(cds.valueAt(0, c).toInt(), 1);
        QCOMPARE(cds.valueAt(1, c).toInt(), 2);
        QCOMPARE(cds.valueAt(2, c).toInt(), 3);
        QCOMPARE(cds.valueAt(0, cds.columnIndex("id")).toInt(), 6);
    }

    void moneyReadsExactly() {
        CommandDataSet cds(*conn, "cds", "select * from t_ruas where id = 4");
        cds.open();
        // Id 4 holds 0.5 * 3 = 1.5, which is 150 cents. The plain text drops the last zero, and
        // the model shows the currency with two decimals.
        QCOMPARE(cds.money("valor"), Money::fromCents(150));
        QCOMPARE(cds.text("valor"), QString("1,5"));
        DataSetModel model(&cds);
        QCOMPARE(model.data(model.index(0, cds.columnIndex("valor")), Qt::DisplayRole).toString(), QString("R$ 1,50"));
    }

    void executeAndProcedureCallWrite() {
        FreeQuery q(*conn, "q");
        q.setSql("update t_ruas set nome = :pNome where id = :pId");
        // The value is bound, not pasted into the statement, so its quote and semicolons are
        // stored as plain text and the table is still there afterwards.
        q.setParam("pNome", "RUA '; drop table t_ruas; --");
        q.setParam("pid", 1);
        q.execute();
        QCOMPARE(q.rowsAffected(), 1);
        QCOMPARE(tdb->scalar("select nome from t_ruas where id = 1").toString(), QString("RUA '; drop table t_ruas; --"));
    }

    void periodAsDateTexts() {
        const auto p = datetexts::wholeDays(QDate(2009, 3, 1), QDate(2009, 3, 3));
        // The texts are year/day/month, so 1 March 2009 reads 2009/01/03. The period closes on the
        // last second of its last day.
        QCOMPARE(p.first, QString("2009/01/03 00:00:00"));
        QCOMPARE(p.last, QString("2009/03/03 23:59:59"));
        // A night shift goes by the day on which it ends: that of 25 November begins on the 24th
        // at 19:00.
        const auto night = datetexts::nightShift(QDate(2008, 11, 25));
        QCOMPARE(night.first, QString("2008/24/11 19:00:00"));
        QCOMPARE(night.last, QString("2008/25/11 06:59:59"));
        const auto day = datetexts::dayShift(QDate(2008, 11, 25));
        // One second after the night shift's end, so the two shifts of a day neither overlap nor
        // leave a second out.
        QCOMPARE(day.first, QString("2008/25/11 07:00:00"));
        QCOMPARE(day.last, QString("2008/25/11 18:59:59"));
    }

    // A moment of the embedded file as the server reads it under SET DATEFORMAT ydm.
    void storedMomentAsDateText_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("text");
        QTest::newRow("moment") << "2009-03-02 14:05:09" << "2009/02/03 14:05:09";
        QTest::newRow("day only") << "2008-11-25" << "2008/25/11 00:00:00";
        // A moment that cannot be read in full gives an empty text instead of a nearby date.
        QTest::newRow("no such day") << "2009-02-30 10:00:00" << "";
        QTest::newRow("no such hour") << "2009-03-02 24:00:00" << "";
        QTest::newRow("fraction of a second") << "2009-03-02 14:05:09.5" << "";
        // Slashes are refused, so a text already converted does not have its day and month swapped
        // a second time.
        QTest::newRow("already year/day/month") << "2009/02/03 14:05:09" << "";
    }
    void storedMomentAsDateText() {
        QFETCH(QString, stored);
        QFETCH(QString, text);
        QCOMPARE(datetexts::fromStoredMoment(stored), text);
    }

    void regionalNumberTexts_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 15.0 << "15";
        QTest::newRow("half") << 7.5 << "7,5";
        // The sign must survive although the whole part is 0.
        QTest::newRow("cents") << -0.01 << "-0,01";
        QTest::newRow("zero") << 0.0 << "0";
    }
    void regionalNumberTexts() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(regional::floatText(value), text);
        // The text has to read back as the number it came from, with the comma as decimal mark.
        QCOMPARE(regional::toFloat(text), value);
    }

    void closedConnectionReopensOnOpen() {
        CommandDataSet cds(*conn, "cds", "select count(*) as n from t_ruas");
        // Opening a dataset is enough to open its connection again; the caller need not do it
        // first.
        conn->close();
        cds.open();
        QVERIFY(conn->isOpen());
        QCOMPARE(cds.integer("n"), 6);
    }

    void connectionThatCannotOpenCarriesTheDriversText() {
        // The missing settings file is reported by open(), not by the constructor.
        Connection missing(tdb->dir() + "/nao-existe.ini");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, missing.open());
        QFile f(tdb->dir() + "/outro.ini");
        f.open(QIODevice::WriteOnly);
        f.write("[MSSQLConnection]\nDriverName=SQLite\nDataBase=sumiu.db\n");
        f.close();
        Connection gone(tdb->dir() + "/outro.ini");
        try {
            gone.open();
            QFAIL("opened a missing file");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.failure(), DatabaseFailure::Unreachable);
            QVERIFY2(e.message().startsWith(failureAdvice(DatabaseFailure::Unreachable)), qPrintable(e.message()));
            QVERIFY2(e.message().contains("unable to open database file"), qPrintable(e.message()));
        }
        // SQLite by default creates a file it cannot find, so the embedded server must open
        // without that; otherwise a wrong path would show an empty database instead of an error.
        QVERIFY(!QFile::exists(tdb->dir() + "/sumiu.db"));  // nothing created behind the operator's back
    }

    void sqlServerSettingsAreCheckedAndItsErrorsCarryTheDriversText() {
        QFile f(tdb->dir() + "/mssql.ini");
        f.open(QIODevice::WriteOnly);
        // The password is a text that would not turn up by chance, so its absence from the message
        // can be checked below.
        f.write("[MSSQLConnection]\nDriverName=MSSQL\nHostName=127.0.0.1\nDataBase=MotoTaxi\n"
                "User_Name=mototaxi\nPassword=segredo-123\n");
        f.close();
        Connection server(tdb->dir() + "/mssql.ini");
        try {
            server.open();  // nothing listens on the loopback's SQL Server port
            QFAIL("opened");
        } catch (const DatabaseError& e) {
            QVERIFY2(e.message().contains("FreeTDS") || e.message().contains("ODBC"), qPrintable(e.message()));
            QVERIFY2(!e.message().contains("segredo-123"), "the password must never reach a message");
        }
        QFile g(tdb->dir() + "/semhost.ini");
        g.open(QIODevice::WriteOnly);
        // Without HostName, the message must name the missing setting first.
        g.write("[MSSQLConnection]\nDriverName=MSSQL\nDataBase=MotoTaxi\n");
        g.close();
        Connection noHost(tdb->dir() + "/semhost.ini");
        try {
            noHost.open();
            QFAIL("opened");
        } catch (const DatabaseError& e) {
            QVERIFY(e.message().startsWith("HostName is missing"));
        }
    }

    void transactionIsAllOrNothing() {
        FreeQuery q(*conn, "q");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, conn->inTransaction([&] {
            // This update succeeds by itself, so the old name found at the end shows that
            // inTransaction undid it when the second statement threw.
            q.setSql("update t_ruas set nome = 'X' where id = 1");
            q.execute();
            q.setSql("insert into t_ruas (id) values (1)");  // duplicate key
            q.execute();
        }));
        QCOMPARE(tdb->scalar("select nome from t_ruas where id = 1").toString(), QString("AVENIDA SETE"));
    }
};

MOTOTAXI_TEST(DataSetTest)
#include "test_datasets.moc"
