// What a ringing number does: typed between calls, queued while the operator is on another
// call, shown only when it cannot be used; hung-up callers kept for calling back; the waiting
// list taken with Enter or a double-click; callers answered at another seat, and the list after
// the exchange restarts. Through a hand-rung source and through the fake exchange.
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "callerid/CallQueueWidget.h"
#include "callerid/CallerIdController.h"
#include "callerid/ExchangeClient.h"
#include "callerid/SerialReader.h"
#include "data/Clock.h"
#include "tests/callerid/FakeDesk.h"
#include "tests/callerid/FakeExchange.h"
#include "tests/callerid/PseudoTerminal.h"
#include "tests/support/TestRegistry.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"

using namespace callerid;
using testsupport::FakeDesk;
using testsupport::HandSource;

namespace {

// Both fixtures below start their clock here, so the expected texts can be written out: 75 seconds
// later a wait reads "1:15", and a hang-up at 10:00:40 reads "desligou 10:00".
const QDateTime kTen(QDate(2009, 3, 2), QTime(10, 0));

// The controller on a hand-rung source and a fake desk, at a fixed time.
struct Switchboard {
    // Declared before the controller, which types into this very object: members are destroyed in
    // reverse order, so the desk outlives its user.
    FakeDesk desk;
    // The constructor hands this object to the controller, which owns it from then on. The pointer
    // is kept to ring by hand: do not delete it, and do not use it once the controller is gone.
    HandSource* source = new HandSource;
    std::unique_ptr<CallerIdController> controller;
    // The clock's function reads this on each call, so assigning to it moves the time for the
    // controller and the list at once.
    QDateTime now = kTen;

    // The clock is set before the controller is built, so nothing is stamped with the real time.
    // Its function holds this object's address, so a Switchboard must stay where it was made: a
    // copy or a move would leave the clock reading the old one.
    Switchboard() {
        appclock::set([this] { return now; });
        NumberRules rules;
        rules.areaCode = QStringLiteral("71");
        // Nothing here starts the source: the controller does that itself, as the first test
        // checks.
        controller =
            std::make_unique<CallerIdController>(std::unique_ptr<CallerIdSource>(source), rules, desk);
    }
    // The clock's function points into this object, so it is taken out before the object goes;
    // left in place, the next reading of the time would use a destroyed Switchboard.
    ~Switchboard() { appclock::set({}); }
    CallQueueModel& queue() { return controller->queue(); }
    QVariant at(int row, int role) { return queue().index(row).data(role); }
    QString number(int row) { return at(row, CallQueueModel::NumberRole).toString(); }
    // Calls reach the controller through the event loop.
    void settle() { QCoreApplication::processEvents(); }
};

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one of the same name. Each test builds its own desk and controller, so none depends on what
// another left behind.
class CallerIdControllerTest : public QObject {
    Q_OBJECT
  private slots:
    void betweenCallsTheNumberIsTyped() {
        Switchboard s;
        QVERIFY(s.source->started);
        s.source->ring("1", "+55 71 3333-1234");
        QVERIFY(s.desk.typed.isEmpty());  // not inside the source's own reading
        s.settle();
        // The country code 55, the area code 71 and the punctuation are taken off: "+55 71
        // 3333-1234" becomes the eight digits 33331234.
        QCOMPARE(s.desk.typed, QStringList{"33331234"});
        QCOMPARE(s.queue().rowCount(), 0);
        QVERIFY(s.desk.lookedUp.isEmpty());  // the window's own lookup runs on the typed number
    }

    void duringACallTheCallerWaitsWithName() {
        Switchboard s;
        // Set before the calls are handled: whether a number is typed or queued depends on the
        // desk at that moment.
        s.desk.idle = false;
        s.desk.names.insert("33331234", "MARIA DA SILVA");
        s.source->ring("1", "7133331234");
        // Another way of writing a local number: the leading 0 and the area code both go, which
        // leaves 33335678.
        s.source->ring("2", "071 3333-5678");
        s.settle();
        QVERIFY(s.desk.typed.isEmpty());
        QCOMPARE(s.queue().rowCount(), 2);
        QCOMPARE(s.number(0), QString("33331234"));
        QCOMPARE(s.at(0, CallQueueModel::NameRole).toString(), QString("MARIA DA SILVA"));
        // Two lines in one text: the number and the wait as minutes and seconds, then the name.
        // The next row shows what stands there when the desk knows no name for the number.
        QCOMPARE(s.at(0, Qt::DisplayRole).toString(), QString("33331234   0:00\nMARIA DA SILVA"));
        QCOMPARE(s.at(1, Qt::DisplayRole).toString(), QString("33335678   0:00\nnão cadastrado"));
        s.now = kTen.addSecs(75);
        // The spy has to exist before refreshTimes() runs, or it would miss the signal.
        QSignalSpy repaint(&s.queue(), &QAbstractItemModel::dataChanged);
        s.queue().refreshTimes();
        // One signal for both rows: the refresh announces the whole range at once, not row by row.
        QCOMPARE(repaint.count(), 1);
        QCOMPARE(s.at(0, Qt::DisplayRole).toString(), QString("33331234   1:15\nMARIA DA SILVA"));
        QCOMPARE(s.at(0, CallQueueModel::WaitingSecondsRole).toLongLong(), 75);
    }

    // Three ring at once between calls: the first is typed, the others wait in their order.
    void severalAtOnce() {
        // All three events are handled in the same settle(). Typing the first must leave the desk
        // busy before the second is looked at, or the numbers would be typed one over the other.
        Switchboard s;
        s.source->ring("1", "33331111");
        s.source->ring("2", "33332222");
        s.source->ring("3", "33333333");
        s.settle();
        QCOMPARE(s.desk.typed, QStringList{"33331111"});
        QCOMPARE(s.queue().rowCount(), 2);
        QCOMPARE(s.number(0), QString("33332222"));
        QCOMPARE(s.number(1), QString("33333333"));
        // The operator finishes and takes the next: the oldest.
        s.desk.idle = true;
        // Taking a row types its number and removes it, so the rows after it move up by one.
        s.controller->take(0);
        QCOMPARE(s.desk.typed, QStringList({"33331111", "33332222"}));
        QCOMPARE(s.queue().rowCount(), 1);
    }

    void hungUpBeforeTakenStaysForCallingBack() {
        Switchboard s;
        s.desk.idle = false;
        s.source->ring("1", "33331234");
        s.source->ring("2", "33335678");
        s.settle();
        // The clock moves before the hang-up, so the caller has waited 40 seconds; the hour shown
        // for it has no seconds and stays 10:00.
        s.now = kTen.addSecs(40);
        s.source->end("1");
        s.settle();
        QCOMPARE(s.queue().rowCount(), 2);
        // The call is found by its id: the first row is marked, the second caller goes on waiting.
        QVERIFY(s.at(0, CallQueueModel::HungUpRole).toBool());
        QVERIFY(!s.at(1, CallQueueModel::HungUpRole).toBool());
        // After a hang-up the time of day stands where the running wait stood.
        QCOMPARE(s.at(0, Qt::DisplayRole).toString(), QString("33331234   desligou 10:00\nnão cadastrado"));
        QCOMPARE(s.at(0, Qt::ForegroundRole).value<QColor>(), QColor(0x8b, 0, 0));
        s.now = kTen.addSecs(600);
        QCOMPARE(s.at(0, CallQueueModel::WaitingSecondsRole).toLongLong(), 40);  // stopped when he hung up
        // The desk is still busy here, and the number is typed all the same: taking a caller is
        // the operator's decision and does not ask whether the window is idle.
        s.controller->take(0);  // calling back: the customer's data on the window
        QCOMPARE(s.desk.typed, QStringList{"33331234"});
    }

    // Answered at another seat and finished there: nobody to call back.
    void answeredElsewhereLeavesTheList() {
        // The three events are queued together and handled in the order they were made. Compare
        // the test above: an end without an answer keeps the row, an end after an answer removes
        // it.
        Switchboard s;
        s.desk.idle = false;
        s.source->ring("1", "33331234");
        s.source->answer("1");
        s.source->end("1");
        s.settle();
        QCOMPARE(s.queue().rowCount(), 0);
    }

    // What becomes of a waiting caller, event after event (at 10:00:30), and whether the list
    // still counts the wait (at 10:10).
    void whatBecomesOfAWaitingCaller_data() {
        // The words of this column are applied in order, all of them at 10:00:30, and must be
        // spelled as the test below compares them: it passes over a word it does not know, and the
        // row would then check a plain waiting caller.
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("display");  // empty: it left the list
        QTest::addColumn<qint64>("waited");
        QTest::addColumn<int>("color");  // 0 none, 1 red, 2 grey
        // Here "10:00" is a duration, ten minutes of waiting. In the rows with "atendida" or
        // "desligou" the same text is the time of day.
        QTest::newRow("waiting") << QStringList{} << "33331234   10:00\nnão cadastrado" << qint64(600) << 0;
        QTest::newRow("answered") << QStringList{"answer"} << "33331234   atendida 10:00\nnão cadastrado"
                                  << qint64(30) << 2;
        // With an empty display the test stops after counting the rows, so the last two values of
        // this row are not compared.
        QTest::newRow("answered, ended") << QStringList{"answer", "end"} << "" << qint64(0) << 0;
        // An answer that comes after the hang-up changes nothing: the caller stays red, to be
        // called back.
        QTest::newRow("hung up, answered")
            << QStringList{"end", "answer"} << "33331234   desligou 10:00\nnão cadastrado" << qint64(30) << 1;
        // A call that is gone is red like one that hung up, but its text has no hour.
        QTest::newRow("gone") << QStringList{"gone"} << "33331234   encerrada\nnão cadastrado" << qint64(30)
                              << 1;
        // Gone counts as an end here: the call had been answered, so the row leaves the list as it
        // does for "answered, ended".
        QTest::newRow("answered, gone") << QStringList{"answer", "gone"} << "" << qint64(0) << 0;
        // Unknown does not replace what is already known: the row stays gone, as an answered one
        // stays answered in the last row of this table.
        QTest::newRow("gone, unknown")
            << QStringList{"gone", "unknown"} << "33331234   encerrada\nnão cadastrado" << qint64(30) << 1;
        // The wait stops at 30 seconds although nobody is known to have answered or hung up, and
        // the row has no colour of its own.
        QTest::newRow("unknown") << QStringList{"unknown"}
                                 << "33331234   situação desconhecida\nnão cadastrado" << qint64(30) << 0;
        // Unknown is not final: a later end, or the answer in the next row, still gives the caller
        // a definite state.
        QTest::newRow("unknown, ended") << QStringList{"unknown", "end"}
                                        << "33331234   desligou 10:00\nnão cadastrado" << qint64(30) << 1;
        QTest::newRow("unknown, answered") << QStringList{"unknown", "answer"}
                                           << "33331234   atendida 10:00\nnão cadastrado" << qint64(30) << 2;
        QTest::newRow("answered, unknown") << QStringList{"answer", "unknown"}
                                           << "33331234   atendida 10:00\nnão cadastrado" << qint64(30) << 2;
    }
    void whatBecomesOfAWaitingCaller() {
        QFETCH(QStringList, events);
        QFETCH(QString, display);
        QFETCH(qint64, waited);
        QFETCH(int, color);
        Switchboard s;
        s.desk.idle = false;
        s.source->ring("1", "33331234");
        // The ring is handled while it is still 10:00, before the clock moves, so the 30 seconds
        // that follow are the caller's wait.
        s.settle();
        s.now = kTen.addSecs(30);
        for (const QString& e : events) {
            if (e == "answer") s.source->answer("1");
            if (e == "end") s.source->end("1");
            if (e == "gone") s.source->gone("1");
            if (e == "unknown") s.source->unknown("1");
        }
        s.settle();
        // Moved only after the events are handled. A wait still counting now reads 600 seconds, a
        // stopped one 30, so the two cannot be confused.
        s.now = kTen.addSecs(600);
        QCOMPARE(s.queue().rowCount(), display.isEmpty() ? 0 : 1);
        if (display.isEmpty()) return;
        QCOMPARE(s.at(0, Qt::DisplayRole).toString(), display);
        QCOMPARE(s.at(0, CallQueueModel::WaitingSecondsRole).toLongLong(), waited);
        // Without a colour the model must return an invalid QVariant, which leaves the view its
        // usual text colour; a black QColor would not compare equal.
        const QVariant expected = color == 1   ? QVariant(QColor(0x8b, 0, 0))
                                  : color == 2 ? QVariant(QColor(0x80, 0x80, 0x80))
                                               : QVariant();
        QCOMPARE(s.at(0, Qt::ForegroundRole), expected);
    }

    // A typed call's later events change nothing.
    void typedCallIsLeftAlone() {
        Switchboard s;
        s.source->ring("1", "33331234");
        s.settle();
        // The same id rings again after its number was typed. The controller has to recognise the
        // call: taken as a new one, it would be typed twice or put in the list.
        s.source->ring("1", "33331234");
        s.source->end("1");
        s.settle();
        QCOMPARE(s.desk.typed, QStringList{"33331234"});
        QCOMPARE(s.queue().rowCount(), 0);
    }

    // In each row either display or typed is empty: a number is typed or it is listed, not both.
    // The test uses an empty typed to know which of the two to expect.
    void shownNotTyped_data() {
        QTest::addColumn<QString>("received");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("typed");
        // 11 is not the desk's own area 71, so the area code is kept and the whole number is
        // written out as (11) 98765-4321.
        QTest::newRow("other area") << "11987654321" << 8 << "(11) 98765-4321   0:00\noutra área"
                                    << "";
        // There is no number to look up or explain, so the text has one line and no second one
        // under it.
        QTest::newRow("withheld") << "<unknown>" << 8 << "Número restrito   0:00"
                                  << "";
        // Three digits are no number the rules know: they are shown as they came, with the reason
        // under them.
        QTest::newRow("unrecognised") << "123" << 8 << "123   0:00\nnúmero não reconhecido"
                                      << "";
        // Without the area code 987654321 has nine digits, one more than the box takes. It is
        // listed whole rather than typed cut short; with room for nine, in the next row, it is
        // typed.
        QTest::newRow("mobile, box of 8") << "71987654321" << 8 << "987654321   0:00\ncelular: 9 dígitos"
                                          << "";
        QTest::newRow("mobile, box of 9") << "71987654321" << 9 << ""
                                          << "987654321";
    }
    void shownNotTyped() {
        QFETCH(QString, received);
        QFETCH(int, capacity);
        QFETCH(QString, display);
        QFETCH(QString, typed);
        Switchboard s;
        // Set after the controller was built and before the ring: the controller has to look at
        // the box's size when a call comes, not once at the start.
        s.desk.capacity = capacity;
        s.source->ring("1", received);
        s.settle();
        // With nothing typed the join gives an empty string, so one comparison serves both kinds
        // of row.
        QCOMPARE(s.desk.typed.join(','), typed);
        QCOMPARE(s.queue().rowCount(), typed.isEmpty() ? 1 : 0);
        if (typed.isEmpty()) {
            QCOMPARE(s.at(0, Qt::DisplayRole).toString(), display);
            s.controller->take(0);  // seen: it leaves the list, nothing is typed
            QCOMPARE(s.queue().rowCount(), 0);
            QVERIFY(s.desk.typed.isEmpty());
        }
    }

    // Withheld at first, the number known a moment later: decided again, and typed.
    void numberKnownLater() {
        Switchboard s;
        s.source->ring("1", "");
        s.settle();
        QCOMPARE(s.queue().rowCount(), 1);
        // The same id comes again, now with a number. The row made for the withheld number goes,
        // and since the desk is still idle the number is typed. Listing a caller therefore does
        // not make the desk busy.
        s.source->ring("1", "33331234");
        s.settle();
        QCOMPARE(s.queue().rowCount(), 0);
        QCOMPARE(s.desk.typed, QStringList{"33331234"});
    }

    void failingNameLookupIsAStatus() {
        Switchboard s;
        // Collects what would have been shown in message boxes, so the last check can tell that
        // none was opened.
        ui::ScriptedMessages boxes;
        s.desk.idle = false;
        s.desk.lookupFails = true;
        s.source->ring("1", "33331234");
        s.settle();
        // The failed lookup costs only the name: the caller is listed all the same.
        QCOMPARE(s.queue().rowCount(), 1);
        // The status begins with the hour, and the lookup's own error text is added at the end.
        QCOMPARE(s.controller->status(),
                 QString("10:00 Nome do chamador não consultado: database is locked"));
        QVERIFY(boxes.said.isEmpty());
    }

    void theListIsBounded() {
        Switchboard s;
        s.desk.idle = false;
        // Fills the list exactly. Ids run from "0" and numbers from 33330000 in step, so id "5" is
        // 33330005 and the oldest caller is 33330000.
        for (int i = 0; i < CallQueueModel::kMaxCalls; ++i)
            s.source->ring(QString::number(i), QString::number(33330000 + i));
        s.settle();
        s.now = kTen.addSecs(1);
        s.source->end("5");
        s.source->answer("7");
        // One caller too many. Id "7" was answered and makes room before id "5", although "5" hung
        // up first and is higher in the list: the state decides before the age.
        s.source->ring("new", "33339999");
        s.settle();
        QCOMPARE(s.queue().rowCount(), CallQueueModel::kMaxCalls);
        QCOMPARE(s.queue().indexOf("7"), -1);  // answered: nobody needs it
        s.source->ring("newer", "33339998");
        s.settle();
        QCOMPARE(s.queue().indexOf("5"), -1);  // then the hung-up caller
        // The oldest caller still waiting has kept his place through both removals.
        QCOMPARE(s.number(0), QString("33330000"));
        QCOMPARE(s.number(CallQueueModel::kMaxCalls - 1), QString("33339998"));
        // Nobody answered or hung up is left in the list now, so a waiting caller has to go:
        // 33330000 is dropped and 33330001 moves up to the first row.
        s.source->ring("newest", "33339997");
        s.settle();
        QCOMPARE(s.number(0), QString("33330001"));  // then the oldest
    }

    void settingsWithAProblemStartNothing() {
        FakeDesk desk;
        CallerIdSettings settings;
        settings.problem = QStringLiteral("Identificador de chamadas desligado: falta Device em [CallerID]");
        CallerIdController controller(settings, desk);
        // No source is made at all, yet the controller can still be asked for its status.
        QVERIFY(!controller.source());
        // The clock is not fixed in this test, so the hour in front of the text is not compared.
        QVERIFY(controller.status().endsWith(settings.problem));
    }
};
MOTOTAXI_TEST(CallerIdControllerTest)

// The list in a window with the main window's Enter rule, driven by keyboard and mouse.
class CallQueueWidgetTest : public QObject {
    Q_OBJECT
  private slots:
    void enterAndDoubleClickTake() {
        Switchboard s;
        s.desk.idle = false;
        // Declared after the Switchboard and so destroyed before it: the widget goes while the
        // model it shows and the controller it is attached to still exist.
        QWidget window;
        // With this rule on the window, the test also shows that Enter pressed in the list reaches
        // the list and is not spent on moving the focus.
        ui::enterMovesFocus(&window);
        auto* widget = new CallQueueWidget(&s.queue(), &window);
        (new QVBoxLayout(&window))->addWidget(widget);
        window.resize(220, 400);
        // The widget was given only the model; through this call its keys and clicks reach the
        // controller.
        s.controller->attach(widget);
        // Each number serves as its call's id too.
        for (const char* number : {"33331111", "33332222", "33333333"}) s.source->ring(number, number);
        s.settle();
        window.show();
        QApplication::setActiveWindow(&window);
        // Focus and key presses depend on the window being active, and the window system may take
        // a moment to make it so.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The widget's timer runs while there are callers whose wait is shown; the end of the test
        // finds it stopped with the list empty.
        QVERIFY(widget->clock()->isActive());

        QListView* list = widget->list();
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);  // nothing chosen: the oldest
        QCOMPARE(s.desk.typed, QStringList{"33331111"});
        // Two rows are left, 33332222 and 33333333, so row 1 is the newer one: a chosen caller
        // goes before the oldest. Key_Enter is the key of the numeric pad, Key_Return the main
        // one, and both have to work.
        list->setCurrentIndex(s.queue().index(1));
        QTest::keyClick(list, Qt::Key_Enter);
        QCOMPARE(s.desk.typed, QStringList({"33331111", "33333333"}));
        // visualRect() gives viewport coordinates, so the clicks below go to the viewport and not
        // to the list itself.
        const QRect item = list->visualRect(s.queue().index(0));
        // As a real double-click comes: a click, then the double-click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        // 33332222 must appear once after this: the single click before it only chooses, and the
        // double-click types.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item.center());
        QCOMPARE(s.desk.typed, QStringList({"33331111", "33333333", "33332222"}));
        QCOMPARE(s.queue().rowCount(), 0);
        QVERIFY(!widget->clock()->isActive());
    }

    // Enter with no caller chosen takes the oldest one still waiting, not one a colleague
    // answered; chosen, an answered call is still typed (this seat may be the one that answered).
    void enterSkipsCallsAnsweredElsewhere() {
        Switchboard s;
        s.desk.idle = false;
        QWidget window;
        auto* widget = new CallQueueWidget(&s.queue(), &window);
        (new QVBoxLayout(&window))->addWidget(widget);
        window.resize(220, 400);
        s.controller->attach(widget);
        for (const char* number : {"33331111", "33332222"}) s.source->ring(number, number);
        // The ids are the numbers, so this answers the older of the two callers, the one a plain
        // "take the oldest" would pick.
        s.source->answer("33331111");
        s.settle();
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QListView* list = widget->list();
        // The operator clicks the list below its callers: it has the focus, nobody is chosen.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, list->viewport()->height() - 5));
        QCOMPARE(QApplication::focusWidget(), list);
        // Checked before the key is pressed: had the click or the focus chosen a row, Enter would
        // take that row and the search for a waiting caller would not be tried.
        QVERIFY(!list->currentIndex().isValid());
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(s.desk.typed, QStringList{"33332222"});
        QTest::keyClick(list, Qt::Key_Return);  // only the answered one is left: chosen, not guessed
        QCOMPARE(s.desk.typed, QStringList{"33332222"});
        list->setCurrentIndex(s.queue().index(0));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(s.desk.typed, QStringList({"33332222", "33331111"}));
    }

    void deleteRemovesAndStatusShows() {
        Switchboard s;
        s.desk.idle = false;
        QWidget window;
        auto* widget = new CallQueueWidget(&s.queue(), &window);
        s.controller->attach(widget);
        s.source->ring("1", "33331111");
        s.settle();
        // No settle() follows: a status reaches the label directly, while calls pass through the
        // event loop. The controller puts the hour in front.
        emit s.source->status(QStringLiteral("Central telefônica conectada (127.0.0.1:5038)"));
        QCOMPARE(widget->statusLabel()->text(),
                 QString("10:00 Central telefônica conectada (127.0.0.1:5038)"));
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        widget->list()->setFocus();
        widget->list()->setCurrentIndex(s.queue().index(0));
        // Delete drops the caller without typing the number, unlike Enter.
        QTest::keyClick(widget->list(), Qt::Key_Delete);
        QCOMPARE(s.queue().rowCount(), 0);
        QVERIFY(s.desk.typed.isEmpty());
    }
};
MOTOTAXI_TEST(CallQueueWidgetTest)

// From the fake exchange to the desk, through the real client.
namespace {

// The controller on the real client and the fake exchange, at a fixed time.
struct ExchangeDesk {
    // Declared first because the client needs its port, and so destroyed last, after the client
    // that is connected to it.
    testsupport::FakeExchange exchange;
    FakeDesk desk;
    // The controller owns the client; this pointer only lets the tests see whether it is logged
    // in.
    ExchangeClient* line = nullptr;
    std::unique_ptr<CallerIdController> controller;
    QDateTime now = kTen;

    // An empty queue makes the client follow the channels whose name begins with the prefix; a
    // queue's name makes it follow that queue's events instead.
    explicit ExchangeDesk(const QString& queue = {}) {
        appclock::set([this] { return now; });
        ExchangeSettings settings;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = exchange.port();
        settings.user = QStringLiteral("mototaxi");
        settings.secret = QStringLiteral("s3gr3d0");
        settings.channelPrefix = QStringLiteral("PJSIP/tronco-");
        settings.queue = queue;
        auto client = std::make_unique<ExchangeClient>(settings);
        // Short delays, set before the controller receives the client and starts it, so that a
        // reconnection fits well within the 2000 ms the tests wait.
        client->setTimings(20, 40, 2000, 5000);
        // Taken before the move below, which leaves the unique_ptr empty.
        line = client.get();
        NumberRules rules;
        rules.areaCode = QStringLiteral("71");
        controller = std::make_unique<CallerIdController>(std::move(client), rules, desk);
    }
    ~ExchangeDesk() { appclock::set({}); }
    CallQueueModel& queue() { return controller->queue(); }
    QString display(int row) { return queue().index(row).data(Qt::DisplayRole).toString(); }
    // The whole list as one value, so a waiting comparison passes only when the number of rows and
    // every text are right at the same moment.
    QStringList displays() {
        QStringList out;
        for (int row = 0; row < queue().rowCount(); ++row) out << display(row);
        return out;
    }
    qint64 waited(int row) {
        return queue().index(row).data(CallQueueModel::WaitingSecondsRole).toLongLong();
    }
};

}  // namespace

class ExchangeToDeskTest : public QObject {
    Q_OBJECT
  private slots:
    // Here the clock is the real one: what the test compares holds no hour and no wait.
    void ringsQueueAndHangUps() {
        testsupport::FakeExchange exchange;
        FakeDesk desk;
        desk.names.insert("33335678", "JOSE");
        ExchangeSettings settings;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = exchange.port();
        settings.user = QStringLiteral("mototaxi");
        settings.secret = QStringLiteral("s3gr3d0");
        settings.channelPrefix = QStringLiteral("PJSIP/tronco-");
        auto client = std::make_unique<ExchangeClient>(settings);
        client->setTimings(20, 40, 2000, 5000);
        ExchangeClient* line = client.get();
        NumberRules rules;
        rules.areaCode = QStringLiteral("71");
        CallerIdController controller(std::move(client), rules, desk);
        QTRY_VERIFY_WITH_TIMEOUT(line->isLoggedIn(), 2000);

        // With the desk idle 1.1 is typed, which makes it busy: 1.2 waits, and 1.3 would be listed
        // in any case because of its area code.
        exchange.ring("1.1", "7133331234");
        exchange.ring("1.2", "7133335678");
        exchange.ring("1.3", "11987654321");
        exchange.hangUp("1.2");
        QTRY_COMPARE_WITH_TIMEOUT(controller.queue().rowCount(), 2, 2000);
        // Waited for separately: both rows may be there before the hang-up of 1.2 has arrived.
        QTRY_VERIFY_WITH_TIMEOUT(controller.queue().index(0).data(CallQueueModel::HungUpRole).toBool(), 2000);
        QCOMPARE(desk.typed, QStringList{"33331234"});
        QCOMPARE(controller.queue().index(0).data(CallQueueModel::NameRole).toString(), QString("JOSE"));
        QCOMPARE(controller.queue().index(1).data(CallQueueModel::NumberRole).toString(),
                 QString("(11) 98765-4321"));

        exchange.dropClient();
        // The retry has to be seen first. Right after the drop the client may still count as
        // logged in, and the next line would pass on the old connection.
        QTRY_VERIFY_WITH_TIMEOUT(controller.status().contains("Nova tentativa"), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(line->isLoggedIn(), 2000);
        desk.idle = true;
        exchange.ring("1.4", "33330000");
        QTRY_COMPARE_WITH_TIMEOUT(desk.typed, QStringList({"33331234", "33330000"}), 2000);
    }

    // Taken at another seat, a waiting caller no longer waits: marked, its clock stopped.
    void answeredAtAnotherSeat_data() {
        // An empty queue has the test announce the calls as channels on a line; a name has it send
        // the queue's events. What the desk shows must be the same.
        QTest::addColumn<QString>("queue");
        QTest::newRow("a line: Newstate Up") << QString();
        QTest::newRow("the queue: AgentConnect") << QStringLiteral("atendimento");
    }
    void answeredAtAnotherSeat() {
        QFETCH(QString, queue);
        ExchangeDesk s(queue);
        s.desk.idle = false;
        QTRY_VERIFY_WITH_TIMEOUT(s.line->isLoggedIn(), 2000);
        for (const auto& [id, number] : {std::pair{"1.1", "33331234"}, std::pair{"1.2", "33335678"}}) {
            if (queue.isEmpty())
                s.exchange.ring(id, number);
            else
                s.exchange.sendEvent({{"Event", "QueueCallerJoin"},
                                      {"Queue", queue},
                                      {"Uniqueid", id},
                                      {"CallerIDNum", number}});
        }
        // Both callers must be listed before the clock moves: one handled later would be stamped
        // 10:00:30, and the wait of 1:30 below would come out as 1:00.
        QTRY_COMPARE_WITH_TIMEOUT(s.queue().rowCount(), 2, 2000);
        s.now = kTen.addSecs(30);
        if (queue.isEmpty())
            s.exchange.sendEvent({{"Event", "Newstate"},
                                  {"Uniqueid", "1.1"},
                                  {"ChannelState", "6"},
                                  {"ChannelStateDesc", "Up"}});
        else
            s.exchange.sendEvent({{"Event", "AgentConnect"},
                                  {"Queue", queue},
                                  {"Uniqueid", "1.1"},
                                  {"MemberName", "Ramal 201"}});
        // Waited for before the clock goes on to 90 seconds, so the answered caller's wait stops
        // at 30 while the other one reaches 90, shown as 1:30.
        QTRY_COMPARE_WITH_TIMEOUT(s.display(0), QString("33331234   atendida 10:00\nnão cadastrado"), 2000);
        s.now = kTen.addSecs(90);
        QCOMPARE(s.waited(0), 30);
        QCOMPARE(s.display(1), QString("33335678   1:30\nnão cadastrado"));
        s.exchange.hangUp("1.1");  // finished there: nobody to call back
        QTRY_COMPARE_WITH_TIMEOUT(s.queue().rowCount(), 1, 2000);
        QVERIFY(s.desk.typed.isEmpty());
    }

    // The exchange restarts while callers wait: after reconnecting, a call it no longer has is
    // no longer waiting; when it cannot say, the callers of before are marked unknown.
    void entriesAfterTheExchangeRestarts_data() {
        QTest::addColumn<bool>("refuses");
        QTest::addColumn<QStringList>("displays");
        // Of the three calls the exchange names only 2.2 afterwards. 2.1 was waiting and is marked
        // as over, 2.2 goes on counting, and 2.3 had been answered, so it leaves the list.
        QTest::newRow("it lists its calls")
            << false
            << QStringList{"33331111   encerrada\nnão cadastrado", "33332222   2:00\nnão cadastrado"};
        // Nothing can be concluded, so all three rows stay: the two waiting ones become unknown
        // and the answered one keeps its mark.
        QTest::newRow("it cannot say") << true
                                       << QStringList{"33331111   situação desconhecida\nnão cadastrado",
                                                      "33332222   situação desconhecida\nnão cadastrado",
                                                      "33333333   atendida 10:00\nnão cadastrado"};
    }
    void entriesAfterTheExchangeRestarts() {
        QFETCH(bool, refuses);
        QFETCH(QStringList, displays);
        ExchangeDesk s;
        s.desk.idle = false;
        QTRY_VERIFY_WITH_TIMEOUT(s.line->isLoggedIn(), 2000);
        s.exchange.ring("2.1", "33331111");
        s.exchange.ring("2.2", "33332222");
        s.exchange.ring("2.3", "33333333");
        s.exchange.sendEvent(
            {{"Event", "Newstate"}, {"Uniqueid", "2.3"}, {"ChannelState", "6"}, {"ChannelStateDesc", "Up"}});
        // This event was sent last, so once it shows, the rings before it have been handled too.
        QTRY_COMPARE_WITH_TIMEOUT(s.display(2), QString("33333333   atendida 10:00\nnão cadastrado"), 2000);
        // The refusal and the list of channels are prepared before the connection is dropped,
        // because the client asks soon after it is logged in again.
        if (refuses) s.exchange.refuseAction("CoreShowChannels");
        s.exchange.setChannels({testsupport::FakeExchange::channel("2.2", "33332222")});
        s.now = kTen.addSecs(120);
        s.exchange.dropClient();
        QTRY_COMPARE_WITH_TIMEOUT(s.displays(), displays, 2000);
        QVERIFY(s.line->isLoggedIn());
        s.now = kTen.addSecs(600);
        QCOMPARE(s.waited(0), 120);  // no longer counting
        // Row 1 is 2.2 in both cases: listed by the exchange it still counts, and marked unknown
        // it stopped at the 120 seconds of the reconnection.
        QCOMPARE(s.waited(1), refuses ? 120 : 600);
    }
};
MOTOTAXI_TEST(ExchangeToDeskTest)

// From a caller-ID modem on a pseudo-terminal to the desk: one caller typed, the next ones
// waiting (a serial device does not say when a caller hangs up).
class SerialToDeskTest : public QObject {
    Q_OBJECT
  private slots:
    void ringsAndNoise() {
        testsupport::PseudoTerminal device;
        FakeDesk desk;
        desk.names.insert("33335678", "JOSE");
        SerialSettings settings;
        settings.device = device.path;
        NumberRules rules;
        rules.areaCode = QStringLiteral("71");
        CallerIdController controller(std::make_unique<SerialReader>(settings), rules, desk);
        // The number stands in the NMBR line; 07133331234 loses its 0 and the area code before it
        // is typed.
        device.write("RING\r\n\r\nDATE = 0302\r\nTIME = 1000\r\nNMBR = 07133331234\r\n\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(desk.typed, QStringList{"33331234"}, 1000);
        // The desk is busy after the first caller. The overlong line is dropped up to its end and
        // the reading goes on with the next: each NMBR line is a caller, and P stands for a
        // withheld number.
        device.write(QByteArray(10000, '#') + "\r\nNMBR = 7133335678\r\nNMBR = P\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(controller.queue().rowCount(), 2, 1000);
        QCOMPARE(controller.queue().index(0).data(CallQueueModel::NameRole).toString(), QString("JOSE"));
        QCOMPARE(controller.queue().index(1).data(CallQueueModel::NumberRole).toString(),
                 QString("Número restrito"));
        // The callers that came after the overlong line have not replaced its status. The hour in
        // front is the real one, so only the end is compared.
        QVERIFY(controller.status().endsWith("Identificador de chamadas: linha longa demais ignorada"));
    }
};
MOTOTAXI_TEST(SerialToDeskTest)

#include "test_controller.moc"
