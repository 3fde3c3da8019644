#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>

#include "tests/support/TestRegistry.h"
#include "ui/ListPlacement.h"

namespace {

// A window laid out as the order panel is: a box, a control right below it, and a pick list
// floating outside the layout.
struct Panel {
    QWidget window;
    QVBoxLayout* layout = new QVBoxLayout(&window);
    QLineEdit* box = new QLineEdit(&window);
    QLineEdit* below = new QLineEdit(&window);
    QListWidget* list = new QListWidget(&window);

    Panel() {
        layout->addWidget(box);
        layout->addWidget(below);
        layout->addStretch();
        list->addItems({"RUA A", "RUA B"});
        list->hide();
        ui::keepUnderBox(list, box, 250, 100);
        window.resize(400, 300);
        window.show();
        QApplication::processEvents();
    }
    QPoint underBox() const { return box->mapTo(&window, QPoint(0, box->height())); }
    // What a click at the middle of the control below would reach.
    QWidget* clickedBelow() const { return window.childAt(below->mapTo(&window, below->rect().center())); }
};

class EventCount : public QObject {
  public:
    EventCount(QObject* watched, QEvent::Type type) : type_(type) { watched->installEventFilter(this); }
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == type_;
        return false;
    }

  private:
    QEvent::Type type_;
};

}  // namespace

class ListPlacementTest : public QObject {
    Q_OBJECT
  private slots:
    // Shown, the list lies under the box and over the control below, which gets the mouse again
    // once the list is hidden; it follows the box wherever the layout moves it.
    void floatsUnderTheBox() {
        Panel p;
        QCOMPARE(p.clickedBelow(), p.below);

        p.list->show();
        QCOMPARE(p.list->mapTo(&p.window, QPoint(0, 0)), p.underBox());
        QCOMPARE(p.list->size(), QSize(qMax(p.box->width(), 250), 100));
        QVERIFY(p.list->isAncestorOf(p.clickedBelow()));

        p.list->hide();
        QVERIFY(!p.list->isVisible());
        QCOMPARE(p.clickedBelow(), p.below);

        p.layout->setContentsMargins(40, 60, 40, 0);
        p.layout->activate();
        p.list->show();
        QCOMPARE(p.list->mapTo(&p.window, QPoint(0, 0)), p.underBox());
        QVERIFY(p.list->isAncestorOf(p.clickedBelow()));
    }

    // Showing or hiding the list must not lay the window out again: the first letter and every
    // leaving of the box would pay for it.
    void showingAndHidingLaysNothingOut() {
        Panel p;
        EventCount requests(&p.window, QEvent::LayoutRequest);
        for (int round = 0; round < 2; ++round) {
            p.list->show();
            QApplication::processEvents();
            p.list->hide();
            QApplication::processEvents();
        }
        QCOMPARE(requests.count, 0);
    }

    // Covered, the control below is not painted again when the list scrolls (its scroll bar
    // with it); uncovered, it is.
    void coversWhatLiesBeneath() {
        Panel p;
        for (int i = 0; i < 200; ++i) p.list->addItem(QStringLiteral("RUA %1").arg(i));
        p.list->show();
        QApplication::processEvents();
        EventCount paints(p.below, QEvent::Paint);
        p.list->scrollToItem(p.list->item(150));
        QApplication::processEvents();
        QCOMPARE(paints.count, 0);
        p.list->hide();
        QApplication::processEvents();
        QVERIFY(paints.count > 0);
    }
    // Hidden, the list's layer covers nothing: the controls it lay over repaint alone, before the
    // list was first shown (the layer lies where the list was put at first) and after.
    void hiddenListIsNotPaintedWithTheBoxes() {
        Panel p;
        EventCount paints(p.list->parentWidget(), QEvent::Paint);
        p.box->update();
        QApplication::processEvents();
        QCOMPARE(paints.count, 0);
        p.list->show();
        QApplication::processEvents();
        p.list->hide();
        QApplication::processEvents();
        paints.count = 0;
        p.below->update();  // where the list was shown
        QApplication::processEvents();
        QCOMPARE(paints.count, 0);
    }
};

MOTOTAXI_TEST(ListPlacementTest)
#include "ListPlacementTest.moc"
