// The SQL Server scripts hold every catalogue object with the catalogue's parameters and result
// columns: parameters from each procedure's header, columns from the select after "-- result"
// (for views, the view's select), compared by name and order.
#include <QDir>
#include <QRegularExpression>
#include <QTest>

#include "db/Catalogue.h"
#include "tests/support/TestRegistry.h"

namespace {

// Reads the SQL scripts as text, with no server, and holds them to db::catalogue(). scriptsText
// joins the object scripts, and parseScripts cuts them by regular expression into ScriptObject
// entries keyed by upper-case name, with selectNames working out the result columns. Further tests
// search the same text or the migration and role files for how times are stamped, the order of
// locks and the grants. The files are found through MOTOTAXI_SOURCE_DIR, so it must be set.
struct ScriptObject {
    QStringList params;  // "@name type"
    // Output names in select order; stays empty for a procedure with no "-- result" mark.
    QStringList columns;
    bool writes = false;
};

// Joins the scripts in name order. The GO added after each file closes its last batch even when
// the file does not, and parseScripts needs that line to find where a procedure ends. A missing
// folder gives an empty text, which the first test reports.
QString scriptsText() {
    QString all;
    const QDir dir(qEnvironmentVariable("MOTOTAXI_SOURCE_DIR") + "/server/mssql/objects");
    for (const QString& n : dir.entryList({"*.sql"}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(n));
        if (f.open(QIODevice::ReadOnly)) all += QString::fromUtf8(f.readAll()) + "\nGO\n";
    }
    return all;
}

// The select list of the statement starting at `from`, split at top-level commas, each item's
// output name: "x AS name", "[name]", or the column itself.
QStringList selectNames(const QString& text, qsizetype from) {
    // Takes an optional TOP (n) along with SELECT, so the count does not become part of the first
    // item.
    static const QRegularExpression start(R"(\bSELECT\s+(?:TOP\s*\(\s*\d+\s*\)\s*)?)",
                                          QRegularExpression::CaseInsensitiveOption);
    const auto m = start.match(text, from);
    QStringList items;
    QString cur;
    int depth = 0;
    bool quoted = false;
    // Walks the list one character at a time, because commas and FROM count only outside
    // parentheses and quotes. "SELECT TOP (5) a.x, COUNT(*) AS n FROM t" gives the items "a.x" and
    // "COUNT(*) AS n", and so the names x and n.
    for (qsizetype i = m.capturedEnd(); i < text.size(); ++i) {
        const QChar c = text[i];
        // A doubled quote inside a literal flips the flag twice and leaves it as it was.
        if (c == u'\'') quoted = !quoted;
        if (!quoted) {
            if (c == u'(') ++depth;
            if (c == u')') --depth;
            // The depth test lets a subquery in the list keep its own FROM; only the outer one
            // ends the list.
            if (depth == 0 && text.mid(i, 6).compare("\nFROM ", Qt::CaseInsensitive) == 0) break;
            if (depth == 0 && (text.mid(i, 5).compare(" FROM", Qt::CaseInsensitive) == 0 || c == u';')) break;
            if (depth == 0 && c == u',') {
                items << cur;
                cur.clear();
                continue;
            }
        }
        cur += c;
    }
    // No comma follows the last item, so it is added once the loop has stopped.
    items << cur;
    // Takes the last word of the item, which is the alias if there is one and otherwise the column
    // after its dot. The accented letters are listed because \w matches only ASCII here.
    static const QRegularExpression last(R"(([\w\[\]ÇçãõáéíóúÁÉÍÓÚâêôÂÊÔ]+)\s*$)");
    QStringList names;
    for (const QString& item : items)
        names << last.match(item.trimmed()).captured(1).remove(u'[').remove(u']');
    return names;
}

// Views are read first, then procedures, into one table. The patterns depend on the scripts'
// layout: a view's header line ends in AS, and a procedure has its name, its indented parameters
// and its AS on separate lines. An object written otherwise is not found and the catalogue test
// calls it missing.
QHash<QString, ScriptObject> parseScripts(const QString& text) {
    QHash<QString, ScriptObject> out;
    static const QRegularExpression view(
        R"(^CREATE VIEW dbo\.(\w+) AS\s*$)",
        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    for (auto it = view.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out[m.captured(1).toUpper()].columns = selectNames(text, m.capturedEnd());
    }
    static const QRegularExpression proc(
        R"(^ALTER PROCEDURE dbo\.(\w+)\s*\n((?:\s+@.*\n)*)AS\s*\n)",
        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    for (auto it = proc.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        // Indexing creates the entry, so a procedure with neither parameters nor a result is still
        // recorded. The reference stays good because nothing else is inserted before the next turn
        // of the loop.
        ScriptObject& o = out[m.captured(1).toUpper()];
        // Keeps the name and the bare type word: "@anome varchar(70) = NULL," becomes "@ANOME
        // varchar". The NULL default is part of the pattern, so a parameter without one is not
        // collected as its own entry and the comparison with the catalogue fails.
        static const QRegularExpression param(
            R"(^\s*(@\w+)\s+(\w+)[^=]*=\s*NULL,?\s*$)",
            QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
        for (auto p = param.globalMatch(m.captured(2)); p.hasNext();) {
            const auto pm = p.next();
            o.params << pm.captured(1).toUpper() + " " + pm.captured(2).toLower();
        }
        const qsizetype end = text.indexOf(
            QRegularExpression(R"(^GO\s*$)", QRegularExpression::MultilineOption), m.capturedEnd());
        const QString body = text.mid(m.capturedEnd(), end - m.capturedEnd());
        // The mark singles out the select whose rows the caller receives; selects before it in the
        // body are passed over.
        const qsizetype result = body.indexOf("-- result");
        if (result >= 0) o.columns = selectNames(body, result);
        // Only writes to a dbo. table count. Filling a table variable or a temporary table does
        // not make a procedure a writing one.
        o.writes = body.contains(QRegularExpression(R"(\b(INSERT INTO|UPDATE|DELETE FROM) dbo\.)"));
    }
    return out;
}

// The one T-SQL word a parameter of each catalogue type must be declared with. Types not listed
// fall to "text", the word the test also puts in place of char, varchar and nvarchar.
QString sqlTypeClass(db::ColumnType t) {
    switch (t) {
        case db::ColumnType::Integer:
            return "int";
        case db::ColumnType::Bool:
            return "bit";
        case db::ColumnType::Money:
            return "money";
        case db::ColumnType::DateTime:
            return "datetime";
        default:
            return "text";
    }
}

// Joins a folder's scripts as scriptsText does, leaving out the file named in except.
QString readFolder(const QString& folder, const QString& except = {}) {
    QString all;
    const QDir dir(qEnvironmentVariable("MOTOTAXI_SOURCE_DIR") + "/server/mssql/" + folder);
    for (const QString& n : dir.entryList({"*.sql"}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(n));
        if (n != except && f.open(QIODevice::ReadOnly)) all += QString::fromUtf8(f.readAll()) + "\nGO\n";
    }
    return all;
}

}  // namespace

class TsqlScriptsTest : public QObject {
    Q_OBJECT

  private slots:
    void everyObjectIsInTheScriptsAsDeclared() {
        const QHash<QString, ScriptObject> scripts = parseScripts(scriptsText());
        QVERIFY2(!scripts.isEmpty(), "no scripts under server/mssql/objects (MOTOTAXI_SOURCE_DIR)");
        for (const db::ServerObject& o : db::catalogue()) {
            // Checked before the lookup, because indexing a const QHash with an absent key gives
            // an empty entry and the failure would then blame the parameters.
            QVERIFY2(scripts.contains(o.name.toUpper()), qPrintable(o.name + " is missing"));
            const ScriptObject& s = scripts[o.name.toUpper()];
            QStringList params, columns;
            for (const auto& p : o.params) {
                const QString cls = sqlTypeClass(p.type);
                params << p.name.toUpper() + " " + cls;
            }
            QStringList scriptParams;
            for (QString p : s.params) {
                // Lengths were dropped while parsing, so only the type word is left to fold:
                // "@ANOME varchar" becomes "@ANOME text", while "@ABAIRRO int" stays.
                static const QRegularExpression textTypes(R"( (n?var)?char$)");
                p.replace(textTypes, " text");
                scriptParams << p;
            }
            QCOMPARE(scriptParams, params);
            for (const auto& c : o.columns) columns << c.name.toUpper();
            QStringList scriptColumns;
            for (const QString& c : s.columns) scriptColumns << c.toUpper();
            QCOMPARE(scriptColumns, columns);
            // The parser sets writes for procedures only, so views are left out.
            if (!o.isView()) QCOMPARE(s.writes, o.writes);
        }
    }

    // GETDATE() carries milliseconds, the periods end at 23:59:59: what the procedures stamp is
    // cut to the second, and what they compare with today is a date.
    void proceduresStampWholeSeconds() {
        QString text = scriptsText();
        // Counted before anything is removed; without this, an empty text would pass the test
        // below.
        const qsizetype all = text.count("GETDATE()", Qt::CaseInsensitive);
        QVERIFY(all > 0);
        // Style 120 in 19 characters stops at the seconds, so 10:15:30.457 is stamped as 10:15:30.
        // Both accepted forms are taken out, and any GETDATE() still left is one used bare.
        text.remove("CONVERT(datetime, CONVERT(char(19), GETDATE(), 120), 120)", Qt::CaseInsensitive);
        text.remove("CAST(GETDATE() AS date)", Qt::CaseInsensitive);
        static const QRegularExpression bare(R"([^\n]*GETDATE\(\)[^\n]*)",
                                             QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(!text.contains(bare), qPrintable(bare.match(text).captured()));
    }

    // Every column an earlier step stamps with GETDATE() by default is one step 10 gives a default
    // of whole seconds and whose stamps it cuts.
    void everyStampedColumnIsCutToTheSecond() {
        const QString earlier = readFolder("migrations", "010_segundos_e_bairros.sql");
        // Subtracts the other scripts as one block, which leaves step 10 alone only while it sorts
        // last in the folder. With a later file the block would no longer be contiguous, nothing
        // would be removed, and step10 would hold every script.
        const QString step10 = readFolder("migrations").remove(earlier);
        QVERIFY(step10.contains("CONVERT(datetime, CONVERT(char(19), GETDATE(), 120), 120)"));
        static const QRegularExpression table(R"(CREATE TABLE dbo\.(\w+)\s*\(([^;]*?)\n\);)");
        static const QRegularExpression stamped(
            R"(^\s*(\w+)\s+datetime\b[^\n]*DEFAULT \(GETDATE\(\)\))",
            QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
        int columns = 0;
        for (auto t = table.globalMatch(earlier); t.hasNext();) {
            const auto tm = t.next();
            for (auto c = stamped.globalMatch(tm.captured(2)); c.hasNext();) {
                // Builds the pair as step 10 must list it. The search minds letter case, so table
                // and column have to be spelt there as in CREATE TABLE.
                const QString pair = QString("(N'%1', N'%2')").arg(tm.captured(1), c.next().captured(1));
                ++columns;
                QVERIFY2(step10.contains(pair), qPrintable(pair));
            }
        }
        // A floor on the count, so the test cannot pass because its patterns stopped matching the
        // scripts.
        QVERIFY(columns >= 8);
    }

    // The procedures that write a rental lock its rows in one order, the courier's, the radio's,
    // the rentals': a table is first locked (a read WITH (UPDLOCK ...), an update or an insert)
    // only after those before it. Renting and returning one radio at once then queue, instead
    // of each holding what the other waits for.
    void rentalsLockInOneOrder_data() {
        QTest::addColumn<QString>("procedure");
        for (const char* name : {"pri_locacao", "pri_devolucao"}) QTest::newRow(name) << name;
    }
    void rentalsLockInOneOrder() {
        QFETCH(QString, procedure);
        const QStringList order{"TB_MOTOQUEIRO", "TB_RADIO", "TB_LOCACAO_RADIO"};
        const QString text = scriptsText();
        // The line break after the name keeps a longer name with the same beginning from matching.
        const qsizetype from = text.indexOf("ALTER PROCEDURE dbo." + procedure + "\n");
        QVERIFY(from >= 0);
        const QString body = text.mid(
            from,
            text.indexOf(QRegularExpression(R"(^GO\s*$)", QRegularExpression::MultilineOption), from) - from);
        static const QRegularExpression locks(
            R"(\bFROM dbo\.(\w+)(?:\s+\w+)?\s+WITH \(UPDLOCK|\bUPDATE dbo\.(\w+)|\bINSERT INTO dbo\.(\w+))",
            QRegularExpression::CaseInsensitiveOption);
        QStringList taken;
        for (auto it = locks.globalMatch(body); it.hasNext();) {
            const auto m = it.next();
            // Only one of the three alternatives captures in a match, so joining the groups gives
            // that table's name.
            const QString table = (m.captured(1) + m.captured(2) + m.captured(3)).toUpper();
            // Only the first lock on a table is kept, since a later statement on it asks for
            // nothing new in the order. Tables outside the three are ignored.
            if (order.contains(table) && !taken.contains(table)) taken << table;
        }
        QVERIFY2(taken.size() >= 2, qPrintable(taken.join(", ")));
        // Comparing neighbours is enough: if each index is above the one before it, the whole list
        // is in order.
        for (int i = 1; i < taken.size(); ++i)
            QVERIFY2(order.indexOf(taken[i - 1]) < order.indexOf(taken[i]), qPrintable(taken.join(", ")));
    }

    // Every procedure is granted to its level's role, every view readable by level 1; the seat
    // role of a shared login is a member of level 3.
    void theRolesReachEveryObjectAtItsLevel() {
        QFile f(qEnvironmentVariable("MOTOTAXI_SOURCE_DIR") + "/server/mssql/objects/90_role.sql");
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString role = QString::fromUtf8(f.readAll());
        for (const db::ServerObject& o : db::catalogue()) {
            // The two texts are filled in together and the level after them, giving for a level 3
            // procedure X "GRANT EXECUTE ON dbo.X TO mototaxi_nivel3;".
            const QString grant = QString("GRANT %1 ON dbo.%2 TO mototaxi_nivel%3;")
                                      .arg(o.isView() ? "SELECT" : "EXECUTE", o.name)
                                      .arg(o.level);
            QVERIFY2(role.contains(grant), qPrintable(grant));
            QVERIFY2(!role.contains(QString(" ON dbo.%1 TO mototaxi_nivel%2;").arg(o.name).arg(o.level == 3 ? 1 : 3)),
                     qPrintable(o.name + " granted at the other level too"));
        }
        QVERIFY(role.contains("ALTER ROLE mototaxi_nivel3 ADD MEMBER mototaxi_operador;"));
        // Level 3 is a member of level 1 and so inherits its grants, which is why no object needs
        // granting to both.
        QVERIFY(role.contains("ALTER ROLE mototaxi_nivel1 ADD MEMBER mototaxi_nivel3;"));
    }

    // The PostgreSQL roles take back from level 1 exactly the catalogue's level-3 procedures.
    void thePostgresLevelThreeListIsTheCatalogues() {
        QFile f(qEnvironmentVariable("MOTOTAXI_SOURCE_DIR") + "/server/postgresql/objects/90_roles.sql");
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        const qsizetype from = text.indexOf("-- level 3 --"), to = text.indexOf("-- end level 3 --");
        QVERIFY(from > 0 && to > from);
        QStringList listed;
        static const QRegularExpression name(R"('(\w+)')");
        for (auto it = name.globalMatch(text.mid(from, to - from)); it.hasNext();) listed << it.next().captured(1);
        // PostgreSQL folds unquoted names to lower case, so the catalogue's names are lowered to
        // match the list. Both lists are then sorted, as their order means nothing, while a
        // missing, extra or repeated name still fails.
        QStringList declared;
        for (const db::ServerObject& o : db::catalogue())
            if (o.level == 3) declared << o.name.toLower();
        listed.sort();
        declared.sort();
        QCOMPARE(listed, declared);
    }
};

MOTOTAXI_TEST(TsqlScriptsTest)
#include "test_tsql_scripts.moc"
