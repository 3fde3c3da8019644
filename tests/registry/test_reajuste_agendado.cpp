// A fare raise dated ahead, through the fare category window: previewed and confirmed like one
// applied at once, then kept for its day, listed with who scheduled it, the fares left as they are
// today; one cancelled from the list before its day.
#include <QCheckBox>
#include <QTableView>
#include <QTest>
#include <memory>

#include "data/SessionUser.h"
#include "registry/ufrmCadCategoriaValor.h"
#include "tests/support/OperatorKeys.h"
#include "tests/support/TestRegistry.h"

using namespace operatorkeys;

namespace {

// Works the fare category window from the keyboard and checks what a percentage raise leaves
// behind: the messages shown, the fares, the scheduled rows and the grids. A raise is entered
// through schedule(), which also answers the confirmation. The tables are read with SQL by fares()
// and stored(), while cells() reads what the grids display, so storage and screen are compared
// separately. The window is built after the rows and the session user are in place, and is
// destroyed before the application.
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

}  // namespace

class ReajusteAgendadoTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> app_;  // today is 02/03/2009
    // Declared after app_, so that the window is destroyed first even without cleanup().
    std::unique_ptr<TfrmCadCategoriaValor> w_;
    // The id addUser() returned; it fills the %1 of the expected rows, where the scheduling or
    // cancelling user is stored.
    int operador_ = 0;

    QWidget* form() { return w_.get(); }
    // Category 0 is left out, and the rest come in id order. A fare that is NULL reads as empty
    // text, so LONGA without a night fare gives "LONGA|12.5|".
    QStringList fares() {
        QStringList out;
        for (const auto& row : app_->database()
                                   .sql("select Descricao, valorDia, valorNoite from categoria_valor "
                                        "where id_categoria_valor <> 0 order by id_categoria_valor")
                                   .rows)
            out << QString("%1|%2|%3").arg(row[0].toString().trimmed(), row[1].toString(), row[2].toString());
        return out;
    }
    // One line for each scheduled raise, oldest id first, cancelled ones included, since the query
    // sets no condition on them.
    QStringList stored() {
        QStringList out;
        for (const auto& row :
             app_->database()
                 .sql("select id_categoria_valor, percentual, dt_vigencia, id_usuario_agendou, "
                      "dt_agendamento, "
                      "dt_aplicacao, dt_cancelamento, id_usuario_cancelou from reajuste_agendado "
                      "order by id_reajuste")
                 .rows) {
            QStringList cellsOfRow;
            // NULL is tested first and becomes "-", which keeps it apart from empty text. A raise
            // for all categories therefore begins with "-", and one neither applied nor cancelled
            // ends in "-|-|-".
            for (const QVariant& v : row)
                cellsOfRow << (v.isNull() ? QString("-")
                               : v.typeId() == QMetaType::QDateTime
                                   ? v.toDateTime().toString("yyyy-MM-dd HH:mm:ss")
                                   : v.toString());
            out << cellsOfRow.join("|");
        }
        return out;
    }
    // Alt+R takes the date box; its mask takes the digits.
    void schedule(bool every, const QString& percent, const QString& digitsOfDay) {
        // Alt+T toggles the box, so it is pressed only when the state differs from the one wanted.
        if (every != control<QCheckBox>(form(), "chkTodas")->isChecked()) alt(form(), 'T');
        alt(form(), 'P');
        // Selecting the old percentage makes the typed one replace it instead of being added to
        // it.
        control(form(), "edtPercentual")->selectAll();
        QTest::keyClicks(control(form(), "edtPercentual"), percent);
        alt(form(), 'R');
        QCOMPARE(focused(), "edtDesde");
        // Home puts the cursor at the start of the mask, so "03032009" fills it as 03/03/2009.
        QTest::keyClick(control(form(), "edtDesde"), Qt::Key_Home);
        QTest::keyClicks(control(form(), "edtDesde"), digitsOfDay);
        alt(form(), 'V');
        // Cleared just before Alt+L, so the messages kept are those of the confirmation. The
        // answer is queued first because the question is asked while the key is being handled.
        app_->messages().clear();
        app_->messages().answer(true);
        alt(form(), 'L');
    }

  private slots:
    void init() {
        app_ = std::make_unique<TestApp>();
        // LONGA has no night fare, which shows that a missing value stays missing whether or not a
        // raise is made.
        app_->database().sql(
            "insert into categoria_valor (id_categoria_valor, valorDia, valorNoite, Descricao) values "
            "(1, 8, 10, 'CURTA'), (2, 12.5, NULL, 'LONGA')");
        operador_ = app_->addUser("GERENTE", "SENHA", "3");
        setSessionUser({operador_, "GERENTE", 3});
        w_ = std::make_unique<TfrmCadCategoriaValor>();
        show(*w_);
        auto* grid = control<QTableView>(form(), "grdCategorias");
        // CURTA becomes the current row, so a raise that is not for every category applies to it.
        grid->setCurrentIndex(grid->model()->index(0, 0));  // by name: CURTA, LONGA, NÃO INFORMADO
        app_->messages().clear();
    }
    // The window goes first, while the application it was built on still exists.
    void cleanup() {
        w_.reset();
        app_.reset();
    }

    void aRaiseForALaterDayIsListedAndChangesNothingToday_data() {
        QTest::addColumn<bool>("every");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("kept");
        // The screen and the table write the same raise differently: the grid has day first and
        // names, the table has ids and NULLs. The %1 waits for the user's id.
        QTest::newRow("one category, tomorrow")
            << false << "10"
            << "03032009"
            << QString::fromUtf8("Agendar o reajuste de 10 % dos valores da prévia para 03/03/2009 ?")
            << "03/03/2009 00:00:00|CURTA|10|GERENTE|02/03/2009 10:00:00"
            << "1|10|2009-03-03 00:00:00|%1|2009-03-02 10:00:00|-|-|-";
        // "7,5" is typed and shown with a comma but stored as 7.5. With no single category, the
        // grid says TODAS and the table holds NULL.
        QTest::newRow("every category, next month")
            << true << "7,5"
            << "01042009"
            << QString::fromUtf8("Agendar o reajuste de 7,5 % dos valores da prévia para 01/04/2009 ?")
            << "01/04/2009 00:00:00|TODAS|7,5|GERENTE|02/03/2009 10:00:00"
            << "-|7.5|2009-04-01 00:00:00|%1|2009-03-02 10:00:00|-|-|-";
    }
    void aRaiseForALaterDayIsListedAndChangesNothingToday() {
        QFETCH(bool, every);
        QFETCH(QString, percent);
        QFETCH(QString, day);
        QFETCH(QString, question);
        QFETCH(QString, listed);
        QFETCH(QString, kept);
        const QStringList before = fares();
        schedule(every, percent, day);
        // The day is cut from the typed digits: "01042009" gives 01, 04 and 2009, hence
        // 01/04/2009.
        QCOMPARE(app_->messages().texts(),
                 QStringList({question, QString::fromUtf8("Reajuste agendado para %1/%2/%3 !")
                                            .arg(day.mid(0, 2), day.mid(2, 2), day.mid(4))}));
        QCOMPARE(fares(), before);
        QCOMPARE(stored(), QStringList{kept.arg(operador_)});
        QCOMPARE(cells(control<QTableView>(form(), "grdAgendados")), QStringList{listed});
        // The preview must be empty again once the raise is scheduled.
        QCOMPARE(cells(control<QTableView>(form(), "grdPrevia")), QStringList{});
    }

    // Today's date is still applied at once, and listed nowhere.
    void aRaiseFromTodayIsAppliedAtOnce() {
        schedule(false, "10", "02032009");
        QCOMPARE(app_->messages().texts().last(), QString("Reajuste aplicado !"));
        // Ten per cent on CURTA turns 8 into 8.8 and 10 into 11. LONGA was not chosen and keeps
        // its fare.
        QCOMPARE(fares(), QStringList({"CURTA|8.8|11", "LONGA|12.5|"}));
        QCOMPARE(stored(), QStringList{});
        QCOMPARE(control<QTableView>(form(), "grdAgendados")->model()->rowCount(), 0);
    }

    void oneIsCancelledBeforeItsDay() {
        // These become rows 0 and 1 of the list: CURTA for 03/03, then every category for 04/03.
        schedule(false, "10", "03032009");
        schedule(true, "5", "04032009");
        auto* grid = control<QTableView>(form(), "grdAgendados");
        QCOMPARE(grid->model()->rowCount(), 2);

        // Nothing picked: said so; "no" to the question: kept.
        app_->messages().clear();
        alt(form(), 'C');
        QCOMPARE(app_->messages().texts(),
                 QStringList{QString::fromUtf8("Escolha na lista o reajuste agendado a cancelar !")});
        alt(form(), 'J');
        QCOMPARE(focused(), "grdAgendados");
        // With two rows, two presses of Down end on row 1, whether the list starts with no current
        // row or on the first.
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->currentIndex().row(), 1);
        app_->messages().clear();
        app_->messages().answer(false);
        alt(form(), 'C');
        QCOMPARE(grid->model()->rowCount(), 2);

        app_->messages().clear();
        app_->messages().answer(true);
        alt(form(), 'C');
        QCOMPARE(
            app_->messages().texts(),
            QStringList({QString::fromUtf8("Cancelar o reajuste de 5 % de TODAS, agendado para 04/03/2009 "
                                           "00:00:00 ?"),
                         "Reajuste agendado cancelado !"}));
        QCOMPARE(cells(grid), QStringList{"03/03/2009 00:00:00|CURTA|10|GERENTE|02/03/2009 10:00:00"});
        // Cancelling leaves the row in the table and fills its last two columns with the time and
        // the user; the application date stays NULL. Only the grid drops it.
        QCOMPARE(stored().value(1),
                 QString("-|5|2009-03-04 00:00:00|%1|2009-03-02 10:00:00|-|2009-03-02 10:00:00|%1")
                     .arg(operador_));
        QCOMPARE(fares(), QStringList({"CURTA|8|10", "LONGA|12.5|"}));
    }
};

MOTOTAXI_TEST(ReajusteAgendadoTest)
#include "test_reajuste_agendado.moc"
