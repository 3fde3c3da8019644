// A street, a route or a neighbourhood registered among thousands finds a name registered twice by
// an index seek (schema step 8), on every engine the suite runs: the call reads no table from end
// to end, and the refusal of a name registered twice still comes in the same words. The counters are checked
// first on a statement that does read the whole table, so that a silent counter cannot pass.
#include <sqlite3.h>

#include <QTest>

#include "tests/contract/EngineSeats.h"
#include "tests/support/TestRegistry.h"

namespace {

using namespace contractfixture;

constexpr int kMany = 3000;

// Neighbourhoods 1 BARRA and 2 ONDINA, city 1, fare category 1, and kMany streets in BARRA,
// routes named after no neighbourhood and neighbourhoods named LUGAR n.
class ManyNames : public EngineSeats {
  public:
    explicit ManyNames(const QString& engine) : EngineSeats(engine), engine_(engine) {
        for (const char* text : {"insert into cidade (id_cidade, cidade, Uf) values (1, 'SALVADOR', 'BA')",
                                 "insert into bairro (ID_BAIRRO, BAIRRO, PONTO) values (1, 'BARRA', 'P1')",
                                 "insert into bairro (ID_BAIRRO, BAIRRO, PONTO) values (2, 'ONDINA', 'P2')",
                                 "insert into categoria_valor (id_categoria_valor, valorDia, valorNoite, Descricao) "
                                 "values (1, 5, 7, 'CURTA')"})
            sql(QString::fromUtf8(text));
        const QString numbers = engine == "postgresql"
                                    ? QString("select g from generate_series(1, %1) g").arg(kMany)
                                    : QString("with recursive n(g) as (select 1 union all select g + 1 from n "
                                              "where g < %1) select g from n")
                                          .arg(kMany);
        raw("insert into logradouro (ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO, BAIRRO_INICIO, "
            "id_cidade, CIDADE, UF) select g, 'RUA', 'NUMERO ' || g, 1, 'BARRA', 1, 'SALVADOR', 'BA' from (" +
            numbers + ") s");
        raw("insert into trajeto2009 (id_trajeto, trajeto, id_categoria_Valor) select g, 'LUGAR ' || g || "
            "'/LONGE', 1 from (" +
            numbers + ") s");
        raw("insert into bairro (ID_BAIRRO, BAIRRO, PONTO) select g + 10, 'LUGAR ' || g, 'P' from (" + numbers +
            ") s");
        if (engine == "postgresql") {
            // Keys given here: the server's next neighbourhood takes the one after them.
            raw("select setval(pg_get_serial_sequence('dbo.bairro', 'id_bairro'), (select max(ID_BAIRRO) from "
                "bairro))");
            raw("analyze");
        }
    }

    // Rows of `table` read by whole-table scans while `call` runs.
    qint64 scannedRows(const QString& table, const std::function<void()>& call) {
        if (engine_ == "postgresql") {
            qint64 rows = -1;
            seat_->inTransaction([&] {
                const QString read =
                    "select coalesce(sum(seq_tup_read), 0) from pg_stat_xact_user_tables where relname = '" +
                    table.toLower() + "'";
                const qint64 before = seat_->run(read, {}).rows[0][0].toLongLong();
                call();
                rows = seat_->run(read, {}).rows[0][0].toLongLong() - before;
            });
            return rows;
        }
        // Each statement of the file's connection counts its own steps through a whole table.
        sqlite3* h = file_->server().handle();
        const auto steps = [h] {
            qint64 n = 0;
            for (sqlite3_stmt* st = sqlite3_next_stmt(h, nullptr); st; st = sqlite3_next_stmt(h, st))
                n += sqlite3_stmt_status(st, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
            return n;
        };
        steps();
        call();
        return steps();
    }

    // The procedure on the connection scannedRows counts: its refusal's text, empty when it wrote.
    QString attempt(const QString& procedure, const Args& given) {
        if (engine_ == "postgresql") {
            seat_->run("savepoint tentativa", {});
            try {
                call(procedure, given);
            } catch (const std::exception& e) {
                seat_->run("rollback to savepoint tentativa", {});
                return QString::fromUtf8(e.what());
            }
            return {};
        }
        QVector<QVariant> values;
        for (const db::CatalogueParam& p : db::findServerObject(procedure)->params)
            values << given.value(p.name.toLower());
        try {
            file_->server().callProcedure(procedure, values);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

    void raw(const QString& text) {
        if (engine_ == "postgresql")
            sql(text);
        else
            file_->sql(text);
    }
    // A statement that reads the whole table, on the counted connection.
    void scanWhole(const QString& table) {
        const QString text = "select count(*) from " + table + " where 'x' || " +
                             (table == "logradouro" ? "NOME_LOGRADOURO" : table == "bairro" ? "BAIRRO" : "trajeto") +
                             " = 'none'";
        if (engine_ == "postgresql")
            seat_->run(text, {});
        else
            file_->server().exec(text, {});
    }

  private:
    QString engine_;
};

}  // namespace

class NameKeysTest : public QObject {
    Q_OBJECT

  private slots:
    void registeringAmongThousandsReadsNoWholeTable_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<Args>("fresh");
        QTest::addColumn<Args>("twice");
        QTest::addColumn<QString>("refusal");
        for (const QString& engine : engineNames()) {
            QTest::addRow("%s, street", qPrintable(engine))
                << engine << "logradouro" << "proc_cad_logradouro"
                << Args{{"@atipo", "RUA"}, {"@anome", "NOVA"}, {"@abairro", 1}, {"@acidade", 1}}
                << Args{{"@atipo", " rua"}, {"@anome", "numero 1500 "}, {"@abairro", 1}, {"@acidade", 1}}
                << QString::fromUtf8("O logradouro rua numero 1500 já está cadastrado no bairro BARRA !");
            QTest::addRow("%s, route", qPrintable(engine))
                << engine << "trajeto2009" << "proc_cad_trajeto"
                << Args{{"@aorigem", 1}, {"@adestino", 2}, {"@acategoria", 1}}
                << Args{{"@aorigem", 1}, {"@adestino", 2}, {"@acategoria", 1}}
                << QString::fromUtf8("O trajeto BARRA/ONDINA já está cadastrado !");
            QTest::addRow("%s, neighbourhood", qPrintable(engine))
                << engine << "bairro" << "proc_cad_bairro" << Args{{"@bairro", "NOVO"}, {"@ponto", "P"}}
                << Args{{"@bairro", " lugar 1500 "}, {"@ponto", "P"}}
                << QString::fromUtf8("proc_cad_bairro: o bairro lugar 1500 já está cadastrado.");
        }
    }
    void registeringAmongThousandsReadsNoWholeTable() {
        QFETCH(QString, engine);
        QFETCH(QString, table);
        QFETCH(QString, procedure);
        QFETCH(Args, fresh);
        QFETCH(Args, twice);
        QFETCH(QString, refusal);
        ManyNames db(engine);
        QVERIFY(db.scannedRows(table, [&] { db.scanWhole(table); }) >= kMany - 1);
        QString said = "not called";
        QCOMPARE(db.scannedRows(table, [&] { said = db.attempt(procedure, fresh); }), 0);
        QCOMPARE(said, QString());
        QCOMPARE(db.scannedRows(table, [&] { said = db.attempt(procedure, twice); }), 0);
        QVERIFY2(said.contains(refusal), qPrintable(said));
    }
};

MOTOTAXI_TEST(NameKeysTest)
#include "test_name_keys.moc"
