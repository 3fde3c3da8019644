// The cash report: today's from the cash menu, a chosen day's from the by-date window, printed
// through the financial report project and read back from the PDF.
#include <QAction>
#include <QDateEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <memory>

#include "app/ufrmPrincipal.h"
#include "data/modules/URVFINANCEIRO.h"
#include "finance/ufrmconsultaCaixaData.h"
#include "tests/reports/test_engine_fixture.h"
#include "tests/reports/test_procedures_fixture.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"

using reportfixture::printedText;

// Each test gets its own application, database rows, report folder and list of captured previews,
// so none depends on what another printed.
class CashReportTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> app_;
    std::unique_ptr<enginetest::WorkDir> work_;
    std::unique_ptr<enginetest::CapturedPreviews> previews_;

  private slots:
    void init() {
        // Wednesday 4 March 2009.
        app_ = std::make_unique<TestApp>(QDateTime(QDate(2009, 3, 4), QTime(10, 0)));
        // Two entries lie one second outside 4 March, at 23:59:59 the day before and 00:00:00 the
        // day after, and two sit on its first and last second. A wrong day limit therefore changes
        // the row count. The amounts 99 and 77 occur only outside the day, so they are easy to
        // look for in the text.
        reportfixture::World world(app_->database());
        world.cash("2009-03-03 23:59:59", 1, 99);
        world.cash("2009-03-04 00:00:00", 1, 15, 7);
        world.cash("2009-03-04 12:00:00", 3, 309.01, 7, 2);
        world.cash("2009-03-04 18:30:00", 4, 50);
        world.cash("2009-03-04 23:59:59", 5, 0.01);
        world.cash("2009-03-05 00:00:00", 1, 77);
        work_ = std::make_unique<enginetest::WorkDir>();
        // The print looks for the project under RELATORIOS in the working folder;
        // missingReportFolder shows the error when it is not there.
        work_->copyShipped("rvFinanceiro.rav", "RELATORIOS/rvFinanceiro.rav");
        previews_ = std::make_unique<enginetest::CapturedPreviews>();
    }
    void cleanup() {
        // Released in the reverse of the order in which init builds them.
        previews_.reset();
        work_.reset();
        app_.reset();
    }

    // "&Dia" prints today's whole day at once, for any operator, with no window.
    void todaysCashFromTheMenu() {
        auto main = app_->loggedIn(1);
        QVERIFY(main);
        app_->modals().opened.clear();  // the login and its greeting
        // Login may leave messages of its own, so the print is checked against this snapshot
        // rather than against an empty list.
        const QStringList saidAtLogin = app_->messages().texts();
        main->action("ac_cxDia")->trigger();
        QVERIFY(app_->modals().opened.isEmpty());
        QCOMPARE(app_->messages().texts(), saidAtLogin);
        auto* cdsCaixa = TRVFINANCEIRO::get().cdsCaixa;
        // The parameter text is year/day/month: 2009/04/03 is 4 March, not 3 April. The printed
        // period uses day/month/year.
        QCOMPARE(cdsCaixa->params().get("datainicial").toString(), QString("2009/04/03 00:00:00"));
        QCOMPARE(cdsCaixa->params().get("datafinal").toString(), QString("2009/04/03 23:59:59"));
        QCOMPARE(previews_->reports.size(), 1);
        QCOMPARE(previews_->previewTitles, QStringList{"Caixa"});
        // Four of the six entries fall within the day.
        QCOMPARE(previews_->reports[0].rowCount, 4);

        const QString text = printedText(previews_->reports[0]);
        QVERIFY2(text.contains("Relatório de Caixa"), qPrintable(text));
        QVERIFY(text.contains("Período: 04/03/2009 a 04/03/2009"));
        // Each entry with its kind, operator and running balance.
        QVERIFY(text.contains(QRegularExpression(
            "00:00\\s+PAGAMENTO DE DIÁRIA DE RÁDIO\\s+7\\s+JOÃO\\s+R\\$ 15,00\\s+R\\$ 0,00\\s+R\\$ 15,00")));
        QVERIFY(text.contains(QRegularExpression(
            "12:00\\s+LANÇAMENTO AVULSO\\s+7\\s+MARIA\\s+R\\$ 309,01\\s+R\\$ 0,00\\s+R\\$ 324,01")));
        // This entry has no courier number, so \s+ spans the empty column. Kinds 4 and 5 land in
        // the debit column and lower the balance: 324,01 - 50,00 = 274,01, then 274,00 after the
        // last cent.
        QVERIFY(text.contains(QRegularExpression(
            "18:30\\s+DESPESA DIVERSA\\s+JOÃO\\s+R\\$ 0,00\\s+R\\$ 50,00\\s+R\\$ 274,01")));
        QVERIFY(text.contains(QRegularExpression(
            "23:59\\s+VALE FUNCIONÁRIO\\s+JOÃO\\s+R\\$ 0,00\\s+R\\$ 0,01\\s+R\\$ 274,00")));
        // Credits 15,00 + 309,01, debits 50,00 + 0,01, and the difference between them.
        QVERIFY(text.contains(
            QRegularExpression("Totais do período\\s+R\\$ 324,01\\s+R\\$ 50,01\\s+R\\$ 274,00")));
        QVERIFY(text.contains(QRegularExpression("Quantidade de lançamentos\\s+4")));
        QVERIFY(!text.contains("99,00"));
        QVERIFY(!text.contains("77,00"));
        QVERIFY(text.contains("Página 1 de 1"));
    }

    // The by-date window prints the picked day, as often as asked, and stays open.
    void chosenDayPrintedAgainAndAgain() {
        // Built directly, without a login, so the operator level plays no part here.
        TfrmconsultaCaixaData w;
        QCOMPARE(w.windowTitle(), QString("Caixa"));
        auto* dtpdata = w.findChild<QDateEdit*>("dtpdata");
        QCOMPARE(dtpdata->date(), QDate(2009, 3, 4));
        // The only entry of 3 March is the one at 23:59:59, which also shows that the last second
        // of a picked day is included.
        dtpdata->setDate(QDate(2009, 3, 3));
        auto* consulta = w.findChild<QPushButton*>("btnConsulta");
        consulta->click();
        consulta->click();
        QVERIFY(app_->messages().said.isEmpty());
        QCOMPARE(previews_->reports.size(), 2);
        QCOMPARE(previews_->reports[0].rowCount, 1);
        const QString first = printedText(previews_->reports[0]);
        QVERIFY(first.contains(
            QRegularExpression("23:59\\s+PAGAMENTO DE DIÁRIA DE RÁDIO\\s+JOÃO\\s+R\\$ 99,00")));
        // A second click must neither add rows nor carry totals over from the first run.
        QCOMPARE(printedText(previews_->reports[1]), first);
        QCOMPARE(w.result(), 0);  // still open
    }

    void emptyDayPrintsAnEmptyReport() {
        TfrmconsultaCaixaData w;
        w.findChild<QDateEdit*>("dtpdata")->setDate(QDate(2009, 3, 10));
        w.findChild<QPushButton*>("btnConsulta")->click();
        // A day without entries still produces a preview, with its period and zero totals, rather
        // than a message or nothing.
        QCOMPARE(previews_->reports.size(), 1);
        QCOMPARE(previews_->reports[0].rowCount, 0);
        const QString text = printedText(previews_->reports[0]);
        QVERIFY(text.contains("Período: 10/03/2009 a 10/03/2009"));
        QVERIFY(text.contains(QRegularExpression("Totais do período\\s+R\\$ 0,00\\s+R\\$ 0,00")));
    }

    void byDateWindowForAdministratorsOnly_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("operator") << 1 << QStringList();
        QTest::newRow("administrator") << 3 << QStringList{"TfrmconsultaCaixaData"};
    }
    void byDateWindowForAdministratorsOnly() {
        QFETCH(int, level);
        QFETCH(QStringList, opened);
        auto main = app_->loggedIn(level);
        QVERIFY(main);
        // Windows opened during login are dropped, so the list holds only what the action opened.
        app_->modals().opened.clear();
        main->action("ac_CXConsultadata")->trigger();
        QCOMPARE(app_->modals().opened, opened);
    }

    // Without the report folder the print fails with the engine's error, and only the print.
    void missingReportFolder() {
        // The folder holding the project goes first, and the new one gets no RELATORIOS copy. When
        // cleanup resets work_ again it is already empty, which is harmless.
        work_.reset();
        enginetest::WorkDir bare;
        auto main = app_->loggedIn(1);
        QVERIFY(main);
        // Login messages would break the exact comparison of the list below.
        app_->messages().clear();
        main->action("ac_cxDia")->trigger();
        QVERIFY(previews_->reports.isEmpty());
        QCOMPARE(app_->messages().texts(), QStringList{"The following reporting project does not exist: \"" +
                                                       bare.path() + "/RELATORIOS/rvFinanceiro.rav\""});
        // The day's entries were loaded before the print failed, and they stay loaded.
        QCOMPARE(TRVFINANCEIRO::get().cdsCaixa->recordCount(), 4);
    }
};

MOTOTAXI_TEST(CashReportTest)
#include "test_cash_report.moc"
