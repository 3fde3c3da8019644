// Boxes painted from the cached frames look as the style paints them, in every state a box of
// the call area takes, and follow a change of state instead of keeping an earlier picture.
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "tests/support/TestRegistry.h"
#include "tests/ui/Themes.h"
#include "ui/EditBoxes.h"

namespace {

enum class State { Plain, Focused, ReadOnly, Frameless, Disabled, DarkTheme };

struct Form {
    QWidget window;
    QLineEdit* box = new QLineEdit(QStringLiteral("MARIA APARECIDA"), &window);
    QLineEdit* other = new QLineEdit(&window);
    Form() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        window.resize(240, 80);
        window.show();
        QApplication::setActiveWindow(&window);
        other->setFocus();
        QApplication::processEvents();
    }
    void put(State state) {
        box->setReadOnly(state == State::ReadOnly);
        box->setFrame(state != State::Frameless);
        box->setEnabled(state != State::Disabled);
        window.setPalette(state == State::DarkTheme ? themes::dark() : QPalette());
        (state == State::Focused ? box : other)->setFocus();
        QApplication::processEvents();
    }
};

// Anti-aliased edges drawn over a transparent picture and then copied may round differently by
// a unit; anything more is another look.
int largestDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 255;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// The box as the window shows it, over the window's background.
QImage shown(QLineEdit* box) {
    return box->window()->grab(box->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The same box painted by the application's style, as any other window's box is (the window's
// background painted beneath it first), and then painted from the cache again.
QImage byStyle(Form& form) {
    form.box->setStyle(QApplication::style());
    form.box->setAttribute(Qt::WA_OpaquePaintEvent, false);
    const QImage image = shown(form.box);
    ui::paintBoxFramesFromCache(&form.window);
    return image;
}

}  // namespace

class BoxFramesTest : public QObject {
    Q_OBJECT
  private slots:
    void looksAsTheStylePaintsIt_data() {
        QTest::addColumn<State>("state");
        QTest::newRow("plain") << State::Plain;
        QTest::newRow("focused") << State::Focused;
        QTest::newRow("read-only") << State::ReadOnly;
        QTest::newRow("without frame") << State::Frameless;
        QTest::newRow("disabled") << State::Disabled;
        QTest::newRow("dark theme") << State::DarkTheme;
    }
    void looksAsTheStylePaintsIt() {
        QFETCH(State, state);
        Form form;
        ui::paintBoxFramesFromCache(&form.window);
        QVERIFY(form.box->style() != QApplication::style());
        // Painted once in the plain state first, so a picture left from it would show.
        form.put(State::Plain);
        shown(form.box);
        form.put(state);
        const QImage fromCache = shown(form.box);
        const QImage expected = byStyle(form);
        QVERIFY2(largestDifference(fromCache, expected) <= 1,
                 qPrintable(QString::number(largestDifference(fromCache, expected))));
    }

    void resizedBoxGetsItsOwnFrame() {
        Form form;
        ui::paintBoxFramesFromCache(&form.window);
        shown(form.box);
        form.box->setFixedSize(form.box->width() + 37, form.box->height() + 5);
        QApplication::processEvents();
        const QImage fromCache = shown(form.box);
        QVERIFY(largestDifference(fromCache, byStyle(form)) <= 1);
    }
};

MOTOTAXI_TEST(BoxFramesTest)
#include "BoxFramesTest.moc"
