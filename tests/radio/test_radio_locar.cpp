// The rental window: the courier's figures while typing, and "&Locar" booking the rental, the
// limit, the movement and the cash entry all together or not at all.
#include <QAction>
#include <QFocusEvent>
#include <QListWidget>
#include <QTest>
#include <memory>

#include "app/ufrmPrincipal.h"
#include "data/DataSet.h"
#include "data/modules/UDMBUSCA.h"
#include "radio/RadioRental.h"
#include "radio/ufrmRadioLocar.h"
#include "tests/radio/RadioFixture.h"
#include "tests/support/TestRegistry.h"

using namespace radiotest;

namespace {

const QString kConcluir = QString::fromUtf8("Deseja concluir a locação ?");
const QString kRealizada = QString::fromUtf8("locacão realizada com sucesso !");
const QString kQuitada = QStringLiteral("Motoqueiro com Mensalidade Quitada");
// kDebito follows a rental with a price, kNormal one at price 0; both come after kRealizada.
const QString kDebito = QStringLiteral("LANCEI COMO  DEBITO para esse camarada falo !!!! ");
const QString kNormal = QStringLiteral("lancamento normal ");
const QString kIndisponivel = QString::fromUtf8("O Rádio selecionado não esta disponivel ");

}  // namespace

class RadioLocarTest : public QObject {
    Q_OBJECT
    std::unique_ptr<RadioWorld> w_;
    std::unique_ptr<TfrmRadioLocar> f_;

    ui::ScriptedMessages& boxes() { return w_->app.messages(); }
    QWidget* form() { return f_.get(); }
    void open() {
        f_ = std::make_unique<TfrmRadioLocar>();
        f_->show();
        boxes().clear();
    }
    // Courier, radio and payment typed as the operator does; an empty payment is not typed.
    void fill(const QString& matricula, const QString& radio, const QString& pagamento) {
        // The keys are added to what the boxes hold, so a second fill() on the same window relies
        // on the booking having cleared them.
        type(form(), "edtMatricula", matricula);
        type(form(), "edtRadio", radio);
        // Not typing is a case of its own: an empty box fails to convert, while 0 is a valid
        // payment.
        if (!pagamento.isEmpty()) type(form(), "edtvalorpagamento", pagamento);
    }
    int limit(int matricula) {
        return w_->scalar("SELECT Vl_Limite_Debito FROM tb_motoqueiro WHERE Nr_Matricula = ?", {matricula})
            .toInt();
    }
    // Nothing of a rental by this courier reached the database.
    void verifyNothingBooked(int matricula, int limite) {
        // Holds for couriers that start with no rental and no movement, such as 1234 and 5678; 123
        // has both from the fixture. It reads radio 57, the one these tests try to rent. A failing
        // QCOMPARE leaves this helper but not the test that called it, which goes on with the
        // failure recorded.
        QCOMPARE(
            w_->scalar("SELECT count(*) FROM tb_locacao_radio WHERE Nr_Matricula = ?", {matricula}).toInt(),
            0);
        QCOMPARE(w_->movements(matricula), QStringList{});
        QCOMPARE(w_->cash(), QStringList{});
        QCOMPARE(limit(matricula), limite);
        QCOMPARE(w_->scalar("SELECT Id_Status_Radio FROM tb_radio WHERE Cd_Radio = 57").toInt(), 1);
    }

  private slots:
    void init() {
        w_ = std::make_unique<RadioWorld>();
        open();
    }
    void cleanup() {
        f_.reset();
        w_.reset();
    }

    void courierFiguresAppearAtTheFourthDigit() {
        QCOMPARE(control<QListWidget>(form(), "lstRadioLocado")->count(), 1);  // courier 123's radio
        // 123 is a registered courier owing 15, yet three digits fill nothing here, unlike the
        // total in the return window.
        type(form(), "edtMatricula", "123");
        QCOMPARE(text(form(), "edtMotoqueiro"), QString());
        QCOMPARE(text(form(), "edtsaldoatual"), QString());
        QVERIFY(boxes().said.isEmpty());

        type(form(), "edtMatricula", "4");
        QCOMPARE(text(form(), "edtMotoqueiro"), QString::fromUtf8("JOÃO DA SILVA"));
        QCOMPARE(text(form(), "edtcategoriaDiaria"), QString::fromUtf8("DIÁRIA DIA"));
        QCOMPARE(text(form(), "edtvalorlocacao"), QStringLiteral("15"));
        QCOMPARE(text(form(), "edtlimitedebito"), QStringLiteral("30"));
        QCOMPARE(text(form(), "edttotallocacao"), QStringLiteral("0"));
        QCOMPARE(text(form(), "edttotallocacaomes"), QStringLiteral("0"));
        QCOMPARE(text(form(), "edt_ultimalocao"), QString());
        // Limit 30 plus the category's step of 5.
        QCOMPARE(text(form(), "edtproxlimite"), QStringLiteral("35"));
        QCOMPARE(text(form(), "edtsaldoatual"), QStringLiteral("0"));
        // Balance after renting: 0 - 15 + payment, so -15 with an empty payment and -8 once 7 is
        // typed.
        QCOMPARE(text(form(), "edtnovosaldo"), QStringLiteral("-15"));
        type(form(), "edtvalorpagamento", "7");
        QCOMPARE(text(form(), "edtnovosaldo"), QStringLiteral("-8"));

        // One digit less changes nothing; an unknown number keeps the courier's boxes but
        // refreshes the figures for the new number.
        QTest::keyClick(control(form(), "edtMatricula"), Qt::Key_Backspace);
        QCOMPARE(text(form(), "edtMotoqueiro"), QString::fromUtf8("JOÃO DA SILVA"));
        type(form(), "edtMatricula", "9");
        QCOMPARE(
            boxes().texts(),
            QStringList{QString::fromUtf8("Motoqueiro não localizado,verifique o numero da matricula !")});
        QCOMPARE(text(form(), "edtMotoqueiro"), QString::fromUtf8("JOÃO DA SILVA"));
        QCOMPARE(text(form(), "edtvalorlocacao"), QStringLiteral("15"));
        // The price belongs to the courier's boxes and stays at 15; the next limit is looked up
        // for 1239, which does not exist, and falls to 0.
        QCOMPARE(text(form(), "edtproxlimite"), QStringLiteral("0"));
    }

    void keysAndLeavingThePayment() {
        // Letters are dropped as they are typed, so the a and the x do not reach the boxes.
        type(form(), "edtMatricula", "12a34");
        type(form(), "edtRadio", "5x7");
        QCOMPARE(text(form(), "edtMatricula"), QStringLiteral("1234"));
        QCOMPARE(text(form(), "edtRadio"), QStringLiteral("57"));
        // Two digits do not start the lookup, so the serial stays empty although 57 is registered.
        QCOMPARE(text(form(), "edtSerialradio"), QString());
        type(form(), "edtRadio", "1");  // 571: not registered, refused at the third digit
        QCOMPARE(boxes().texts(), QStringList{kIndisponivel});
        QFocusEvent leave(QEvent::FocusOut);
        QApplication::sendEvent(control(form(), "edtvalorpagamento"), &leave);
        QCOMPARE(text(form(), "edtvalorpagamento"), QStringLiteral("0"));
        QCOMPARE(text(form(), "edtnovosaldo"), QStringLiteral("-15"));
    }

    void locarBooksTheRental_data() {
        QTest::addColumn<int>("matricula");
        QTest::addColumn<QString>("pagamento");
        QTest::addColumn<QStringList>("movimentos");  // %1: the new rental's key
        QTest::addColumn<QStringList>("caixa");
        QTest::addColumn<int>("limite");
        QTest::addColumn<int>("saldo");
        QTest::addColumn<QStringList>("avisos");
        // The debit stands alone: at a price, a payment of 0 adds no credit row, and the limit
        // stays at 30.
        QTest::newRow("price 15, nothing paid") << 1234 << "0" << QStringList{"0/15/3/%1/op"} << QStringList{}
                                                << 30 << -15 << QStringList{kRealizada, kQuitada, kDebito};
        // The credit is booked before the debit, and the balance is 10 - 15 = -5.
        QTest::newRow("price 15, 10 paid")
            << 1234 << "10" << QStringList{"1/10/1/%1/op", "0/15/3/%1/op"} << QStringList{"15/1/10/1234/op"}
            << 30 << -5 << QStringList{kRealizada, kQuitada, kDebito};
        // Category 1 has price 0, so no debit is booked and the limit goes from 50 to 50 + 10 =
        // 60.
        QTest::newRow("price 0, 20 paid")
            << 5678 << "20" << QStringList{"1/20/1/%1/op"} << QStringList{"15/1/20/5678/op"} << 60 << 20
            << QStringList{kRealizada, kNormal};
        // At price 0 a credit row is booked even for 0, but no cash entry.
        QTest::newRow("price 0, nothing paid") << 5678 << "0" << QStringList{"1/0/1/%1/op"} << QStringList{}
                                               << 60 << 0 << QStringList{kRealizada, kNormal};
    }
    void locarBooksTheRental() {
        QFETCH(int, matricula);
        QFETCH(QString, pagamento);
        QFETCH(QStringList, movimentos);
        QFETCH(QStringList, caixa);
        QFETCH(int, limite);
        QFETCH(int, saldo);
        QFETCH(QStringList, avisos);
        fill(QString::number(matricula), "57", pagamento);
        boxes().answer(true);
        press(form(), "btnLocar");

        QCOMPARE(boxes().texts(), QStringList{kConcluir} + avisos);
        QCOMPARE(boxes().said.first().kind, ui::BoxKind::Question);
        const auto rental = w_->sql(
            "SELECT Id_Locacao, Cd_Radio, Id_Status_Radio, Cd_Usuario, Id_Categoria, Vl_Pagamento, "
            "Vl_Locacao "
            "FROM tb_locacao_radio WHERE Nr_Matricula = ?",
            {matricula});
        QCOMPARE(rental.rows.size(), 1);
        const int id = rental.rows[0][0].toInt();
        QCOMPARE(TfrmRadioLocar::id_locacao(), id);
        // mid(1) drops the key just checked. The price is 15 for courier 1234 and 0 for 5678, from
        // their categories.
        QCOMPARE(rental.rows[0].mid(1), (QVector<QVariant>{57, 2, w_->user, 1, pagamento.toDouble(),
                                                           matricula == 1234 ? 15.0 : 0.0}));
        QCOMPARE(w_->scalar("SELECT Id_Status_Radio FROM tb_radio WHERE Cd_Radio = 57").toInt(), 2);
        QStringList expected;
        // The key is known after the booking and not before, so it is filled into the %1 of the
        // expected rows here.
        for (const QString& m : movimentos) expected << m.arg(id);
        QCOMPARE(w_->movements(matricula), expected);
        QCOMPARE(w_->cash(), caixa);
        QCOMPARE(limit(matricula), limite);
        // The balance the server shows is the one the bookings make, as rule R2 says.
        QCOMPARE(w_->balance(matricula), Money::fromCents(saldo * 100));
        // The same sum by two routes: balance() adds the rows in cents, this call asks the
        // program. A saldo of -5 is -500 cents.
        QCOMPARE(BuscaSaldoMotoqueiro(QString::number(matricula)).SaldoAtual, Money::fromCents(saldo * 100));
        for (const char* box :
             {"edtMatricula", "edtMotoqueiro", "edtRadio", "edtvalorlocacao", "edtnovosaldo"})
            QCOMPARE(text(form(), box), QString());

        // The main window's list of couriers holding a radio reads the refreshed dataset.
        CommandDataSet& locados = *TDMBUSCA::get().cdsRelRadioLocado;
        // The booking has to leave this shared dataset open and reloaded; otherwise the new
        // courier would not be found in it.
        QVERIFY(locados.isOpen());
        QVERIFY(locados.locate(QStringLiteral("nr_matricula"), QString::number(matricula)));
    }

    void secondRentalKeepsItsKey() {
        fill("1234", "57", "15");
        boxes().answer(true);
        press(form(), "btnLocar");
        // Radio 101 stands at status 5, which can be rented like 1. The boxes are empty again
        // after the first booking, so fill() starts from nothing.
        fill("5678", "101", "0");
        boxes().answer(true);
        press(form(), "btnLocar");
        QCOMPARE(TfrmRadioLocar::id_locacao(),
                 w_->scalar("SELECT max(Id_Locacao) FROM tb_locacao_radio").toInt());
        QCOMPARE(w_->scalar("SELECT Nr_Matricula FROM tb_locacao_radio WHERE Id_Locacao = ?",
                            {TfrmRadioLocar::id_locacao()})
                     .toInt(),
                 5678);
        // The fixture's own rental and the two booked here.
        QCOMPARE(w_->count("tb_locacao_radio"), 3);
    }

    // Courier 1234 (limit 30) rents at 15 with nothing paid, owing what the row says.
    void debitLimitAtLocar_data() {
        QTest::addColumn<double>("divida");
        QTest::addColumn<bool>("recusada");
        // Owing 15 plus the price of 15 makes 30, equal to the limit and accepted; 15.01 makes
        // 30.01 and is refused.
        QTest::newRow("debt reaches the limit") << 15.0 << false;
        QTest::newRow("one cent over") << 15.01 << true;
    }
    void debitLimitAtLocar() {
        QFETCH(double, divida);
        QFETCH(bool, recusada);
        w_->movement(1234, false, divida, 3);
        fill("1234", "57", "0");
        boxes().answer(true);
        press(form(), "btnLocar");
        const int rentals =
            w_->scalar("SELECT count(*) FROM tb_locacao_radio WHERE Nr_Matricula = 1234").toInt();
        // The refusal comes before the question, so the queued yes stays unused and the error is
        // the first box. The one movement left is the debt.
        if (recusada) {
            QCOMPARE(
                boxes().texts(),
                QStringList{QString::fromUtf8("Limite do motoqueiro insuficiente para uma nova locação !")});
            QCOMPARE(boxes().said.first().kind, ui::BoxKind::Error);
            QCOMPARE(rentals, 0);
            QCOMPARE(w_->movements(1234).size(), 1);
        } else {
            QCOMPARE(boxes().texts().first(), kConcluir);
            QCOMPARE(rentals, 1);
        }
    }

    void answeringNoBooksNothing() {
        fill("1234", "57", "10");
        boxes().answer(false);
        press(form(), "btnLocar");
        QCOMPARE(boxes().texts(), QStringList{kConcluir});
        verifyNothingBooked(1234, 30);
        // Answering no keeps what was typed, where a booking would clear the boxes.
        QCOMPARE(text(form(), "edtMatricula"), QStringLiteral("1234"));
    }

    void emptyPaymentBooksNothing() {
        fill("1234", "57", "");
        boxes().answer(true);
        press(form(), "btnLocar");
        // The error comes after the yes, so the failed conversion has to leave no rental,
        // movement, cash entry or raised limit behind.
        QCOMPARE(boxes().texts(), (QStringList{kConcluir, "'' is not a valid floating point value"}));
        verifyNothingBooked(1234, 30);
    }

    // Radio 57 is free while typed; another seat rents it before "&Locar".
    void radioRentedAtAnotherSeat() {
        // The leading zero gives the three digits that start the lookup, so the serial proves that
        // the radio was free at that moment.
        fill("1234", "057", "0");
        QCOMPARE(text(form(), "edtSerialradio"), QStringLiteral("57TKM0057"));
        // A second connection to the same database file plays the other seat; the window is not
        // told about its rental.
        auto seat = db::EmbeddedServer::open(w_->app.database().file());
        seat->run("exec pri_locacao :r,:m,:u,:c,:p,:v,:s", {57, 1299, w_->user, 1, 15, 15, 2});
        boxes().answer(true);
        press(form(), "btnLocar");
        // Availability is tested again after the yes: what was read while typing may be out of
        // date.
        QCOMPARE(boxes().texts(), (QStringList{kConcluir, kIndisponivel}));
        QCOMPARE(w_->scalar("SELECT count(*) FROM tb_locacao_radio WHERE Nr_Matricula = 1234").toInt(), 0);
        QCOMPARE(w_->movements(1234), QStringList{});
        QCOMPARE(w_->scalar("SELECT Nr_Matricula FROM tb_locacao_radio WHERE Cd_Radio = 57").toInt(), 1299);
    }

    // The cash book refuses every entry: the rental, the limit and the movement before it go too.
    void cashEntryFailureBooksNothing_data() {
        QTest::addColumn<int>("matricula");
        QTest::addColumn<int>("limite");
        QTest::newRow("priced rental") << 1234 << 30;
        // A rental at price 0 raises the limit from 50 to 60 when it succeeds, so finding 50 here
        // shows that no raise survives the failure.
        QTest::newRow("rental at price 0, limit raised") << 5678 << 50;
    }
    void cashEntryFailureBooksNothing() {
        QFETCH(int, matricula);
        QFETCH(int, limite);
        // The trigger aborts any insert into the cash table, and its text comes back in the error
        // box. The next test builds a new world and starts without it.
        w_->sql(
            "CREATE TRIGGER caixa_fechado BEFORE INSERT ON tb_caixa_movimento "
            "BEGIN SELECT RAISE(ABORT, 'caixa fechado'); END");
        // The key is static and survives from earlier tests, so it is compared with its value from
        // before the attempt and not with 0.
        const int keptKey = TfrmRadioLocar::id_locacao();
        // The payment must not be 0, since that writes no cash entry and the trigger would not
        // fire.
        fill(QString::number(matricula), "57", "20");
        boxes().answer(true);
        press(form(), "btnLocar");
        QCOMPARE(boxes().said.size(), 2);
        QCOMPARE(boxes().said.last().kind, ui::BoxKind::Error);
        QVERIFY2(boxes().last().contains("caixa fechado"), qPrintable(boxes().last()));
        verifyNothingBooked(matricula, limite);
        QCOMPARE(TfrmRadioLocar::id_locacao(), keptKey);
        QCOMPARE(text(form(), "edtMatricula"), QString::number(matricula));
    }

    void menuOpensTheWindows_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("window");
        QTest::newRow("rent") << "ac_RadioLocar"
                              << "TfrmRadioLocar";
        QTest::newRow("return") << "ac_radioDevolver"
                                << "TfrmRadioDevolucao";
        QTest::newRow("receive, radio menu") << "ac_radioReceber"
                                             << "TfrmLancamentosAvulso";
        QTest::newRow("receive, cash menu") << "ac_CXreceber"
                                            << "TfrmLancamentosAvulso";
        QTest::newRow("partners") << "ac_ParceiroRadio"
                                  << "TfrmParceirosRadio";
    }
    void menuOpensTheWindows() {
        QFETCH(QString, action);
        QFETCH(QString, window);
        f_.reset();
        // main is local and is destroyed before cleanup() drops the world it uses.
        auto main = w_->app.loggedIn(1);
        QVERIFY(main);
        // Forgets anything opened during login, so the list holds what this one action opens.
        w_->app.modals().opened.clear();
        main->action(action)->trigger();
        QCOMPARE(w_->app.modals().opened, QStringList{window});
    }
};

MOTOTAXI_TEST(RadioLocarTest)
#include "test_radio_locar.moc"
