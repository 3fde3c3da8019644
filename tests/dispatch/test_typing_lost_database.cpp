// The database made unreachable while the operator types a number: the failure is told once,
// whether the lookup at each key or the refresh of the radio list meets it first, and no key
// typed is lost to the error box, even keys already waiting when the box comes up.
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTest>

#include "tests/dispatch/Switchboard.h"
#include "tests/support/TestRegistry.h"

using namespace callfixture;

namespace {

// An error box as a modal box behaves: while it is up, it takes every key waiting to be read.
struct ModalErrorBoxes : ui::ScriptedMessages {
    void error(const QString& text, const QString& title) override {
        QCoreApplication::removePostedEvents(nullptr, QEvent::KeyPress);
        QCoreApplication::removePostedEvents(nullptr, QEvent::KeyRelease);
        ScriptedMessages::error(text, title);
    }
};

// Keys typed faster than the program answers: queued for the box, read one after the other.
void typeAhead(QWidget* box, const QString& digits) {
    for (QChar digit : digits) {
        const int key = Qt::Key_0 + digit.digitValue();
        QCoreApplication::postEvent(box,
                                    new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(digit)));
        QCoreApplication::postEvent(box,
                                    new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(digit)));
    }
}

// The database file moved away, and back.
struct LostDatabase {
    QString file;
    explicit LostDatabase(const QString& f) : file(f) { lose(); }
    ~LostDatabase() { back(); }
    void lose() { QFile::rename(file, file + ".fora"); }
    void back() { QFile::rename(file + ".fora", file); }
};

bool unreachable(const QString& said) {
    return said.contains("unable to open database file");
}

}  // namespace

class TypingLostDatabaseTest : public QObject {
    Q_OBJECT
  private slots:
    // Typed key by key: every digit in the box, one box for the failure, not one per key, and
    // none from the refresh failing the same way; told again once the database was back.
    void toldOnceWhileTyping() {
        Switchboard s;
        LostDatabase lost(s.app.database().file());
        QTest::keyClicks(s.box("edtTelefone"), "33334444");
        QCoreApplication::processEvents();
        s.window->timerTick();
        s.window->timerTick();
        QCOMPARE(s.box("edtTelefone")->text(), QString("33334444"));
        QCOMPARE(s.app.messages().said.size(), 1);
        QCOMPARE(s.app.messages().said[0].kind, ui::BoxKind::Error);
        QVERIFY2(unreachable(s.app.messages().last()), qPrintable(s.app.messages().last()));
        QVERIFY(s.app.modals().opened.isEmpty());  // not found is not unregistered

        lost.back();
        s.window->timerTick();
        s.window->ClearCallForm();
        s.typeTelephone(QString::number(kCustomer));
        QCOMPARE(s.box("edtNome")->text(), QString("MARIA DA SILVA"));
        QCOMPARE(s.app.messages().said.size(), 1);

        // Lost again: the emptied box's lookup (no key) tells it at once, the refresh says no more.
        lost.lose();
        s.window->ClearCallForm();
        QCOMPARE(s.app.messages().said.size(), 2);
        s.window->timerTick();
        QCOMPARE(s.app.messages().said.size(), 2);
    }

    // The keys come faster than the answers: whichever work fails first, the box comes up once,
    // after the keys already typed are in the telephone box.
    void keysWaitingAreNotTakenByTheBox_data() {
        QTest::addColumn<int>("refreshAfter");  // keys read before the refresh runs; -1: it does not
        QTest::newRow("the lookup fails first") << -1;
        QTest::newRow("the refresh fails first") << 0;
        QTest::newRow("the refresh fails between keys") << 4;
    }
    void keysWaitingAreNotTakenByTheBox() {
        QFETCH(int, refreshAfter);
        Switchboard s;
        ModalErrorBoxes boxes;
        LostDatabase lost(s.app.database().file());
        const QString number = QStringLiteral("33334444");
        QWidget* telephone = s.box("edtTelefone");
        if (refreshAfter < 0) {
            typeAhead(telephone, number);
        } else {
            typeAhead(telephone, number.left(refreshAfter));
            QMetaObject::invokeMethod(s.window.get(), &TfrmPrincipal::timerTick, Qt::QueuedConnection);
            typeAhead(telephone, number.mid(refreshAfter));
        }
        QCoreApplication::processEvents();  // the keys, which queue the box
        QCoreApplication::processEvents();  // the box
        QCOMPARE(s.box("edtTelefone")->text(), number);
        QCOMPARE(boxes.said.size(), 1);
        QVERIFY2(unreachable(boxes.last()), qPrintable(boxes.last()));
    }
};

MOTOTAXI_TEST(TypingLostDatabaseTest)
#include "test_typing_lost_database.moc"
