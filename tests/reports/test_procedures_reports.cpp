// The server's statistics, counts and order listings, called as the datasets call them.
#include <QDateTime>
#include <QTest>
#include <memory>

#include "data/DateTexts.h"
#include "db/Error.h"
#include "tests/reports/test_procedures_fixture.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"

using reportfixture::World;

namespace {

// A result row as one text: values joined by '|', money with two decimals, date-times stored-style.
QString rowText(const db::ResultSet& rs, int row) {
    // Null is tested first, since a null amount would otherwise be written as 0.00. Money is
    // recognised by the type of the column, because its value is an ordinary number, while a
    // date-time is recognised by the type of the value itself. One row of the courier summary
    // reads "7|ANTÔNIO|3|23.50|60".
    QStringList cells;
    for (int c = 0; c < rs.columns.size(); ++c) {
        const QVariant& v = rs.rows[row][c];
        if (v.isNull())
            cells << "null";
        else if (rs.columns[c].type == db::ColumnType::Money)
            cells << QString::number(v.toDouble(), 'f', 2);
        else if (v.typeId() == QMetaType::QDateTime)
            cells << v.toDateTime().toString("yyyy-MM-dd HH:mm:ss");
        else
            cells << v.toString();
    }
    return cells.join('|');
}

QStringList rowTexts(const db::ResultSet& rs) {
    QStringList out;
    for (int r = 0; r < rs.rows.size(); ++r) out << rowText(rs, r);
    return out;
}

// Reads the column list and not the rows, so it works for an empty result too.
QStringList columnNames(const db::ResultSet& rs) {
    QStringList out;
    for (const auto& c : rs.columns) out << c.name;
    return out;
}

// With the day after it, this is the two-day period most tests ask for.
const QDate kMonday(2009, 3, 2);

}  // namespace

// Each test sends a procedure call as text to the server of a temporary database and compares the
// result with totals worked out by hand from the orders of init. Expected rows are mostly written
// as joined text, which fixes the order of rows and columns along with the values.
class ReportProceduresTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TempDatabase> db_;
    // Keeps a reference to the database in db_, so it must be destroyed before it.
    std::unique_ptr<World> world_;

    // The arguments are listed in the order in which the named parameters appear in the text.
    db::ResultSet call(const QString& text, const QVector<QVariant>& args) {
        return db_->server().run(text, args);
    }
    // Turns two dates into the first and last moment of whole days, so passing the same date twice
    // asks for that one full day.
    db::ResultSet period(const QString& procedure, const QDate& from, const QDate& to) {
        const datetexts::Period p = datetexts::wholeDays(from, to);
        return call("exec " + procedure + " :a, :b", {p.first, p.last});
    }

    void bulkOrders(const QString& day, int n) { world_->bulkOrders(day, n); }

  private slots:
    // A new database for each test and data row keeps the order numbers predictable: the seven
    // orders below become 1 to 7. Numbers 2 to 6 fall on Monday and Tuesday, and a share of 20 in
    // the summaries is one order out of these five.
    void init() {
        db_ = std::make_unique<TempDatabase>();
        world_ = std::make_unique<World>(*db_);
        world_->customer(33330001, "MARIA DAS DORES", 1);
        world_->customer(33339999, "ORELHÃO DA PRAÇA", 3, 2);
        // Monday 2 and Tuesday 3 March 2009; the edges of the two days and one order on each side.
        world_->order({"2009-03-01 23:59:59", 1});
        world_->order({"2009-03-02 00:00:00", 1, 7, 8, 33330001, 1, 1, 1});
        world_->order({"2009-03-02 10:00:00", 1, 7, 8.5, 33330001, 1, 2, 1, "10", "APTO 2", "PORTÃO AZUL"});
        // Telephone 33330002 belongs to no customer entered above, so this order counts in the
        // other totals but has no line in the customer summary.
        world_->order({"2009-03-02 23:59:59", 2, 12, 10, 33330002, 1, 1, 2});
        // Inserted before the earlier order of its day: the latest is found by time, not by key.
        world_->order({"2009-03-03 09:00:00", 3, 0, 12.25, 33339999, 2, 1, 2});
        // Neighbourhood 3 but street 1, which is entered under NAZARÉ. The summary by street is
        // expected to count it under the neighbourhood of the street.
        world_->order({"2009-03-03 00:00:00", 3, 7, 7, 33339999, 2, 2, 1});
        world_->order({"2009-03-04 00:00:00", 1});
    }
    void cleanup() {
        // The World goes first because it refers to the database.
        world_.reset();
        db_.reset();
    }

    // Each summary of Monday and Tuesday: its rows in order, busiest first, with exact totals and
    // each row's share of the orders counted.
    void summariesOfAPeriod_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QStringList>("rows");
        // ITAPUÃ has the two Tuesday orders, 12.25 + 7.00 = 19.25, which are two of five and so 40
        // per cent. NAZARÉ has 8.00 + 8.50 = 16.50.
        QTest::newRow("by neighbourhood")
            << "PROC_CHAMAS_BAIRRO"
            << QStringList{"ITAPUÃ|2|19.25|40", "NAZARÉ|2|16.50|40", "BARRA|1|10.00|20"};
        // Couriers 12 and 0 have one order each, yet the orders without a courier must come last.
        // Courier 7 totals 8.00 + 8.50 + 7.00 = 23.50.
        QTest::newRow("by courier, none last")
            << "PRS_REL_MOTOQUEIRO"
            << QStringList{"7|ANTÔNIO|3|23.50|60", "12|JOSÉ|1|10.00|20", "0|SEM MOTOQUEIRO|1|12.25|20"};
        QTest::newRow("by street") << "PRS_REL_LOGRADOURO"
                                   << QStringList{"RUA|CHILE|NAZARÉ|3|23.50|60",
                                                  "AVENIDA|OCEÂNICA|BARRA|2|22.25|40"};
        // CENTRO joins NAZARÉ with 16.50 and BARRA with 10.00 into 26.50, three of the five
        // orders.
        QTest::newRow("by sector") << "PRC_CORRIDA_SETOR"
                                   << QStringList{"CENTRO|2|3|26.50|60", "ORLA|1|2|19.25|40"};
        QTest::newRow("by telephone category")
            << "PRS_REL_CATEGORIA_TELEFONE"
            << QStringList{"RESIDENCIAL|3|26.50|60", "ORELHÃO/PÚBLICO|2|19.25|40"};
        // The share here is taken from the public telephone orders alone, so the only such
        // telephone has 100. Its latest order is the one at 09:00, although the one at midnight
        // was inserted after it.
        QTest::newRow("public telephones")
            << "PROC_RELTELEFONE_PUBLICO"
            << QStringList{"33339999|ORELHÃO DA PRAÇA|ITAPUÃ|2009-03-03 09:00:00|2|19.25|100"};
        // The shares add up to 80, not 100: the order from the unregistered telephone has no line
        // but still counts among the five.
        QTest::newRow("registered customers only")
            << "PRS_REL_CLIENTE_PEDIDO"
            << QStringList{"33330001|MARIA DAS DORES|RESIDENCIAL|2009-03-02 10:00:00|2|16.50|40",
                           "33339999|ORELHÃO DA PRAÇA|ORELHÃO/PÚBLICO|2009-03-03 09:00:00|2|19.25|40"};
        // Operator 1 entered the orders of 8.00, 10.00 and 12.25, together 30.25; operator 2 those
        // of 8.50 and 7.00, together 15.50.
        QTest::newRow("by operator") << "PROC_CHAMADAS_USUARIO"
                                     << QStringList{"1|JOÃO|3|30.25|60", "2|MARIA|2|15.50|40"};
    }
    void summariesOfAPeriod() {
        QFETCH(QString, procedure);
        QFETCH(QStringList, rows);
        const db::ResultSet rs = period(procedure, kMonday, kMonday.addDays(1));
        QCOMPARE(rowTexts(rs), rows);
        // The leading columns differ between the summaries, but each must end with these three, so
        // only the tail is compared.
        QCOMPARE(columnNames(rs).mid(columnNames(rs).size() - 3),
                 (QStringList{"QT_PEDIDOS", "VL_TOTAL", "PERCENTUAL"}));
    }

    // Both edges of a one-day period count: 00:00:00 and 23:59:59, nothing of the days around it.
    void oneDayCoversTheWholeDayOnly() {
        // Monday has three orders, two of them in NAZARÉ: 2 / 3 is given as 66.67, rounded to two
        // decimals. If the order of Sunday at 23:59:59 slipped in, NAZARÉ would have three.
        QCOMPARE(rowTexts(period("PROC_CHAMAS_BAIRRO", kMonday, kMonday)),
                 (QStringList{"NAZARÉ|2|16.50|66.67", "BARRA|1|10.00|33.33"}));
        QCOMPARE(rowTexts(period("proc_chamadasbairro_periodo", kMonday, kMonday)),
                 (QStringList{"NAZARÉ|2", "BARRA|1"}));
    }

    // The modules open some of these at start-up with null parameters; a period without
    // orders is just as quiet.
    void nullOrEmptyPeriodGivesNoRows_data() {
        // The name of the procedure is also the name of its data row, so a failure shows which one
        // it was.
        QTest::addColumn<QString>("procedure");
        for (const char* p : {"PROC_CHAMAS_BAIRRO", "PRS_REL_MOTOQUEIRO", "PRS_REL_LOGRADOURO",
                              "PRC_CORRIDA_SETOR", "PRS_REL_CATEGORIA_TELEFONE", "PROC_RELTELEFONE_PUBLICO",
                              "PRS_REL_CLIENTE_PEDIDO", "PROC_CHAMADAS_USUARIO", "Prc_Extrato_Motoqueiro",
                              "PRS_LOCACAO_TURNO", "proc_PEDIDO_PERIODO", "proc_chamadasbairro_periodo"})
            QTest::newRow(p) << QString::fromLatin1(p);
    }
    void nullOrEmptyPeriodGivesNoRows() {
        QFETCH(QString, procedure);
        QVERIFY(call("exec " + procedure + " :a, :b", {QVariant(), QVariant()}).rows.isEmpty());
        // No order, rental or cash entry is dated in January 2010, so the dates are valid and the
        // result is still empty.
        const db::ResultSet rs = period(procedure, QDate(2010, 1, 1), QDate(2010, 1, 31));
        QVERIFY(rs.rows.isEmpty());
        QVERIFY(!rs.columns.isEmpty());  // the grid still gets its headings
    }

    void dailyFeesReceivedPerCourier() {
        // Courier 7: two rentals, 15,00 + 309,01 received, still owing 15,00 at the end of Tuesday.
        world_->rental(7, "2009-03-02 08:00:00", 15, 15);
        // Rented at 15 with nothing paid; the matching debit below is what leaves the courier
        // owing.
        world_->rental(7, "2009-03-03 19:30:00", 15, 0);
        world_->cash("2009-03-02 08:00:00", 1, 15, 7);
        world_->cash("2009-03-02 12:00:00", 3, 309.01, 7);
        world_->cash("2009-03-02 12:30:00", 4, 50, 7);  // an expense is no receipt
        // This debit and the credit after it cancel out, so the debit of Tuesday evening leaves
        // the account at -15.
        world_->movement(7, "2009-03-02 08:00:00", 15, false);
        world_->movement(7, "2009-03-02 08:00:00", 15, true);
        world_->movement(7, "2009-03-03 19:30:00", 15, false);
        // Courier 12: one rental, 324,00 received, in credit; he leaves on the 10th.
        world_->rental(12, "2009-03-03 05:00:00", 15, 5);
        world_->cash("2009-03-02 09:00:00", 1, 324, 12);
        world_->movement(12, "2009-03-02 09:00:00", 324, true);
        world_->rental(12, "2009-02-20 08:00:00", 15, 15);  // before the period

        const db::ResultSet rs = period("Prc_Extrato_Motoqueiro", kMonday, kMonday.addDays(1));
        QCOMPARE(columnNames(rs), (QStringList{"nr_matricula", "locaçoes", "Recebimentos", "Situacao"}));
        QCOMPARE(rs.columns[2].type, db::ColumnType::Money);
        // Courier 7 received 15.00 + 309.01 = 324.01, without the expense of 50. The rental of 20
        // February is left out of courier 12's count, and his 324.00 of credit gives COM CRÉDITO.
        QCOMPARE(rowTexts(rs), (QStringList{"7|2|324.01|EM DÉBITO", "12|1|324.00|COM CRÉDITO"}));
        // He left on 10 March, which this longer period includes, so DESLIGADO takes the place of
        // the state of his account. In the period ending on the 3rd he was still working.
        QCOMPARE(rowTexts(period("Prc_Extrato_Motoqueiro", kMonday, QDate(2009, 3, 31))).last(),
                 QString("12|1|324.00|DESLIGADO"));
    }

    // A rental belongs to the shift of its time; a night is named by the morning it ends on.
    void rentalsPerShift() {
        world_->rental(7, "2009-03-02 08:00:00", 15, 15);
        world_->rental(12, "2009-03-03 05:00:00", 15, 5);
        world_->rental(7, "2009-03-03 19:30:00", 15, 0);
        // Monday 08:00 is the day shift of the 2nd. Tuesday 05:00 belongs to the night that ends
        // on the 3rd, and Tuesday 19:30 to the night that ends on the 4th, so a result can carry a
        // date after the end of the period. The last two amounts are the price and what was paid.
        QCOMPARE(rowTexts(period("PRS_LOCACAO_TURNO", kMonday, kMonday.addDays(1))),
                 (QStringList{"2009-03-02 00:00:00|DIA|1|1|15.00|15.00",
                              "2009-03-03 00:00:00|NOITE|1|1|15.00|5.00",
                              "2009-03-04 00:00:00|NOITE|1|1|15.00|0.00"}));
    }

    void ordersPerMonthWithTheirTarget() {
        // January meets the target exactly and February misses it by one order, which tests both
        // sides of the limit.
        bulkOrders("2009-01-15", 6000);
        bulkOrders("2009-02-10", 5999);
        const db::ResultSet rs = call("exec proc_Conta_pedido_mes :ano", {2009});
        QCOMPARE(columnNames(rs), (QStringList{"mes", "total", "extenso", "Meta"}));
        // Months without orders are listed as well, so a year has twelve rows.
        QCOMPARE(rs.rows.size(), 12);
        QCOMPARE(rowText(rs, 0), QString("1|6000|JANEIRO|META DE 6000 ATINGIDA"));
        QCOMPARE(rowText(rs, 1), QString("2|5999|FEVEREIRO|FALTAM 1 PARA A META"));
        // The seven orders of init all fall in March 2009, the ones outside the two-day period
        // included: 6000 - 7 = 5993.
        QCOMPARE(rowText(rs, 2), QString("3|7|MARÇO|FALTAM 5993 PARA A META"));
        QCOMPARE(rowText(rs, 11), QString("12|0|DEZEMBRO|FALTAM 6000 PARA A META"));
        // A null year and the year 0 both mean that none is chosen, and must give no rows rather
        // than twelve empty months.
        for (const auto& ano : {QVariant(), QVariant(0)})
            QVERIFY(call("exec proc_Conta_pedido_mes :ano", {ano}).rows.isEmpty());
    }

    void ordersPerDayOfAMonth_data() {
        QTest::addColumn<int>("mes");
        QTest::addColumn<int>("ano");
        QTest::addColumn<int>("days");
        QTest::newRow("March") << 3 << 2009 << 31;
        QTest::newRow("February of a leap year") << 2 << 2008 << 29;
        // A month outside 1 to 12 is expected to give an empty result, not an error.
        QTest::newRow("no month chosen") << 0 << 2009 << 0;
        QTest::newRow("past December") << 13 << 2009 << 0;
    }
    void ordersPerDayOfAMonth() {
        QFETCH(int, mes);
        QFETCH(int, ano);
        QFETCH(int, days);
        // This call is written without "exec" and without a blank after the comma, and the server
        // has to accept it like the others.
        const db::ResultSet rs = call("proc_Conta_pedido :mes,:ano", {mes, ano});
        QCOMPARE(rs.rows.size(), days);
        // The first column is the day of the month, running from 1 without gaps even where a day
        // has no orders.
        for (int d = 0; d < days; ++d) QCOMPARE(rs.rows[d][0].toInt(), d + 1);
    }

    void dayStatusFollowsItsTotal() {
        // The four counts sit on the edges of the statuses: up to 149 is FRACO, 150 to 250 NORMAL
        // and from 251 FORTE. April has no orders from init, so each total is just what is
        // inserted here.
        bulkOrders("2009-04-01", 149);
        bulkOrders("2009-04-02", 150);
        bulkOrders("2009-04-03", 250);
        bulkOrders("2009-04-04", 251);
        const db::ResultSet rs = call("proc_Conta_pedido :mes,:ano", {4, 2009});
        QCOMPARE(columnNames(rs), (QStringList{"dia", "total", "status"}));
        // Only the first five of the thirty days are compared; the fifth shows that a day without
        // orders is FRACO too.
        QCOMPARE(rowTexts(rs).mid(0, 5),
                 (QStringList{"1|149|FRACO", "2|150|NORMAL", "3|250|NORMAL", "4|251|FORTE", "5|0|FRACO"}));
    }

    void ordersOfAPeriodListed() {
        const db::ResultSet rs = period("proc_PEDIDO_PERIODO", kMonday, kMonday);
        QCOMPARE(columnNames(rs), (QStringList{"ID_PEDIDO", "TELEFONE", "SOLICITANTE", "ENDEREÇO", "ANTIGA",
                                               "BAIRRO", "TRAJETO", "VALOR", "CATEGORIA_TELEFONE", "USUARIO",
                                               "OBS", "hora", "datacad", "ID_MOTOQUEIRO"}));
        // Numbering starts at 2 because order 1 is the one of Sunday. The address is put together
        // from street type, name and number, with the complement added after a dash only where
        // there is one, as in "RUA CHILE, 10 - APTO 2".
        QCOMPARE(
            rowTexts(rs),
            (QStringList{
                "2|33330001|SOLICITANTE|RUA CHILE, 10|null|NAZARÉ|NAZARÉ/BARRA|8.00|RESIDENCIAL|JOÃO|null|"
                "00:00|2009-03-02 00:00:00|7",
                "3|33330001|SOLICITANTE|RUA CHILE, 10 - APTO 2|null|NAZARÉ|NAZARÉ/BARRA|8.50|RESIDENCIAL|"
                "MARIA|PORTÃO AZUL|10:00|2009-03-02 10:00:00|7",
                "4|33330002|SOLICITANTE|AVENIDA OCEÂNICA, 10|null|BARRA|NAZARÉ/BARRA|10.00|RESIDENCIAL|"
                "JOÃO|null|23:59|2009-03-02 23:59:59|12"}));
        // Column 12 is datacad. rowText would print a stored text and a real date-time alike, so
        // the type of the column and of the value are checked separately.
        QCOMPARE(rs.columns[12].type, db::ColumnType::DateTime);
        QCOMPARE(rs.rows[0][12].typeId(), int(QMetaType::QDateTime));
    }
};

// The moc output is included after the class, since a class with Q_OBJECT in a .cpp file has no
// header for it to be built from.
MOTOTAXI_TEST(ReportProceduresTest)
#include "test_procedures_reports.moc"
