#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>

#include "tests/support/TestRegistry.h"
#include "ui/TypeAheadList.h"

namespace {

QListWidget* longList(QWidget* window, int x) {
    auto* list = new QListWidget(window);
    QStringList streets;
    for (int i = 0; i < 3000; ++i) streets << QStringLiteral("RUA %1").arg(i);
    list->addItems(streets);
    list->setUniformItemSizes(true);
    list->setGeometry(x, 0, 250, 150);  // far more rows than room: a scroll bar
    return list;
}

QImage looks(QWidget* widget) {
    return widget->grab().toImage();
}

}  // namespace

class TypeAheadListTest : public QObject {
    Q_OBJECT
  private slots:
    void looksAsAPlainList_data() {
        QTest::addColumn<int>("row");
        QTest::newRow("top") << 0;
        QTest::newRow("middle") << 1700;
        QTest::newRow("bottom") << 2999;
    }
    // Painted for keystrokes, a list shows the same rows at the same height, scrolled alike,
    // with a scroll bar the same to the pixel.
    void looksAsAPlainList() {
        QFETCH(int, row);
        QWidget window;
        QListWidget* plain = longList(&window, 0);
        QListWidget* painted = longList(&window, 260);
        ui::paintForKeystrokes(painted);
        window.resize(520, 160);
        window.show();
        for (QListWidget* list : {plain, painted}) {
            list->setCurrentRow(row);
            list->scrollToItem(list->item(row));
        }
        QApplication::processEvents();
        QCOMPARE(painted->visualItemRect(painted->item(row)), plain->visualItemRect(plain->item(row)));
        QCOMPARE(painted->verticalScrollBar()->value(), plain->verticalScrollBar()->value());
        QCOMPARE(looks(painted->verticalScrollBar()), looks(plain->verticalScrollBar()));
    }

    void showsWhatAFreshListShows_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("width");
        const QString longName = QStringLiteral("RUA PROFESSOR DOUTOR JOAQUIM");
        QTest::newRow("other texts in the same rows") << QStringList{"RUA B", longName, "RUA C"} << 250;
        QTest::newRow("narrower, the long name cut short") << QStringList{"RUA A", longName, "RUA B"} << 140;
    }
    // Rows keep their texts laid out: a list whose entries or width change shows just what a
    // list filled afresh shows.
    void showsWhatAFreshListShows() {
        QFETCH(QStringList, entries);
        QFETCH(int, width);
        QWidget window;
        auto list = [&window](const QStringList& texts, int x, int w) {
            auto* l = new QListWidget(&window);
            l->setUniformItemSizes(true);  // as the type-ahead has it: rows as wide as the first
            l->addItems(texts);
            l->setGeometry(x, 0, w, 150);
            ui::paintForKeystrokes(l);
            return l;
        };
        QListWidget* reused = list({"RUA A", "RUA PROFESSOR DOUTOR JOAQUIM", "RUA B"}, 0, 250);
        window.resize(520, 160);
        window.show();
        (void)looks(reused->viewport());  // every row laid out

        reused->clear();
        reused->addItems(entries);
        reused->resize(width, 150);
        QListWidget* fresh = list(entries, 260, width);
        fresh->show();
        QApplication::processEvents();
        QCOMPARE(looks(reused->viewport()), looks(fresh->viewport()));
    }
};

MOTOTAXI_TEST(TypeAheadListTest)
#include "TypeAheadListTest.moc"
