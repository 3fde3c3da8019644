// Text on a shaded cell: the palette's own text colour where it reads, another where it does not.
#include <QTest>

#include "tests/support/TestRegistry.h"
#include "tests/ui/Themes.h"
#include "ui/PaletteShades.h"

class PaletteShadesTest : public QObject {
    Q_OBJECT
  private slots:
    void readableTextOn_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        QPalette light;
        light.setColor(QPalette::Text, Qt::black);
        light.setColor(QPalette::Base, Qt::white);
        QTest::newRow("light theme keeps its text") << light << QColor(216, 228, 248) << QColor(Qt::black);
        // By the usual WCAG formula, red has a luminance of about 0.21. Black on it gives 0.2626 /
        // 0.05, about 5.3, and stays; white would reach only about 4.
        QTest::newRow("light theme on red") << light << QColor(Qt::red) << QColor(Qt::black);
        // Black on this blue gives about 1.3, far below 4.5, so white is expected, at about 16.
        QTest::newRow("light theme on dark blue") << light << QColor(0, 0, 128) << QColor(Qt::white);
        QTest::newRow("dark theme keeps its text")
            << themes::dark() << QColor(42, 130, 218).darker(200) << QColor(Qt::white);
        QTest::newRow("dark theme on its grey")
            << themes::dark() << QColor(127, 127, 127) << QColor(Qt::black);
        QTest::newRow("high contrast on green")
            << themes::highContrast() << QColor(63, 242, 63) << QColor(Qt::black);
    }
    void readableTextOn() {
        QFETCH(QPalette, palette);
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        const QColor chosen = ui::readableTextOn(background, palette);
        QCOMPARE(chosen, text);
        // Checked besides the exact colour, so that a row expecting a hard-to-read colour fails
        // too. 4.5 is the WCAG minimum for normal text.
        QVERIFY(ui::contrastRatio(chosen, background) >= 4.5);
    }

    void contrastRatio() {
        // Black on white is the largest ratio, 1.05 / 0.05; rounding absorbs floating-point error.
        QCOMPARE(qRound(ui::contrastRatio(Qt::black, Qt::white)), 21);
        QCOMPARE(ui::contrastRatio(Qt::red, Qt::red), 1.0);
        // The order of the two colours must not matter, as callers pass them either way round.
        QCOMPARE(ui::contrastRatio(Qt::white, Qt::black), ui::contrastRatio(Qt::black, Qt::white));
    }
};

MOTOTAXI_TEST(PaletteShadesTest)
#include "PaletteShadesTest.moc"
