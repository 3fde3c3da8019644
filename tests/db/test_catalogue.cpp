// The catalogue is the one declaration of the server's objects: every procedure in it has a
// stand-in, and the stand-ins answer with its columns.
#include <QSet>
#include <QTest>

#include "db/Catalogue.h"
#include "db/Procedures.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"

class CatalogueTest : public QObject {
    Q_OBJECT

  private slots:
    void everyProcedureHasItsStandIn() {
        QCOMPARE(db::ProcedureRegistry::instance().missing(), QStringList());
    }

    void namesAreUniqueIgnoringCase() {
        QSet<QString> seen;
        for (const db::ServerObject& o : db::catalogue()) {
            QVERIFY2(!seen.contains(o.name.toUpper()), qPrintable(o.name));
            seen.insert(o.name.toUpper());
            // Compares addresses: the lookup must return the catalogue's own entry, not a copy.
            QCOMPARE(db::findServerObject(o.name.toLower()), &o);
        }
        QCOMPARE(db::findServerObject("no_such_object"), nullptr);
    }

    void absentCouriersComeWithTheCourierTable() {
        TempDatabase t;
        // WHERE 0 selects no rows but still yields the column names and types.
        const db::ResultSet table = t.sql("SELECT * FROM tb_motoqueiro WHERE 0");
        const db::ResultSet absent = t.server().run("exec PRC_MOTOQUEIRO_AUSENTE :turno", {5});
        QCOMPARE(absent.columns.size(), table.columns.size());
        for (int i = 0; i < table.columns.size(); ++i) {
            QCOMPARE(absent.columns[i].name, table.columns[i].name);
            QCOMPARE(absent.columns[i].type, table.columns[i].type);
        }
    }
};

MOTOTAXI_TEST(CatalogueTest)
#include "test_catalogue.moc"
