// The fare table kept through the back office's windows reaches the order panel: a fare category
// and a route registered through their windows show in the route pick list of a main window
// opened afterwards, with their fares; a raise previewed and applied changes what the panel shows,
// and one scheduled is applied by the seat on its day, at the start or as the day changes.
#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include "data/Clock.h"
#include "data/Connection.h"
#include "registry/ufrmCadCategoriaValor.h"
#include "registry/ufrmCadTrajeto.h"
#include "tests/dispatch/Switchboard.h"
#include "tests/support/OperatorKeys.h"
#include "tests/support/TestRegistry.h"

using namespace callfixture;
using namespace operatorkeys;

namespace {

QStringList entries(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}
QStringList cells(QTableView* grid) {
    QStringList out;
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m->columnCount(); ++c) row << m->index(r, c).data().toString();
        out << row.join("|");
    }
    return out;
}

// A new main window (the pick lists are read when it is made), the caller's panel taken to
// PITUBA: the route and its fares as the panel shows them.
QStringList panelFor(Switchboard& s, const QString& seat) {
    s.window.reset();
    s.window = s.app.loggedIn(3, seat);
    s.window->show();
    QApplication::setActiveWindow(s.window.get());
    s.call();
    s.box("edtDestino")->setFocus();
    testsupport::typeText(s.box("edtDestino"), "PITUBA");
    QTest::keyClick(s.box("edtDestino"), Qt::Key_Tab);
    QTest::keyClick(s.box("edtTrajeto"), Qt::Key_Tab);
    return {s.box("edtTrajeto")->text(), s.box("edtValorDia")->text(), s.box("edtValornoite")->text()};
}

// The route PITUBA/BARRA taken for the caller in the window as it is, then the panel emptied.
QStringList routeFares(Switchboard& s) {
    s.call();
    s.box("edtDestino")->setFocus();
    testsupport::typeText(s.box("edtDestino"), "BARRA");
    QTest::keyClick(s.box("edtDestino"), Qt::Key_Tab);
    QTest::keyClick(s.box("edtTrajeto"), Qt::Key_Tab);
    const QStringList shown{s.box("edtTrajeto")->text(), s.box("edtValorDia")->text(),
                            s.box("edtValornoite")->text()};
    s.window->ClearCallForm();
    return shown;
}

QStringList categoryFares(Switchboard& s) {
    QStringList out;
    for (const auto& row : s.app.database()
                               .sql("select id_categoria_valor, valorDia, valorNoite from categoria_valor "
                                    "where id_categoria_valor <> 0 order by id_categoria_valor")
                               .rows)
        out << row[0].toString() + "|" + row[1].toString() + "|" + row[2].toString();
    return out;
}

QStringList appliedRaises(Switchboard& s) {
    QStringList out;
    for (const auto& row : s.app.database()
                               .sql("select id_reajuste, dt_aplicacao, id_usuario_aplicou from "
                                    "reajuste_agendado order by id_reajuste")
                               .rows)
        out << row[0].toString() + "|" +
                   (row[1].isNull() ? QString("-") : row[1].toDateTime().toString("yyyy-MM-dd HH:mm")) + "|" +
                   row[2].toString();
    return out;
}

}  // namespace

class FareRegistryTest : public QObject {
    Q_OBJECT
  private slots:
    void aRegisteredRouteIsPickedWithItsFaresAndRaised() {
        Switchboard s;
        {
            TfrmCadCategoriaValor categorias;
            show(categorias);
            QCOMPARE(focused(), QString("edtDescricao"));
            typeAndEnter("curta");
            typeAndEnter("7,35");
            typeAndEnter("9,05");
            typeAndEnter({});  // "&Gravar"
            QCOMPARE(s.app.messages().texts(), QStringList{"Categoria gravada !"});
        }
        {
            TfrmCadTrajeto trajetos;
            show(trajetos);
            QCOMPARE(focused(), QString("cbbOrigem"));
            typeAndEnter("PITUBA");
            typeAndEnter("PITUBA");
            typeAndEnter("CURTA");
            QCOMPARE(trajetos.findChild<QLabel*>("lblTrajeto")->text(), QString("PITUBA/PITUBA"));
            s.app.messages().clear();
            alt(&trajetos, 'G');
            QCOMPARE(s.app.messages().texts(), QStringList{"Trajeto gravado !"});
            // The same route again is the server's refusal.
            alt(&trajetos, 'N');
            typeAndEnter("PITUBA");
            typeAndEnter("PITUBA");
            typeAndEnter("CATEGORIA 1");
            s.app.messages().clear();
            alt(&trajetos, 'G');
            QCOMPARE(s.app.messages().texts(),
                     QStringList{QString::fromUtf8("O trajeto PITUBA/PITUBA já está cadastrado !")});
        }
        QCOMPARE(panelFor(s, "SEGUNDO"), QStringList({"PITUBA/PITUBA", "7,35", "9,05"}));
        QVERIFY(entries(s.list("lsttrajeto")).contains("PITUBA/PITUBA"));
        QCOMPARE(s.app.database().scalar("select valorDia from trajeto where TRAJETO = 'PITUBA/PITUBA'").toDouble(),
                 7.35);

        // 7,35 and 9,05 raised 10 %: 8,085 to 8,09 and 9,955 to 9,96.
        {
            TfrmCadCategoriaValor categorias;
            show(categorias);
            auto* grid = categorias.findChild<QTableView*>("grdCategorias");
            grid->setCurrentIndex(grid->model()->index(2, 0));  // by name: CATEGORIA 1, CATEGORIA 2, CURTA
            QCOMPARE(categorias.findChild<QLineEdit*>("edtDescricao")->text(), QString("CURTA"));
            categorias.findChild<QLineEdit*>("edtPercentual")->setFocus();
            testsupport::typeText(categorias.findChild<QLineEdit*>("edtPercentual"), "10");
            s.app.messages().clear();
            alt(&categorias, 'V');
            QCOMPARE(cells(categorias.findChild<QTableView*>("grdPrevia")),
                     QStringList{"CURTA|R$ 7,35|R$ 8,09|R$ 9,05|R$ 9,96"});
            QCOMPARE(s.app.database().scalar("select valorDia from categoria_valor where Descricao = 'CURTA'").toDouble(),
                     7.35);  // a preview changes nothing
            s.app.messages().answer(true);
            alt(&categorias, 'L');
            QCOMPARE(s.app.messages().texts().last(), QString("Reajuste aplicado !"));
        }
        QCOMPARE(panelFor(s, "TERCEIRO"), QStringList({"PITUBA/PITUBA", "8,09", "9,96"}));
        QCOMPARE(s.app.database().scalar("select valorNoite from trajeto where TRAJETO = 'PITUBA/PITUBA'").toDouble(),
                 9.96);
    }

    // Today is 02/03/2009. A raise of CATEGORIA 1 by 10 % due since yesterday is applied as the seat
    // starts, before its lists are read: 8 and 10 become 8,80 and 11. Every category by 12,5 % from
    // tomorrow waits, through the ticks of today, for the tick after midnight: 9,90 and 12,375 to
    // 12,38; 12,50 and 15 to 14,0625 to 14,06 and 16,875 to 16,88. The orders keep their values.
    void aScheduledRaiseIsAppliedAtTheStartAndAsTheDayChanges() {
        Switchboard s([](TempDatabase& db) {
            db.sql(
                "insert into reajuste_agendado (id_reajuste, id_categoria_valor, percentual, dt_vigencia) "
                "values (1, 1, 10, '2009-03-01 00:00:00'), (2, NULL, 12.5, '2009-03-03 00:00:00')");
        });
        const double orders = s.app.database().scalar("select sum(VALOR) from pedido").toDouble();
        QCOMPARE(appliedRaises(s), QStringList({QString("1|2009-03-02 10:00|%1").arg(s.operatorId), "2|-|"}));
        QCOMPARE(categoryFares(s), QStringList({"1|8.8|11", "2|12.5|15"}));
        QCOMPARE(routeFares(s), QStringList({"PITUBA/BARRA", "8,8", "11"}));

        s.window->timerTick();
        QCOMPARE(appliedRaises(s).value(1), QString("2|-|"));

        appclock::set([] { return QDateTime(QDate(2009, 3, 3), QTime(0, 0, 1)); });
        s.window->timerTick();
        QCOMPARE(s.app.messages().texts(), QStringList{});
        QCOMPARE(appliedRaises(s).value(1), QString("2|2009-03-03 00:00|%1").arg(s.operatorId));
        QCOMPARE(categoryFares(s), QStringList({"1|9.9|12.38", "2|14.06|16.88"}));
        QCOMPARE(routeFares(s), QStringList({"PITUBA/BARRA", "9,9", "12,38"}));
        s.window->timerTick();
        QCOMPARE(categoryFares(s), QStringList({"1|9.9|12.38", "2|14.06|16.88"}));
        QCOMPARE(s.app.database().scalar("select sum(VALOR) from pedido").toDouble(), orders);
    }

    // Another seat got to the new day's raise first: this one finds nothing to apply and still
    // reads the new fares. CATEGORIA 1 by 10 % from 03/03/2009: 8 and 10 to 8,80 and 11.
    void theNewFaresAreReadWhenAnotherSeatAppliedTheRaise() {
        Switchboard s([](TempDatabase& db) {
            db.sql(
                "insert into reajuste_agendado (id_reajuste, id_categoria_valor, percentual, dt_vigencia) "
                "values (1, 1, 10, '2009-03-03 00:00:00')");
        });
        QCOMPARE(routeFares(s), QStringList({"PITUBA/BARRA", "8", "10"}));
        appclock::set([] { return QDateTime(QDate(2009, 3, 3), QTime(0, 0, 1)); });
        Connection otherSeat(s.app.database().settingsFile());
        QCOMPARE(
            otherSeat.run("exec proc_aplica_reajustes_agendados :aOperador", {QVariant()}).rows[0][0].toInt(),
            1);
        s.window->timerTick();
        QCOMPARE(s.app.messages().texts(), QStringList{});
        QCOMPARE(appliedRaises(s), QStringList{"1|2009-03-03 00:00|"});
        QCOMPARE(routeFares(s), QStringList({"PITUBA/BARRA", "8,8", "11"}));
    }
};

MOTOTAXI_TEST(FareRegistryTest)
#include "test_fare_registry.moc"
