// An order cancelled or corrected after the call, held to one behaviour on every engine the suite
// runs: each refusal in the same words with nothing written; a cancellation kept with reason,
// operator and moment and left out of the statement, the summaries, the day counts and the
// caller's last orders, but not out of the movement list, the search or the call count; a
// correction kept with what the order had. Calls go through a seat's login, the fixture through
// the administrator's. SQL Server's scripts are held to the catalogue by test_tsql_scripts.cpp.
#include <QTest>

#include "data/Errors.h"
#include "tests/contract/EngineSeats.h"
#include "tests/support/TestRegistry.h"

namespace {

using namespace contractfixture;

// Runs the cancelling and the correcting of orders against a small day of work that the Orders
// fixture builds anew for each data row. The fixture itself cancels order 3 through the procedure,
// so tests start with two live orders and one cancelled. Refusals are kept as a table of changed
// arguments laid over a typical call, and state() is read to show that nothing moved. The other
// two tests make a valid call and then read the tables, views and reports that should or should
// not notice it, with rows flattened to text so that engines can be compared.
constexpr int kTelefone = 33330001;
// The text is year/day/month: "2009/05/03" is 5 March, the day of the fixture's orders, and not 3
// May. The end stops at the last second so that the whole day is inside the period.
const QString kMarch5 = QStringLiteral("2009/05/03 00:00:00"),
              kMarch5End = QStringLiteral("2009/05/03 23:59:59");

// Three orders of courier 7 on 5 March 2009 from telephone 33330001: 1 from BARRA (8,00),
// 2 and 3 from ONDINA (10,00 and 12,00); order 3 cancelled as a duplicate.
class Orders : public EngineSeats {
  public:
    // The order of the steps matters: users and neighbourhoods get their ids from the engine and
    // are read back, because the orders, the cancellation and the expected texts use them.
    explicit Orders(const QString& engine) : EngineSeats(engine) {
        sql("insert into usuario (usuario, senha, acesso) values ('ADMIN', 'x', '3')");
        user = sql("select id_usuario from usuario where usuario = 'ADMIN'").rows[0][0].toInt();
        sql("insert into usuario (usuario, senha, acesso) values ('OPERADOR', 'x', '1')");
        operador = sql("select id_usuario from usuario where usuario = 'OPERADOR'").rows[0][0].toInt();
        sql("insert into bairro (BAIRRO) values ('BARRA')");
        sql("insert into bairro (BAIRRO) values ('ONDINA')");
        barra = id("select ID_BAIRRO from bairro where BAIRRO = 'BARRA'");
        ondina = id("select ID_BAIRRO from bairro where BAIRRO = 'ONDINA'");
        sql("insert into categoria_valor (id_categoria_valor, valorDia, valorNoite, Descricao) values (1, 8, "
            "10, 'X')");
        sql("insert into trajeto2009 (id_trajeto, trajeto, id_categoria_Valor) values (1, 'BARRA/ONDINA', "
            "1)");
        sql("insert into trajeto2009 (id_trajeto, trajeto, id_categoria_Valor) values (2, 'ONDINA/BARRA', "
            "1)");
        // Goes up by one per order, which puts orders 1, 2 and 3 at 08:00, 09:00 and 10:00. The
        // expected report lines below carry these hours.
        int hour = 8;
        for (const auto& [bairro, valor] : {std::pair{barra, 8.0}, {ondina, 10.0}, {ondina, 12.0}})
            sql("insert into pedido (telefone, solicitante, id_bairro, id_destino, id_trajeto, VALOR, "
                "ID_MOTOQUEIRO, ID_USUARIO, datacad) values (:t, 'ANA', :b, :d, 1, :v, 7, :u, :c)",
                {kTelefone, bairro, barra, valor, user, QDateTime(QDate(2009, 3, 5), QTime(hour++, 0))});
        // Cancelled through the procedure rather than by an update, so that order 3 also has its
        // row in pedido_alteracao. The reason is given in small letters and is expected back in
        // capitals.
        call("proc_cancela_pedido", {{"@apedido", 3}, {"@amotivo", "pedido duplicado"}, {"@ausuario", user}});
    }
    int id(const char* query) { return sql(QString::fromLatin1(query)).rows[0][0].toInt(); }
    // Flattens rows to one text each, cells joined by '|', so that engines with different column
    // types compare equal. Null becomes "<null>" and stays apart from an empty text, a fare of 8.0
    // becomes "8", moments are cut to the minute, and padding of fixed-width columns is trimmed.
    QStringList texts(const db::ResultSet& rs) {
        QStringList out;
        for (const auto& row : rs.rows) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << (v.isNull()                           ? QString("<null>")
                          : v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString("yyyy-MM-dd HH:mm")
                          : v.typeId() == QMetaType::Double    ? QString::number(v.toDouble())
                                                               : v.toString().trimmed());
            out << cells.join('|');
        }
        return out;
    }
    QStringList rows(const char* query, const QVector<QVariant>& values = {}) {
        return texts(sql(QString::fromUtf8(query), values));
    }
    // The orders and their changes, to tell that a refused call left them as they were.
    QStringList state() {
        // Both tables are read: a refused call that changed the order, or only left a row of
        // change behind, alters this list.
        return rows(
                   "select id_pedido, dt_cancelamento, id_destino, id_trajeto, VALOR from pedido order by "
                   "id_pedido") +
               rows("select id_pedido, tipo from pedido_alteracao order by id_alteracao");
    }
    int user = 0, operador = 0, barra = 0, ondina = 0;
};

// Arguments the procedure takes, so that a refusal comes from what a row changes in them. The
// destination of a correction is replaced by the tests with the fixture's id of ONDINA, known only
// once the fixture exists.
Args typicalCall(const QString& procedure, int user) {
    if (procedure == "proc_cancela_pedido")
        return {{"@apedido", 1}, {"@amotivo", "CLIENTE DESISTIU"}, {"@ausuario", user}};
    return {{"@apedido", 1}, {"@adestino", 1}, {"@atrajeto", 2}, {"@avalor", 15.0}, {"@ausuario", user}};
}

// Rows name only the arguments that differ from the typical call. The data rows carry an index
// into this list, so the rows and the test must go through the same function.
const QVector<Refusal>& refusals() {
    static const QVector<Refusal> cases = {
        {"unknown reason",
         "proc_cancela_pedido",
         {{"@amotivo", "ENGANO"}},
         "Motivo de cancelamento desconhecido: ENGANO !"},
        {"another reason undescribed",
         "proc_cancela_pedido",
         {{"@amotivo", "outro"}, {"@aobs", "  "}},
         "Descreva o motivo do cancelamento !"},
        {"no such order", "proc_cancela_pedido", {{"@apedido", 999}}, "Pedido 999 não encontrado !"},
        {"cancelled twice", "proc_cancela_pedido", {{"@apedido", 3}}, "O pedido 3 já está cancelado !"},
        {"cancelled order corrected",
         "proc_corrige_pedido",
         {{"@apedido", 3}},
         "O pedido 3 está cancelado e não pode ser corrigido !"},
        {"no such order corrected",
         "proc_corrige_pedido",
         {{"@apedido", 999}},
         "Pedido 999 não encontrado !"},
        {"negative fare",
         "proc_corrige_pedido",
         {{"@avalor", -1.0}},
         "O valor do pedido não pode ser negativo !"},
        {"unknown destination", "proc_corrige_pedido", {{"@adestino", 999}}, "Destino 999 não cadastrado !"},
        {"unknown route", "proc_corrige_pedido", {{"@atrajeto", 999}}, "Trajeto 999 não cadastrado !"},
        // @ausuario -1: the fixture's level 1 operator.
        {"corrected below level 3",
         "proc_corrige_pedido",
         {{"@ausuario", -1}},
         "Só o nível 3 corrige destino, trajeto e valor de um pedido !"},
    };
    return cases;
}

}  // namespace

class OrderChangeProceduresTest : public QObject {
    Q_OBJECT

    void engines() {
        // Declared outside the private slots, so Qt Test does not run it as a test; the _data
        // slots call it.
        QTest::addColumn<QString>("engine");
        for (const QString& e : engineNames()) QTest::newRow(qPrintable(e)) << e;
    }

  private slots:
    void refusalsInTheSameWordsWriteNothing_data() {
        refusalRows(refusals());
    }
    void refusalsInTheSameWordsWriteNothing() {
        QFETCH(QString, engine);
        QFETCH(int, refusal);
        const Refusal& r = refusals()[refusal];
        Orders s(engine);
        Args args = with(typicalCall(r.procedure, s.user), r.args);
        // A row that tests the destination itself, such as 999, keeps its own value; the others
        // get a registered one, so that they are not refused for the destination instead.
        if (r.procedure == QLatin1String("proc_corrige_pedido") && !r.args.contains("@adestino"))
            args["@adestino"] = s.ondina;
        // The table is static and cannot know the operator's id, which each fixture reads from its
        // own database.
        if (args.value("@ausuario") == QVariant(-1)) args["@ausuario"] = s.operador;
        expectRefused(r, [&] { s.call(r.procedure, args); }, [&] { return s.state(); });
    }

    // Kept with reason, operator and moment; the order stays listed and searched, its caller's
    // count of calls the same, and it counts no more.
    void cancelledOrderCountsNoMore_data() { engines(); }
    void cancelledOrderCountsNoMore() {
        QFETCH(QString, engine);
        Orders s(engine);
        // With order 3 already cancelled by the fixture, this leaves order 1 as the only one that
        // counts. The reason in mixed case and the blanks around the note check that one is stored
        // in capitals and the other trimmed.
        s.call("proc_cancela_pedido", {{"@apedido", 2},
                                       {"@amotivo", QString::fromUtf8("Moto não chegou")},
                                       {"@aobs", " demorou "},
                                       {"@ausuario", s.user}});
        const QString admin = QString::number(s.user);
        // Order 3 comes first because the list follows the changes, not the orders.
        QCOMPARE(s.rows("select id_pedido, tipo, motivo, observacao, id_usuario from pedido_alteracao "
                        "order by id_alteracao"),
                 (QStringList{"3|CANCELAMENTO|PEDIDO DUPLICADO|<null>|" + admin,
                              QString::fromUtf8("2|CANCELAMENTO|MOTO NÃO CHEGOU|demorou|") + admin}));
        // The order and its row of change must hold the very same moment; two separate readings of
        // the clock could differ.
        QCOMPARE(s.rows("select count(*) from pedido p join pedido_alteracao a on a.id_pedido = p.id_pedido "
                        "where p.dt_cancelamento = a.dt_alteracao"),
                 QStringList{"2"});
        // The view gives the reason alone, or reason and note joined by ": " when there is a note.
        QCOMPARE(
            s.rows("select ID_PEDIDO, CANCELADO from VW_Consulta_Pedido order by ID_PEDIDO"),
            (QStringList{"1|<null>", QString::fromUtf8("2|MOTO NÃO CHEGOU: demorou"), "3|PEDIDO DUPLICADO"}));
        QCOMPARE(
            s.texts(s.call("proc_consulta_Pedido", {{"@datai", kMarch5}, {"@dataf", kMarch5End}})).size(), 3);
        QCOMPARE(s.rows("select chamadas from tb_chamadas_telefone where telefone = :t", {kTelefone}),
                 QStringList{"3"});
        QCOMPARE(s.rows("select ID_PEDIDO from VW_PEDIDO_NEW where telefone = :t", {kTelefone}),
                 QStringList{"1"});

        const auto first = [&](const db::ResultSet& rs) {
            QStringList out;
            for (const auto& row : rs.rows) out << row[0].toString();
            return out;
        };
        QCOMPARE(first(s.call("PRC_PEDIDO_MOTO_PERIODO",
                              {{"@moto", 7}, {"@datainicio", kMarch5}, {"@datafim", kMarch5End}})),
                 QStringList{"1"});
        QCOMPARE(
            first(s.call("proc_PEDIDO_PERIODO", {{"@datainicial", kMarch5}, {"@datafinal", kMarch5End}})),
            QStringList{"1"});
        // ONDINA has no line at all: both of its orders are cancelled.
        QCOMPARE(s.texts(s.call("PROC_CHAMAS_BAIRRO", {{"@datainicio", kMarch5}, {"@datafim", kMarch5End}})),
                 QStringList{"BARRA|1|8|100"});
        QCOMPARE(
            s.texts(s.call("proc_chamadasbairro_periodo", {{"@datai", kMarch5}, {"@dataf", kMarch5End}})),
            QStringList{"BARRA|1"});
        // Index 4 is the line of day 5, the lines starting at day 1. value() gives an empty text
        // if the line is missing, so the comparison fails instead of the program.
        QCOMPARE(s.texts(s.call("proc_Conta_pedido", {{"@mes", 3}, {"@ano", 2009}})).value(4),
                 QString("5|1|FRACO"));
        QCOMPARE(s.texts(s.call("proc_Conta_pedido_mes", {{"@ano", 2009}})).value(2).section('|', 0, 1),
                 QString("3|1"));
        // This report shows the cancelled orders only, here 2 and then 3; order 1 must be absent,
        // hence the size of two.
        const QStringList apart =
            s.texts(s.call("PRS_REL_PEDIDO_CANCELADO", {{"@datainicio", kMarch5}, {"@datafim", kMarch5End}}));
        QCOMPARE(apart.size(), 2);
        // Only the first eight cells are compared, up to the operator's name.
        QCOMPARE(apart[0].section('|', 0, 7),
                 QString::fromUtf8("2|2009-03-05 09:00|33330001|7|10|MOTO NÃO CHEGOU|demorou|ADMIN"));
        QCOMPARE(apart[1].section('|', 0, 7),
                 QString("3|2009-03-05 10:00|33330001|7|12|PEDIDO DUPLICADO|<null>|ADMIN"));
    }

    // What the order had is kept with the operator; a correction to what it has is none.
    void correctionKeepsWhatTheOrderHad_data() { engines(); }
    void correctionKeepsWhatTheOrderHad() {
        QFETCH(QString, engine);
        Orders s(engine);
        Args args = typicalCall("proc_corrige_pedido", s.user);
        args["@adestino"] = s.ondina;
        s.call("proc_corrige_pedido", args);
        // The same correction again must be accepted without a second row of change; the count of
        // 1 at the end depends on it.
        s.call("proc_corrige_pedido", args);
        QCOMPARE(s.rows("select id_destino, id_trajeto, VALOR from pedido where id_pedido = 1"),
                 QStringList{QString("%1|2|15").arg(s.ondina)});
        // The old values are those of the fixture: destination BARRA, route 1 and fare 8, while
        // the order now has ONDINA, 2 and 15.
        QCOMPARE(
            s.rows(
                "select id_pedido, tipo, motivo, id_destino_anterior, id_trajeto_anterior, valor_anterior, "
                "id_usuario from pedido_alteracao where tipo = 'CORRECAO'"),
            QStringList{QString("1|CORRECAO|<null>|%1|1|8|%2").arg(s.barra).arg(s.user)});
        QCOMPARE(
            s.rows(
                "select count(*) from pedido_alteracao where tipo = 'CORRECAO' and dt_alteracao is not null"),
            QStringList{"1"});
    }
};

MOTOTAXI_TEST(OrderChangeProceduresTest)
#include "test_order_change_procedures.moc"
