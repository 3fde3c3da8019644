// The SQL Server scripts hold every catalogue object with the catalogue's parameters and result
// columns: parameters from each procedure's header, columns from the select after "-- result"
// (for views, the view's select), compared by name and order.
#include <QDir>
#include <QRegularExpression>
#include <QTest>

#include "db/Catalogue.h"
#include "tests/support/TestRegistry.h"

namespace {

struct ScriptObject {
    QStringList params;  // "@name type"
    QStringList columns;
    bool writes = false;
};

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
    static const QRegularExpression start(R"(\bSELECT\s+(?:TOP\s*\(\s*\d+\s*\)\s*)?)",
                                          QRegularExpression::CaseInsensitiveOption);
    const auto m = start.match(text, from);
    QStringList items;
    QString cur;
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = m.capturedEnd(); i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\'') quoted = !quoted;
        if (!quoted) {
            if (c == u'(') ++depth;
            if (c == u')') --depth;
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
    items << cur;
    static const QRegularExpression last(R"(([\w\[\]ÇçãõáéíóúÁÉÍÓÚâêôÂÊÔ]+)\s*$)");
    QStringList names;
    for (const QString& item : items)
        names << last.match(item.trimmed()).captured(1).remove(u'[').remove(u']');
    return names;
}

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
        ScriptObject& o = out[m.captured(1).toUpper()];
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
        const qsizetype result = body.indexOf("-- result");
        if (result >= 0) o.columns = selectNames(body, result);
        o.writes = body.contains(QRegularExpression(R"(\b(INSERT INTO|UPDATE|DELETE FROM) dbo\.)"));
    }
    return out;
}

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

}  // namespace

class TsqlScriptsTest : public QObject {
    Q_OBJECT

  private slots:
    void everyObjectIsInTheScriptsAsDeclared() {
        const QHash<QString, ScriptObject> scripts = parseScripts(scriptsText());
        QVERIFY2(!scripts.isEmpty(), "no scripts under server/mssql/objects (MOTOTAXI_SOURCE_DIR)");
        for (const db::ServerObject& o : db::catalogue()) {
            QVERIFY2(scripts.contains(o.name.toUpper()), qPrintable(o.name + " is missing"));
            const ScriptObject& s = scripts[o.name.toUpper()];
            QStringList params, columns;
            for (const auto& p : o.params) {
                const QString cls = sqlTypeClass(p.type);
                params << p.name.toUpper() + " " + cls;
            }
            QStringList scriptParams;
            for (QString p : s.params) {
                static const QRegularExpression textTypes(R"( (n?var)?char$)");
                p.replace(textTypes, " text");
                scriptParams << p;
            }
            QCOMPARE(scriptParams, params);
            for (const auto& c : o.columns) columns << c.name.toUpper();
            QStringList scriptColumns;
            for (const QString& c : s.columns) scriptColumns << c.toUpper();
            QCOMPARE(scriptColumns, columns);
            if (!o.isView()) QCOMPARE(s.writes, o.writes);
        }
    }

    // Every procedure is granted to its level's role, every view readable by level 1; the seat
    // role of a shared login is a member of level 3.
    void theRolesReachEveryObjectAtItsLevel() {
        QFile f(qEnvironmentVariable("MOTOTAXI_SOURCE_DIR") + "/server/mssql/objects/90_role.sql");
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString role = QString::fromUtf8(f.readAll());
        for (const db::ServerObject& o : db::catalogue()) {
            const QString grant = QString("GRANT %1 ON dbo.%2 TO mototaxi_nivel%3;")
                                      .arg(o.isView() ? "SELECT" : "EXECUTE", o.name)
                                      .arg(o.level);
            QVERIFY2(role.contains(grant), qPrintable(grant));
            QVERIFY2(!role.contains(QString(" ON dbo.%1 TO mototaxi_nivel%2;").arg(o.name).arg(o.level == 3 ? 1 : 3)),
                     qPrintable(o.name + " granted at the other level too"));
        }
        QVERIFY(role.contains("ALTER ROLE mototaxi_nivel3 ADD MEMBER mototaxi_operador;"));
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
