// The count of calls of each telephone (tb_chamadas_telefone) follows its orders: written,
// removed, moved to another telephone, refused; also for a number nobody registered yet. The
// caller lookup reads it, and a file of the release before gains the counts of its orders.
#include <QTest>

#include "db/EmbeddedServer.h"
#include "db/Error.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"

namespace {

constexpr qint64 kMaria = 32345678, kJose = 32345679, kNobody = 71000000;

qint64 counted(TempDatabase& t, qint64 telephone) {
    return t
        .scalar("SELECT coalesce((SELECT chamadas FROM tb_chamadas_telefone WHERE telefone = ?), 0)",
                {telephone})
        .toLongLong();
}

qint64 orders(TempDatabase& t, qint64 telephone) {
    return t.scalar("SELECT count(*) FROM pedido WHERE telefone = ?", {telephone}).toLongLong();
}

void order(TempDatabase& t, const QVariant& telephone) {
    t.sql("INSERT INTO pedido (telefone, VALOR) VALUES (?, 8)", {telephone});
}

}  // namespace

class CallCountsTest : public QObject {
    Q_OBJECT

  private slots:
    void countFollowsTheOrders() {
        TempDatabase t;
        for (int i = 0; i < 3; ++i) order(t, kMaria);
        order(t, kJose);
        order(t, kNobody);
        order(t, QVariant());              // an order without a telephone counts for nobody
        order(t, QString::number(kJose));  // the digits as text are the same number
        QCOMPARE(counted(t, kMaria), 3);
        QCOMPARE(counted(t, kJose), 2);
        QCOMPARE(counted(t, kNobody), 1);

        t.sql("DELETE FROM pedido WHERE id_pedido = (SELECT min(id_pedido) FROM pedido WHERE telefone = ?)",
              {kMaria});
        t.sql("UPDATE pedido SET telefone = ? WHERE telefone = ?", {kMaria, kNobody});
        t.sql("UPDATE pedido SET telefone = ? WHERE telefone IS NULL", {kJose});
        t.sql("UPDATE pedido SET solicitante = 'OUTRO'");  // the telephone left alone
        // A refused order (its remarks too long) is counted for nobody.
        const auto tooLong = [&t] {
            t.sql("INSERT INTO pedido (telefone, VALOR, OBS) VALUES (?, 8, ?)", {kMaria, QString(201, u'X')});
        };
        QVERIFY_THROWS_EXCEPTION(db::Error, tooLong());
        for (const qint64 telephone : {kMaria, kJose, kNobody})
            QCOMPARE(counted(t, telephone), orders(t, telephone));
        QCOMPARE(counted(t, kMaria), 3);
        QCOMPARE(counted(t, kJose), 3);
    }

    void callerLookupReadsTheCount() {
        TempDatabase t;
        t.sql("INSERT INTO cidade (id_cidade, cidade) VALUES (1, 'SALVADOR')");
        t.sql("INSERT INTO bairro (ID_BAIRRO, BAIRRO) VALUES (1, 'PITUBA')");
        t.sql(
            "INSERT INTO logradouro (ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO) VALUES (1, 'RUA', 'CHILE')");
        t.sql(
            "INSERT OR IGNORE INTO categoria_telefone (id_categoria, categoria_telefone) VALUES (1, "
            "'RESIDENCIAL')");
        for (const qint64 telephone : {kMaria, kJose})
            t.sql(
                "INSERT INTO cliente (TELEFONE, NOME, ID_LOGRADOURO, NUMERO, ID_BAIRRO, ID_CIDADE, "
                "ID_CATEGORIA) "
                "VALUES (?, 'CLIENTE', 1, '1', 1, 1, 1)",
                {telephone});
        for (int i = 0; i < 4; ++i) order(t, kMaria);
        const auto calls = [&t](qint64 telephone) {
            const db::ResultSet rs = t.server().run(
                "select * from VW_CONSULTA_CLIENTE_TEL where fone= :Pfone", {QString::number(telephone)});
            return rs.rows.value(0).value(rs.columnIndex("CHAMADAS"));
        };
        QCOMPARE(calls(kMaria).toLongLong(), 4);
        QCOMPARE(calls(kJose).toLongLong(), 0);  // registered, never called
        QVERIFY(!calls(kJose).isNull());
    }

    // A file whose orders were written before the counts were kept: step 2 counts them.
    void fileOfTheReleaseBeforeGainsItsCounts() {
        TempDatabase t;
        t.sql("DROP TRIGGER tc_pedido_insert");
        t.sql("DROP VIEW VW_Consulta_Usuario");
        t.sql("ALTER TABLE usuario DROP COLUMN fl_ativo");  // a later step's, as the counts' are
        t.sql("DROP TABLE tb_chamadas_telefone");
        t.sql("UPDATE schema_version SET step = 1, objects = 'before'");
        for (int i = 0; i < 5; ++i) order(t, kMaria);
        order(t, kJose);
        auto reopened = db::EmbeddedServer::open(t.file());
        QCOMPARE(counted(t, kMaria), 5);
        QCOMPARE(counted(t, kJose), 1);
        order(t, kJose);  // and the triggers count from there on
        QCOMPARE(counted(t, kJose), 2);
    }
};

MOTOTAXI_TEST(CallCountsTest)
#include "test_call_counts.moc"
