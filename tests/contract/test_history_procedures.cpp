// The history kept by each engine itself: an order taken and reassigned, a rental and its return,
// a courier's credit and a cash entry each leave one line naming who made it; one order's lines
// come back through proc_historico_pedido, oldest first.
#include <QTest>

#include "tests/contract/EngineSeats.h"
#include "tests/support/TestRegistry.h"

using contractfixture::EngineSeats;

class HistoryProceduresTest : public QObject {
    Q_OBJECT

  private slots:
    void everyChangeOfMoneyAndOrdersIsRecorded_data() {
        QTest::addColumn<QString>("engine");
        for (const QString& e : contractfixture::engineNames()) QTest::newRow(qPrintable(e)) << e;
    }
    void everyChangeOfMoneyAndOrdersIsRecorded() {
        QFETCH(QString, engine);
        EngineSeats db(engine);
        // The key is given outright because the history is checked by it: every line expected of
        // this user ends in 4.
        db.sql("insert into usuario (id_usuario, usuario, senha, acesso) values (4, 'CAIXA', 'x', '1')");
        db.sql("insert into tb_categoria_motoqueiro (Id_Categoria, Diaria, Vl_Categoria) values (1, 'DIA', 10)");
        db.sql("insert into tb_motoqueiro (Nr_Matricula, Nm_Motoqueiro, Cd_Turno, Nr_CEP, Nr_Telefone, Nr_CPF, "
               "Ds_Identidade, Dt_Nascimento, Nm_Pai, Nm_Mae, Cd_Categoria_CNH, Cd_Usuario, Dt_Cadastro, "
               "Vl_Limite_Debito, Nr_CNH, Dt_Validade_CNH, Qt_Colete, Cd_Estado_Civil, Id_Categoria) values "
               "(101, 'JOSÉ', 1, 40000000, '7199', '1', '1', :a, 'P', 'M', 'A', 4, :b, 50, '1', :c, '1', 1, 1)",
               {QDateTime(QDate(1980, 1, 1), QTime(0, 0)), QDateTime(QDate(2009, 1, 1), QTime(0, 0)),
                QDateTime(QDate(2012, 1, 1), QTime(0, 0))});
        db.sql("insert into tb_radio (Cd_Radio, NR_SERIAL) values (7, 'S7')");

        db.call("pri_locacao", {{"@aradio", 7}, {"@amatricula", 101}, {"@ausuario", 4}, {"@acategoria", 1},
                                {"@apagamento", 10.0}, {"@avalor", 10.0}, {"@astatus", 2}});
        // The rental just made has the highest key, and the return below must name it.
        const int rental = db.sql("select max(Id_Locacao) from tb_locacao_radio").rows[0][0].toInt();
        db.call("pri_devolucao",
                {{"@aidlocacao", rental}, {"@ausuario", 4}, {"@avlpagamento", 0.0}, {"@aidstatusradio", 1}});
        db.call("pri_motoqueiro_movimento", {{"@pintmatricula", 101}, {"@pbitcredito", true},
                                             {"@pdecmovimento", 25.5}, {"@psnttipomovimento", 3},
                                             {"@pindusuario", 4}});
        // The values are bound by position, so their order must follow the placeholders: cash box,
        // kind of entry, amount, courier, user.
        db.sql("exec pri_movimento_Caixa :aidcaixa,:atipoLancamento,:aValor ,:aMatricula,:aUsuario",
               {15, 3, 25.5, 101, 4});
        // A plain insert, not a procedure call, and yet an INCLUSÃO line is expected, so the
        // database itself has to write it. The order starts with courier 0, which makes the next
        // update a reassignment.
        db.sql("insert into pedido (telefone, solicitante, VALOR, ID_MOTOQUEIRO, ID_USUARIO) "
               "values (32214455, 'ANA', 8, 0, 4)");
        const int order = db.sql("select max(id_pedido) from pedido").rows[0][0].toInt();
        // Only the courier changes, from 0 to 101. The new one is expected in the fourth column of
        // the order's second line.
        db.sql("update pedido set id_motoqueiro = :m where id_pedido = :p", {101, order});

        // Action and user key are joined into one text, so a line recorded under the wrong user
        // fails just as a missing line does.
        QStringList actions;
        for (const auto& row : db.sql("select ds_acao, id_usuario from historico order by id_historico").rows)
            actions << row[0].toString() + " " + row[1].toString();
        // The rental was the first change made, so its line must come first. If there were no
        // lines, value(0) would give an empty text and the comparison would fail without reading
        // past the end.
        QCOMPARE(actions.value(0), QString::fromUtf8("LOCAÇÃO DE RÁDIO 4"));
        for (const char* line :
             {"DEVOLUÇÃO DE RÁDIO 4", "CRÉDITO AO MOTOQUEIRO 4", "LANÇAMENTO DE CAIXA 4", "INCLUSÃO 4"})
            QVERIFY2(actions.contains(QString::fromUtf8(line)), qPrintable(actions.join(", ")));

        const db::ResultSet lines = db.call("proc_historico_pedido", {{"@apedido", order}});
        // Only the insert and the reassignment belong to this order. The rental, its return, the
        // credit and the cash entry are in the same table but must not come back here.
        QCOMPARE(lines.rows.size(), 2);
        QCOMPARE(lines.rows[0][1].toString(), QStringLiteral("CAIXA"));
        QCOMPARE(lines.rows[0][2].toString(), QString::fromUtf8("INCLUSÃO"));
        QCOMPARE(lines.rows[1][2].toString(), QString::fromUtf8("REATRIBUIÇÃO"));
        QCOMPARE(lines.rows[1][3].toInt(), 101);
        QVERIFY(lines.rows[0][0].toDateTime().isValid());
        // Without an order the procedure answers with no rows; it neither refuses nor gives the
        // whole history.
        QVERIFY(db.call("proc_historico_pedido", {}).rows.isEmpty());

        // A correction and a cancellation go into the same history: the fare after it, and what it had.
        db.sql("insert into usuario (id_usuario, usuario, senha, acesso) values (5, 'GERENTE', 'x', '3')");
        // Made by user 5, so the line must name GERENTE and not CAIXA, who took the order. The
        // fare goes from 8 to 9.
        db.call("proc_corrige_pedido",
                {{"@apedido", order}, {"@adestino", 0}, {"@atrajeto", 0}, {"@avalor", 9.0}, {"@ausuario", 5}});
        db.call("proc_cancela_pedido",
                {{"@apedido", order}, {"@amotivo", "OUTRO"}, {"@aobs", "LIGOU DE NOVO"}, {"@ausuario", 4}});
        const db::ResultSet changed = db.call("proc_historico_pedido", {{"@apedido", order}});
        // The two earlier lines stay and two are added. As the oldest come first, the correction
        // is at index 2 and the cancellation at 3.
        QCOMPARE(changed.rows.size(), 4);
        QCOMPARE(changed.rows[2][1].toString(), QStringLiteral("GERENTE"));
        QCOMPARE(changed.rows[2][2].toString(), QString::fromUtf8("CORREÇÃO"));
        // The fare column holds the new value, 9; the old one, 8, is kept in the text of the line.
        QCOMPARE(changed.rows[2][4].toDouble(), 9.0);
        QVERIFY2(changed.rows[2][5].toString().contains("valor 8"), qPrintable(changed.rows[2][5].toString()));
        QCOMPARE(changed.rows[3][1].toString(), QStringLiteral("CAIXA"));
        QCOMPARE(changed.rows[3][2].toString(), QStringLiteral("CANCELAMENTO"));
        // The reason and the remark are joined by a colon and a blank into one text.
        QCOMPARE(changed.rows[3][5].toString(), QStringLiteral("OUTRO: LIGOU DE NOVO"));
    }
};

MOTOTAXI_TEST(HistoryProceduresTest)
#include "test_history_procedures.moc"
