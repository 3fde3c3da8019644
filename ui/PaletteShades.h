#pragma once
// Row shades taken from the palette, and text that stays readable on them, so a dark or
// high-contrast desktop theme keeps shaded grids legible.
#include <QColor>

class QPalette;

namespace ui {

// The desktop's colour for the text of an inactive window caption. Qt's palette has no caption
// colours; the text of disabled controls is the theme's own subdued colour nearest to it.
QColor inactiveCaptionText(const QPalette& palette);

// The colour to write on background: the palette's text colour when it reads well there,
// otherwise whichever of the palette's text and base colours, black and white reads best.
QColor readableTextOn(const QColor& background, const QPalette& palette);

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

}  // namespace ui
