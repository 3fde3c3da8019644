// The return window: the open rental found while typing, and "&Devolver" booking the return,
// the credit and the cash entry all together, only for the rental of the number in the box.
#include <QFocusEvent>
#include <QTest>
#include <memory>

#include "data/Clock.h"
#include "radio/ufrmRadioDevolucao.h"
#include "tests/radio/RadioFixture.h"
#include "tests/support/TestRegistry.h"

using namespace radiotest;

namespace {

// These are compared whole with what the window says, so spelling and trailing spaces have to
// match it letter for letter.
const QString kDevolver = QString::fromUtf8("Deseja devolver o Rádio ?");
const QString kCadastrada = QString::fromUtf8("Devolulção cadastrada com sucesso !");
const QString kCaixa = QStringLiteral("inserindo no caixa ");
const QString kComprovante =
    QStringLiteral("Deseja imprimir um comprovante de pagamento para o Motoqueiro ?");

}  // namespace

class RadioDevolucaoTest : public QObject {
    Q_OBJECT
    std::unique_ptr<RadioWorld> w_;
    std::unique_ptr<TfrmRadioDevolucao> f_;
    int rental_ = 0;  // courier 1234's open rental of radio 57

    ui::ScriptedMessages& boxes() { return w_->app.messages(); }
    QWidget* form() { return f_.get(); }
    // 2 while the rental is open, 5 once returned.
    int status(int rental) {
        return w_->scalar("SELECT Id_Status_Radio FROM tb_locacao_radio WHERE Id_Locacao = ?", {rental})
            .toInt();
    }

  private slots:
    void init() {
        w_ = std::make_unique<RadioWorld>();
        // Arguments follow the placeholders: radio 57, courier 1234, operator, category 1, 0 paid,
        // price 15, status 2. The first column of the answer is the new rental's key.
        rental_ = w_->app.database()
                      .server()
                      .run("exec pri_locacao :r,:m,:u,:c,:p,:v,:s", {57, 1234, w_->user, 1, 0, 15, 2})
                      .rows[0][0]
                      .toInt();
        // The procedure books no movement, so the debit of 15 is added by hand; tests that book
        // nothing expect to find just this one.
        w_->movement(1234, false, 15, 3, rental_);
        f_ = std::make_unique<TfrmRadioDevolucao>();
        f_->show();
        // Drops anything said while the window was built, so the tests count boxes from zero.
        boxes().clear();
    }
    void cleanup() {
        f_.reset();
        w_.reset();
    }

    // Total Mês and Ultima Locação follow every keystroke; the rental boxes fill at the fourth.
    void typingShowsTheOpenRental() {
        const QString thisMonth =
            QDate(appclock::today().year(), appclock::today().month(), 1).toString("dd/MM/yyyy") +
            " 07:10:00";
        // 123 is a courier with a rental this month, so the third key already shows its total and
        // date, while the name waits for the fourth. The mark ? skips the exact comparison for
        // 1234, whose rental was booked in init() without a given date; after the loop it is
        // checked for not being empty.
        const struct {
            const char* key;
            QString mes, ultima, motoqueiro;
        } steps[] = {{"1", "0", "", ""},
                     {"2", "0", "", ""},
                     {"3", "1", thisMonth, ""},
                     {"4", "1", "?", QString::fromUtf8("JOÃO DA SILVA")}};
        for (const auto& s : steps) {
            type(form(), "edtMatricula", s.key);
            QCOMPARE(text(form(), "edttotallocacaomes"), s.mes);
            if (s.ultima != "?") QCOMPARE(text(form(), "edtultimalocao"), s.ultima);
            QCOMPARE(text(form(), "edtMotoqueiro"), s.motoqueiro);
        }
        QVERIFY(!text(form(), "edtultimalocao").isEmpty());
        QCOMPARE(text(form(), "edtRadio"), QStringLiteral("57"));
        QCOMPARE(text(form(), "edtSerialradio"), QStringLiteral("57TKM0057"));
        QCOMPARE(text(form(), "edtvalorlocacao"), QStringLiteral("15"));
        QCOMPARE(text(form(), "edtlimitedebito"), QStringLiteral("30"));
        QCOMPARE(text(form(), "edttotallocacao"), QStringLiteral("1"));
        QCOMPARE(TfrmRadioDevolucao::IdLocacao(), rental_);
        QVERIFY(boxes().said.isEmpty());
    }

    void devolverBooksTheReturn_data() {
        QTest::addColumn<QString>("pagamento");
        QTest::addColumn<QStringList>("caixa");
        QTest::addColumn<QStringList>("avisos");
        // The cash entry reads box 15, kind 1, amount 10, courier 1234, operator; a payment also
        // brings the voucher question.
        QTest::newRow("10 paid") << "10" << QStringList{"15/1/10/1234/op"}
                                 << QStringList{kDevolver, kCadastrada, kCaixa, kComprovante};
        // Zero skips the cash entry and the voucher question, but a credit of 0 is still booked.
        QTest::newRow("nothing paid") << "0" << QStringList{} << QStringList{kDevolver, kCadastrada};
    }
    void devolverBooksTheReturn() {
        QFETCH(QString, pagamento);
        QFETCH(QStringList, caixa);
        QFETCH(QStringList, avisos);
        type(form(), "edtMatricula", "1234");
        type(form(), "edtvalorpagamento", pagamento);
        // Answers are queued before the click because the boxes open while it runs. With nothing
        // paid the second one is left over.
        boxes().answer(true);
        boxes().answer(true);  // the voucher, when asked
        press(form(), "btnLocar");

        QCOMPARE(boxes().texts(),
                 avisos + (caixa.isEmpty() ? QStringList{} : QStringList{"Implemtação futura"}));
        const auto back = w_->sql(
            "SELECT Id_Status_Radio, Vl_Pagamento_Devolucao, Cd_Usuario_Devolucao FROM tb_locacao_radio "
            "WHERE Id_Locacao = ?",
            {rental_});
        // value(0) gives an empty row if the rental is missing, so the comparison fails instead of
        // reading out of range.
        QCOMPARE(back.rows.value(0), (QVector<QVariant>{5, pagamento.toInt(), w_->user}));
        // The old debit stays as it was and the payment is added as a credit on the same rental:
        // with 10 paid the balance is 10 - 15 = -5.
        QCOMPARE(w_->movements(1234), (QStringList{QString("0/15/3/%1/op").arg(rental_),
                                                   QString("1/%1/1/%2/op").arg(pagamento).arg(rental_)}));
        QCOMPARE(w_->cash(), caixa);
        QCOMPARE(w_->scalar("SELECT Id_Status_Radio FROM tb_radio WHERE Cd_Radio = 57").toInt(), 5);
        for (const char* box : {"edtMatricula", "edtMotoqueiro", "edtRadio", "edtvalorpagamento"})
            QCOMPARE(text(form(), box), QString());
    }

    // The kept key is courier 1234's; courier 5678 holds no radio.
    void numberWithoutOpenRentalIsRefused() {
        type(form(), "edtMatricula", "1234");
        QCOMPARE(TfrmRadioDevolucao::IdLocacao(), rental_);
        // Clearing empties the box but not the rental shown, so the window still has 1234's name
        // when 5678 is in the box. Booking by the kept key alone would return the wrong courier's
        // radio.
        control(form(), "edtMatricula")->clear();
        type(form(), "edtMatricula", "5678");
        type(form(), "edtvalorpagamento", "5");
        QCOMPARE(text(form(), "edtMotoqueiro"), QString::fromUtf8("JOÃO DA SILVA"));
        boxes().answer(true);
        press(form(), "btnLocar");
        // The question and the error, which has to name the number in the box.
        QCOMPARE(boxes().said.size(), 2);
        QCOMPARE(boxes().said.last().kind, ui::BoxKind::Error);
        QVERIFY2(boxes().last().contains("5678"), qPrintable(boxes().last()));
        QCOMPARE(status(rental_), 2);
        QCOMPARE(w_->movements(1234).size(), 1);
        QCOMPARE(w_->movements(5678), QStringList{});
        QCOMPARE(w_->cash(), QStringList{});
    }

    void badPaymentBooksNothing_data() {
        QTest::addColumn<QString>("pagamento");
        QTest::addColumn<QString>("erro");
        QTest::newRow("never left, empty") << ""
                                           << "'' is not a valid floating point value";
        QTest::newRow("letters") << "ab"
                                 << "'AB' is not a valid floating point value";
    }
    void badPaymentBooksNothing() {
        QFETCH(QString, pagamento);
        QFETCH(QString, erro);
        type(form(), "edtMatricula", "1234");
        type(form(), "edtvalorpagamento", pagamento);
        boxes().answer(true);
        press(form(), "btnLocar");
        // The payment is converted after the yes, so the question comes first and the error ends
        // the booking.
        QCOMPARE(boxes().texts(), (QStringList{kDevolver, erro}));
        QCOMPARE(status(rental_), 2);
        QCOMPARE(w_->movements(1234).size(), 1);
    }

    void leavingAnEmptyPaymentPutsZero() {
        // Sent straight to the box, so the test does not depend on which window has the focus.
        QFocusEvent leave(QEvent::FocusOut);
        QApplication::sendEvent(control(form(), "edtvalorpagamento"), &leave);
        // The trailing space does not stop the booking below, which takes the text as zero.
        QCOMPARE(text(form(), "edtvalorpagamento"), QStringLiteral("0 "));
        type(form(), "edtMatricula", "1234");
        boxes().answer(true);
        press(form(), "btnLocar");
        QCOMPARE(boxes().texts(), (QStringList{kDevolver, kCadastrada}));
        QCOMPARE(status(rental_), 5);
    }
};

MOTOTAXI_TEST(RadioDevolucaoTest)
#include "test_radio_devolucao.moc"
