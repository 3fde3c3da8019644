// A cancelled order, once F8 in the movement list has cancelled it, leaves the courier's
// statement and its printed total, the statistics' counts and values and the day counts; the
// statistics show it apart, under "Cancelados", with its reason and operator.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <memory>

#include "data/SessionUser.h"
#include "dispatch/ufrmMovimentoPedido.h"
#include "finance/ufrmextratoMotoqueiro.h"
#include "reports/ufrmRelestatisticas.h"
#include "reports/ufrmtotalPedidodiames.h"
#include "tests/reports/test_engine_fixture.h"
#include "tests/reports/test_procedures_fixture.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"

namespace {

template <typename T>
T* control(QWidget& w, const char* name) {
    auto* found = w.findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("no control %s", name);
    return found;
}

// The grid's rows, each as its cells joined by "|".
QStringList rows(QWidget& w, const char* grid) {
    QStringList out;
    const QAbstractItemModel* m = control<QTableView>(w, grid)->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c) cells << m->index(r, c).data().toString().trimmed();
        out << cells.join('|');
    }
    return out;
}

}  // namespace

class CancelledOrdersCountTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> app_;
    std::unique_ptr<enginetest::WorkDir> work_;
    std::unique_ptr<enginetest::CapturedPreviews> previews_;

    // F8 on the order of value 10, the reason "Pedido duplicado".
    void cancelTheSecondOrder() {
        TfrmMovimentoPedido w;
        w.show();
        auto* grid = control<QTableView>(w, "grdMovimento");
        grid->setCurrentIndex(grid->model()->index(1, 1));  // newest first: the second of three
        app_->modals().push([](QDialog& d) {
            control<QComboBox>(d, "cbbMotivo")->setCurrentIndex(2);
            control<QPushButton>(d, "btnConfirma")->click();
        });
        QApplication::setActiveWindow(&w);
        QTest::keyClick(grid, Qt::Key_F8);
        QCOMPARE(app_->messages().texts(), QStringList{"Pedido cancelado !"});
    }

  private slots:
    void init() {
        app_ = std::make_unique<TestApp>(QDateTime(QDate(2009, 3, 20), QTime(10, 0)));
        reportfixture::World world(app_->database());
        world.order({"2009-03-05 08:00:00", 1, 7, 8});
        world.order({"2009-03-05 09:00:00", 2, 7, 10});
        world.order({"2009-03-05 10:00:00", 1, 7, 12});
        setSessionUser({1, QString::fromUtf8("JOÃO"), 3});
        work_ = std::make_unique<enginetest::WorkDir>();
        work_->copyShipped("Motoqueiro.rav", "RELATORIOS/Motoqueiro.rav");
        previews_ = std::make_unique<enginetest::CapturedPreviews>();
    }
    void cleanup() {
        previews_.reset();
        work_.reset();
        app_.reset();
    }

    void leavesTheCourierStatement_data() {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("total");
        QTest::newRow("every order in force") << false << 3 << "Total de corridas\\s+3\\s+R\\$ 30,00";
        QTest::newRow("one cancelled") << true << 2 << "Total de corridas\\s+2\\s+R\\$ 20,00";
    }
    void leavesTheCourierStatement() {
        QFETCH(bool, cancelled);
        QFETCH(int, rows);
        QFETCH(QString, total);
        if (cancelled) cancelTheSecondOrder();
        TfrmextratoMotoqueiro w;
        control<QRadioButton>(w, "rbCorridas")->click();
        control<QComboBox>(w, "cbbMotoqueiro")->setEditText("7");
        control<QPushButton>(w, "btnConsulta")->click();
        QCOMPARE(control<QTableView>(w, "grdconsulta")->model()->rowCount(), rows);
        control<QPushButton>(w, "btnImprimir")->click();
        QCOMPARE(previews_->reports.size(), 1);
        const QString text = reportfixture::printedText(previews_->reports[0]);
        QVERIFY2(text.contains(QRegularExpression(total)), qPrintable(text));
    }

    void leavesTheStatisticsAndShowsItApart_data() {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QStringList>("byNeighbourhood");
        QTest::addColumn<QStringList>("apart");
        QTest::addColumn<QString>("apartTotal");
        QTest::newRow("every order in force")
            << false << QStringList{QString::fromUtf8("NAZARÉ|2|R$ 20,00|66,67"), "BARRA|1|R$ 10,00|33,33"}
            << QStringList{} << "0 pedidos cancelados — R$ 0,00";
        QTest::newRow("one cancelled")
            << true << QStringList{QString::fromUtf8("NAZARÉ|2|R$ 20,00|100")}
            << QStringList{QString::fromUtf8(
                   "2|05/03/2009 09:00:00|33330001|7|R$ 10,00|PEDIDO DUPLICADO||JOÃO|"
                   "20/03/2009 10:00:00")}
            << QString::fromUtf8("1 pedido cancelado — R$ 10,00");
    }
    void leavesTheStatisticsAndShowsItApart() {
        QFETCH(bool, cancelled);
        QFETCH(QStringList, byNeighbourhood);
        QFETCH(QStringList, apart);
        QFETCH(QString, apartTotal);
        if (cancelled) cancelTheSecondOrder();
        TfrmRelestatisticas w;
        control<QRadioButton>(w, "rbBairro")->click();
        control<QPushButton>(w, "btnConsulta")->click();
        QCOMPARE(rows(w, "grdConsulta1"), byNeighbourhood);
        control<QRadioButton>(w, "rbCancelados")->click();
        control<QPushButton>(w, "btnConsulta")->click();
        QCOMPARE(rows(w, "grdConsulta1"), apart);
        QCOMPARE(control<QLabel>(w, "lblTotal")->text(), apartTotal);
    }

    // The day's count of orders in the month list.
    void leavesTheDayCount() {
        cancelTheSecondOrder();
        TfrmtotalPedidodiames w;
        control<QComboBox>(w, "cbbmes")->setCurrentIndex(2);  // MARÇO
        QTest::keyClicks(control<QLineEdit>(w, "edtAno"), "2009");
        control<QPushButton>(w, "btnConsulta")->click();
        QCOMPARE(rows(w, "grdConsulta1").value(4), QString("5|2|FRACO"));
    }
};

MOTOTAXI_TEST(CancelledOrdersCountTest)
#include "test_windows_cancelled.moc"
