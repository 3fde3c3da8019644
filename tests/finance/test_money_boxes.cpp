// Amounts typed into the money boxes, read the Brazilian way: "1.500" is fifteen hundred, "1,5"
// one and a half, and a badly grouped "1.5" is refused with the conversion error before anything
// is written. What a receipt prints and what it words are one amount.
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/ufrmPrincipal.h"
#include "finance/ufrmLancamentosAvulso.h"
#include "finance/ufrmRecibo.h"
#include "radio/ufrmRadioDevolucao.h"
#include "radio/ufrmRadioLocar.h"
#include "tests/dispatch/test_call_fixture.h"
#include "tests/finance/RtfText.h"
#include "tests/radio/RadioFixture.h"
#include "tests/support/TestRegistry.h"

using namespace radiotest;

namespace {

// A fixed moment, so that nothing in these tests depends on the day they are run.
const QDateTime kNow(QDate(2024, 3, 5), QTime(10, 0));

// The message quotes the text as the box holds it, which may be shorter than what was typed: see
// the row that is cut to "1.5".
QString conversionError(const QString& text) {
    return QString("'%1' is not a valid floating point value").arg(text);
}

}  // namespace

// Each pair of functions drives one form with the same kinds of text: fill the boxes, clear the
// messages, press the button, then check the message and what was written. The data rows mark a
// refusal with a value that no accepted row has, an empty figure or a negative amount. For those
// rows the test checks that nothing was stored or opened and returns early.
class MoneyBoxesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<RadioWorld> w_;

    ui::ScriptedMessages& boxes() { return w_->app.messages(); }
    // Counts the courier's rows in the rental table; 0 after a refusal shows that no rental was
    // begun.
    int rentals(int matricula) {
        return w_->scalar("SELECT count(*) FROM tb_locacao_radio WHERE Nr_Matricula = ?", {matricula})
            .toInt();
    }

  private slots:
    void init() { w_ = std::make_unique<RadioWorld>(kNow); }
    void cleanup() {
        // receipt() passes the address of a local object, which is gone by now. Resetting it here
        // also covers a test that stopped at a failed check, since cleanup() still runs.
        setReceiptPlaces(nullptr);
        w_.reset();
    }

    void receipt_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("figure");  // empty: refused
        QTest::addColumn<QString>("words");
        // The figure is printed in one form whatever was typed: "1500" and "1.500" both give
        // "1.500,00", with grouping and two decimals.
        QTest::newRow("1.500") << "1.500"
                               << "1.500,00"
                               << "UM MIL E QUINHENTOS REAIS ";
        QTest::newRow("1500") << "1500"
                              << "1.500,00"
                              << "UM MIL E QUINHENTOS REAIS ";
        QTest::newRow("1.500,50") << "1.500,50"
                                  << "1.500,50"
                                  << "UM MIL E QUINHENTOS REAIS E CINQÜENTA CENTAVOS ";
        QTest::newRow("1,5") << "1,5"
                             << "1,50"
                             << "UM REAL E CINQÜENTA CENTAVOS ";
        // The third decimal is cut off, not rounded: 2,999 gives 2,99 and not 3,00, and the words
        // must follow the same rule.
        QTest::newRow("decimals past the cents") << "2,999"
                                                 << "2,99"
                                                 << "DOIS REAIS E NOVENTA E NOVE CENTAVOS ";
        // In the accepted rows a point has three digits after it. Here it has one, then two, and
        // in "1..5" the group between the points is empty.
        QTest::newRow("1.5") << "1.5" << QString() << QString();
        QTest::newRow("1.50") << "1.50" << QString() << QString();
        QTest::newRow("1..5") << "1..5" << QString() << QString();
    }
    void receipt() {
        QFETCH(QString, typed);
        QFETCH(QString, figure);
        QFETCH(QString, words);
        QStringList opened;
        // The real template is used, but the receipts go to a folder beside the test's own
        // database. The opener just notes the path and returns true, so no program is started.
        const ReceiptPlaces places{QFINDTESTDATA("../../finance/modelo.doc"),
                                   w_->app.database().dir() + "/Recibos", [&opened](const QUrl& url) {
                                       opened << url.toLocalFile();
                                       return true;
                                   }};
        setReceiptPlaces(&places);
        TfrmRecibo form;
        auto* valor = control(&form, "edtValor");
        valor->setText("1");  // words the refused texts must not print
        valor->setText(typed);
        // Setting a refused text can already raise an error, because the words are worked out as
        // the text changes. Clearing here leaves the messages of the button alone to be compared.
        boxes().clear();
        press(&form, "btnRecibo");

        if (figure.isEmpty()) {
            QCOMPARE(boxes().texts(), QStringList{conversionError(typed)});
            QCOMPARE(opened, QStringList{});
            return;
        }
        // Success is silent: a receipt that was saved and opened shows no box.
        QVERIFY2(boxes().said.isEmpty(), qPrintable(boxes().last()));
        QCOMPARE(text(&form, "edtExtenso"), words);
        QCOMPARE(opened.size(), 1);
        QFile saved(opened[0]);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QString receipt = rtftext::plainText(saved.readAll());
        // The text on both sides pins the figure down: "R$ " in front and the comma behind keep a
        // longer or shorter number from matching, such as 1,50 inside 11,50.
        QVERIFY2(receipt.contains("R$ " + figure + ", referente"), qPrintable(receipt));
        // The words end in a space, as the box shows them. It is trimmed here so that the check
        // does not depend on what follows the words in the document.
        QVERIFY2(receipt.contains(words.trimmed()), qPrintable(receipt));
    }

    // The rental's price and the courier's limit are boxes the operator can type into.
    void rentalPrice_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("price");  // below zero: refused
        // The price is checked as a number: 1.500 must be stored as 1500, where a reading with a
        // decimal point would give 1.5.
        QTest::newRow("1.500") << "1.500" << 1500.0;
        QTest::newRow("1.500,50") << "1.500,50" << 1500.5;
        QTest::newRow("1,5") << "1,5" << 1.5;
        QTest::newRow("1.5") << "1.5" << -1.0;
        QTest::newRow("1.50") << "1.50" << -1.0;
    }
    void rentalPrice() {
        QFETCH(QString, typed);
        QFETCH(double, price);
        TfrmRadioLocar form;
        type(&form, "edtMatricula", "1234");
        type(&form, "edtRadio", "57");
        // The limit is grouped as well: ten thousand, above the dearest row of 1.500,50. Read as
        // ten it would lie below that price.
        control(&form, "edtlimitedebito")->setText("10.000");
        // setText replaces what the box holds, so a price already put there by the form does not
        // mix with the one under test.
        control(&form, "edtvalorlocacao")->setText(typed);
        type(&form, "edtvalorpagamento", "0");
        boxes().clear();
        boxes().answer(true);
        press(&form, "btnLocar");

        if (price < 0) {
            // The last message is compared, not the whole list, so a question asked before the
            // refusal does not matter here.
            QCOMPARE(boxes().last(), conversionError(typed));
            QCOMPARE(rentals(1234), 0);
            QCOMPARE(w_->movements(1234), QStringList{});
            return;
        }
        QCOMPARE(w_->scalar("SELECT Vl_Locacao FROM tb_locacao_radio WHERE Nr_Matricula = 1234").toDouble(),
                 price);
        // Keeps the first two fields of the movement. For 1.500,50 that is "0/1500.5", with the
        // point as decimal sign, since arg() does not use the Brazilian form. value(0) gives an
        // empty text when there is no movement, so the comparison fails instead of reading past
        // the end.
        QCOMPARE(w_->movements(1234).value(0).section(u'/', 0, 1), QString("0/%1").arg(price));
    }

    // The return's payment box takes two characters.
    void returnPayment_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("paid");  // below zero: refused
        // With two characters a decimal cannot be completed. "1," still reads as 1, while "1." is
        // refused because no group of three digits follows the point.
        QTest::newRow("1,") << "1," << 1.0;
        QTest::newRow("15") << "15" << 15.0;
        QTest::newRow("1.") << "1." << -1.0;
    }
    void returnPayment() {
        QFETCH(QString, typed);
        QFETCH(double, paid);
        // The return needs a rental to end, so one is made straight through the procedure for
        // radio 57 and courier 1234. The values are bound in the order of the names. This leaves
        // no movement for the courier, which is why the refused row can expect an empty list.
        w_->app.database().server().run("exec pri_locacao :r,:m,:u,:c,:p,:v,:s",
                                        {57, 1234, w_->user, 1, 0, 15, 2});
        TfrmRadioDevolucao form;
        type(&form, "edtMatricula", "1234");
        type(&form, "edtvalorpagamento", typed);
        boxes().clear();
        boxes().answer(true);
        // The button of the return form has the same object name as the one of the rental form.
        press(&form, "btnLocar");

        const QStringList credits = w_->movements(1234);
        if (paid < 0) {
            QCOMPARE(boxes().texts().last(), conversionError(typed));
            QCOMPARE(credits, QStringList{});
            return;
        }
        // One movement and one cash entry with the same amount. QString::number(1.0) gives "1", so
        // the row "1," expects "1" in both.
        QCOMPARE(credits.size(), 1);
        QCOMPARE(credits[0].section(u'/', 1, 1), QString::number(paid));
        QCOMPARE(w_->cash(), QStringList{QString("15/1/%1/1234/op").arg(paid)});
    }

    // The separate receipt's amount box takes three characters, in whole units.
    void separateReceipt_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("said");  // nothing booked unless the success is said
        const QString lancar = QString::fromUtf8("Deseja Lançar a movimentação no caixa ?");
        QTest::newRow("150") << "150"
                             << QStringList{lancar, "Recebimento Cadastrado com sucesso ! ",
                                            "Deseja imprimir o comprovante de pagamento para Motoqueiro ?"};
        QTest::newRow("1.5") << "1.5" << QStringList{conversionError("1.5")};
        // The box keeps the first three characters, "1.5", so the error quotes that and not the
        // text typed. The receipt is refused and not booked as 1,50.
        QTest::newRow("1.500 is cut to 1.5") << "1.500" << QStringList{conversionError("1.5")};
        // The decimal reading accepts it and the question is asked; the whole-number conversion
        // after the yes is what refuses it.
        QTest::newRow("1,5") << "1,5" << QStringList{lancar, "'1,5' is not a valid integer value"};
    }
    void separateReceipt() {
        QFETCH(QString, typed);
        QFETCH(QStringList, said);
        TfrmLancamentosAvulso form;
        type(&form, "edtMatricula", "1234");
        type(&form, "edtValorPagamento", typed);
        boxes().clear();
        // This yes goes to the question about the cash entry. None is left for the question about
        // printing, which is then not taken as a yes: no further message follows it.
        boxes().answer(true);
        press(&form, "btnCredito");
        QCOMPARE(boxes().texts(), said);
        // Three messages mean success. The refused rows have one or two, and for them the cash
        // book must be empty.
        QCOMPARE(w_->cash(), said.size() == 3 ? QStringList{"15/3/150/1234/op"} : QStringList{});
    }
};

// The day fare box of the order panel takes digits only: nothing typed there reads as a decimal.
class FareBoxTest : public QObject {
    Q_OBJECT
  private slots:
    void dayFare_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        // The separators are dropped as they are typed and the digits close up: "1.500,50" becomes
        // 150050, and "1,5" and "1.5" both become 15.
        QTest::newRow("1.500") << "1.500" << 1500;
        QTest::newRow("1.500,50") << "1.500,50" << 150050;
        QTest::newRow("1,5") << "1,5" << 15;
        QTest::newRow("1.5") << "1.5" << 15;
    }
    void dayFare() {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        // Each row builds its own application and database, because the test needs the main window
        // with a user logged in.
        TestApp app(kNow);
        callfixture::seed(app.database());
        auto window = app.loggedIn(1);
        window->show();
        // Drops what was said up to here, so that the list compared below holds just the messages
        // of the order.
        app.messages().clear();
        auto box = [&](const char* name) { return window->findChild<QLineEdit*>(name); };
        // The phone number goes in first; the values set after it replace what the number may have
        // brought into those boxes.
        testsupport::typeText(box("edtTelefone"), QString::number(callfixture::kCustomer));
        // The first element names std::pair so that the type of the list can be deduced; the
        // braced ones after it are converted to that type.
        for (const auto& [name, value] : {std::pair{"edtSolicitante", "JOAO"},
                                          {"Edtnome_logradouroPD", "RUA DAS FLORES"},
                                          {"edtnumeropd", "120"},
                                          {"edtDestino", "BARRA"},
                                          {"edtTrajeto", "PITUBA/BARRA"},
                                          {"edtValornoite", "10"},
                                          {"EdtMotoPD", "0"},
                                          {"edt_id_logradouroPd", "2"},
                                          {"edt_id_destinoPd", "2"},
                                          {"edt_idTrajeto", "2"}})
            box(name)->setText(QString::fromUtf8(value));
        // Typing adds to what is there, so a fare already in the box would end up in front of the
        // new digits.
        box("edtValorDia")->clear();
        // The fare is typed key by key: setText would go past a filter that works on keystrokes.
        testsupport::typeText(box("edtValorDia"), typed);
        app.messages().answer(true);
        window->findChild<QPushButton*>("btnRegistraPD")->click();
        // One question and nothing else: none of these texts causes a conversion error.
        QCOMPARE(app.messages().texts(), QStringList{"Fechar pedido ?"});
        // The highest id is the order just registered, whatever orders the table held before.
        QCOMPARE(app.database().scalar("select VALOR from pedido order by id_pedido desc limit 1").toInt(),
                 stored);
    }
};

// Both classes are registered separately and share the one moc file of this source.
MOTOTAXI_TEST(MoneyBoxesTest)
MOTOTAXI_TEST(FareBoxTest)
#include "test_money_boxes.moc"
