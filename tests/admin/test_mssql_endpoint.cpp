// mototaxi-admin server install, server check and demo on SQL Server, through the real driver
// against our TDS endpoint: every script, session setting and SET IDENTITY_INSERT goes as a plain
// batch; check asks each catalogue object inside a transaction it rolls back.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "db/Catalogue.h"
#include "tests/support/TdsEndpoint.h"
#include "tests/support/TestRegistry.h"
#include "tools/admin/Cli.h"
#include "tools/admin/ServerInstall.h"

namespace {

struct Office {
    TdsEndpoint server;
    QTemporaryDir dir;
    QString ini;
    Office() {
        ini = dir.filePath("mssql.ini");
        QFile f(ini);
        if (f.open(QIODevice::WriteOnly)) f.write(server.settingsText().toUtf8());
    }
    QVector<TdsRequest> batches() const {
        QVector<TdsRequest> out;
        for (const TdsRequest& r : server.requests())
            if (r.kind == TdsRequest::Batch) out << r;
        return out;
    }
    // Server cursors other than Qt's own first statement of a connection.
    QStringList cursors() const {
        QStringList out;
        for (const TdsRequest& r : server.requests())
            if (r.procedure.startsWith(QLatin1String("sp_cursor")) && r.sql != QLatin1String("SET QUOTED_IDENTIFIER ON"))
                out << r.sql;
        return out;
    }
};

TdsType wireType(db::ColumnType t) {
    switch (t) {
        case db::ColumnType::Integer: return TdsType::Int;
        case db::ColumnType::Money: return TdsType::Money;
        case db::ColumnType::Float: return TdsType::Float;
        case db::ColumnType::Bool: return TdsType::Bit;
        case db::ColumnType::DateTime: return TdsType::DateTime;
        default: return TdsType::NVarChar;
    }
}

QStringList allInstallBatches() {
    QStringList out;
    for (const char* folder : {":/server/mssql/migrations", ":/server/mssql/objects"}) {
        const QDir d(QString::fromLatin1(folder));
        for (const QString& name : d.entryList({"*.sql"}, QDir::Files, QDir::Name))
            out << admin::scriptBatches(d.filePath(name));
    }
    return out;
}

}  // namespace

class MssqlEndpointTest : public QObject {
    Q_OBJECT

  private slots:
    void installSendsEveryScriptAsAPlainBatch() {
        Office office;
        QCOMPARE(admin::cmdServer({"install", office.ini}), 0);
        QStringList sent;
        for (const TdsRequest& r : office.batches()) sent << r.sql;
        const QStringList scripts = allInstallBatches();
        QVERIFY(scripts.size() > 20);
        // In their order, each once, after the session settings of the database's connection.
        int at = -1;
        for (const QString& script : scripts) {
            const int found = int(sent.indexOf(script, at + 1));
            QVERIFY2(found > at, qPrintable(script.left(200)));
            at = found;
        }
        QCOMPARE(office.cursors(), QStringList());
        QVERIFY(sent.contains("SET DATEFORMAT ydm"));
        // Each step with its schema_version row, inside a transaction of its own.
        for (const TdsRequest& r : office.server.requests())
            if (r.sql.contains(QLatin1String("INSERT INTO dbo.schema_version"))) QVERIFY(r.inTransaction);
    }

    void checkAsksEveryObjectAndFindsItAsDeclared() {
        Office office;
        office.server.setScript([](const TdsRequest& r) -> std::optional<TdsReply> {
            for (const db::ServerObject& o : db::catalogue()) {
                const bool asked = o.isView() ? r.sql.startsWith("select * from " + o.name + " where 1 = 0")
                                              : r.sql.startsWith("exec " + o.name + " ") ||
                                                    r.sql == "exec " + o.name;
                if (!asked || o.columns.isEmpty()) continue;
                QVector<TdsColumn> columns;
                for (const db::ResultColumn& c : o.columns) columns << TdsColumn{c.name, wireType(c.type)};
                return TdsReply::rows(columns, {});
            }
            return std::nullopt;
        });
        QCOMPARE(admin::cmdServer({"check", office.ini}), 0);
        int asked = 0;
        for (const TdsRequest& r : office.server.requests())
            if (r.kind == TdsRequest::Rpc && r.procedure != QLatin1String("sp_unprepare") &&
                !r.sql.startsWith(QLatin1String("SET "))) {
                QVERIFY2(r.inTransaction, qPrintable(r.sql));
                ++asked;
            }
        QCOMPARE(asked, int(db::catalogue().size()));
        QCOMPARE(office.cursors(), QStringList());
    }

    void demoSetsIdentityInsertAsPlainBatches() {
        Office office;
        office.server.setScript([](const TdsRequest& r) -> std::optional<TdsReply> {
            if (r.sql.contains(QLatin1String("sys.identity_columns")))
                return TdsReply::rows({{"name", TdsType::NVarChar}},
                                      {{QString("bairro")}, {QString("cliente")}, {QString("pedido")}});
            return std::nullopt;
        });
        QCOMPARE(admin::cmdDemo({office.ini, "--customers", "20", "--orders", "40", "--days", "2", "--streets",
                                 "10", "--seed", "3", "--admin-password", "chefe", "--operator-password", "mesa"}),
                 0);
        const QVector<TdsRequest> all = office.server.requests();
        for (const QString table : {"bairro", "cliente", "pedido"}) {
            int on = -1, off = -1, firstInsert = -1, lastInsert = -1;
            for (int i = 0; i < all.size(); ++i) {
                const TdsRequest& r = all[i];
                if (r.sql == "SET IDENTITY_INSERT dbo." + table + " ON") {
                    QCOMPARE(r.kind, TdsRequest::Batch);
                    on = i;
                } else if (r.sql == "SET IDENTITY_INSERT dbo." + table + " OFF") {
                    QCOMPARE(r.kind, TdsRequest::Batch);
                    off = i;
                } else if (r.procedure == QLatin1String("sp_prepexec") &&
                           r.sql.startsWith("INSERT INTO dbo." + table + " ", Qt::CaseInsensitive)) {
                    if (firstInsert < 0) firstInsert = i;
                    lastInsert = i;
                    QVERIFY(r.inTransaction);
                }
            }
            QVERIFY2(on >= 0 && on < firstInsert && lastInsert < off, qPrintable(table));
        }
        QCOMPARE(office.cursors(), QStringList());
        QVERIFY(office.server.described().contains("commit"));
    }
};

MOTOTAXI_TEST(MssqlEndpointTest)
#include "test_mssql_endpoint.moc"
