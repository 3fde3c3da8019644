// The demonstration company sent to SQL Server, over a scripted driver: what the server's
// scripts hold, the statements in their order, the batches within the server's limits, the
// refusal of a database in use and the rollback of a load that fails.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include "data/Errors.h"
#include "data/MssqlDemo.h"
#include "db/DemoData.h"
#include "tests/odbc/ScriptedSession.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"

namespace {

// Both the embedded reference file and the scripted server are seeded from these options, and the
// tests compare the two. Seed, moment and hasher must therefore stay fixed: a current time or a
// salted hash here would let the two companies differ.
db::DemoOptions smallCompany() {
    db::DemoOptions o;
    o.customers = 150;
    o.orders = 900;
    o.days = 12;
    o.streets = 120;
    o.seed = 7;
    o.now = QDateTime(QDate(2009, 3, 2), QTime(14, 30));
    o.passwordHasher = [](const QString& typed) { return "verifier of " + typed; };
    return o;
}

// What server/mssql/migrations/ creates: each table's columns, the tables whose key is an
// identity and those filled with reference rows (not rows derived from other tables, as call
// counts are). Names in lower case.
struct ServerScript {
    // By table, in the order the scripts declare them; a computed column added by ALTER TABLE is
    // left out.
    QHash<QString, QStringList> columns;
    QSet<QString> identity;
    QSet<QString> filled;
};

// Reads the scripts as text, with no server: the steps are joined in name order, then searched for
// tables, added columns and inserts. An unset MOTOTAXI_SOURCE_DIR or a missing folder gives an
// empty result and no error, which initTestCase checks for.
ServerScript readServerScript() {
    const QDir steps(qEnvironmentVariable("MOTOTAXI_SOURCE_DIR") + "/server/mssql/migrations");
    QString text;
    for (const QString& name : steps.entryList({"*.sql"}, QDir::Files, QDir::Name)) {
        QFile f(steps.filePath(name));
        if (f.open(QIODevice::ReadOnly)) text += QString::fromUtf8(f.readAll()) + "\n";
    }
    // Comments go first, since a comma, parenthesis or statement inside one would upset the
    // matching below.
    text.remove(QRegularExpression("--[^\n]*"));
    ServerScript out;
    static const QRegularExpression create(R"(CREATE TABLE dbo\.(\w+)\s*\()");
    for (auto it = create.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QString table = m.captured(1).toLower();
        QStringList items{QString()};
        int depth = 1;
        // The match ends just past the opening parenthesis, so the depth starts at 1. Only commas
        // at that depth separate items: in "a decimal(10,2), b int" the first comma is at depth 2
        // and stays in its item, which leaves two items. The parenthesis that brings the depth to
        // 0 ends the table.
        for (qsizetype i = m.capturedEnd(); i < text.size() && depth > 0; ++i) {
            const QChar c = text[i];
            depth += c == u'(' ? 1 : c == u')' ? -1 : 0;
            if (depth == 0) break;
            if (depth == 1 && c == u',')
                items << QString();
            else
                items.last() += c;
        }
        for (const QString& item : items) {
            // An item's first word is the column name, unless it opens a table constraint, which
            // is no column.
            const QString name = item.trimmed().section(QRegularExpression(R"(\s+)"), 0, 0).toLower();
            if (name.isEmpty() || name == "primary" || name == "constraint" || name == "foreign") continue;
            out.columns[table] << name;
            if (item.contains("IDENTITY(", Qt::CaseInsensitive)) out.identity << table;
        }
    }
    // Columns later steps add; a computed one ("ADD name AS (...)") is the server's own, never written.
    static const QRegularExpression added(R"(ALTER TABLE dbo\.(\w+)\s+ADD\s+(\w+)\b(?!\s+AS\b))");
    // The word boundary in the pattern matters: without it "ADD total AS (...)" would still match
    // by stepping back to "tota", and a column of that name would be listed.
    for (auto it = added.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(3).compare("AS", Qt::CaseInsensitive) == 0) continue;
        out.columns[m.captured(1).toLower()] << m.captured(2).toLower();
    }
    static const QRegularExpression insert(R"(INSERT INTO dbo\.(\w+)[^;]*)");
    static const QRegularExpression source(R"(FROM dbo\.(\w+))");
    // Each match runs to the next semicolon, so the FROM clauses searched are those of the insert
    // itself. Reading the table being filled, as a "not there yet" condition does, keeps it a
    // reference insert; reading another dbo table makes it derived. One insert that is not derived
    // is enough to count the table as filled.
    for (auto it = insert.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QString table = m.captured(1).toLower();
        bool derived = false;
        for (auto from = source.globalMatch(m.captured(0)); from.hasNext();)
            derived |= from.next().captured(1).toLower() != table;
        if (!derived) out.filled << table;
    }
    return out;
}

ScriptedResult one(const QVariant& v) {
    return {{{"", SQL_INTEGER}}, {{v}}, -1};
}

// The server as the install leaves it: empty but for its reference rows.
std::function<QVector<ScriptedResult>(const QString&)> installedServer(const ServerScript& script,
                                                                       qint64 heldRows = 0) {
    // The script is captured by value, so the answers do not depend on the caller's copy living
    // on.
    return [script, heldRows](const QString& sql) -> QVector<ScriptedResult> {
        // The load's question whether the database is in use, known by a fragment of its text;
        // heldRows is the count it gets back.
        if (sql.contains("FROM dbo.usuario) + (SELECT")) return {one(heldRows)};
        if (sql.contains("sys.identity_columns")) {
            ScriptedResult names{{{"name", SQL_VARCHAR}}, {}, -1};
            for (const QString& t : script.identity) names.rows.push_back({t});
            return {names};
        }
        // Anything else, inserts included, succeeds with no columns and one row affected.
        return {{{}, {}, 1}};
    };
}

// The name that follows the given text, up to a blank or an opening parenthesis: "direct ALTER
// TABLE dbo.cliente NOCHECK CONSTRAINT ALL" after "ALTER TABLE dbo." gives "cliente". Its case is
// kept, so callers lower it before looking in the script's sets. Empty when the text is not there.
QString tableOf(const QString& call, const QString& after) {
    const qsizetype at = call.indexOf(after);
    return at < 0 ? QString() : call.mid(at + after.size()).section(QRegularExpression(R"([\s(])"), 0, 0);
}

}  // namespace

// The expected figures are counted from two embedded files, not written down: initTestCase seeds
// reference_ with the company that each load then sends to a fresh scripted session. The tests
// only read the two files, so their order does not matter.
class MssqlDemoTest : public QObject {
    Q_OBJECT
    ServerScript script_;
    TempDatabase reference_;  // the same company, written by the seeder itself
    TempDatabase installed_;  // the schema alone, with its reference rows
    // Spelt as in the embedded schema, without SQLite's own tables and schema_version.
    QStringList tables_;

    // The company's rows of a table, beside the reference rows the install writes.
    int companyRows(const QString& table) {
        // The name is joined into the statement because SQL cannot bind a table name. A table with
        // 31 rows after seeding, 1 of them from the install, counts 30.
        return reference_.scalar("SELECT count(*) FROM " + table).toInt() -
               installed_.scalar("SELECT count(*) FROM " + table).toInt();
    }

    // The backend owns the session and the caller gets a bare pointer to it, valid only while the
    // returned backend lives. The answers are set before open(), in case connecting runs
    // statements. Calls and values are then cleared together, so that the n-th execute still pairs
    // with the n-th set of values.
    std::unique_ptr<Backend> scriptedServer(RecordingSession*& session, qint64 heldRows = 0) {
        auto owned = std::make_unique<RecordingSession>();
        session = owned.get();
        session->answer = installedServer(script_, heldRows);
        auto backend = makeOdbcBackend(serverSettings(), std::move(owned));
        backend->open();
        session->calls.clear();
        session->values.clear();
        return backend;
    }
    // In declaration order, which statementsOfTheLoad relies on to find a column's place among the
    // values sent.
    QStringList scratchColumns(const QString& table) {
        QStringList out;
        for (const auto& row : reference_.sql("SELECT name FROM pragma_table_info(?)", {table}).rows)
            out << row[0].toString().toLower();
        return out;
    }

  private slots:
    void initTestCase() {
        script_ = readServerScript();
        // A failure here makes Qt Test skip the other tests, which would have nothing to compare
        // with.
        QVERIFY2(!script_.columns.isEmpty(), "server/mssql/migrations/ (MOTOTAXI_SOURCE_DIR)");
        db::seedDemo(reference_.server(), smallCompany());
        for (const auto& row : reference_
                                   .sql("SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                                        "NOT LIKE 'sqlite_%' AND name <> 'schema_version'")
                                   .rows)
            tables_ << row[0].toString();
    }

    // The install writes the same reference rows on both: the copy leaves them out of what it sends.
    void serverFillsTheTablesTheEmbeddedSchemaFills() {
        // Compared both ways, so a table filled on one side only fails, whichever side it is.
        for (const QString& table : tables_) {
            const bool embedded = installed_.scalar("SELECT count(*) FROM " + table).toInt() > 0;
            QVERIFY2(script_.filled.contains(table.toLower()) == embedded, qPrintable(table));
        }
    }

    // The copy names the embedded file's columns: the server's tables must have the same.
    void serverTablesHaveTheEmbeddedColumns() {
        for (const QString& table : tables_) {
            // Checked before the lookup below, since operator[] would quietly add an empty entry
            // for a missing table.
            QVERIFY2(script_.columns.contains(table.toLower()), qPrintable(table + " is not on the server"));
            QStringList server = script_.columns[table.toLower()], embedded = scratchColumns(table);
            // Only the names have to agree; sorting sets aside the order, which differs when a
            // later step adds a column.
            server.sort();
            embedded.sort();
            QCOMPARE(server, embedded);
        }
    }

    void rowsPerStatementKeepsWithinTheLimits_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        // The figures follow the smaller of 1000 rows and 2000 parameters divided by the columns,
        // rounded down: 3 columns give 666 rows (1998 parameters), 48 give 41 (1968, where 42
        // would need 2016).
        QTest::newRow("one column") << 1 << 1000;
        QTest::newRow("two columns") << 2 << 1000;
        QTest::newRow("three columns") << 3 << 666;
        QTest::newRow("orders") << 16 << 125;
        QTest::newRow("couriers") << 48 << 41;
        // The division gives 0 here, yet a statement must carry at least one row.
        QTest::newRow("wider than a request") << 2500 << 1;
    }
    void rowsPerStatementKeepsWithinTheLimits() {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QCOMPARE(democopy::rowsPerStatement(columns, mssql::kInsertLimits), rows);
    }

    // Goes through the recorded calls once, tracking what is switched on or off at each point,
    // then compares the totals with the embedded files.
    void statementsOfTheLoad() {
        RecordingSession* session = nullptr;
        auto backend = scriptedServer(session);
        mssql::seedDemo(*backend, smallCompany());
        const QStringList& calls = session->calls;

        bool begun = false, committed = false;
        QString identityOn;
        QSet<QString> identityTurnedOn, unchecked, rechecked, triggersOff;
        QHash<QString, QVector<int>> batches;
        QHash<QString, QVector<QVariant>> firstValues;
        // execute is an index into session->values, which grows with "execute" calls but not with
        // "direct" ones, so the call index i cannot serve. firstRecheck starts past the last call
        // so that std::min can lower it.
        int execute = -1, lastInsert = -1, firstRecheck = int(calls.size());
        for (int i = 0; i < calls.size(); ++i) {
            const QString& call = calls[i];
            if (call.startsWith("execute ")) ++execute;
            QVERIFY2(call != "driver rollback", qPrintable(call));
            if (call == "driver begin") {
                QVERIFY(!begun);
                begun = true;
            } else if (call == "driver commit") {
                QVERIFY(begun && !committed);
                committed = true;
            } else if (call.startsWith("direct ALTER TABLE") && call.endsWith(" NOCHECK CONSTRAINT ALL")) {
                QVERIFY(begun);
                const QString t = tableOf(call, "ALTER TABLE dbo.");
                // A table's constraints must be off before its first batch, not merely at some
                // point of the load.
                QVERIFY2(!batches.contains(t), qPrintable(call));
                unchecked << t;
            } else if (call.startsWith("direct ALTER TABLE") && call.contains(" TRIGGER ALL")) {
                const QString t = tableOf(call, "ALTER TABLE dbo.");
                // The set holds the tables whose triggers are off at this moment; a call that
                // enables them takes the table out again.
                if (call.endsWith(" DISABLE TRIGGER ALL")) triggersOff << t;
                else triggersOff.remove(t);
            } else if (call.startsWith("direct SET IDENTITY_INSERT dbo.")) {
                const QString t = tableOf(call, "IDENTITY_INSERT dbo.");
                if (call.endsWith(" ON")) {
                    QVERIFY2(identityOn.isEmpty(), qPrintable(call));  // one table at a time
                    identityOn = t;
                    identityTurnedOn << t.toLower();
                } else {
                    // Fails too when OFF comes with nothing on, as identityOn is then empty.
                    QCOMPARE(identityOn, t);
                    identityOn.clear();
                }
            } else if (call.startsWith("execute INSERT INTO dbo.")) {
                const QString t = tableOf(call, "INSERT INTO dbo.");
                QVERIFY(begun && !committed);
                QVERIFY2(unchecked.contains(t), qPrintable(t));
                QVERIFY2(triggersOff.contains(t), qPrintable(t));  // counts copied, not counted again
                // SQL Server takes explicit keys for an identity column only while this is ON, and
                // refuses ON for a table without one. So it must name this table or nothing.
                QCOMPARE(identityOn, script_.identity.contains(t.toLower()) ? t : QString());
                const int parameters = int(call.count(u'?'));
                QCOMPARE(parameters, int(session->values[execute].size()));
                // Each value has its own mark, so 1968 marks over 48 columns are 41 rows.
                const int rows = parameters / int(scratchColumns(t).size());
                QVERIFY2(rows <= 1000 && parameters < 2100, qPrintable(t));
                if (!firstValues.contains(t)) firstValues[t] = session->values[execute];
                batches[t] << rows;
                lastInsert = i;
            } else if (call.endsWith(" WITH CHECK CHECK CONSTRAINT ALL")) {
                // WITH CHECK has the server verify the rows already loaded; a plain CHECK
                // CONSTRAINT would cover later changes only.
                rechecked << tableOf(call, "ALTER TABLE dbo.");
                firstRecheck = std::min(firstRecheck, i);
            }
        }
        QVERIFY(committed);
        QVERIFY2(triggersOff.isEmpty(), qPrintable(triggersOff.values().join(", ")));
        QCOMPARE(calls.last(), QString("driver commit"));
        QVERIFY(identityOn.isEmpty());
        // A row may refer to a table loaded after its own, so no key is checked until every table
        // is in.
        QVERIFY(lastInsert < firstRecheck);

        QSet<QString> loaded;
        for (const QString& t : tables_)
            if (companyRows(t) > 0) loaded << t;
        QVERIFY(loaded.contains("bairro"));  // beside the install's destination not given
        QCOMPARE(unchecked, loaded);
        QCOMPARE(rechecked, loaded);
        // Each table the demo fills with an identity column, and only those (the booked rides' and
        // the orders' changes tables stay empty in the demo company).
        QSet<QString> loadedIdentity;
        for (const QString& t : loaded)
            if (script_.identity.contains(t.toLower())) loadedIdentity << t.toLower();
        // Keeps the comparison below from passing on two empty sets.
        QVERIFY(loadedIdentity.contains("pedido"));
        QCOMPARE(identityTurnedOn, loadedIdentity);
        // Every row but the install's, in full statements but the last of each table.
        int split = 0;
        for (const QString& t : loaded) {
            const int n = companyRows(t);
            const int full = democopy::rowsPerStatement(int(scratchColumns(t).size()), mssql::kInsertLimits);
            // Parentheses, not braces: this is n / full copies of full, not a list of two numbers.
            // For 300 rows at 125 a statement it gives 125, 125, and the next line adds 50.
            QVector<int> expected(n / full, full);
            if (n % full) expected << n % full;
            QCOMPARE(batches.value(t), expected);
            split += expected.size() > 1;
        }
        // Makes sure the demo is large enough to put the splitting to the test, in three tables or
        // more.
        QVERIFY(split >= 3);

        // The first order as generated: its key, its amount exactly, its moment year/day/month.
        const QStringList columns = scratchColumns("pedido");
        // The first row takes up the first values of the first statement, so a column's position
        // is also its index here. value() gives an invalid variant for a column not found, instead
        // of reading out of range.
        const QVector<QVariant> sent = firstValues.value("pedido");
        const auto first =
            reference_.sql("SELECT id_pedido, VALOR, datacad FROM pedido ORDER BY id_pedido LIMIT 1");
        QCOMPARE(sent.value(int(columns.indexOf("id_pedido"))).toLongLong(), first.rows[0][0].toLongLong());
        QCOMPARE(sent.value(int(columns.indexOf("valor"))).typeId(), int(QMetaType::QString));
        QCOMPARE(sent.value(int(columns.indexOf("valor"))).toDouble(), first.rows[0][1].toDouble());
        // 2 March 2009 at 14:30 is sent as "2009/02/03 14:30:00".
        QCOMPARE(sent.value(int(columns.indexOf("datacad"))).toString(),
                 first.rows[0][2].toDateTime().toString("yyyy/dd/MM HH:mm:ss"));
    }

    void refusedWhenTheDatabaseHoldsData() {
        RecordingSession* session = nullptr;
        auto backend = scriptedServer(session, 3);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, mssql::seedDemo(*backend, smallCompany()));
        QCOMPARE(session->calls.size(), 1);  // the question only: nothing begun, altered or written
        QVERIFY(session->calls[0].contains("count(*) FROM dbo.usuario"));
    }

    // The first column is the start of the statement to refuse; the second is the table whose
    // IDENTITY_INSERT is on at that moment, empty when there is none.
    void failureMidwayRollsBack_data() {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("identityLeftOn");
        QTest::newRow("orders") << "INSERT INTO dbo.pedido"
                                << "pedido";
        // The parenthesis ends the name, so tables whose names merely begin with tb_motoqueiro are
        // not refused.
        QTest::newRow("courier without identity") << "INSERT INTO dbo.tb_motoqueiro ("
                                                  << "";
        QTest::newRow("keys checked at the end") << "ALTER TABLE dbo.cliente WITH CHECK"
                                                 << "";
    }
    void failureMidwayRollsBack() {
        QFETCH(QString, failing);
        QFETCH(QString, identityLeftOn);
        RecordingSession* session = nullptr;
        auto backend = scriptedServer(session);
        // Set once the connection is open, so that only statements of the load can be refused.
        session->refuse = failing;
        try {
            mssql::seedDemo(*backend, smallCompany());
            QFAIL("the load went on after a refused statement");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.databaseText(), QString("refused by the driver"));
        }
        const QStringList& calls = session->calls;
        QVERIFY(!calls.contains("driver commit"));
        QCOMPARE(calls.count("driver rollback"), 1);
        const qsizetype rollback = calls.indexOf("driver rollback");
        // The session records a call before refusing it, so the refused statement stands right
        // before the rollback: nothing else was tried in between.
        QVERIFY2(calls[rollback - 1].contains(failing), qPrintable(calls[rollback - 1]));
        const QStringList after = calls.mid(rollback + 1);
        // A rollback undoes the ALTER TABLE statements, so constraints and triggers need no call
        // of their own. IDENTITY_INSERT is a setting of the session that outlives the transaction,
        // and has to be turned off explicitly.
        QCOMPARE(after, identityLeftOn.isEmpty()
                            ? QStringList()
                            : QStringList{"direct SET IDENTITY_INSERT dbo." + identityLeftOn + " OFF"});
    }
};

MOTOTAXI_TEST(MssqlDemoTest)
#include "test_mssql_demo.moc"
