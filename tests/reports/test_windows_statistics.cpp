// The statistics window: start-date presets, the eleven summaries, the courier-exit count and
// the highlighting of the daily fees received.
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "data/DataSetModel.h"
#include "data/modules/UDMRELATORIO.h"
#include "reports/StatisticsRules.h"
#include "reports/ufrmRelestatisticas.h"
#include "tests/reports/test_procedures_fixture.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"
#include "tests/ui/Themes.h"

// Drives the real statistics window as an operator would: it finds controls by object name, clicks
// them, and reads the results back from the date editors, the label and the grid's model. A
// summary's radio button followed by btnConsulta puts a dataset on dsConsulta, and the grid then
// shows its rows. Qt Test calls init and cleanup around every slot, and around every row of a
// table, so each check starts with a new database, a fixed clock and an untouched window. The
// expected dates and row counts all depend on the records that init writes.
class StatisticsWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> app_;
    // Declared after app_, so it is also destroyed before it, the same order that cleanup follows.
    std::unique_ptr<TfrmRelestatisticas> w_;

    // findChild gives null both for an unknown name and for a control of another type. Callers use
    // the pointer at once, so a miss ends the whole program with the name instead of returning.
    template <typename T>
    T* control(const QString& name) {
        auto* found = w_->findChild<T*>(name);
        if (!found) qFatal("no control %s", qPrintable(name));
        return found;
    }
    QDate start() { return control<QDateEdit>("dtpInicio")->date(); }
    QDate end() { return control<QDateEdit>("dtpFim")->date(); }
    // The choice stays set afterwards, so pressing btnConsulta alone repeats the same summary with
    // whatever dates are then in the editors.
    void run(const QString& summary) {
        control<QRadioButton>(summary)->click();
        control<QPushButton>("btnConsulta")->click();
    }
    QAbstractItemModel* grid() { return control<QTableView>("grdConsulta1")->model(); }

  private slots:
    // The order matters: TestApp sets the clock and opens the data modules, the fixture then fills
    // the database, and the window comes last because its opening dates follow the clock. The
    // first two orders lie on the very first and last second of 1 to 4 March, and the third one
    // second later, so a period cut short or too long changes the row counts.
    void init() {
        // Wednesday 4 March 2009.
        app_ = std::make_unique<TestApp>(QDateTime(QDate(2009, 3, 4), QTime(10, 0)));
        reportfixture::World world(app_->database());
        world.customer(33330001, "MARIA DAS DORES", 1);
        world.order({"2009-03-01 00:00:00", 1});
        world.order({"2009-03-04 23:59:59", 2, 12});
        world.order({"2009-03-05 00:00:00", 3});  // after the period
        // One cent apart, on the two sides of the limit for shading receipts.
        world.cash("2009-03-02 08:00:00", 1, 324.01, 7);
        world.cash("2009-03-02 09:00:00", 1, 324.00, 12);
        w_ = std::make_unique<TfrmRelestatisticas>();
    }
    // The window goes first, since it works with the data modules and the database that app_ owns.
    void cleanup() {
        w_.reset();
        app_.reset();
    }

    void opensOnThisMonth() {
        QCOMPARE(w_->windowTitle(), QString("Relatório de estatisticas"));
        QVERIFY(w_->windowState() & Qt::WindowMaximized);
        QCOMPARE(start(), QDate(2009, 3, 1));
        QCOMPARE(end(), QDate(2009, 3, 4));
        QCOMPARE(control<QWidget>("rgroup")->property("title").toString(), QString("Opções de Filtragem"));
        QCOMPARE(w_->rgroupItemIndex(), -1);
        // Presets and summaries are both radio buttons, so this one loop shows that neither group
        // has a choice yet.
        for (auto* rb : w_->findChildren<QRadioButton*>())
            QVERIFY2(!rb->isChecked(), qPrintable(rb->objectName()));
        QCOMPARE(control<QLabel>("lblTotal")->text(), QString());
    }

    void presetsMoveOnlyTheStart_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("Dia") << "rbFiltroDia" << QDate(2009, 3, 4);
        QTest::newRow("Semana") << "rbFiltroSemana" << QDate(2009, 3, 2);
        QTest::newRow("Mês") << "rbFiltroMes" << QDate(2009, 3, 1);
        QTest::newRow("Ano") << "rbFiltroAno" << QDate(2009, 1, 1);
        QTest::newRow("Todos") << "rbFiltroTodos" << QDate(2008, 12, 25);
    }
    void presetsMoveOnlyTheStart() {
        QFETCH(QString, item);
        QFETCH(QDate, expected);
        // Both dates are moved away from their opening values first. Otherwise the Mês row would
        // pass without the click doing anything, as the window already opens on 1 March, and a
        // preset that reset the end to today would go unnoticed.
        control<QDateEdit>("dtpInicio")->setDate(QDate(2008, 12, 25));
        control<QDateEdit>("dtpFim")->setDate(QDate(2009, 3, 20));
        control<QRadioButton>(item)->click();
        QCOMPARE(start(), expected);
        QCOMPARE(end(), QDate(2009, 3, 20));
    }

    // Each summary: the grid switches to its dataset, which gets both whole days of the period.
    void eachSummaryRunsItsProcedure_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("dataSet");
        QTest::addColumn<int>("rows");
        QTest::newRow("Bairro") << "rbBairro"
                                << "cdsChamadasBairro" << 2;
        QTest::newRow("Motoqueiro") << "rbMotoqueiro"
                                    << "cdsRelmotoqueiro" << 2;
        QTest::newRow("Rua") << "rbRua"
                             << "cdsRelLogradouro" << 1;
        QTest::newRow("Setor") << "rbSetor"
                               << "cdsRelSetor" << 1;
        QTest::newRow("Telefone") << "rbTelefone"
                                  << "cdsReltelefone" << 1;
        // A summary may find nothing in the fixture's records; it must still switch the dataset
        // and show its column headings.
        QTest::newRow("Orelhao") << "rbOrelhao"
                                 << "cdsReltP" << 0;
        QTest::newRow("Cliente") << "rbCliente"
                                 << "cdsRelClienteFixo" << 1;
        QTest::newRow("Atendente") << "rbAtendente"
                                   << "cdsRelUsuario" << 1;
        QTest::newRow("Extrato de diarias recebidas") << "rbRecebimentoMoto"
                                                      << "cdsRelExtratoMotoqueiro" << 2;
        QTest::newRow("Locacoes Turno") << "rbRelLocacoes"
                                        << "cdsRelLocacaoTurno" << 0;
        QTest::newRow("Saida Moto") << "rbSaidaMoto"
                                    << "cdsSaidaMotoqueiro" << 0;
    }
    void eachSummaryRunsItsProcedure() {
        QFETCH(QString, button);
        QFETCH(QString, dataSet);
        QFETCH(int, rows);
        run(button);
        QVERIFY(app_->messages().said.isEmpty());
        QVERIFY(w_->dsConsulta->dataSet());
        QCOMPARE(w_->dsConsulta->dataSet()->name(), dataSet);
        // The cast is not checked at run time: it relies on each dataset in the table being a
        // CommandDataSet.
        auto* ds = static_cast<CommandDataSet*>(w_->dsConsulta->dataSet());
        // The values follow the order in which the command text uses them, start before end, and
        // are written year/day/month: "2009/04/03 23:59:59" is the last second of 4 March.
        QCOMPARE(ds->params().valuesFor(ds->commandText()),
                 (QVector<QVariant>{"2009/01/03 00:00:00", "2009/04/03 23:59:59"}));
        QCOMPARE(grid()->rowCount(), rows);
        // Every column of the summary, headed by its name.
        QCOMPARE(grid()->columnCount(), ds->columns().size());
        QCOMPARE(grid()->headerData(0, Qt::Horizontal).toString(), ds->columns().first().name);
    }

    // Only "Saida Moto" writes the row count; the others leave the label as it was.
    void courierExitsCounted() {
        run("rbSaidaMoto");
        QCOMPARE(control<QLabel>("lblTotal")->text(), QString("0"));
        control<QDateEdit>("dtpFim")->setDate(QDate(2009, 3, 31));  // JOSÉ leaves on the 10th
        control<QPushButton>("btnConsulta")->click();
        QCOMPARE(control<QLabel>("lblTotal")->text(), QString("1"));
        // The label shows 1 by now, so a summary that cleared it would be caught.
        run("rbBairro");
        QCOMPARE(control<QLabel>("lblTotal")->text(), QString("1"));
    }

    // Pressing the button with no summary chosen does nothing, and does it silently: no dataset
    // and no message.
    void nothingWithoutASummary() {
        control<QPushButton>("btnConsulta")->click();
        QVERIFY(!w_->dsConsulta->dataSet());
        QVERIFY(app_->messages().said.isEmpty());
    }

    // Receipts over 324,00 are shaded on every cell of their row; 324,00 itself is not. The
    // shade is the theme's, with text that reads on it.
    void receiptsOverTheLimitHighlighted_data() { themes::addRows(); }
    void receiptsOverTheLimitHighlighted() {
        QFETCH(QPalette, palette);
        // The palette is set on the grid before the query, and the expected shade is worked out
        // from the same palette, so the test holds for every theme in the table.
        control<QTableView>("grdConsulta1")->setPalette(palette);
        run("rbRecebimentoMoto");
        QCOMPARE(grid()->headerData(2, Qt::Horizontal).toString(), QString("Recebimentos"));
        const QColor shade = ui::inactiveCaptionText(palette);
        QCOMPARE(themes::unreadableCells(*grid(), 0), QString());
        QCOMPARE(grid()->data(grid()->index(0, 0)).toString(), QString("7"));
        QCOMPARE(grid()->data(grid()->index(0, 2)).toString(), QString("R$ 324,01"));
        for (int c = 0; c < grid()->columnCount(); ++c) {
            QCOMPARE(grid()->data(grid()->index(0, c), Qt::BackgroundRole).value<QColor>(), shade);
            // The second row is exactly at the limit. It must return no background at all, rather
            // than a plain colour, so that the view draws its normal one.
            QVERIFY(!grid()->data(grid()->index(1, c), Qt::BackgroundRole).isValid());
        }
        QCOMPARE(grid()->data(grid()->index(1, 2)).toString(), QString("R$ 324,00"));
        // Another summary keeps the default look.
        run("rbMotoqueiro");
        // The same window has just shown a shaded row, so a shade left behind would appear here.
        // This summary has two rows in the period, so the loop does check something.
        for (int r = 0; r < grid()->rowCount(); ++r)
            QVERIFY(!grid()->data(grid()->index(r, 0), Qt::BackgroundRole).isValid());
    }
};

MOTOTAXI_TEST(StatisticsWindowTest)
#include "test_windows_statistics.moc"
