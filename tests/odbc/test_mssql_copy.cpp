// mototaxi-admin copy with SQL Server on either side, over a scripted driver whose answers come
// from an embedded file holding the same company: into the server (the reference rows replaced,
// committed only when the server's figures match, rolled back when they do not) and out of it
// (every table read in pages, the file then as the server's company).
#include <QRegularExpression>
#include <QTest>

#include "data/CompanyCopy.h"
#include "data/Errors.h"
#include "data/MssqlDemo.h"
#include "db/DemoData.h"
#include "tests/odbc/ScriptedSession.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"

namespace {

db::DemoOptions company() {
    db::DemoOptions o;
    o.customers = 60;
    o.orders = 11000;
    o.days = 6;
    o.streets = 50;
    o.seed = 3;
    o.now = QDateTime(QDate(2009, 3, 2), QTime(14, 30));
    o.passwordHasher = [](const QString& typed) { return "verifier of " + typed; };
    return o;
}

ScriptedResult one(const QVariant& v) {
    return {{{"", SQL_VARCHAR}}, {{v}}, -1};
}

// A server holding what `file` holds: its figures, its rows in pages; empty for the emptiness
// question when `empty`. `extraOrders` is added to the orders it counts.
std::function<QVector<ScriptedResult>(const QString&)> serverLike(TempDatabase& file,
                                                                  RecordingSession*& session, bool empty,
                                                                  int extraOrders = 0) {
    return [&file, &session, empty, extraOrders](const QString& sql) -> QVector<ScriptedResult> {
        if (sql.startsWith("SELECT CASE WHEN")) return {one(empty ? 0 : 1)};  // does it hold data?
        if (sql.contains("sys.identity_columns")) {
            ScriptedResult names{{{"name", SQL_VARCHAR}}, {}, -1};
            for (const auto& row : file.sql("SELECT name FROM sqlite_sequence").rows)
                names.rows.push_back({row[0]});
            return {names};
        }
        QString local = QString(sql).remove("dbo.");
        if (local.startsWith("SELECT count(*)") || local.startsWith("SELECT sum(")) {
            QVariant v = file.sql(local).rows.value(0).value(0);
            if (local == "SELECT count(*) FROM pedido") v = v.toLongLong() + extraOrders;
            return {one(v)};
        }
        static const QRegularExpression page(R"(^SELECT TOP (\d+) (.*) ORDER BY (\w+)$)");
        const auto m = page.match(local);
        if (m.hasMatch()) {
            QString text =
                "SELECT " + m.captured(2) + " ORDER BY " + m.captured(3) + " LIMIT " + m.captured(1);
            const auto rs = file.sql(text.replace("?", "?1"), session->values.last());
            ScriptedResult out;
            for (const auto& c : rs.columns) out.columns.push_back({c.name, SQL_VARCHAR});
            for (const auto& row : rs.rows) out.rows.push_back(row);
            return {out};
        }
        return {{{}, {}, 1}};
    };
}

}  // namespace

class MssqlCopyTest : public QObject {
    Q_OBJECT
    TempDatabase company_;

    std::unique_ptr<Backend> scripted(RecordingSession*& session) {
        auto owned = std::make_unique<RecordingSession>();
        session = owned.get();
        auto backend = makeOdbcBackend(serverSettings(), std::move(owned));
        backend->open();
        session->calls.clear();
        session->values.clear();
        return backend;
    }

  private slots:
    void initTestCase() { db::seedDemo(company_.server(), company()); }

    void intoTheServer_data() {
        QTest::addColumn<int>("extraOrders");
        QTest::newRow("figures match") << 0;
        QTest::newRow("an order more on the server") << 1;
    }
    void intoTheServer() {
        QFETCH(int, extraOrders);
        RecordingSession* session = nullptr;
        auto backend = scripted(session);
        session->answer = serverLike(company_, session, true, extraOrders);
        auto source = companycopy::fileSource(company_.file());
        auto target = mssql::insertTarget(*backend);
        const companycopy::Report report = companycopy::copyCompany(*source, *target);
        const QStringList& calls = session->calls;
        QCOMPARE(calls.contains("driver commit"), extraOrders == 0);
        QCOMPARE(calls.count("driver rollback"), extraOrders == 0 ? 0 : 1);
        QCOMPARE(report.mismatches.isEmpty(), extraOrders == 0);
        // The install's reference rows go before the source's come in.
        const qsizetype cleared = calls.indexOf("execute DELETE FROM dbo.tb_status_radio");
        const qsizetype loaded =
            calls.indexOf(QRegularExpression("execute INSERT INTO dbo\\.tb_status_radio .*"));
        QVERIFY2(cleared > 0 && loaded > cleared,
                 qPrintable(calls.filter("tb_status_radio").join("\n").left(600)));
        QCOMPARE(calls.filter(QRegularExpression("^execute INSERT INTO dbo\\.pedido ")).size(),
                 (11000 + 116) / 117);  // 17 columns: 117 rows a statement
        if (extraOrders)
            QCOMPARE(report.mismatches, QStringList{"pedido: 11000 rows on the source, 11001 on the target"});
    }

    void refusedWhenTheServerHoldsData() {
        RecordingSession* session = nullptr;
        auto backend = scripted(session);
        session->answer = serverLike(company_, session, false);
        auto source = companycopy::fileSource(company_.file());
        auto target = mssql::insertTarget(*backend);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, companycopy::copyCompany(*source, *target));
        QVERIFY(!session->calls.contains("driver begin"));
        QVERIFY(session->calls.filter("INSERT").isEmpty());
    }

    void outOfTheServer() {
        RecordingSession* session = nullptr;
        auto backend = scripted(session);
        session->answer = serverLike(company_, session, true);
        TempDatabase copy;
        {
            auto source = companycopy::serverSource(*backend);
            auto target = companycopy::fileTarget(copy.file());
            QVERIFY(companycopy::copyCompany(*source, *target).mismatches.isEmpty());
        }
        // The orders in three pages, each after the last key of the one before.
        QCOMPARE(
            session->calls.filter(QRegularExpression("^execute SELECT TOP 5000 .* FROM dbo\\.pedido\\b")).size(),
            3);
        for (const char* check : {"SELECT count(*), sum(VALOR), max(datacad), max(solicitante) FROM pedido",
                                  "SELECT count(*), group_concat(NOME, '|') FROM cliente",
                                  "SELECT count(*), sum(chamadas) FROM tb_chamadas_telefone"})
            QCOMPARE(copy.sql(check).rows[0].toVector(), company_.sql(check).rows[0].toVector());
    }
};

MOTOTAXI_TEST(MssqlCopyTest)
#include "test_mssql_copy.moc"
