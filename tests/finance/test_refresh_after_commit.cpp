// The database goes away right after a payment was committed: the refresh that follows fails,
// and the operator reads that the operation was recorded, not an error that invites a retry.
#include <QFile>
#include <QTest>
#include <functional>
#include <memory>

#include "finance/ufrmLancamentosAvulso.h"
#include "radio/ufrmRadioDevolucao.h"
#include "radio/ufrmRadioLocar.h"
#include "tests/radio/RadioFixture.h"
#include "tests/support/TestRegistry.h"
#include "ui/AfterCommit.h"

using namespace radiotest;

namespace {

// Message boxes that run an action once a given information box has been shown.
class BoxesWithCue : public ui::ScriptedMessages {
  public:
    BoxesWithCue(QString cue, std::function<void()> action)
        : cue_(std::move(cue)), action_(std::move(action)) {}
    // The box is recorded by the base class first and the action runs after it, so the cue is
    // already in the record when the database disappears. Questions and warnings are not compared
    // with the cue.
    void information(const QString& text, const QString& title) override {
        ScriptedMessages::information(text, title);
        // The action is moved out of the member before it is called, so a second box with the same
        // text finds it empty and the file is not renamed twice.
        if (text == cue_ && action_) std::exchange(action_, {})();
    }

  private:
    QString cue_;
    std::function<void()> action_;
};

enum class Window { SeparateReceipt, Rental, Return };

}  // namespace

// Each data row drives one real window until its payment is committed, renames the database file
// while the cue box is being shown, and then compares the boxes, the fields and the cash rows. The
// cash can be read only after the file is back under its own name.
class RefreshAfterCommitTest : public QObject {
    Q_OBJECT
    std::unique_ptr<RadioWorld> w_;
    // The path under the file's normal name, taken once in init; both directions of moveDatabase
    // are built from it.
    QString file_;

    // True moves the file away and false brings it back. QFile::rename does not overwrite an
    // existing file, so moving in the same direction twice returns false.
    bool moveDatabase(bool away) {
        const QString elsewhere = file_ + ".fora";
        return away ? QFile::rename(file_, elsewhere) : QFile::rename(elsewhere, file_);
    }

  private slots:
    void init() {
        w_ = std::make_unique<RadioWorld>(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        file_ = w_->app.database().file();
    }
    void cleanup() {
        // A failed check leaves the test function early, possibly with the file still away. It is
        // put back here before the world that uses it is destroyed.
        if (QFile::exists(file_ + ".fora")) moveDatabase(false);
        w_.reset();
    }

    // The expected warning is not in the lists: it stands between before and after, and the test
    // adds it to the count itself.
    void recordedThenRefreshFails_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("cue");  // the success message, after which the database goes
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("cash");
        // Here a question still follows the cue in the before list, so the refresh is expected to
        // fail only after the printing question has been put.
        QTest::newRow("separate receipt")
            << int(Window::SeparateReceipt) << "Recebimento Cadastrado com sucesso ! "
            << QStringList{QString::fromUtf8("Deseja Lançar a movimentação no caixa ?"),
                           "Recebimento Cadastrado com sucesso ! ",
                           "Deseja imprimir o comprovante de pagamento para Motoqueiro ?"}
            << QStringList{} << QStringList{"15/3/50/1234/op"};
        // Two more information boxes are expected after the warning: a refresh that fails must not
        // cut short the rest of the booking's messages.
        QTest::newRow("rental") << int(Window::Rental) << QString::fromUtf8("locacão realizada com sucesso !")
                                << QStringList{QString::fromUtf8("Deseja concluir a locação ?"),
                                               QString::fromUtf8("locacão realizada com sucesso !")}
                                << QStringList{"Motoqueiro com Mensalidade Quitada",
                                               "LANCEI COMO  DEBITO para esse camarada falo !!!! "}
                                << QStringList{"15/1/50/1234/op"};
        // The cue is the cash box and not the earlier success message, because the database must
        // stay in place until the payment too is recorded.
        QTest::newRow("return")
            << int(Window::Return) << "inserindo no caixa "
            << QStringList{QString::fromUtf8("Deseja devolver o Rádio ?"),
                           QString::fromUtf8("Devolulção cadastrada com sucesso !"), "inserindo no caixa "}
            << QStringList{"Deseja imprimir um comprovante de pagamento para o Motoqueiro ?"}
            << QStringList{"15/1/50/1234/op"};
    }
    void recordedThenRefreshFails() {
        QFETCH(int, window);
        QFETCH(QString, cue);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QStringList, cash);
        // QVERIFY inside the lambda returns from the lambda only: a failed rename marks the test
        // as failed, but the window still finishes its work.
        BoxesWithCue boxes(cue, [this] { QVERIFY(moveDatabase(true)); });
        boxes.answer(true);
        // Declared outside the switch because its fields are read after the button was pressed,
        // and because it has to be destroyed at a chosen moment further down.
        std::unique_ptr<QDialog> form;
        switch (Window(window)) {
            case Window::SeparateReceipt:
                form = std::make_unique<TfrmLancamentosAvulso>();
                type(form.get(), "edtMatricula", "1234");
                type(form.get(), "edtValorPagamento", "50");
                press(form.get(), "btnCredito");
                break;
            case Window::Rental:
                form = std::make_unique<TfrmRadioLocar>();
                type(form.get(), "edtMatricula", "1234");
                type(form.get(), "edtRadio", "57");
                type(form.get(), "edtvalorpagamento", "50");
                press(form.get(), "btnLocar");
                break;
            case Window::Return:
                // A return needs an open rental, so one is made directly on the server for radio
                // 57 and courier 1234 before the window exists. No box is shown for it.
                w_->app.database().server().run("exec pri_locacao :r,:m,:u,:c,:p,:v,:s",
                                                {57, 1234, w_->user, 1, 0, 15, 2});
                form = std::make_unique<TfrmRadioDevolucao>();
                type(form.get(), "edtMatricula", "1234");
                type(form.get(), "edtvalorpagamento", "50");
                press(form.get(), "btnLocar");
                break;
        }

        // Told once, as a warning: recorded, the list not refreshed, and the database's own words.
        QCOMPARE(boxes.said.size(), before.size() + 1 + after.size());
        QCOMPARE(boxes.texts().mid(0, before.size()), before);
        // The size check above returns on a mismatch, which keeps this index in range. For the
        // return, 3 boxes come before, so the warning is said[3] of 5.
        const auto& told = boxes.said[before.size()];
        QCOMPARE(told.kind, ui::BoxKind::Warning);
        QVERIFY2(told.text.startsWith(QString::fromUtf8(ui::kRecordedNotRefreshed) + u'\n'),
                 qPrintable(told.text));
        QVERIFY2(told.text.contains("unable to open database file"), qPrintable(told.text));
        QCOMPARE(boxes.texts().mid(before.size() + 1), after);
        // The window is emptied as after any booking, so nothing invites typing it again.
        for (const char* box : {"edtMatricula", "edtvalorpagamento", "edtValorPagamento"})
            if (auto* b = form->findChild<QLineEdit*>(box)) QCOMPARE(b->text(), QString());

        // The window goes while the file is still away, and the file comes back before the cash is
        // read through the world's own connection.
        form.reset();
        QVERIFY(moveDatabase(false));
        // The whole list is compared, so a payment lost with the failed refresh and one booked
        // twice would both show here.
        QCOMPARE(w_->cash(), cash);
    }

    // Nothing failing: no warning, the boxes as always.
    void refreshThatWorksSaysNothing() {
        ui::ScriptedMessages boxes;
        int runs = 0;
        // The count is checked straight after the call, so the action has to run at once and
        // exactly once, not be queued for later.
        ui::afterCommit([&] { ++runs; });
        QCOMPARE(runs, 1);
        QVERIFY(boxes.said.isEmpty());
        // Boxes raised inside the action must reach the same record in their order, and the
        // question must hand its answer back to the action. No answer was set, so it is false.
        ui::afterCommit([&] {
            ui::messages().information("lista atualizada");
            QCOMPARE(ui::messages().question("continua ?"), false);
        });
        QCOMPARE(boxes.texts(), (QStringList{"lista atualizada", "continua ?"}));
        // Whatever happens to the current message handler while the action runs, the one in force
        // before must be in force again afterwards.
        QCOMPARE(&ui::messages(), &boxes);
    }
};

MOTOTAXI_TEST(RefreshAfterCommitTest)
#include "test_refresh_after_commit.moc"
