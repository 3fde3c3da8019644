// The order search by day, day shift and night shift, and the print of what it lists.
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "data/DataSet.h"
#include "data/modules/UDMRELATORIO.h"
#include "dispatch/ufrmconsultaPedido.h"
#include "reports/engine/ProjectFiles.h"
#include "reports/engine/ReportRunner.h"
#include "tests/registry/RegistryFixture.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"

namespace {

// Orders 1 to 10, at the edges of the shifts around 25 November 2008.
const QDateTime kMoments[] = {
    {{2008, 11, 24}, {18, 59, 59}}, {{2008, 11, 24}, {19, 0, 0}},   {{2008, 11, 25}, {0, 0, 0}},
    {{2008, 11, 25}, {6, 59, 59}},  {{2008, 11, 25}, {7, 0, 0}},    {{2008, 11, 25}, {18, 59, 59}},
    {{2008, 11, 25}, {19, 30, 0}},  {{2008, 11, 25}, {23, 59, 59}}, {{2008, 11, 26}, {6, 59, 59}},
    {{2008, 11, 26}, {7, 0, 0}},
};

// The environment variable wins; otherwise the root is two levels above this source's directory. A
// relative __FILE__ is resolved against the current directory, so this must be called before that
// directory is changed.
QString sourceDir() {
    const QString fromEnv = qEnvironmentVariable("MOTOTAXI_SOURCE_DIR");
    return fromEnv.isEmpty() ? QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../.." : fromEnv;
}

}  // namespace

// Ten orders placed on either side of the shift limits are searched through the real window.
// Results are then read from the label, the grid and the data set in TDMRELATORIO, which the
// window opens on a search and closes when destroyed. Printing is caught by a preview handler, so
// the laid-out report can be examined.
class ConsultaPedidoTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> app_;
    // Must go before app_, on which it depends. Being declared after it gives that order on
    // destruction, and cleanup() keeps the same order.
    std::unique_ptr<TfrmconsultaPedido> w_;

    template <typename T>
    T* child(const char* name) {
        auto* found = w_->findChild<T*>(QString::fromLatin1(name));
        // Stops the run with the missing control's name instead of letting a caller dereference
        // null.
        if (!found) qFatal("no control %s", name);
        return found;
    }
    // An empty choice leaves the radio buttons as they are, which on a new window means none is
    // checked.
    void search(const QString& choice, const QDate& day) {
        child<QDateEdit>("dtpData")->setDate(day);
        if (!choice.isEmpty()) child<QRadioButton>(qPrintable(choice))->setChecked(true);
        child<QPushButton>("btnConsulta")->click();
    }
    // Read from the data set because the grid has no column for the order id. The ids follow
    // kMoments, counted from 1.
    static QList<int> listedOrders() {
        const DataSet& orders = *TDMRELATORIO::get().cdsConsultapedido;
        QList<int> ids;
        for (int row = 0; row < orders.recordCount(); ++row)
            ids << orders.valueAt(row, orders.columnIndex("ID_PEDIDO")).toInt();
        return ids;
    }

  private slots:
    // The clock is put at 26 November 2008, the date the window should open on. The window is made
    // last, with database and orders already in place.
    void init() {
        app_ = std::make_unique<TestApp>(QDateTime(QDate(2008, 11, 26), QTime(10, 0)));
        const int user = registryfixture::references(app_->database());
        for (const QDateTime& at : kMoments) registryfixture::order(app_->database(), at, 1, 7, user);
        w_ = std::make_unique<TfrmconsultaPedido>();
    }
    void cleanup() {
        w_.reset();
        app_.reset();
    }

    void opensOnTodayWithNoChoice() {
        QCOMPARE(w_->windowTitle(), "Consulta pedido por data");
        QCOMPARE(child<QDateEdit>("dtpData")->date(), QDate(2008, 11, 26));
        for (const char* choice : {"rbDia", "rbNoite", "rbData"})
            QVERIFY(!child<QRadioButton>(choice)->isChecked());
        // The order of the titles matters too: the shift test reads cells by position, 1 for the
        // moment and 5 for the address.
        QStringList titles;
        auto* model = child<QTableView>("grdConsulta1")->model();
        for (int c = 0; c < model->columnCount(); ++c)
            titles << model->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{"RecNo", "DAtacad", "ID_MOTOQUEIRO", "TELEFONE", "SOLICITANTE",
                                      QString::fromUtf8("ENDEREÇO"), "BAIRRO", "CATEGORIA_TELEFONE",
                                      "USUARIO", "CANCELADO"}));
    }

    void listsTheChosenShift_data() {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QList<int>>("orders");
        // A night belongs to the day it ends on: the night of the 25th runs from 19:00:00 on the
        // 24th to 06:59:59 on the 25th. Order 1 at 18:59:59 is therefore left out and order 2, one
        // second later, is in. Both limits are inclusive, and the parameters are written
        // year/day/month.
        const QDate d25(2008, 11, 25);
        const QDate d26(2008, 11, 26);
        QTest::newRow("night of the 25th") << "rbNoite" << d25 << "2008/24/11 19:00:00"
                                           << "2008/25/11 06:59:59" << QList<int>{2, 3, 4};
        QTest::newRow("day of the 25th") << "rbDia" << d25 << "2008/25/11 07:00:00"
                                         << "2008/25/11 18:59:59" << QList<int>{5, 6};
        QTest::newRow("the 25th, whole") << "rbData" << d25 << "2008/25/11 00:00:00"
                                         << "2008/25/11 23:59:59" << QList<int>{3, 4, 5, 6, 7, 8};
        QTest::newRow("19:30 of the 25th is the night of the 26th")
            << "rbNoite" << d26 << "2008/25/11 19:00:00"
            << "2008/26/11 06:59:59" << QList<int>{7, 8, 9};
    }
    void listsTheChosenShift() {
        QFETCH(QString, choice);
        QFETCH(QDate, day);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QList<int>, orders);
        search(choice, day);
        // On failure the last message is printed, which tells more than a list that is not empty.
        QVERIFY2(app_->messages().said.isEmpty(), qPrintable(app_->messages().last()));
        CommandDataSet* result = TDMRELATORIO::get().cdsConsultapedido;
        QCOMPARE(result->params().get("dataI").toString(), first);
        QCOMPARE(result->params().get("dataF").toString(), last);
        QCOMPARE(listedOrders(), orders);
        QCOMPARE(child<QLabel>("lblTotal")->text(), QString("%1 pedidos").arg(orders.size()));
        auto* grid = child<QTableView>("grdConsulta1")->model();
        QCOMPARE(grid->rowCount(), orders.size());
        // The first column numbers the rows from 1, whatever the order's id.
        QCOMPARE(grid->index(0, 0).data().toString(), "1");
        // Ids start at 1 and the array at 0: for the night of the 25th the first order is 2, so
        // kMoments[1] gives "24/11/2008 19:00:00".
        QCOMPARE(grid->index(0, 1).data().toString(),
                 kMoments[orders[0] - 1].toString("dd/MM/yyyy hh:mm:ss"));
        QCOMPARE(grid->index(0, 5).data().toString(), "RUA T-25, 12");
    }

    void noChoiceDoesNothing() {
        search({}, QDate(2008, 11, 25));
        // Without a choice the query is not even opened, so the total stays blank instead of
        // reading "0 pedidos".
        QVERIFY(!TDMRELATORIO::get().cdsConsultapedido->isOpen());
        QCOMPARE(child<QLabel>("lblTotal")->text(), "");
        QVERIFY(app_->messages().said.isEmpty());
    }

    void printsTheListedOrdersAndClosesOnDestroy() {
        // The current directory, the loaded projects and the preview handler are shared by the
        // whole process, so each is put back once the printing is done.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(sourceDir());
        reports::forgetLoadedProjects();
        QList<reports::LaidOutReport> shown;
        // The handler keeps a reference to the local list and must not outlive this test; the
        // previous one is kept for restoring.
        const auto before = reports::setPreviewHandler(
            [&](const reports::LaidOutReport& r, const ReportProjectInfo&) { shown << r; });

        child<QPushButton>("btnImprimir")->click();  // nothing listed yet
        QVERIFY(shown.isEmpty());
        search("rbNoite", QDate(2008, 11, 26));
        child<QPushButton>("btnImprimir")->click();

        // Restored before the checks, because a failing check returns at once and would leave a
        // handler pointing to a dead list.
        reports::setPreviewHandler(before);
        QDir::setCurrent(previous);
        reports::forgetLoadedProjects();
        QVERIFY2(app_->messages().said.isEmpty(), qPrintable(app_->messages().last()));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].reportName, TfrmconsultaPedido::kReportName);
        // The night of the 26th holds orders 7, 8 and 9, hence three rows.
        QCOMPARE(shown[0].rowCount, 3);
        QVERIFY(shown[0].pages[0].rowTexts(0).contains("RUA T-25, 12"));

        // Destroyed here to see the data set closed with the window; the reset in cleanup() then
        // finds null and does nothing.
        w_.reset();
        QVERIFY(!TDMRELATORIO::get().cdsConsultapedido->isOpen());
    }
};

MOTOTAXI_TEST(ConsultaPedidoTest)
#include "test_consulta_pedido.moc"
