#pragma once
// Desktop themes for the shading tests: a dark one and a high-contrast one (white on black,
// green for disabled text, cyan selection), as such desktops set their palettes.
#include <QAbstractItemModel>
#include <QColor>
#include <QPalette>
#include <QTest>

#include "ui/PaletteShades.h"

namespace themes {

inline QPalette dark() {
    QPalette p;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Window, QColor(53, 53, 53));
        p.setColor(g, QPalette::WindowText, QColor(255, 255, 255));
        p.setColor(g, QPalette::Base, QColor(42, 42, 42));
        p.setColor(g, QPalette::Text, QColor(255, 255, 255));
        p.setColor(g, QPalette::Highlight, QColor(42, 130, 218));
        p.setColor(g, QPalette::HighlightedText, QColor(255, 255, 255));
        p.setColor(g, QPalette::ToolTipBase, QColor(60, 60, 60));
        p.setColor(g, QPalette::ToolTipText, QColor(255, 255, 255));
    }
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    return p;
}

inline QPalette highContrast() {
    QPalette p;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Window, Qt::black);
        p.setColor(g, QPalette::WindowText, Qt::white);
        p.setColor(g, QPalette::Base, Qt::black);
        p.setColor(g, QPalette::Text, Qt::white);
        p.setColor(g, QPalette::Highlight, QColor(26, 235, 255));
        p.setColor(g, QPalette::HighlightedText, Qt::black);
        p.setColor(g, QPalette::ToolTipBase, Qt::black);
        p.setColor(g, QPalette::ToolTipText, Qt::white);
    }
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(63, 242, 63));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(63, 242, 63));
    return p;
}

// The desktop's own palette and the two above, as rows of a _data() table.
inline void addRows() {
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("desktop's own") << QPalette();
    QTest::newRow("dark") << dark();
    QTest::newRow("high contrast") << highContrast();
}

// The cells of a row whose shade leaves their text hard to read; empty when every cell reads well.
inline QString unreadableCells(const QAbstractItemModel& model, int row) {
    QString bad;
    for (int c = 0; c < model.columnCount(); ++c) {
        const QVariant shade = model.index(row, c).data(Qt::BackgroundRole);
        if (!shade.isValid()) continue;
        const QVariant text = model.index(row, c).data(Qt::ForegroundRole);
        const QColor background = shade.value<QColor>();
        const QColor written = text.value<QColor>();
        if (!text.isValid() || ui::contrastRatio(background, written) < 4.5)
            bad += QStringLiteral("column %1: %2 on %3; ").arg(c).arg(written.name(), background.name());
    }
    return bad;
}

}  // namespace themes
