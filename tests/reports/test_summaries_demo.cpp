// The order summaries over the demonstration company, each against the one grouped statement
// that says what it must give: its rows, their order (busiest first, ties by the first column,
// then by key), totals and shares.
#include <QTest>
#include <cmath>

#include "data/Passwords.h"
#include "db/DemoData.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"

namespace {

// Share of the period's orders, as the summaries give it.
const char* const kShare =
    "round(100.0 * count(*) / (SELECT count(*) FROM pedido WHERE datacad BETWEEN ?1 AND ?2), 2)";

// Date-times are written to the second, so a stored text and a QDateTime of the same moment match
// in same().
QString text(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString("yyyy-MM-dd HH:mm:ss");
    return v.toString();
}

// Null matches only null. If either side is a double, the numbers may differ by less than 1e-9, so
// integer 5 equals 5.0; other values match as text, whatever their integer width.
bool same(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
        return std::abs(a.toDouble() - b.toDouble()) < 1e-9;
    return text(a) == text(b);
}

}  // namespace

// The database is filled once, before the data rows run. The April and May orders lie after the
// demonstration's period and leave the counts of its rows alone.
class SummariesDemoTest : public QObject {
    Q_OBJECT
    TempDatabase db_;

    // After the demonstration's days: 400 streets, most of them of a kind of their own, some
    // without a kind or a neighbourhood, half of them with keys past 2^20; on 10 April
    // orders on every one of them, on 11 April only on those of the shared kinds.
    void addStreetsOfManyKinds() {
        for (int i = 0; i < 400; ++i) {
            // 2^20 is 1048576: i = 1 gives 3000001, above it, and i = 2 gives 900002, below, so
            // key order differs from insertion order.
            const qint64 id = i % 2 ? 3'000'000 + i : 900'000 + i;
            // The test for 5 comes first, so i = 35 is a RUA. That makes 80 RUA, 46 streets
            // without a kind and 274 kinds used once, whose numbers fall as i rises (K398 for i =
            // 1).
            const QVariant kind = i % 5 == 0   ? QVariant("RUA")
                                  : i % 7 == 0 ? QVariant()
                                               : QVariant(QString("K%1").arg(399 - i, 3, 10, QChar('0')));
            const QVariant neighbourhood = i % 13 == 0 ? QVariant() : QVariant(1 + i % 3);
            db_.sql(
                "INSERT INTO logradouro (ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO) "
                "VALUES (?, ?, ?, ?)",
                {id, kind, QString("TRAVESSA %1").arg(i), neighbourhood});
            const bool shared = i % 5 == 0 || i % 7 == 0;
            // One to three orders per street and day, so equal counts are frequent and the row
            // order rests on kind and key.
            for (int n = 0; n < 1 + i % 3; ++n)
                for (const bool everyStreet : {true, false}) {
                    if (!everyStreet && !shared) continue;
                    const char* day = everyStreet ? "2009-04-10" : "2009-04-11";
                    db_.sql(
                        "INSERT INTO pedido (telefone, id_logradouro, id_bairro, VALOR, datacad) "
                        "VALUES (?, ?, 1, ?, ?)",
                        {33330000 + i, id, 5 + (i % 4) * 0.25, QString("%1 1%2:00:00").arg(day).arg(n)});
                }
        }
    }

    // In May, orders whose numbers run against their time (typed in later from paper, say),
    // between a first and a last that follow it: the period's spans must still take each order
    // once.
    void addOrdersNumberedAgainstTime() {
        const auto add = [this](int i, int day, int hour) {
            db_.sql("INSERT INTO pedido (telefone, id_logradouro, id_bairro, VALOR, datacad) VALUES (?, 1, ?, ?, ?)",
                    {33340000 + i, 1 + i % 3, 4 + (i % 5) * 0.5,
                     QString("2009-05-%1 %2:15:00").arg(day, 2, 10, QChar('0')).arg(hour, 2, 10, QChar('0'))});
        };
        add(0, 1, 8);
        // Days fall from 19 to 1 as i rises: i = 1 is 19 May 09:15, i = 72 is 1 May 08:15, the
        // same moment as the first order. With the first and last, neighbourhoods 1, 2 and 3 get
        // 25, 25 and 24 orders, a tie for the top place.
        for (int i = 1; i <= 72; ++i) add(i, 19 - i / 4, 8 + i % 4);
        add(73, 20, 20);
    }

  private slots:
    void initTestCase() {
        db::DemoOptions o;
        o.customers = 400;
        o.orders = 6000;
        o.days = 40;
        o.streets = 300;
        o.now = QDateTime(QDate(2009, 3, 2), QTime(14, 30));
        o.passwordHasher = [](const QString& typed) { return hashPassword(upperAsciiLetters(typed)); };
        db::seedDemo(db_.server(), o);
        addStreetsOfManyKinds();
        addOrdersNumberedAgainstTime();
    }

    void summaryAsItsGroupedStatement_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        // The share divides by all orders of the period, also those the inner join leaves out, and
        // 100.0 keeps the division out of integers.
        const QString byNeighbourhood =
            QString(
                "SELECT b.BAIRRO, count(*), money_sum(p.VALOR), %1 FROM pedido p "
                "JOIN bairro b ON b.ID_BAIRRO = p.id_bairro WHERE p.datacad BETWEEN ?1 AND ?2 "
                "GROUP BY p.id_bairro ORDER BY count(*) DESC, b.BAIRRO, p.id_bairro")
                .arg(kShare);
        // The neighbourhood is the street's, not the order's, and the LEFT JOIN keeps streets that
        // have none.
        const QString byStreet =
            QString(
                "SELECT l.LOGRADOURO, l.NOME_LOGRADOURO, b.BAIRRO, count(*), money_sum(p.VALOR), %1 "
                "FROM pedido p JOIN logradouro l ON l.ID_LOGRADOURO = p.id_logradouro "
                "LEFT JOIN bairro b ON b.ID_BAIRRO = l.ID_BAIRRO WHERE p.datacad BETWEEN ?1 AND ?2 "
                "GROUP BY p.id_logradouro ORDER BY count(*) DESC, l.LOGRADOURO, p.id_logradouro")
                .arg(kShare);
        // Telephones without a customer drop out in the inner join. The telephone as last sort
        // term fixes which 200 rows LIMIT keeps.
        const QString byCustomer = QString(
                                       "SELECT p.telefone, cl.NOME, ct.categoria_telefone, max(p.datacad), "
                                       "count(*), money_sum(p.VALOR), %1 "
                                       "FROM pedido p JOIN cliente cl ON cl.TELEFONE = p.telefone "
                                       "LEFT JOIN categoria_telefone ct ON ct.id_categoria = cl.ID_CATEGORIA "
                                       "WHERE p.datacad BETWEEN ?1 AND ?2 GROUP BY p.telefone ORDER BY "
                                       "count(*) DESC, p.telefone LIMIT 200")
                                       .arg(kShare);
        // Public telephones: orders of the public categories only, with the customer registered
        // on the telephone under one of them.
        const QString publicCategories =
            "(SELECT id_categoria FROM categoria_telefone WHERE categoria_telefone LIKE '%ORELH%')";
        // The customer's category is tested inside the join, so an order from a telephone
        // registered under another category keeps its row, without a name; in WHERE it would
        // vanish. The share's divisor is the public orders alone.
        const QString byPublicTelephone =
            QString(
                "SELECT p.telefone, cl.NOME, b.BAIRRO, max(p.datacad), count(*), money_sum(p.VALOR), "
                "round(100.0 * count(*) / (SELECT count(*) FROM pedido WHERE datacad BETWEEN ?1 AND ?2 "
                "AND ID_CATEGORIA IN %1), 2) "
                "FROM pedido p LEFT JOIN cliente cl ON cl.TELEFONE = p.telefone AND cl.ID_CATEGORIA IN %1 "
                "LEFT JOIN bairro b ON b.ID_BAIRRO = cl.ID_BAIRRO "
                "WHERE p.datacad BETWEEN ?1 AND ?2 AND p.ID_CATEGORIA IN %1 "
                "GROUP BY p.telefone ORDER BY count(*) DESC, p.telefone")
                .arg(publicCategories);
        const QString byOperator =
            QString(
                "SELECT u.id_usuario, u.usuario, count(*), money_sum(p.VALOR), %1 FROM pedido p "
                "JOIN usuario u ON u.id_usuario = p.ID_USUARIO WHERE p.datacad BETWEEN ?1 AND ?2 "
                "GROUP BY p.ID_USUARIO ORDER BY count(*) DESC, u.id_usuario")
                .arg(kShare);
        // 22 January to 2 March is 40 days counting both ends, the same as o.days up to o.now in
        // initTestCase; they must change together.
        const QDate first(2009, 1, 22), last(2009, 3, 2), day(2009, 2, 16);
        QTest::newRow("neighbourhoods") << "PROC_CHAMAS_BAIRRO" << byNeighbourhood << first << last;
        QTest::newRow("neighbourhoods, orders numbered against their time")
            << "PROC_CHAMAS_BAIRRO" << byNeighbourhood << QDate(2009, 5, 1) << QDate(2009, 5, 20);
        QTest::newRow("streets") << "PRS_REL_LOGRADOURO" << byStreet << first << last;
        QTest::newRow("streets of a day") << "PRS_REL_LOGRADOURO" << byStreet << day << day;
        QTest::newRow("streets of many kinds")
            << "PRS_REL_LOGRADOURO" << byStreet << QDate(2009, 4, 10) << QDate(2009, 4, 10);
        // Only 126 streets remain, all RUA or without a kind, so equal counts go by key: 900020
        // must come before 3000005, though it was inserted later.
        QTest::newRow("streets of shared kinds")
            << "PRS_REL_LOGRADOURO" << byStreet << QDate(2009, 4, 11) << QDate(2009, 4, 11);
        QTest::newRow("customers") << "PRS_REL_CLIENTE_PEDIDO" << byCustomer << first << last;
        QTest::newRow("customers of a day") << "PRS_REL_CLIENTE_PEDIDO" << byCustomer << day << day;
        QTest::newRow("public telephones") << "PROC_RELTELEFONE_PUBLICO" << byPublicTelephone << first << last;
        QTest::newRow("operators") << "PROC_CHAMADAS_USUARIO" << byOperator << first << last;
    }
    void summaryAsItsGroupedStatement() {
        QFETCH(QString, procedure);
        QFETCH(QString, reference);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        // The reference gets year-month-day, the procedure year/day/month: 16 February is
        // 2009-02-16 for one and 2009/16/02 for the other. Both cover the last day to 23:59:59.
        const QString start = from.toString("yyyy-MM-dd 00:00:00"), end = to.toString("yyyy-MM-dd 23:59:59");
        const db::ResultSet want = db_.sql(reference, {start, end});
        const db::ResultSet got =
            db_.server().run("exec " + procedure + " :a, :b",
                             {from.toString("yyyy/dd/MM 00:00:00"), to.toString("yyyy/dd/MM 23:59:59")});
        // Two rows at least, since an empty answer would match another empty one and a single row
        // says nothing about order.
        QVERIFY(want.rows.size() >= 2);
        QCOMPARE(got.rows.size(), want.rows.size());
        // Cells are compared by position, so row order counts too. arg() with several texts fills
        // them in one go, so a % inside a value is not taken for a marker.
        for (int r = 0; r < want.rows.size(); ++r)
            for (int c = 0; c < want.rows[r].size(); ++c)
                QVERIFY2(
                    same(got.rows[r][c], want.rows[r][c]),
                    qPrintable(QString("row %1, %2: %3 instead of %4")
                                   .arg(r)
                                   .arg(got.columns[c].name, text(got.rows[r][c]), text(want.rows[r][c]))));
    }
};

MOTOTAXI_TEST(SummariesDemoTest)
#include "test_summaries_demo.moc"
