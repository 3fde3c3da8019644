#include "ui/PaletteShades.h"

#include <QPalette>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Text counts as readable from this contrast on (the usual threshold for body text).
constexpr double kReadable = 4.5;

double luminance(const QColor& c) {
    auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = c.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

}  // namespace

QColor inactiveCaptionText(const QPalette& palette) {
    return palette.color(QPalette::Disabled, QPalette::WindowText);
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableTextOn(const QColor& background, const QPalette& palette) {
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    if (contrastRatio(text, background) >= kReadable) return text;
    // Black or white always reaches the threshold against one of them.
    const QColor candidates[] = {palette.color(QPalette::Active, QPalette::Base), QColor(Qt::black),
                                 QColor(Qt::white)};
    QColor best = text;
    for (const QColor& c : candidates)
        if (contrastRatio(c, background) > contrastRatio(best, background)) best = c;
    return best;
}

}  // namespace ui
