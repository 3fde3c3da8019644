// The orders of a period and the calls per neighbourhood in a shift: listed, counted and
// printed through the report projects, read back from the PDF.
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "data/DataSetModel.h"
#include "data/modules/UDMBUSCA.h"
#include "data/modules/UDMRELATORIO.h"
#include "reports/ufrmConsultaPedidoData.h"
#include "reports/ufrmRelBairroTurno.h"
#include "tests/reports/test_engine_fixture.h"
#include "tests/reports/test_procedures_fixture.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"

using reportfixture::printedText;

// Application, database, report folder and captured previews are built afresh for every test and
// data row, so orders added in one do not reach the next. The windows use datasets of shared
// modules, reached through get(), which init() closes as well.
class OrderWindowsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> app_;
    std::unique_ptr<reportfixture::World> world_;
    std::unique_ptr<enginetest::WorkDir> work_;
    std::unique_ptr<enginetest::CapturedPreviews> previews_;

    template <typename T>
    static T* control(QWidget& w, const QString& name) {
        // findChild() looks by object name. A missing control ends the whole run through qFatal,
        // so callers use the pointer without testing it.
        auto* found = w.findChild<T*>(name);
        if (!found) qFatal("no control %s", qPrintable(name));
        return found;
    }
    static QStringList column(const QTableView* grid, int c) {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->index(r, c).data().toString();
        return out;
    }

  private slots:
    void init() {
        app_ = std::make_unique<TestApp>(QDateTime(QDate(2009, 3, 3), QTime(10, 0)));
        world_ = std::make_unique<reportfixture::World>(app_->database());
        // The orders sit on both sides of the shift changes, at 06:59:59 and 07:00:00 and at
        // 18:59:59 and 19:00:00, so a limit off by one second changes a count. Four fall on 2
        // March and two on 3 March. The number after the time is the neighbourhood: 1 is NAZARÉ, 2
        // BARRA, 3 ITAPUÃ.
        world_->order({"2009-03-02 06:59:59", 3});
        // The one order with address, value and note spelled out, which the listing and the print
        // are checked against.
        world_->order({"2009-03-02 07:00:00", 1, 7, 8.5, 33330001, 1, 1, 1, "10", "APTO 2", "PORTÃO AZUL"});
        world_->order({"2009-03-02 18:59:59", 1});
        world_->order({"2009-03-02 19:00:00", 2, 12});
        world_->order({"2009-03-03 06:59:59", 2});
        world_->order({"2009-03-03 07:00:00", 3});
        work_ = std::make_unique<enginetest::WorkDir>();
        // pedidos.rav serves the orders print and adm.rav the shift print; without them printing
        // fails as in printsFailWithoutTheReportFolder.
        work_->copyShipped("pedidos.rav", "RELATORIOS/pedidos.rav");
        work_->copyShipped("adm.rav", "RELATORIOS/adm.rav");
        // Printed reports land in previews_, where the tests count them and read their text.
        previews_ = std::make_unique<enginetest::CapturedPreviews>();
        TDMBUSCA::get().cdspedidodata->close();
        TDMRELATORIO::get().cdsRelBairroTurno->close();
    }
    void cleanup() {
        // Torn down in the reverse order of init(): world_ works on the application's database, so
        // app_ goes last.
        previews_.reset();
        work_.reset();
        world_.reset();
        app_.reset();
    }

    void periodListedAndCounted() {
        TfrmConsultaPedidoData w;
        QCOMPARE(w.windowTitle(), QString("Consulta pedido:"));
        QCOMPARE(w.dtpInicial()->date(), QDate(2009, 3, 3));
        QCOMPARE(w.dtpFinal()->date(), QDate(2009, 3, 3));
        w.dtpInicial()->setDate(QDate(2009, 3, 2));
        w.dtpFinal()->setDate(QDate(2009, 3, 2));
        control<QPushButton>(w, "btnConsulta")->click();
        // The label counts the four orders of 2 March, from 06:59:59 to 19:00:00: the period runs
        // over calendar days, not shifts.
        QCOMPARE(w.lbltotal()->text(), QString("4"));
        const QStringList titles{"Recno",  "HS:",   "Moto",          "Telefone",  "Solicitante", "Endereço",
                                 "Bairro", "Valor", "Tipo Telefone", "Atendente", "OBS"};
        for (int c = 0; c < titles.size(); ++c)
            QCOMPARE(w.grdConsulta1()->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
        QCOMPARE(column(w.grdConsulta1(), 0), (QStringList{"1", "2", "3", "4"}));
        // Times are cut to the minute, not rounded: 06:59:59 shows as 06:59.
        QCOMPARE(column(w.grdConsulta1(), 1), (QStringList{"06:59", "07:00", "18:59", "19:00"}));
        // Index 1 is the order of 07:00:00; its address is put together from street, number and
        // complement.
        QCOMPARE(column(w.grdConsulta1(), 5)[1], QString("RUA CHILE, 10 - APTO 2"));
        QCOMPARE(column(w.grdConsulta1(), 7)[1], QString("R$ 8,50"));
        QVERIFY(previews_->reports.isEmpty());
    }

    // The print reopens the dataset for the period and leaves the count label alone.
    void periodPrinted() {
        TfrmConsultaPedidoData w;
        control<QPushButton>(w, "btnConsulta")->click();
        QCOMPARE(w.lbltotal()->text(), QString("2"));
        // The start moves back without a new consultation, so the print has to fetch the wider
        // period itself: 4 + 2 = 6 orders, while the label stays at the 2 of 3 March.
        w.dtpInicial()->setDate(QDate(2009, 3, 2));
        control<QPushButton>(w, "btnImprimir")->click();
        QVERIFY(app_->messages().said.isEmpty());
        QCOMPARE(w.lbltotal()->text(), QString("2"));
        QCOMPARE(previews_->reports.size(), 1);
        QCOMPARE(previews_->previewTitles, QStringList{"Consulta Pedido "});
        QCOMPARE(previews_->reports[0].rowCount, 6);
        const QString text = printedText(previews_->reports[0]);
        QVERIFY2(text.contains("Consulta de Pedidos por Período"), qPrintable(text));
        QVERIFY(text.contains("Período: 02/03/2009 a 03/03/2009"));
        QVERIFY(text.contains("RUA CHILE, 10 - APTO 2"));
        QVERIFY(text.contains("PORTÃO AZUL"));
        QVERIFY(text.contains("ITAPUÃ"));
        QVERIFY(text.contains("Data: 02/03/2009"));
        QVERIFY(text.contains("Data: 03/03/2009"));
        // 8,50 of the detailed order plus 40,00 of the other five. The pattern accepts whatever
        // spacing the PDF text has between the columns.
        QVERIFY(text.contains(QRegularExpression("Total de pedidos do período\\s+6\\s+R\\$ 48,50")));
    }

    void shiftConsultation_data() {
        QTest::addColumn<QString>("shift");  // the radio button checked, empty for none
        QTest::addColumn<QString>("dataI");
        QTest::addColumn<QString>("dataF");
        QTest::addColumn<QStringList>("rows");
        // The parameters are year/day/month: 2009/02/03 is 2 March. The limits take in 07:00:00
        // and 18:59:59, the two NAZARÉ orders.
        QTest::newRow("Dia") << "rbDia"
                             << "2009/02/03 07:00:00"
                             << "2009/02/03 18:59:59" << QStringList{"NAZARÉ|2"};
        // The night of 2 March is the one that ends that morning: it starts on 1 March at 19:00,
        // so the order of 19:00:00 on 2 March is not in it.
        QTest::newRow("Noite") << "rbNoite"
                               << "2009/01/03 19:00:00"
                               << "2009/02/03 06:59:59" << QStringList{"ITAPUÃ|1"};
        // Without a shift the OK button leaves the dataset closed, so there are no parameters or
        // rows to compare.
        QTest::newRow("no shift") << ""
                                  << ""
                                  << "" << QStringList();
    }
    void shiftConsultation() {
        QFETCH(QString, shift);
        QFETCH(QString, dataI);
        QFETCH(QString, dataF);
        QFETCH(QStringList, rows);
        TfrmRelBairroTurno w;
        QCOMPARE(w.windowTitle(), QString("Relatório Chamadas no  Bairro "));
        QCOMPARE(control<QDateEdit>(w, "dtpDataInicio")->date(), QDate(2009, 3, 3));
        QCOMPARE(control<QDateEdit>(w, "dtpdataFim")->date(), QDate(2009, 3, 3));
        control<QDateEdit>(w, "dtpDataInicio")->setDate(QDate(2009, 3, 2));
        control<QDateEdit>(w, "dtpdataFim")->setDate(QDate(2009, 3, 2));
        if (!shift.isEmpty()) control<QRadioButton>(w, shift)->click();
        control<QPushButton>(w, "btnOk")->click();
        auto* ds = TDMRELATORIO::get().cdsRelBairroTurno;
        QCOMPARE(ds->isOpen(), !shift.isEmpty());
        if (shift.isEmpty()) return;
        QCOMPARE(ds->params().get("dataI").toString(), dataI);
        QCOMPARE(ds->params().get("dataF").toString(), dataF);
        auto* grid = control<QTableView>(w, "grdConsulta");
        QStringList got;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            got << column(grid, 0)[r] + "|" + column(grid, 1)[r];
        QCOMPARE(got, rows);
    }

    // "Imprimir" prints what the grid shows, without asking the server again.
    void shiftPrintedAsShown() {
        TfrmRelBairroTurno w;
        // The end date stays at 3 March, so the span takes in two nights.
        control<QDateEdit>(w, "dtpDataInicio")->setDate(QDate(2009, 3, 2));
        control<QRadioButton>(w, "rbNoite")->click();
        control<QPushButton>(w, "btnOk")->click();
        // It falls inside the span; a second query would give NAZARÉ 3 and a total of 6.
        world_->order({"2009-03-03 01:00:00", 1});  // arrives after the consultation
        control<QPushButton>(w, "btnImprimir")->click();
        QCOMPARE(previews_->reports.size(), 1);
        QCOMPARE(previews_->previewTitles, QStringList{"Zelvora Moto Táxi Ltda."});
        const QString text = printedText(previews_->reports[0]);
        QVERIFY2(text.contains("Relatório de Chamadas por Bairro"), qPrintable(text));
        QVERIFY2(text.contains("Turno Noite: de 01/03/2009 19:00:00 a 03/03/2009 06:59:59"),
                 qPrintable(text));
        // The whole span from the first night's start to the last night's end; the order that
        // came later is not there.
        QVERIFY(text.contains(QRegularExpression("BARRA\\s+2\\n")));
        // The day orders between the two nights count as well: 2 + 2 + 1 = 5, leaving out only the
        // order of 07:00:00 on 3 March and the late one. The line break in the patterns pins the
        // end of the number.
        QVERIFY(text.contains(QRegularExpression("NAZARÉ\\s+2\\n")));
        QVERIFY(text.contains(QRegularExpression("ITAPUÃ\\s+1\\n")));
        QVERIFY(text.contains(QRegularExpression("Total de chamadas\\s+5\\n")));
    }

    // The heading names the shift of the rows printed, also when they were consulted in an
    // earlier opening of the window and another shift is checked now.
    void headingNamesTheShiftOfTheRows_data() {
        QTest::addColumn<QString>("consulted");
        QTest::addColumn<QString>("checkedAtPrint");
        QTest::addColumn<QString>("heading");
        // A day span starts on the first date itself, where a night span starts on the evening
        // before.
        QTest::newRow("day") << "rbDia"
                             << "rbDia"
                             << "Turno Dia: de 02/03/2009 07:00:00 a 03/03/2009 18:59:59";
        QTest::newRow("night") << "rbNoite"
                               << "rbNoite"
                               << "Turno Noite: de 01/03/2009 19:00:00 a 03/03/2009 06:59:59";
        QTest::newRow("night consulted, day checked later")
            << "rbNoite"
            << "rbDia"
            << "Turno Noite: de 01/03/2009 19:00:00 a 03/03/2009 06:59:59";
    }
    void headingNamesTheShiftOfTheRows() {
        QFETCH(QString, consulted);
        QFETCH(QString, checkedAtPrint);
        QFETCH(QString, heading);
        {
            // The block destroys the first window before the second opens; the consulted rows stay
            // in the shared dataset.
            TfrmRelBairroTurno w;
            control<QDateEdit>(w, "dtpDataInicio")->setDate(QDate(2009, 3, 2));
            control<QRadioButton>(w, consulted)->click();
            control<QPushButton>(w, "btnOk")->click();
        }
        TfrmRelBairroTurno w;
        // The shift is checked without pressing btnOk, so the rows, and with them the heading,
        // remain those consulted before.
        control<QRadioButton>(w, checkedAtPrint)->click();
        control<QPushButton>(w, "btnImprimir")->click();
        QCOMPARE(previews_->reports.size(), 1);
        const QString text = printedText(previews_->reports[0]);
        QVERIFY2(text.contains(heading), qPrintable(text));
    }

    // Without the report folder every print fails with the engine's error; the rows stay.
    void printsFailWithoutTheReportFolder() {
        // The folder made by init() goes first, then an empty one takes its place.
        work_.reset();
        enginetest::WorkDir bare;
        TfrmRelBairroTurno shifts;
        control<QRadioButton>(shifts, "rbDia")->click();
        control<QPushButton>(shifts, "btnOk")->click();
        control<QPushButton>(shifts, "btnImprimir")->click();
        TfrmConsultaPedidoData orders;
        // Printed without a consultation: the dataset is opened before the project is looked for,
        // so the two orders of 3 March are there at the end although the print fails.
        control<QPushButton>(orders, "btnImprimir")->click();
        QVERIFY(previews_->reports.isEmpty());
        // Messages come in the order of the prints, with the path as the window asks for it: one
        // folder name in capitals, the other in small letters.
        QCOMPARE(app_->messages().texts(), (QStringList{"The following reporting project does not exist: \"" +
                                                            bare.path() + "/RELATORIOS/adm.rav\"",
                                                        "The following reporting project does not exist: \"" +
                                                            bare.path() + "/relatorios/pedidos.rav\""}));
        QCOMPARE(app_->messages().said[0].kind, ui::BoxKind::Error);
        QVERIFY(TDMRELATORIO::get().cdsRelBairroTurno->isOpen());
        QCOMPARE(TDMBUSCA::get().cdspedidodata->recordCount(), 2);
    }
};

MOTOTAXI_TEST(OrderWindowsTest)
#include "test_windows_orders.moc"
