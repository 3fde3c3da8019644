// The fare table's procedures held to one behaviour on every engine the suite runs: fare
// categories, routes named after their neighbourhoods, a raise previewed then applied, or scheduled
// and applied once on its day whatever seats ask; the printed table's rows kept with their routes'
// fares; each refusal in the same words, with nothing written.
#include <QDate>
#include <QHash>
#include <QTest>
#include <QThread>
#include <memory>
#include <thread>

#include "data/Connection.h"
#include "data/Errors.h"
#include "data/Money.h"
#include "db/Catalogue.h"
#include "tests/contract/EngineSeats.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestServer.h"

namespace {

using namespace contractfixture;

// Neighbourhoods 1 CENTRO and 2 BARRA; category 1 CENTRAL (10,05 / 10,07) with route 1
// CENTRO/BARRA, which three orders name, category 2 LONGE (20,00 / no night fare) with none; route
// 7 only in the printed table.
class FareCompany : public EngineSeats {
  public:
    // The order of these steps matters. The procedure needs both neighbourhoods and category 1 in
    // place to name and price the route, and the route must be made before row 7 exists: a new key
    // is taken clear of the printed table, so a later call would not give the route the key 1 that
    // the orders name.
    explicit FareCompany(const QString& engine) : EngineSeats(engine) {
        sql("insert into bairro (ID_BAIRRO, BAIRRO, PONTO) values (1, 'CENTRO', 'PRAÇA')");
        sql("insert into bairro (ID_BAIRRO, BAIRRO) values (2, 'BARRA')");
        sql("insert into categoria_valor (id_categoria_valor, valorDia, valorNoite, Descricao) "
            "values (1, 10.05, 10.07, 'CENTRAL')");
        // No night fare is given, so it stays null and shows as "-" in the rows below, which keeps
        // a missing fare apart from a fare of 0.00.
        sql("insert into categoria_valor (id_categoria_valor, valorDia, Descricao) values (2, 20, 'LONGE')");
        // Made through the procedure and not by an insert, so the printed table gets its row of
        // the same key, with the fares of category 1.
        call("proc_cad_trajeto", {{"@aorigem", 1}, {"@adestino", 2}, {"@acategoria", 1}});
        sql("insert into trajeto (ID_TRAJETO, TRAJETO, valorDia, ValorNoite) values (7, 'VELHO/ROTA', 3, 4)");
        // Three orders at 10.05 add up to 30.15. Their number is part of the words that refuse the
        // removal of route 1, so a change here changes that message too.
        for (int i = 0; i < 3; ++i)
            sql("insert into pedido (telefone, id_bairro, id_destino, id_trajeto, VALOR, ID_MOTOQUEIRO) "
                "values (32001234, 1, 2, 1, 10.05, 0)");
    }
    // Rows as text, the columns from money on to the cent.
    static QStringList texts(const db::ResultSet& rs, int firstMoney = 2, int pastMoney = 6) {
        // Each row becomes its cells joined by "|". Columns from firstMoney up to but not
        // including pastMoney are written with two decimals, whether the engine hands them over as
        // Money or as a plain number, so 20 and 20.0 both read "20.00".
        QStringList out;
        for (const auto& row : rs.rows) {
            QStringList cells;
            for (int i = 0; i < row.size(); ++i) {
                const QVariant& v = row[i];
                // Null is tested first, because converting it to a number would give 0.00 and hide
                // the difference between no fare and a zero fare.
                if (v.isNull())
                    cells << "-";
                else if (i >= firstMoney && i < pastMoney)
                    cells << QString::number(
                        v.typeId() == qMetaTypeId<Money>() ? v.value<Money>().toDouble() : v.toDouble(), 'f',
                        2);
                else
                    cells << v.toString().trimmed();
            }
            out << cells.join("|");
        }
        return out;
    }
    // What the fare table shows and what it prints.
    QStringList fares() {
        // Three lists are joined in a fixed order: categories, routes, then printed rows, each by
        // key. Tests that take mid(0, 2) rely on the categories coming first. The last two lists
        // stop the money at column 4, since what follows there is a category key or a text. The
        // rows of key 0 are left out of all three.
        return texts(sql("select id_categoria_valor, Descricao, valorDia, valorNoite from categoria_valor "
                         "where id_categoria_valor <> 0 order by id_categoria_valor")) +
               texts(
                   sql("select id_trajeto, TRAJETO, VALORDIA, VALORNOITE, id_categoria_valor from vw_trajeto "
                       "where id_trajeto <> 0 order by id_trajeto"),
                   2, 4) +
               texts(sql("select ID_TRAJETO, TRAJETO, valorDia, ValorNoite, PONTO from trajeto where "
                         "ID_TRAJETO <> 0 order by ID_TRAJETO"),
                     2, 4);
    }
};

QString ydm(const QDate& d) {
    // The day comes before the month: 9 March 2024 is written "2024/09/03 00:00:00". This is the
    // form in which the tests hand over @adata; the direct updates of dt_vigencia use the ISO form
    // instead.
    return d.toString("yyyy/dd/MM") + " 00:00:00";
}

// The raises still waiting, as the fare window lists them: day, category, percentage.
QStringList waiting(FareCompany& c) {
    // The rows keep the order the procedure gives them, so comparisons also check that order.
    // Percentages are written without trailing zeros (50 is "50"), and a raise with no category is
    // expected to read "TODAS".
    QStringList out;
    for (const auto& row : c.call("prs_reajustes_agendados", {}).rows)
        out << row[1].toDateTime().date().toString(Qt::ISODate) + "|" + row[2].toString() + "|" +
                   QString::number(row[3].toDouble());
    return out;
}

// A raise scheduled through the procedure, then taken back to a day already come, as if the
// calendar had moved on (the server's clock is its own).
int scheduleDue(FareCompany& c, const QVariant& categoria, double percent, int daysAgo) {
    // Tomorrow is used because the procedure refuses to schedule for today or earlier. The key of
    // the new raise is in the first cell of the answer.
    const int id = c.call("proc_agenda_reajuste_valor", {{"@acategoria", categoria},
                                                         {"@apercentual", percent},
                                                         {"@adata", ydm(QDate::currentDate().addDays(1))}})
                       .rows[0][0]
                       .toInt();
    // The day is moved by a direct update, past the procedure's own check. With daysAgo 0 the
    // raise falls due today, with 3 it was due three days ago.
    c.sql(QString("update reajuste_agendado set dt_vigencia = '%1 00:00:00' where id_reajuste = %2")
              .arg(QDate::currentDate().addDays(-daysAgo).toString(Qt::ISODate))
              .arg(id));
    return id;
}

}  // namespace

// Tests that change fares build a FareCompany of their own for every row, so none sees another's
// changes. Only the refusals share one for each engine, kept in refusing_, which works because a
// refused call must leave the fares as they were.
class FareProceduresTest : public QObject {
    Q_OBJECT
    QHash<QString, std::shared_ptr<FareCompany>> refusing_;

    // One row for each engine, shared by the tests that need no other data. It stands outside the
    // private slots, so Qt Test does not run it as a test.
    void engines() {
        QTest::addColumn<QString>("engine");
        for (const QString& e : engineNames()) QTest::newRow(qPrintable(e)) << e;
    }

  private slots:
    void routesTakeTheirCategorysFares_data() { engines(); }
    void routesTakeTheirCategorysFares() {
        QFETCH(QString, engine);
        FareCompany c(engine);
        // The new route's key is free in the printed table too.
        const auto added =
            c.call("proc_cad_trajeto", {{"@aorigem", 2}, {"@adestino", 1}, {"@acategoria", 2}});
        // Route 1 is the only one of its own table with a key above 0, but the printed table
        // already holds 7, so the next key free in both is 8.
        QCOMPARE(added.rows[0][0].toInt(), 8);
        // No @acategoria means a new category, which takes key 3 after 1 and 2. The night fare is
        // left out and must stay null, not become 0.
        const auto nova =
            c.call("proc_cad_categoria_valor", {{"@adescricao", " perto "}, {"@avalordia", 5.5}});
        QCOMPARE(nova.rows[0][0].toInt(), 3);
        // With @acategoria given, the same procedure changes an existing category. Its new fares
        // must reach route 1 and that route's printed row, while row 7, which has no category,
        // keeps 3.00 and 4.00.
        c.call("proc_cad_categoria_valor",
               {{"@acategoria", 1}, {"@adescricao", "CENTRAL"}, {"@avalordia", 11}, {"@avalornoite", 12.5}});
        // The list reads as categories, then routes, then printed rows. Printed row 1 ends in
        // PRAÇA, the PONTO of its origin CENTRO; row 8 starts from BARRA, which has none, so it
        // ends in "-".
        QCOMPARE(c.fares(), QStringList({"1|CENTRAL|11.00|12.50", "2|LONGE|20.00|-", "3|perto|5.50|-",
                                         "1|CENTRO/BARRA|11.00|12.50|1", "8|BARRA/CENTRO|20.00|-|2",
                                         QString::fromUtf8("1|CENTRO/BARRA|11.00|12.50|PRAÇA"),
                                         "7|VELHO/ROTA|3.00|4.00|-", "8|BARRA/CENTRO|20.00|-|-"}));
        // A route moved to another category takes its fares; an unused category goes.
        c.call("proc_cad_trajeto", {{"@atrajeto", 8}, {"@aorigem", 2}, {"@adestino", 1}, {"@acategoria", 3}});
        // This works only after the call before it: route 8 was the one route in category 2, and a
        // category that a route still uses is refused.
        c.call("proc_exclui_categoria_valor", {{"@acategoria", 2}});
        QCOMPARE(c.fares(), QStringList({"1|CENTRAL|11.00|12.50", "3|perto|5.50|-",
                                         "1|CENTRO/BARRA|11.00|12.50|1", "8|BARRA/CENTRO|5.50|-|3",
                                         QString::fromUtf8("1|CENTRO/BARRA|11.00|12.50|PRAÇA"),
                                         "7|VELHO/ROTA|3.00|4.00|-", "8|BARRA/CENTRO|5.50|-|-"}));
    }

    // 10,05 and 10,07 raised 7,5 %: 10,80375 to 10,80 and 10,82525 to 10,83.
    void aRaiseIsPreviewedThenApplied_data() {
        QTest::addColumn<QString>("engine");
        // A QVariant and not an int, so that a null can stand for every category.
        QTest::addColumn<QVariant>("categoria");
        QTest::addColumn<QStringList>("preview");
        QTest::addColumn<QStringList>("after");
        for (const QString& e : engineNames()) {
            // Only category 1 is raised, so LONGE keeps 20.00, while route 1 and its printed row
            // follow their category.
            QTest::newRow(qPrintable(e + ": one category"))
                << e << QVariant(1) << QStringList{"1|CENTRAL|10.05|10.07|10.80|10.83"}
                << QStringList{"1|CENTRAL|10.80|10.83", "2|LONGE|20.00|-", "1|CENTRO/BARRA|10.80|10.83|1",
                               QString::fromUtf8("1|CENTRO/BARRA|10.80|10.83|PRAÇA"),
                               "7|VELHO/ROTA|3.00|4.00|-"};
            // 20.00 raised 7.5 % is 21.50, and a missing night fare stays missing. The preview has
            // three rows although fares() shows two categories, because fares() leaves out the row
            // of key 0.
            QTest::newRow(qPrintable(e + ": every category"))
                << e << QVariant()
                << QStringList{"1|CENTRAL|10.05|10.07|10.80|10.83", "2|LONGE|20.00|-|21.50|-",
                               // the destination not given, whose fares stay 0 whatever the raise
                               QString::fromUtf8("0|NÃO INFORMADO|0.00|0.00|0.00|0.00")}
                << QStringList{"1|CENTRAL|10.80|10.83", "2|LONGE|21.50|-", "1|CENTRO/BARRA|10.80|10.83|1",
                               QString::fromUtf8("1|CENTRO/BARRA|10.80|10.83|PRAÇA"),
                               "7|VELHO/ROTA|3.00|4.00|-"};
        }
    }
    void aRaiseIsPreviewedThenApplied() {
        QFETCH(QString, engine);
        QFETCH(QVariant, categoria);
        QFETCH(QStringList, preview);
        QFETCH(QStringList, after);
        FareCompany c(engine);
        // Taken before the preview, so that the comparison after it can show that nothing was
        // written.
        const QStringList before = c.fares();
        // The default money columns 2 to 5 fit the preview's row: key, description, present day
        // and night fares, then the raised day and night fares.
        QCOMPARE(FareCompany::texts(c.call("prs_previa_reajuste_valor",
                                           {{"@acategoria", categoria}, {"@apercentual", 7.5}})),
                 preview);
        QCOMPARE(c.fares(), before);  // a preview writes nothing
        // Today is the latest day this procedure takes; a future one is refused, as the refusal
        // rows check.
        const auto applied = c.call(
            "proc_reajuste_valor",
            {{"@acategoria", categoria}, {"@apercentual", 7.5}, {"@adata", ydm(QDate::currentDate())}});
        // The first cell counts the categories raised and must match the preview row for row: 1
        // for one category, 3 for all, the row of key 0 included.
        QCOMPARE(applied.rows[0][0].toInt(), preview.size());
        QCOMPARE(c.fares(), after);
    }

    // Two raises due (CENTRAL 10 %, then every category 7,5 %) and one ahead: two seats asking at
    // once apply the due ones once between them, in the order of their days; the one ahead stays.
    // 10,05 -> 11,055 -> 11,06 -> 11,8895 -> 11,89; 10,07 -> 11,077 -> 11,08 -> 11,911 -> 11,91;
    // 20,00 -> 21,50.
    void dueRaisesAreAppliedOnceWhateverSeatsAsk_data() { engines(); }
    void dueRaisesAreAppliedOnceWhateverSeatsAsk() {
        QFETCH(QString, engine);
        FareCompany c(engine);
        // The later raise is scheduled first on purpose, so that its key is the lower one and the
        // order of keys differs from the order of days. Applied by key, the day fare would go
        // 10.05 -> 10.80 -> 11.88 and not end at 11.89, so the final fares show which order was
        // used.
        scheduleDue(c, QVariant(), 7.5, 1);
        scheduleDue(c, 1, 10, 3);
        // No category is given, so this raise is for all of them. Its day is two days ahead, so it
        // must still be waiting when both calls are done.
        c.call("proc_agenda_reajuste_valor",
               {{"@apercentual", 50}, {"@adata", ydm(QDate::currentDate().addDays(2))}});
        const double ordersBefore = c.sql("select sum(VALOR) from pedido").rows[0][0].toDouble();

        // Each thread has a connection of its own, so the two calls are separate sessions that can
        // really meet in the database. Both are opened here, before any thread starts.
        std::unique_ptr<Connection> seats[] = {c.anotherSeat(), c.anotherSeat()};
        // -1 marks a call that gave no answer, which differs from 0, the answer of a seat that
        // found nothing left to apply.
        int applied[2] = {-1, -1};
        QString failed;
        std::thread asking[2];
        // The index is captured by value because the loop moves on while the threads run. The rest
        // is captured by reference, so the arrays must outlive the threads, which the joins below
        // ensure.
        const auto startBoth = [&] {
            for (int i = 0; i < 2; ++i)
                asking[i] = std::thread([&, i] {
                    // An exception that left the thread's function would end the whole program, so
                    // its text is kept here and checked after the joins.
                    try {
                        applied[i] =
                            seats[i]
                                ->run("exec proc_aplica_reajustes_agendados :aOperador", {QVariant()})
                                .rows[0][0]
                                .toInt();
                    } catch (const std::exception& e) {
                        failed = e.what();
                    }
                });
        };
        if (engine == "postgresql") {
            // Both calls made while the raises' lock is held elsewhere: they meet at it.
            c.admin().inTransaction([&] {
                // The lock belongs to the transaction and is let go when that ends. Its key must
                // be the one the procedure itself locks, or the two calls would run straight
                // through and never be seen waiting.
                c.sql("select 1 from (select pg_advisory_xact_lock(hashtext('reajuste_agendado'))) held");
                startBoth();
                // Asks up to 1000 times, 10 ms apart, so about ten seconds at most, until two
                // advisory locks are waited for. Only then does the transaction end and let both
                // calls go on, one after the other.
                bool bothWait = false;
                for (int i = 0; i < 1000 && !bothWait; ++i)
                    if (!(bothWait = c.sql("select count(*) from pg_locks where locktype = 'advisory' and "
                                           "not granted")
                                         .rows[0][0]
                                         .toInt() == 2))
                        QThread::msleep(10);
                // If this fails, it returns from the lambda only: the transaction still ends, the
                // waiting calls are released and the threads are joined below.
                QVERIFY(bothWait);
            });
        } else {
            // No meeting is arranged on the other engines. The calls may overlap or run one after
            // the other, and the result must be the same.
            startBoth();
        }
        // The joins come before anything reads applied or failed, and before the connections go
        // out of scope. A std::thread destroyed without being joined would end the program.
        for (std::thread& t : asking) t.join();
        QCOMPARE(failed, QString());
        // Together with the next check, this demands that one seat applied both raises and the
        // other none; a split of 1 and 1 would pass the sum but not the second check.
        QCOMPARE(applied[0] + applied[1], 2);
        QVERIFY(applied[0] == 0 || applied[1] == 0);
        QCOMPARE(
            c.fares(),
            QStringList({"1|CENTRAL|11.89|11.91", "2|LONGE|21.50|-", "1|CENTRO/BARRA|11.89|11.91|1",
                         QString::fromUtf8("1|CENTRO/BARRA|11.89|11.91|PRAÇA"), "7|VELHO/ROTA|3.00|4.00|-"}));
        // Both due raises have left the list, and the one for all categories still waits with its
        // day and percentage unchanged.
        QCOMPARE(waiting(c),
                 QStringList{QDate::currentDate().addDays(2).toString(Qt::ISODate) + "|TODAS|50"});
        // Applied raises are not deleted but keep their row with dt_aplicacao filled in, which is
        // what sets them apart from the one still waiting.
        QCOMPARE(
            c.sql("select count(*) from reajuste_agendado where dt_aplicacao is not null").rows[0][0].toInt(),
            2);
        // The orders keep the fares they were taken at.
        QCOMPARE(c.sql("select sum(VALOR) from pedido").rows[0][0].toDouble(), ordersBefore);
        // A third request, made when nothing is due any more, answers 0 and is not an error.
        QCOMPARE(c.call("proc_aplica_reajustes_agendados", {}).rows[0][0].toInt(), 0);
    }

    // Cancelled before its day, a raise is never applied; one whose day has come, or one already
    // cancelled, is not cancelled.
    void aRaiseCancelledBeforeItsDayIsNeverApplied_data() { engines(); }
    void aRaiseCancelledBeforeItsDayIsNeverApplied() {
        QFETCH(QString, engine);
        FareCompany c(engine);
        const int ahead =
            c.call(
                 "proc_agenda_reajuste_valor",
                 {{"@acategoria", 2}, {"@apercentual", 10}, {"@adata", ydm(QDate::currentDate().addDays(1))}})
                .rows[0][0]
                .toInt();
        // Scheduled second but due today, so it must come first in the waiting list below, which
        // goes by day. A raise whose day has come is still listed until it is applied.
        const int due = scheduleDue(c, 1, 10, 0);
        QCOMPARE(waiting(c),
                 QStringList({QDate::currentDate().toString(Qt::ISODate) + "|CENTRAL|10",
                              QDate::currentDate().addDays(1).toString(Qt::ISODate) + "|LONGE|10"}));
        c.call("proc_cancela_reajuste_agendado", {{"@areajuste", ahead}});
        // Gives back the words of the refusal, or "cancelled" if the call went through, so a
        // cancellation that should have been refused shows up as a plain text mismatch.
        const auto refused = [&c](int id) {
            try {
                c.call("proc_cancela_reajuste_agendado", {{"@areajuste", id}});
                return QString("cancelled");
            } catch (const DatabaseError& e) {
                return e.databaseText();
            }
        };
        QCOMPARE(refused(ahead), QString::fromUtf8("O reajuste já foi aplicado ou cancelado !"));
        QCOMPARE(refused(due),
                 QString::fromUtf8("O reajuste já vale: só se cancela um reajuste antes do seu dia !"));
        // No raise has key 99, since only two were scheduled in this database. An unknown key gets
        // words of its own, not those for a raise already applied or cancelled.
        QCOMPARE(refused(99), QString::fromUtf8("Reajuste agendado não cadastrado !"));
        // The cancelled raise is moved to today as well. Left at tomorrow it would not be applied
        // anyway, and the count of 1 below would say nothing about the cancellation.
        c.sql(QString("update reajuste_agendado set dt_vigencia = '%1 00:00:00' where id_reajuste = %2")
                  .arg(QDate::currentDate().toString(Qt::ISODate))
                  .arg(ahead));
        QCOMPARE(c.call("proc_aplica_reajustes_agendados", {}).rows[0][0].toInt(), 1);
        // The first two rows are the categories. CENTRAL goes 10.05 -> 11.055 -> 11.06 and 10.07
        // -> 11.077 -> 11.08; LONGE, whose raise was cancelled, keeps 20.00.
        QCOMPARE(c.fares().mid(0, 2), QStringList({"1|CENTRAL|11.06|11.08", "2|LONGE|20.00|-"}));
        QCOMPARE(waiting(c), QStringList{});
    }

    // A category with a raise waiting stays until the raise is cancelled.
    void aCategoryWithARaiseWaitingIsNotRemoved_data() { engines(); }
    void aCategoryWithARaiseWaitingIsNotRemoved() {
        QFETCH(QString, engine);
        FareCompany c(engine);
        // Category 2 has no route, so the waiting raise is the only thing that can stand in the
        // way of its removal.
        const int id =
            c.call(
                 "proc_agenda_reajuste_valor",
                 {{"@acategoria", 2}, {"@apercentual", 10}, {"@adata", ydm(QDate::currentDate().addDays(1))}})
                .rows[0][0]
                .toInt();
        try {
            c.call("proc_exclui_categoria_valor", {{"@acategoria", 2}});
            // QFAIL returns from the test here and throws nothing, so the catch below sees only
            // what the procedure raised.
            QFAIL("the category was removed");
        } catch (const DatabaseError& e) {
            QCOMPARE(
                e.databaseText(),
                QString::fromUtf8(
                    "A categoria de valor tem reajuste agendado e não pode ser excluída: cancele-o antes !"));
        }
        // With the raise cancelled, the same removal that was just refused must go through. The
        // cancelled raise's row must not hold the category back.
        c.call("proc_cancela_reajuste_agendado", {{"@areajuste", id}});
        c.call("proc_exclui_categoria_valor", {{"@acategoria", 2}});
        QCOMPARE(c.fares().mid(0, 1), QStringList{"1|CENTRAL|10.05|10.07"});
        // Counted directly, because the first row of fares() is CENTRAL whether or not category 2
        // is still there.
        QCOMPARE(
            c.sql("select count(*) from categoria_valor where id_categoria_valor = 2").rows[0][0].toInt(), 0);
    }

    // A route no order names goes with the printed table's row of its key; the printed table's
    // own rows and the other routes stay.
    void unusedRouteIsRemoved_data() { engines(); }
    void unusedRouteIsRemoved() {
        QFETCH(QString, engine);
        FareCompany c(engine);
        const QStringList before = c.fares();
        const int route =
            c.call("proc_cad_trajeto", {{"@aorigem", 2}, {"@adestino", 1}, {"@acategoria", 2}}).rows[0][0].toInt();
        // Makes sure the new route shows in fares(); otherwise the equality after the removal
        // would hold even if nothing had been added or removed.
        QVERIFY(c.fares() != before);
        c.call("proc_exclui_trajeto", {{"@atrajeto", route}});
        QCOMPARE(c.fares(), before);
        // The three orders of route 1 still name it, so removing another route touched none of
        // them.
        QCOMPARE(c.sql("select count(*) from pedido where id_trajeto = 1").rows[0][0].toInt(), 3);
    }

    void refusalsInTheSameWordsWriteNothing_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantHash>("args");
        QTest::addColumn<QString>("message");
        // A call that would be accepted: BARRA to CENTRO is still free and category 1 exists. The
        // cases built on it spoil one argument each, so the refusal can only be about that one.
        const QVariantHash route{{"@aorigem", 2}, {"@adestino", 1}, {"@acategoria", 1}};
        // The arguments are taken by value and a changed copy is returned, so the base stays as it
        // is for the next row and calls can be nested to change two arguments. A null QVariant
        // passes the argument as null.
        const auto with = [](QVariantHash a, const QString& k, const QVariant& v) {
            a[k] = v;
            return a;
        };
        // No category, so every one is meant. Today's date suits a raise applied now but not one
        // scheduled, which is why one case below uses this hash unchanged.
        const QVariantHash raise{{"@apercentual", 10}, {"@adata", ydm(QDate::currentDate())}};
        for (const QString& e : engineNames()) {
            // Returns the new row itself, so the values streamed in after it must follow the order
            // of the columns: engine, procedure, arguments, message.
            const auto row = [&e](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(e + ": " + name));
            };
            row("route without a category")
                << e << QStringLiteral("proc_cad_trajeto") << with(route, "@acategoria", QVariant())
                << QString::fromUtf8(
                       "Informe a categoria de valor: um trajeto sem valores não pode ser cadastrado !");
            // Both neighbourhoods and the category exist, so only the pair is at fault: route 1
            // already runs from CENTRO to BARRA. Another category does not make it another route.
            row("route taken") << e << QStringLiteral("proc_cad_trajeto")
                               << QVariantHash{{"@aorigem", 1}, {"@adestino", 2}, {"@acategoria", 2}}
                               << QString::fromUtf8("O trajeto CENTRO/BARRA já está cadastrado !");
            row("unknown neighbourhood")
                << e << QStringLiteral("proc_cad_trajeto") << with(route, "@aorigem", 9)
                << QString::fromUtf8("Bairro não cadastrado !");
            row("unknown category") << e << QStringLiteral("proc_cad_trajeto")
                                    << with(route, "@acategoria", 9)
                                    << QString::fromUtf8("Categoria de valor não cadastrada !");
            row("category in use")
                << e << QStringLiteral("proc_exclui_categoria_valor") << QVariantHash{{"@acategoria", 1}}
                << QString::fromUtf8(
                       "A categoria de valor está em uso por 1 trajeto(s) e não pode ser excluída !");
            row("route named by orders")
                << e << QStringLiteral("proc_exclui_trajeto") << QVariantHash{{"@atrajeto", 1}}
                << QString::fromUtf8("O trajeto CENTRO/BARRA tem 3 pedido(s) e não pode ser excluído !");
            row("unknown route removed") << e << QStringLiteral("proc_exclui_trajeto")
                                         << QVariantHash{{"@atrajeto", 9}}
                                         << QString::fromUtf8("Trajeto não cadastrado !");
            // Key 0 exists, unlike 9 above, so it is refused as the program's own row and not as
            // unknown.
            row("the destination not given removed")
                << e << QStringLiteral("proc_exclui_trajeto") << QVariantHash{{"@atrajeto", 0}}
                << QString::fromUtf8("O trajeto NÃO INFORMADO é do programa e não pode ser excluído !");
            row("no route removed") << e << QStringLiteral("proc_exclui_trajeto") << QVariantHash{}
                                    << QString::fromUtf8("proc_exclui_trajeto: informe o trajeto.");
            // Matches LONGE although the case differs and a blank follows. The message repeats the
            // name as typed, without the blank.
            row("description taken") << e << QStringLiteral("proc_cad_categoria_valor")
                                     << QVariantHash{{"@adescricao", "longe "}, {"@avalordia", 1}}
                                     << QString::fromUtf8("A categoria de valor longe já está cadastrada !");
            // The day fare of 1 is fine; a negative night fare alone is enough to refuse the
            // category.
            row("negative fare") << e << QStringLiteral("proc_cad_categoria_valor")
                                 << QVariantHash{{"@adescricao", "NOVA"},
                                                 {"@avalordia", 1},
                                                 {"@avalornoite", -1}}
                                 << QString::fromUtf8("Os valores da categoria não podem ser negativos !");
            row("raise of 0 %") << e << QStringLiteral("proc_reajuste_valor")
                                << with(raise, "@apercentual", 0)
                                << QString::fromUtf8(
                                       "O percentual do reajuste deve ser maior que zero e de até 100 !");
            // 100.01 lies just past the upper limit, since 100 itself is still allowed. The
            // preview keeps the same limits as the raise.
            row("preview over 100 %")
                << e << QStringLiteral("prs_previa_reajuste_valor") << with(raise, "@apercentual", 100.01)
                << QString::fromUtf8("O percentual do reajuste deve ser maior que zero e de até 100 !");
            row("raise scheduled for today")
                << e << QStringLiteral("proc_agenda_reajuste_valor") << raise
                << QString::fromUtf8(
                       "Só se agenda um reajuste de data futura: para hoje ou antes, aplique-o agora !");
            row("raise scheduled without a day")
                << e << QStringLiteral("proc_agenda_reajuste_valor") << with(raise, "@adata", QVariant())
                << QString::fromUtf8("proc_agenda_reajuste_valor: informe a data do reajuste.");
            // The date is moved to tomorrow as well, otherwise the refusal could be about the day
            // and not about the category.
            row("raise scheduled for an unknown category")
                << e << QStringLiteral("proc_agenda_reajuste_valor")
                << with(with(raise, "@acategoria", 9), "@adata", ydm(QDate::currentDate().addDays(1)))
                << QString::fromUtf8("Categoria de valor não cadastrada !");
            row("raise scheduled of 0 %")
                << e << QStringLiteral("proc_agenda_reajuste_valor")
                << with(with(raise, "@apercentual", 0), "@adata", ydm(QDate::currentDate().addDays(1)))
                << QString::fromUtf8("O percentual do reajuste deve ser maior que zero e de até 100 !");
            // The counterpart of the raise scheduled for today: applying takes days up to today,
            // scheduling takes days after it, so no day suits both.
            row("raise ahead of its day") << e << QStringLiteral("proc_reajuste_valor")
                                          << with(raise, "@adata", ydm(QDate::currentDate().addDays(1)))
                                          << QString::fromUtf8(
                                                 "O reajuste só pode ser aplicado a partir do dia em que "
                                                 "vale: a data não pode ser futura !");
        }
    }
    void refusalsInTheSameWordsWriteNothing() {
        QFETCH(QString, engine);
        QFETCH(QString, procedure);
        QFETCH(QVariantHash, args);
        QFETCH(QString, message);
        // A reference into the hash, so the company made on the next line is kept for the engine's
        // later rows. Building it once saves setting up a database for every refusal.
        std::shared_ptr<FareCompany>& c = refusing_[engine];
        if (!c) c = std::make_shared<FareCompany>(engine);
        // Read again for every row, since the company is shared and each refusal is compared with
        // the state just before it.
        const QStringList before = c->fares();
        try {
            c->call(procedure, args);
            QFAIL("the call was not refused");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.databaseText(), message);
        }
        // Checked after the message, because a procedure might refuse in the right words and still
        // have written part of its work.
        QCOMPARE(c->fares(), before);
    }
};

MOTOTAXI_TEST(FareProceduresTest)
#include "test_fare_procedures.moc"
