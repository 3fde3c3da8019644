#pragma once
// Desktop themes for the shading tests: a dark one and a high-contrast one (white on black,
// green for disabled text, cyan selection), as such desktops set their palettes.
#include <QPalette>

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

}  // namespace themes
