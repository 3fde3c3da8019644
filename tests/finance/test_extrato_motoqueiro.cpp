// The courier statement: a courier's orders ("Corridas") or daily-fee movements ("Diarias")
// of a period, shown in the grid or printed, and the refusal of a courier text that is no number.
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <memory>

#include "data/DataSetModel.h"
#include "data/Regional.h"
#include "data/modules/UDMBUSCA.h"
#include "finance/ufrmextratoMotoqueiro.h"
#include "tests/reports/test_engine_fixture.h"
#include "tests/reports/test_procedures_fixture.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/WholeTexts.h"

using reportfixture::printedText;

// Builds a fresh database, report folder, preview recorder and statement window for each test,
// with the clock held at 20 March 2009 so that the default period runs from 1 to 20 March. Tests
// act through press(), which chooses a statement, types a courier and pushes a button, then read
// the result from the grid, the message list or the captured previews. The rows laid down in
// init() sit on the edges of that period, so the expected ids, signs and totals in the tests all
// hang on them.
class CourierStatementTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> app_;
    // Receives the copy of the report file in init(); a new one is made for each test.
    std::unique_ptr<enginetest::WorkDir> work_;
    // Collects the reports that btnImprimir produces along with their preview titles. An empty
    // list is how the tests show that nothing was printed.
    std::unique_ptr<enginetest::CapturedPreviews> previews_;
    // Declared after the other members, so that even without cleanup() it would be destroyed
    // before the application it works on.
    std::unique_ptr<TfrmextratoMotoqueiro> w_;

    // Finds a child of the window by object name and type together; a right name with the wrong
    // widget type counts as not found. The qFatal ends the whole run, so callers need no null
    // check.
    template <typename T>
    T* control(const QString& name) {
        auto* found = w_->findChild<T*>(name);
        if (!found) qFatal("no control %s", qPrintable(name));
        return found;
    }
    // The view belongs to the window, so the pointer must not outlive w_.
    QTableView* grid() { return control<QTableView>("grdconsulta"); }
    // Goes through the window as an operator would. The courier text has to be in place before the
    // button is clicked, because the click is what reads it. The default, 7, has both orders and
    // movements in the period.
    void press(const QString& statement, const QString& button, const QString& courier = "7") {
        // click() emits clicked() as well as toggled(), whichever of the two the window listens
        // to; setChecked() would emit only the latter.
        control<QRadioButton>(statement)->click();
        // Writes into the edit line without choosing an item, which lets a test enter couriers
        // absent from the list, letters or nothing at all.
        control<QComboBox>("cbbMotoqueiro")->setEditText(courier);
        control<QPushButton>(button)->click();
    }
    // Reads one column from top to bottom as displayed. Comparing the whole list therefore checks
    // the number of rows and their order too. It needs a statement already shown, since before
    // that the grid has no model to ask.
    QStringList gridColumn(int c) {
        QStringList out;
        for (int r = 0; r < grid()->model()->rowCount(); ++r)
            out << grid()->model()->index(r, c).data().toString();
        return out;
    }

  private slots:
    void init() {
        // The date supplies the end of the default period. The hour shows that the period covers
        // the whole last day: the order of 23:59:59 is later than this clock and is still
        // expected.
        app_ = std::make_unique<TestApp>(QDateTime(QDate(2009, 3, 20), QTime(10, 0)));
        // Only courier 3 is added by hand below; the tests count on World for couriers 7 and 12.
        reportfixture::World world(app_->database());
        world.courier(3, "CARLOS");
        // One second before the period begins. The tests expect orders to be numbered from 1 as
        // they are inserted here, so putting a new one ahead of these would shift the ids they
        // compare.
        world.order({"2009-02-28 23:59:59", 1});
        // Order 2, on the first second of the period. Its "10" and "APTO 2" come back in the
        // address column as "RUA CHILE, 10 - APTO 2", and its fare of 8.5 as "R$ 8,50".
        world.order({"2009-03-01 00:00:00", 1, 7, 8.5, 33330001, 1, 1, 1, "10", "APTO 2"});
        // Order 3 belongs to courier 12 and must stay out of the statement of courier 7.
        world.order({"2009-03-05 10:00:00", 2, 12, 10});
        world.order({"2009-03-20 23:59:59", 3, 7, 12});
        // Order 5, one second past the last day, is the counterpart of order 1.
        world.order({"2009-03-21 00:00:00", 3});
        // The flag decides the sign: false is expected as -15, true as +15. The number after it
        // comes back in the ID_TIPO_LANCAMENTO column.
        world.movement(7, "2009-03-02 08:00:00", 15, false, 3);
        world.movement(7, "2009-03-02 08:00:05", 15, true, 1);
        // The extra 2 makes this the movement whose employee cell is expected to be empty.
        world.movement(7, "2009-03-10 19:00:00", 15, false, 3, 2);
        world.movement(12, "2009-03-02 08:00:00", 20, true, 1);
        work_ = std::make_unique<enginetest::WorkDir>();
        work_->copyShipped("Motoqueiro.rav", "RELATORIOS/Motoqueiro.rav");
        previews_ = std::make_unique<enginetest::CapturedPreviews>();
        // Comes after the clock and the couriers, because the dates and the courier list are
        // already filled once the constructor returns; the first test reads them without showing
        // the window.
        w_ = std::make_unique<TfrmextratoMotoqueiro>();
    }
    // Undoes init() in reverse, so the window goes while the application and its database still
    // exist.
    void cleanup() {
        w_.reset();
        previews_.reset();
        work_.reset();
        app_.reset();
    }

    void opensOnThisMonthWithTheCouriersAtWork() {
        QCOMPARE(w_->windowTitle(), QString("Extrato de atendimentos e diarias do motoqueiro"));
        QVERIFY(w_->windowState() & Qt::WindowMaximized);
        QCOMPARE(control<QDateEdit>("dtpInicio")->date(), QDate(2009, 3, 1));
        // The period ends today by the test clock, not on the last day of the month.
        QCOMPARE(control<QDateEdit>("dtpFim")->date(), QDate(2009, 3, 20));
        auto* couriers = control<QComboBox>("cbbMotoqueiro");
        QStringList items;
        for (int i = 0; i < couriers->count(); ++i) items << couriers->itemText(i);
        QCOMPARE(items, (QStringList{"3", "7"}));  // JOSÉ (12) has left
        QVERIFY(couriers->isEditable());
        // With neither statement preselected, nothingWithoutAStatement() can test the buttons just
        // by leaving the radio buttons alone.
        QVERIFY(!control<QRadioButton>("rbCorridas")->isChecked());
        QVERIFY(!control<QRadioButton>("rbDiaria")->isChecked());
    }

    // The courier's orders from 00:00:00 of the first day to 23:59:59 of the last, every column.
    void ordersOfTheCourier() {
        press("rbCorridas", "btnConsulta");
        QVERIFY(app_->messages().said.isEmpty());
        // Compared as pointers: each statement has its own model, and the choice decides which of
        // them the grid is given.
        QCOMPARE(grid()->model(), w_->dsatendimento);
        const QStringList columns{"ID_PEDIDO", "TELEFONE", "SOLICITANTE",  "ENDEREÇO",           "ANTIGA",
                                  "BAIRRO",    "TRAJETO",  "VALOR",        "CATEGORIA_TELEFONE", "USUARIO",
                                  "Data",      "OBS",      "ID_MOTOQUEIRO"};
        // The position of each heading matters as much as its text, since the tests call
        // gridColumn() with fixed numbers such as 3 for the address and 7 for the fare.
        for (int c = 0; c < columns.size(); ++c)
            QCOMPARE(grid()->model()->headerData(c, Qt::Horizontal).toString(), columns[c]);
        // Of the five orders, 1 and 5 fall a second outside the period and 3 is another courier's,
        // which leaves 2 and 4.
        QCOMPARE(gridColumn(0), (QStringList{"2", "4"}));
        QCOMPARE(gridColumn(3)[0], QString("RUA CHILE, 10 - APTO 2"));
        QCOMPARE(gridColumn(7), (QStringList{"R$ 8,50", "R$ 12,00"}));
        QCOMPARE(gridColumn(12), (QStringList{"7", "7"}));
    }

    // Credits positive, debits negative; the employee behind the operator who recorded each.
    void dailyFeeMovements() {
        press("rbDiaria", "btnConsulta");
        QCOMPARE(grid()->model(), w_->dsExtratodiaria);
        const QStringList columns{"NR_MATRICULA",  "ID_MOVIMENTACAO", "ID_TIPO_LANCAMENTO",
                                  "DT_LANCAMENTO", "VL_LANCAMENTO",   "ID_FUNCIONARIO"};
        for (int c = 0; c < columns.size(); ++c)
            QCOMPARE(grid()->model()->headerData(c, Qt::Horizontal).toString(), columns[c]);
        // Three rows, not four: the movement of courier 12 on the same morning is left out.
        QCOMPARE(gridColumn(0), (QStringList{"7", "7", "7"}));
        QCOMPARE(gridColumn(2), (QStringList{"3", "1", "3"}));
        // 1500 cents are fifteen reais. Taking the text from the regional formatter keeps this
        // check on the sign rather than on the currency format.
        const QString fifteen = regional::currencyText(Money::fromCents(1500));
        // The flags false, true, false of init() give minus, plus, minus, in order of time.
        QCOMPARE(gridColumn(4), (QStringList{"-" + fifteen, fifteen, "-" + fifteen}));
        // A movement without an employee keeps its row and shows an empty cell; it is not dropped
        // from the statement.
        QCOMPARE(gridColumn(5), (QStringList{"40", "40", ""}));
    }

    // A courier typed by hand who is not in the list is queried like any other.
    void courierWhoLeftTypedByHand() {
        press("rbCorridas", "btnConsulta", "12");
        // Order 3 is the only one of courier 12, on 5 March.
        QCOMPARE(gridColumn(0), QStringList{"3"});
        QCOMPARE(gridColumn(12), QStringList{"12"});
    }

    // The rows mix both statements and both buttons, as the refusal has to be the same whether the
    // result would go to the grid or to the printer.
    void courierTextNotANumber_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("courier");
        // Starts with a valid courier number, so reading just the leading digits would wrongly
        // find courier 7.
        QTest::newRow("letters, shown") << "rbCorridas"
                                        << "btnConsulta"
                                        << "7a";
        // An empty text is refused as well and does not mean every courier; the message then
        // quotes nothing between its apostrophes.
        QTest::newRow("empty, shown") << "rbDiaria"
                                      << "btnConsulta"
                                      << "";
        QTest::newRow("letters, printed") << "rbDiaria"
                                          << "btnImprimir"
                                          << "SETE";
    }
    // Shows a good statement for courier 7 first, then repeats the request with the bad text. The
    // old rows must go, so that they cannot be taken for the answer to the new request.
    void courierTextNotANumber() {
        QFETCH(QString, statement);
        QFETCH(QString, button);
        QFETCH(QString, courier);
        press(statement, "btnConsulta");  // a statement on screen first
        // Without rows here, the later check for zero rows would prove nothing.
        QVERIFY(grid()->model()->rowCount() > 0);
        app_->messages().clear();
        press(statement, button, courier);
        // The whole list is compared, so a second box for the same refusal would fail the test.
        QCOMPARE(app_->messages().texts(), QStringList{"'" + courier + "' is not a valid integer value"});
        QCOMPARE(app_->messages().said[0].kind, ui::BoxKind::Error);
        QCOMPARE(grid()->model()->rowCount(), 0);  // closed before the conversion
        QVERIFY(previews_->reports.isEmpty());
    }

    // Works the controls directly, because press() would choose a statement.
    void nothingWithoutAStatement() {
        control<QComboBox>("cbbMotoqueiro")->setEditText("7");
        control<QPushButton>("btnConsulta")->click();
        control<QPushButton>("btnImprimir")->click();
        // Closed datasets show that no query ran at all, which an empty result would not tell.
        QVERIFY(!TDMBUSCA::get().cdsmotoqueiroAtendimento->isOpen());
        QVERIFY(!TDMBUSCA::get().cdsExtratodiaria->isOpen());
        // The grid still has no model, so gridColumn() cannot be used in this test.
        QVERIFY(grid()->model() == nullptr);
        QVERIFY(previews_->reports.isEmpty());
        QVERIFY(app_->messages().said.isEmpty());
    }

    // Printing the daily fees while the grid shows the orders: the fees are printed, the grid
    // stays on the orders.
    void dailyFeesPrintedWhileOrdersShown() {
        press("rbCorridas", "btnConsulta");
        press("rbDiaria", "btnImprimir");
        QCOMPARE(grid()->model(), w_->dsatendimento);
        // Both orders are still listed; printing the other statement did not close the dataset
        // behind the grid.
        QCOMPARE(grid()->model()->rowCount(), 2);
        QCOMPARE(previews_->reports.size(), 1);
        QCOMPARE(previews_->reports[0].reportName, QString("rptExtratoDiarias"));
        QCOMPARE(previews_->previewTitles, QStringList{"Report Preview"});
        const QString text = printedText(previews_->reports[0]);
        QVERIFY2(text.contains("Extrato de Diárias do Motoqueiro"), qPrintable(text));
        QVERIFY(text.contains("Motoqueiro: 7 - ANTÔNIO"));
        QVERIFY(text.contains("Período: 01/03/2009 a 20/03/2009"));
        // Picks out the second movement by its seconds, 08:00:05, followed by its amount and
        // employee 40. The pattern accepts either sign; the sign is covered by the total below.
        QVERIFY(text.contains(QRegularExpression("02/03/2009 08:00:05\\s+-?R\\$ 15,00\\s+40")));
        // Three movements: -15 + 15 - 15 = -15.
        QVERIFY(text.contains(QRegularExpression("Total\\s+3\\s+-R\\$ 15,00")));
    }

    // Both statements print the courier's number and name; one who left is named too.
    void headingNamesTheCourier_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("courier");
        QTest::addColumn<QString>("heading");
        // The expected headings end in a line break, so text following the name would fail the
        // comparison.
        QTest::newRow("orders") << "rbCorridas"
                                << "7"
                                << "Motoqueiro: 7 - ANTÔNIO\n";
        QTest::newRow("daily fees") << "rbDiaria"
                                    << "7"
                                    << "Motoqueiro: 7 - ANTÔNIO\n";
        // Courier 12 is missing from the list of the combo box, yet the name must still be found
        // for the heading.
        QTest::newRow("courier who left") << "rbCorridas"
                                          << "12"
                                          << "Motoqueiro: 12 - JOSÉ\n";
        // A valid number with no courier behind it is not refused like a text that is no number:
        // the report is printed, and its heading stops after the number, without a dash.
        QTest::newRow("no such courier") << "rbDiaria"
                                         << "99"
                                         << "Motoqueiro: 99\n";
    }
    void headingNamesTheCourier() {
        QFETCH(QString, statement);
        QFETCH(QString, courier);
        QFETCH(QString, heading);
        press(statement, "btnImprimir", courier);
        QCOMPARE(previews_->reports.size(), 1);
        const QString text = printedText(previews_->reports[0]);
        QVERIFY2(text.contains(heading), qPrintable(text));
    }

    // On a 1024×700 screen, with long names, addresses and routes, the fare of each order is in
    // sight with its cents, and the texts before it read whole, on two lines where need be.
    void ordersReadAt1024() {
        // The window already exists, but the statement is queried only at the button, so these
        // longer texts reach the grid.
        app_->database().sql("update pedido set solicitante = 'MARIA APARECIDA DOS SANTOS OLIVEIRA'");
        app_->database().sql(
            "update logradouro set nome_logradouro = 'PROFESSOR FERNANDO DE AZEVEDO CARVALHO' where "
            "id_logradouro = 1");
        app_->database().sql("update bairro set bairro = 'CAMINHO DAS ÁRVORES DE CIMA'");
        app_->database().sql("update trajeto2009 set trajeto = 'CAMINHO DAS ÁRVORES/JARDIM ARMAÇÃO'");
        // The window opens maximized; that state has to be dropped for the size set next to hold.
        w_->setWindowState(Qt::WindowNoState);
        w_->resize(1024, 700);
        // Shown before measuring, since a window never shown has not been through its final
        // layout.
        w_->show();
        press("rbCorridas", "btnConsulta");
        QCOMPARE(gridColumn(7), (QStringList{"R$ 8,50", "R$ 12,00"}));
        for (const char* title : {"SOLICITANTE", "ENDEREÇO", "BAIRRO", "TRAJETO", "VALOR"}) {
            const int c = testsupport::columnTitled(grid()->model(), QString::fromUtf8(title));
            // The column must first be in sight; only then does it matter whether its cells read
            // whole.
            QVERIFY2(testsupport::columnInSight(grid(), c), qPrintable(title));
            for (int row = 0; row < grid()->model()->rowCount(); ++row)
                QVERIFY2(testsupport::cellReadsWhole(grid(), row, c), qPrintable(gridColumn(c)[row]));
        }

        // A screen with room for every column gives the texts their one line back.
        w_->resize(1920, 700);
        // Lets pending layout work finish, so that the width read below belongs to the new size.
        QApplication::processEvents();
        const int solicitante = testsupport::columnTitled(grid()->model(), "SOLICITANTE");
        // A column wider than the longest name in the grid's own font can hold it on one line.
        QVERIFY(grid()->columnWidth(solicitante) >
                grid()->fontMetrics().horizontalAdvance("MARIA APARECIDA DOS SANTOS OLIVEIRA"));
    }

    // Prints without showing the orders first, so the report cannot lean on an earlier
    // btnConsulta.
    void ordersPrinted() {
        press("rbCorridas", "btnImprimir");
        QCOMPARE(previews_->reports.size(), 1);
        QCOMPARE(previews_->reports[0].reportName, QString("rptExtratoCorridas"));
        const QString text = printedText(previews_->reports[0]);
        QVERIFY2(text.contains("Extrato de Corridas do Motoqueiro"), qPrintable(text));
        QVERIFY(text.contains("RUA CHILE, 10 - APTO 2"));
        QVERIFY(text.contains("ITAPUÃ"));
        QVERIFY(text.contains("01/03/2009 00:00:00"));
        QVERIFY(text.contains("20/03/2009 23:59:59"));
        QVERIFY(!text.contains("28/02/2009"));
        // Orders 2 and 4: 8.50 + 12.00 = 20.50.
        QVERIFY(text.contains(QRegularExpression("Total de corridas\\s+2\\s+R\\$ 20,50")));
    }
};

MOTOTAXI_TEST(CourierStatementTest)
#include "test_extrato_motoqueiro.moc"
