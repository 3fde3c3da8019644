// The separate receipt: a courier's payment credited on his account and entered in the cash
// book, both or neither.
#include <QTableView>
#include <QTest>
#include <memory>

#include "finance/ufrmLancamentosAvulso.h"
#include "tests/radio/RadioFixture.h"
#include "tests/support/TestRegistry.h"

using namespace radiotest;

namespace {

// The wording is compared letter for letter, down to the space before the question mark, so a
// change of text in the form must be made here too.
const QString kLancar = QString::fromUtf8("Deseja Lançar a movimentação no caixa ?");
const QString kComprovante = QStringLiteral("Deseja imprimir o comprovante de pagamento para Motoqueiro ?");

}  // namespace

// Each test types into the form's boxes by their object names, queues the answers to the
// questions, presses btnCredito and then compares three things: the messages shown, the cash book
// and the courier's movements. Comparing the whole list of messages also fixes their order and
// shows where a refused receipt stopped.
class LancamentosAvulsoTest : public QObject {
    Q_OBJECT
    std::unique_ptr<RadioWorld> w_;
    // Declared after w_, so that it is destroyed first even when cleanup() has not run.
    std::unique_ptr<TfrmLancamentosAvulso> f_;

    ui::ScriptedMessages& boxes() { return w_->app.messages(); }
    QWidget* form() { return f_.get(); }
    QTableView* grid() { return control<QTableView>(form(), "grdConsulta"); }
    // Nothing but courier 123's opening debit.
    void verifyNothingBooked() {
        // A failed QCOMPARE returns from this helper alone; the calling test is marked as failed
        // but goes on with its next line.
        QCOMPARE(w_->cash(), QStringList{});
        QCOMPARE(w_->count("tb_motoqueiro_movimento"), 1);
    }

  private slots:
    void init() {
        w_ = std::make_unique<RadioWorld>();
        f_ = std::make_unique<TfrmLancamentosAvulso>();
        // A child of a hidden window never counts as visible, so without show() the checks that
        // expect the grid to be visible would fail.
        f_->show();
    }
    void cleanup() {
        // The form goes before the world whose database it works on.
        f_.reset();
        w_.reset();
    }

    void receiptOf50ForCourier1234() {
        type(form(), "edtMatricula", "1234");
        type(form(), "edtValorPagamento", "50");
        // Two yes answers are queued for the two questions, the cash entry and the printing. The
        // success message and the closing notice take none, yet they are listed among the texts.
        boxes().answer(true);
        boxes().answer(true);
        press(form(), "btnCredito");
        QCOMPARE(boxes().texts(), (QStringList{kLancar, "Recebimento Cadastrado com sucesso ! ", kComprovante,
                                               QString::fromUtf8("Implementação futura")}));
        QCOMPARE(w_->cash(), QStringList{"15/3/50/1234/op"});
        // The amount is the second field here and the third in the cash entry; both must say 50,
        // and the balance of 5000 cents is the same 50,00.
        QCOMPARE(w_->movements(1234), QStringList{"1/50/3/-/op"});
        QCOMPARE(w_->balance(1234), Money::fromCents(5000));
        // After a success both boxes are emptied and the grid is hidden again.
        QCOMPARE(text(form(), "edtMatricula"), QString());
        QCOMPARE(text(form(), "edtValorPagamento"), QString());
        QVERIFY(!grid()->isVisible());
    }

    void refusedAmounts_data() {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("sim");
        QTest::addColumn<QStringList>("avisos");
        // No box at all is expected: the amount is looked at before the question is asked, and the
        // queued yes stays unused.
        QTest::newRow("zero does nothing") << "0" << true << QStringList{};
        QTest::newRow("empty amount") << "" << true << QStringList{"'' is not a valid floating point value"};
        // "1,5" passes the first reading as a decimal, so the question is asked; the conversion to
        // a whole number then fails, after the yes.
        QTest::newRow("not whole") << "1,5" << true
                                   << QStringList{kLancar, "'1,5' is not a valid integer value"};
        QTest::newRow("answered No") << "50" << false
                                     << QStringList{kLancar,
                                                    QStringLiteral("Informe todos os dados corretamente ")};
    }
    void refusedAmounts() {
        QFETCH(QString, valor);
        QFETCH(bool, sim);
        QFETCH(QStringList, avisos);
        type(form(), "edtMatricula", "1234");
        type(form(), "edtValorPagamento", valor);
        // One answer is queued for every row, also for those that are refused before the question.
        boxes().answer(sim);
        press(form(), "btnCredito");
        QCOMPARE(boxes().texts(), avisos);
        verifyNothingBooked();
        // A success empties this box, so finding 1234 still there shows that the refusal left the
        // form as typed.
        QCOMPARE(text(form(), "edtMatricula"), QStringLiteral("1234"));
    }

    // The courier's credit is refused after the cash entry was made: the entry goes too.
    void unknownCourierLeavesNoCashEntry() {
        type(form(), "edtMatricula", "9999");
        type(form(), "edtValorPagamento", "30");
        boxes().answer(true);
        press(form(), "btnCredito");
        // The list ends with the refusal: neither the success message nor the question about
        // printing may follow it.
        QCOMPARE(boxes().texts(),
                 (QStringList{kLancar, QString::fromUtf8(
                                           "Motoqueiro não localizado,verifique o numero da matricula !")}));
        verifyNothingBooked();
    }

    void gridListsCouriersByPrefix() {
        QVERIFY(!grid()->isVisible());
        type(form(), "edtMatricula", "12");
        QVERIFY(grid()->isVisible());
        const QAbstractItemModel* m = grid()->model();
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("matricula"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("nome"));
        QStringList numbers;
        for (int r = 0; r < m->rowCount(); ++r) numbers << m->index(r, 0).data().toString();
        // The test does not depend on the order of the rows. The numbers are sorted as text, where
        // "123" comes before "1234" and "1234" before "1299".
        numbers.sort();
        QCOMPARE(numbers, (QStringList{"123", "1234", "1299"}));
        // An empty number hides the grid instead of matching every courier.
        control(form(), "edtMatricula")->clear();
        QVERIFY(!grid()->isVisible());
    }
};

// The class has Q_OBJECT inside a .cpp file, so its moc output must be included below the class
// definition.
MOTOTAXI_TEST(LancamentosAvulsoTest)
#include "test_lancamentos_avulso.moc"
