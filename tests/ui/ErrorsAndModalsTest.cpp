#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <functional>

#include "data/Errors.h"
#include "db/Error.h"
#include "tests/support/TestRegistry.h"
#include "ui/ErrorHandler.h"
#include "ui/Messages.h"
#include "ui/ShowModalForm.h"

namespace {

// The steps below receive a plain QDialog&, so they reach the edit by its object name; the name
// set here and the one given to findChild must stay equal, or findChild returns null.
class TfrmExemplo : public QDialog {
    Q_OBJECT
  public:
    TfrmExemplo() { edtNome->setObjectName("edtNome"); }
    // Initialized before the constructor body runs, so the edit already exists when it is named;
    // the dialog owns it as its parent.
    QLineEdit* edtNome = new QLineEdit(this);
};

enum class Thrown { AppRefusal, Conversion, Database, Engine, Standard, Other };

// Each kind leaves by its own exception type. The texts are repeated in the rows of
// guardedShowsTheErrorText_data, so a change here needs the same change there.
void raise(Thrown kind) {
    switch (kind) {
        case Thrown::AppRefusal:
            throw AppError("Pedido recusado");
        case Thrown::Conversion:
            throw ConversionError("'x' is not a valid integer value");
        case Thrown::Database:
            throw DatabaseError("no such table: usuario");
        case Thrown::Engine:
            throw db::Error("UNIQUE constraint failed: usuario.usuario");
        case Thrown::Standard:
            throw std::runtime_error("out of memory");
        case Thrown::Other:
            // An int has no what() to read, so just a catch-all handler can stop it.
            throw 42;
    }
}

// A window manager that, when a modal window closes, gives the focus to no window; while the
// window is open, the program may move the opener's focus (during, run on the open window).
class FocusLosingRunner : public ui::ModalRunner {
  public:
    explicit FocusLosingRunner(std::function<void()> during = {}) : during_(std::move(during)) {
        ui::setModalRunner(this);
    }
    // Sets the runner to null instead of restoring an earlier one, so these runners must not be
    // nested.
    ~FocusLosingRunner() override { ui::setModalRunner(nullptr); }
    // Shows and hides the window without an event loop of its own, so the call returns at once,
    // and always with Accepted.
    int run(QDialog& window) override {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        window.show();
        QApplication::setActiveWindow(&window);
        // Runs while the dialog is the active window: a setFocus on the opener's control now
        // changes which control that window remembers, not where the keys go yet.
        if (during_) during_();
        window.hide();
        QApplication::setActiveWindow(nullptr);
        QT_WARNING_POP
        return QDialog::Accepted;
    }

  private:
    std::function<void()> during_;
};

}  // namespace

// Placed outside the unnamed namespace because the macro specializes a template of Qt's own.
Q_DECLARE_METATYPE(Thrown)

class ErrorsAndModalsTest : public QObject {
    Q_OBJECT
  private slots:
    // Thrown::Other has no row, since it carries no text to compare; guardedCatchesAnything covers
    // it.
    void guardedShowsTheErrorText_data() {
        QTest::addColumn<Thrown>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("refusal") << Thrown::AppRefusal << "Pedido recusado";
        QTest::newRow("conversion") << Thrown::Conversion << "'x' is not a valid integer value";
        QTest::newRow("database") << Thrown::Database << "no such table: usuario";
        QTest::newRow("engine") << Thrown::Engine << "UNIQUE constraint failed: usuario.usuario";
        QTest::newRow("standard") << Thrown::Standard << "out of memory";
    }
    void guardedShowsTheErrorText() {
        QFETCH(Thrown, kind);
        QFETCH(QString, text);
        ui::ScriptedMessages boxes;
        QVERIFY(!ui::guarded([&] { raise(kind); }));
        QCOMPARE(boxes.said.size(), 1);
        QCOMPARE(boxes.said[0].kind, ui::BoxKind::Error);
        QCOMPARE(boxes.said[0].text, text);
    }

    void guardedCatchesAnything() {
        ui::ScriptedMessages boxes;
        QVERIFY(!ui::guarded([] { raise(Thrown::Other); }));
        QCOMPARE(boxes.said.size(), 1);
        QVERIFY(!boxes.last().isEmpty());
        // Emptied so that the check after the successful call sees only what that call adds.
        boxes.clear();
        QVERIFY(ui::guarded([] {}));
        QVERIFY(boxes.said.isEmpty());
    }

    void scriptedQuestionsAnswerInOrderThenNo() {
        ui::ScriptedMessages boxes;
        // One answer is queued for two questions: the first takes the yes, the second finds none
        // left and gets no.
        boxes.answer(true);
        QVERIFY(ui::messages().question("Fechar pedido ?", "Pedido"));
        QVERIFY(!ui::messages().question("Fechar pedido ?", "Pedido"));
        QCOMPARE(boxes.said[0].title, QStringLiteral("Pedido"));
        QCOMPARE(boxes.said[0].kind, ui::BoxKind::Question);
        {
            ui::ScriptedMessages inner;
            ui::messages().information("dentro");
            QCOMPARE(inner.last(), QStringLiteral("dentro"));
        }
        ui::messages().information("fora");  // the outer script is back
        QCOMPARE(boxes.last(), QStringLiteral("fora"));
    }

    void twoOpeningsAreIndependentWindows() {
        ui::ScriptedModalRunner modals;
        QPointer<QDialog> first;
        modals.push([&](QDialog& w) {
            first = &w;
            QTest::keyClicks(w.findChild<QLineEdit*>("edtNome"), "MARIA");
            w.accept();
        });
        // Starts as a text that no edit holds, so the final comparison with an empty string also
        // proves that the second step ran.
        QString secondText = "unset";
        modals.push([&](QDialog& w) {
            QVERIFY(&w != first.data());
            secondText = w.findChild<QLineEdit*>("edtNome")->text();
        });
        QCOMPARE(ui::ShowModalForm<TfrmExemplo>(), int(QDialog::Accepted));
        QVERIFY(first.isNull());  // destroyed when its display ended
        // The second step neither accepts nor rejects its window, and the result is then Rejected.
        QCOMPARE(ui::ShowModalForm<TfrmExemplo>(), int(QDialog::Rejected));
        QCOMPARE(secondText, QString());
        QCOMPARE(modals.opened, QStringList({"TfrmExemplo", "TfrmExemplo"}));
    }

    // Windows open within the screen: one drawn to fill a 1024-pixel screen fills this one, a
    // smaller one keeps its size, a fixed-size dialog is left alone.
    void windowsOpenWithinTheScreen_data() {
        QTest::addColumn<QSize>("drawn");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<bool>("fillsTheScreen");
        QTest::newRow("listing window") << QSize(1100, 640) << false << true;
        QTest::newRow("small window") << QSize(300, 200) << false << false;
        QTest::newRow("fixed dialog") << QSize(300, 200) << true << false;
    }
    void windowsOpenWithinTheScreen() {
        QFETCH(QSize, drawn);
        QFETCH(bool, fixed);
        QFETCH(bool, fillsTheScreen);
        QDialog window;
        window.resize(drawn);
        if (fixed) window.setFixedSize(drawn);
        ui::fitToScreen(window);
        // The expected size follows the screen the test runs on: an available area of 800 by 600
        // gives 784 by 552.
        const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size() - QSize(16, 48);
        QCOMPARE(window.size(), fillsTheScreen ? room : drawn);
        QCOMPARE(bool(window.windowFlags() & Qt::WindowMaximizeButtonHint), !fixed);
    }

    // Once a modal window closed, the keys go to the window and control that opened it, or to
    // the control the program moved that window's focus to meanwhile.
    void focusComesBackToTheOpener_data() {
        QTest::addColumn<bool>("movedMeanwhile");
        QTest::newRow("the control that opened it") << false;
        QTest::newRow("the control the program chose meanwhile") << true;
    }
    void focusComesBackToTheOpener() {
        QFETCH(bool, movedMeanwhile);
        QWidget opener;
        auto* first = new QLineEdit(&opener);
        auto* second = new QLineEdit(&opener);
        second->move(0, 40);
        opener.show();
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(&opener);
        QT_WARNING_POP
        second->setFocus();
        // Confirms the starting point; without it, a focus that never reached the second edit
        // would look like a failed return.
        QCOMPARE(QApplication::focusWidget(), second);
        QLineEdit* expected = movedMeanwhile ? first : second;
        FocusLosingRunner windowManager([&] {
            if (movedMeanwhile) first->setFocus();
        });
        QCOMPARE(ui::ShowModalForm<TfrmExemplo>(), int(QDialog::Accepted));
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), &opener);
        QCOMPARE(QApplication::focusWidget(), expected);
        // Typed into whichever control has the focus, then read from the expected one, so the keys
        // themselves are followed.
        QTest::keyClicks(QApplication::focusWidget(), "ab");
        QCOMPARE(expected->text(), QString("ab"));
    }

    void windowIsDestroyedWhenItsRunThrows() {
        ui::ScriptedModalRunner modals;
        QPointer<QDialog> window;
        modals.push([&](QDialog& w) {
            window = &w;
            throw AppError("falhou");
        });
        // The QPointer is null from the start, so its being null at the end proves destruction
        // only together with this flag, which shows that the step ran and its exception came
        // through ShowModalForm.
        bool thrown = false;
        try {
            ui::ShowModalForm<TfrmExemplo>();
        } catch (const AppError&) {
            thrown = true;
        }
        QVERIFY(thrown);
        QVERIFY(window.isNull());
    }
};

MOTOTAXI_TEST(ErrorsAndModalsTest)
#include "ErrorsAndModalsTest.moc"
