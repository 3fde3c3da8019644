#include "data/MssqlDemo.h"

#include <QSet>
#include <utility>

#include "data/Connection.h"

namespace mssql {
namespace {

class InsertTarget : public democopy::Target {
  public:
    explicit InsertTarget(Backend& server) : server_(server) {}

    QString scalar(const QString& sql) override {
        return server_.run(sql, {}).rows.value(0).value(0).toString();
    }
    void execute(const QString& sql) override { server_.run(sql, {}); }
    // datetime keeps 1/300 s, and the year/day/month text none.
    bool keepsFractionsOfSeconds() const override { return false; }
    void begin() override {
        server_.beginTransaction();
        // The tables whose key the server assigns; a company's own server may differ from ours.
        for (const auto& row : server_
                                   .run("SELECT t.name FROM sys.identity_columns c JOIN sys.tables t ON "
                                        "t.object_id = c.object_id WHERE t.schema_id = SCHEMA_ID(N'dbo')",
                                        {})
                                   .rows)
            identityTables_ << row.value(0).toString().toLower();
    }
    void commit() override { server_.commit(); }
    void rollback() override {
        server_.rollback();
        // A session setting, not undone by the rollback.
        if (!identityOn_.isEmpty()) identityInsert(std::exchange(identityOn_, {}), false);
    }
    void load(democopy::TableRows& rows) override {
        const QString& table = rows.table();
        // The rows come in key order; their keys are checked once, at the end, not row by row.
        server_.runScript("ALTER TABLE dbo." + table + " NOCHECK CONSTRAINT ALL");
        // The file's rows are whole already, the call counts its triggers kept included: the
        // server's triggers would count the orders a second time.
        server_.runScript("ALTER TABLE dbo." + table + " DISABLE TRIGGER ALL");
        const bool identity = identityTables_.contains(table.toLower());
        // The generated keys are kept: the other tables refer to them. Inserting keys above a
        // table's current identity value raises it to the highest (as DBCC CHECKIDENT would
        // report afterwards), so the server's next key follows the copied ones.
        if (identity) {
            identityOn_ = table;
            identityInsert(table, true);
        }
        democopy::insertInBatches(server_, rows, kInsertLimits, democopy::MomentForm::YearDayMonth);
        if (identity) {
            identityInsert(table, false);
            identityOn_.clear();
        }
        server_.runScript("ALTER TABLE dbo." + table + " ENABLE TRIGGER ALL");
    }
    // WITH CHECK: every copied row is checked, and the server trusts the keys again.
    void finish(const QStringList& loaded) override {
        for (const QString& table : loaded)
            server_.runScript("ALTER TABLE dbo." + table + " WITH CHECK CHECK CONSTRAINT ALL");
        // The history's keys come from a sequence, not an identity (server/mssql/migrations/011):
        // it goes on after the copied ones.
        if (loaded.contains(QStringLiteral("historico"), Qt::CaseInsensitive))
            server_.runScript(
                "DECLARE @next int = (SELECT ISNULL(MAX(id_historico), 0) + 1 FROM dbo.historico); "
                "DECLARE @restart nvarchar(100) = N'ALTER SEQUENCE dbo.seq_historico RESTART WITH ' + "
                "CAST(@next AS nvarchar(12)); EXEC (@restart);");
    }

  private:
    // Sent as a batch of its own: set inside a prepared statement, it would end with it.
    void identityInsert(const QString& table, bool on) {
        server_.runScript("SET IDENTITY_INSERT dbo." + table + (on ? " ON" : " OFF"));
    }

    Backend& server_;
    QSet<QString> identityTables_;
    QString identityOn_;
};

}  // namespace

std::unique_ptr<democopy::Target> insertTarget(Backend& server) {
    return std::make_unique<InsertTarget>(server);
}

void seedDemo(Backend& server, const db::DemoOptions& options) {
    InsertTarget target(server);
    democopy::copyDemo(target, options);
}

}  // namespace mssql
