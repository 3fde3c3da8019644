// The courier list with its filter, and the couriers of a shift who are not working.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <memory>

#include "data/DataSet.h"
#include "data/modules/UDMMOTOQUEIRO.h"
#include "data/modules/UDMRELATORIO.h"
#include "registry/ufrmMotoqueiro.h"
#include "registry/ufrmMotoqueiroAusente.h"
#include "tests/registry/RegistryFixture.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"
#include "ui/Accelerators.h"

// Checks two courier windows against a small staff seeded before each test: one list filtered by a
// text column, one of couriers without a radio in a chosen shift. The tests act on the window's
// own widgets, then compare the module's data set, the grid and the total label with each other.
// The filtered list belongs to the module and not to the window, so it can stay open or filtered
// when a window goes. For that reason init() closes it once the rows are in place.
class MotoqueiroTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> app_;

    static QString total(QWidget& w) { return w.findChild<QLabel*>("lblTotal")->text(); }
    // The same list the window shows, reached through the module, so a test can open it or look at
    // its state without going through a widget.
    static CommandDataSet& couriers() { return *TDMMOTOQUEIRO::get().cdsTodosMotoqueirosATivos; }

  private slots:
    void init() {
        app_ = std::make_unique<TestApp>();
        auto& db = app_->database();
        const int user = registryfixture::references(db);
        // Each row serves a case: three names begin with D, two hold a quote, courier 7 has left,
        // and every shift has at least one courier without a radio.
        const struct {
            int matricula;
            const char* nome;
            int turno;
            bool left;
        } staff[] = {{1, "ANA D'ARC", 1, false}, {2, "D'ÁVILA", 2, false}, {3, "DAVI", 2, false},
                     {4, "BETO", 3, false},      {5, "CARLOS", 4, false},  {6, "DIEGO", 1, false},
                     {7, "EX DIA", 1, true},     {8, "FÁBIO", 4, false}};
        for (const auto& s : staff)
            registryfixture::courier(db, s.matricula, QString::fromUtf8(s.nome), s.turno, user, s.left);
        // Couriers 1 and 3 hold radios, which keeps them out of the absent list: shift 1 leaves
        // only 6, and shift 2 only 2.
        registryfixture::rentRadio(db, 1, 1, user);
        registryfixture::rentRadio(db, 3, 3, user);
        // Courier 8 gave his radio back.
        registryfixture::rentRadio(db, 8, 8, user);
        // The rental row stays and only its status changes, so the absent query has to look at the
        // status and not just at whether a rental exists.
        db.sql("update tb_locacao_radio set Id_Status_Radio = 5 where Nr_Matricula = 8");
        // The module read its list before the fixture existed.
        couriers().close();
    }
    void cleanup() { app_.reset(); }

    void criteriaAreTheListsTextColumns() {
        TfrmMotoqueiro w;
        QCOMPARE(w.windowTitle(), "Motoqueiro");
        QStringList offered;
        auto* criteria = w.findChild<QComboBox*>("cbbMotoqueiro");
        for (int i = 0; i < criteria->count(); ++i) offered << criteria->itemText(i);
        // init() left the list closed, so it is opened here before its columns are compared. The
        // order counts as well as the names.
        couriers().open();
        QStringList textColumns;
        for (const auto& c : couriers().columns())
            if (c.type == db::ColumnType::Text) textColumns << c.name;
        QCOMPARE(offered, textColumns);
        auto* model = w.findChild<QTableView*>("DBGrid1")->model();
        // Section 1 is the second column; its header must carry the title "Nome" in a bold italic
        // font.
        const QFont title = model->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>();
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), "Nome");
        QVERIFY(title.bold() && title.italic());
    }

    void filtersTheCouriersAtWork_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("couriers");
        // The match is made from the start of the text and ignores case: "d'" finds D'ÁVILA but
        // not ANA D'ARC, where the quote comes later.
        QTest::newRow("a quote is matched literally") << "Nome"
                                                      << "d'" << QStringList{"2"};
        QTest::newRow("a shared beginning") << "Nome"
                                            << "D" << QStringList{"2", "3", "6"};
        // The filter works on the shift's displayed name, not its number: "noi" finds couriers 2
        // and 3, both of shift 2.
        QTest::newRow("shift name") << "Turno"
                                    << "noi" << QStringList{"2", "3"};
        // "EX DIA" would match, but courier 7 has left, so the result is an empty list and no
        // message.
        QTest::newRow("who left is not listed") << "Nome"
                                                << "EX" << QStringList{};
    }
    void filtersTheCouriersAtWork() {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QStringList, couriers);
        TfrmMotoqueiro w;
        registryfixture::filterList(w, column, value);
        QVERIFY2(app_->messages().said.isEmpty(), qPrintable(app_->messages().last()));
        // The class name is needed because the fetched variable couriers hides the function of the
        // same name.
        QCOMPARE(registryfixture::column(MotoqueiroTest::couriers(), "Matricula"), couriers);
        // An open list with no rows shows "0"; a closed one shows an empty label, as the next test
        // checks.
        QCOMPARE(total(w), QString::number(couriers.size()));
        QCOMPARE(w.findChild<QTableView*>("DBGrid1")->model()->rowCount(), couriers.size());
    }

    void filterOutlivesTheWindowUntilSwitchedOff() {
        {
            // This window is destroyed at the end of the block. The next one starts with three
            // rows, couriers 2, 3 and 6, without any filter being set on it.
            TfrmMotoqueiro w;
            registryfixture::filterList(w, "Nome", "D");
        }
        TfrmMotoqueiro w;
        auto* grid = w.findChild<QTableView*>("DBGrid1")->model();
        QCOMPARE(grid->rowCount(), 3);

        // Switching the filter off closes the list instead of showing everyone, so the grid and
        // the total go blank.
        QTest::mouseClick(w.findChild<QLabel*>("lbldesativafiltro1"), Qt::LeftButton);
        QVERIFY(!couriers().isOpen());
        QCOMPARE(grid->rowCount(), 0);
        QCOMPARE(total(w), "");
        // Only ANA D'ARC begins with A. Had the earlier "D" still applied, no courier could meet
        // both conditions.
        registryfixture::filterList(w, "Nome", "A");  // opens the list again, on the new filter only
        QCOMPARE(registryfixture::column(couriers(), "Matricula"), QStringList{"1"});

        w.findChild<QAction*>("ac_Cadastro")->trigger();
        QCOMPARE(w.findChild<QStackedWidget*>()->currentWidget()->objectName(), "Cadastro");
        // Returning to the search page also closes the list, which the filter above had opened
        // again.
        w.findChild<QAction*>("ac_cNome")->trigger();
        QCOMPARE(w.findChild<QStackedWidget*>()->currentWidget()->objectName(), "Consulta");
        QVERIFY(!couriers().isOpen());
        QCOMPARE(grid->rowCount(), 0);
    }

    // The tool bar's "&Cadastro" and "&Nome" answer their Alt letters, as the window's buttons do.
    void toolBarAnswersItsLetters() {
        TfrmMotoqueiro w;
        // Qt matches shortcuts against the active window, so it has to be shown and activated
        // before any Alt key is sent.
        w.show();
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(&w);
        QT_WARNING_POP
        couriers().open();
        const QString letters = ui::acceleratorLetters(&w);
        QVERIFY2(letters.contains(u'C') && letters.contains(u'N'), qPrintable(letters));
        auto* pages = w.findChild<QStackedWidget*>();
        QTest::keyClick(w.findChild<QComboBox*>("cbbMotoqueiro"), Qt::Key_C, Qt::AltModifier);
        QCOMPARE(pages->currentWidget()->objectName(), "Cadastro");
        // The page has changed by now, so the key goes to whichever widget holds the focus instead
        // of the combo box used before.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
        QCOMPARE(pages->currentWidget()->objectName(), "Consulta");
        QVERIFY(!couriers().isOpen());
    }

    // The code is the entry's index plus one: index 1 gives shift 2, and index -1, nothing chosen,
    // gives 0, which matches no shift. Index 4 gives 5, which takes every shift: eight couriers
    // less 1 and 3, who hold radios, and 7, who left, makes five.
    void absentCouriersOfAShift_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("couriers");
        QTest::newRow("DIA") << 0 << 1 << QStringList{"6"};
        QTest::newRow("NOITE") << 1 << 2 << QStringList{"2"};
        QTest::newRow("FREE LANCER") << 2 << 3 << QStringList{"4"};
        QTest::newRow("24 HORAS, a returned radio counts as none") << 3 << 4 << QStringList{"5", "8"};
        QTest::newRow("empty entry: every shift") << 4 << 5 << QStringList{"2", "4", "5", "6", "8"};
        QTest::newRow("nothing chosen: no shift") << -1 << 0 << QStringList{};
    }
    void absentCouriersOfAShift() {
        QFETCH(int, entry);
        QFETCH(int, code);
        QFETCH(QStringList, couriers);
        TfrmMotoqueiroAusente w;
        auto* shifts = w.findChild<QComboBox*>("cbbTurno");
        QCOMPARE(shifts->currentIndex(), -1);
        QStringList entries;
        for (int i = 0; i < shifts->count(); ++i) entries << shifts->itemText(i);
        // The trailing spaces are part of the entries. The inner parentheses keep the commas of
        // the list from splitting the macro's arguments.
        QCOMPARE(entries, (QStringList{"DIA", "NOITE ", "FREE LANCER ", "24 HORAS", ""}));

        shifts->setCurrentIndex(entry);
        w.findChild<QPushButton*>("btnConsulta")->click();
        QVERIFY2(app_->messages().said.isEmpty(), qPrintable(app_->messages().last()));
        CommandDataSet& absent = *TDMRELATORIO::get().cdsMotoqueiroAusente;
        // The parameter is checked apart from the rows, so a wrong code is told from a wrong query
        // result.
        QCOMPARE(absent.params().get("turno").toInt(), code);
        QCOMPARE(registryfixture::column(absent, "Nr_Matricula"), couriers);
        QCOMPARE(w.findChild<QLabel*>("lbltotal")->text(), QString::number(couriers.size()));
        auto* grid = w.findChild<QTableView*>("DBGrid1")->model();
        QCOMPARE(grid->columnCount(), 2);
        // An empty result has no first row to read, so the second column is checked only when
        // couriers are expected.
        if (!couriers.isEmpty()) QVERIFY(!grid->index(0, 1).data().toString().isEmpty());
    }
};

MOTOTAXI_TEST(MotoqueiroTest)
#include "test_motoqueiro.moc"
