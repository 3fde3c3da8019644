#include "ui/EditBoxes.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

namespace ui {

namespace {

// What a box's panel looks like: everything the style reads to draw it.
struct PanelLook {
    QSize size;
    uint state;
    int lineWidth;
    qint64 palette;
    int direction;
    qreal ratio;
    qint64 background;
    bool operator==(const PanelLook&) const = default;
};

size_t qHash(const PanelLook& l, size_t seed = 0) {
    return qHashMulti(seed, l.size.width(), l.size.height(), l.state, l.lineWidth, l.palette, l.direction,
                      l.ratio, l.background);
}

// The application's style, but a box's panel (background and frame) is drawn into a picture
// once per look and copied from it afterwards. The picture has the window's background under
// its rounded corners, so the box covers all of its rectangle and what lies beneath it is not
// painted first on each repaint of the box.
class CachedPanelStyle : public QProxyStyle {
  public:
    CachedPanelStyle() : QProxyStyle(QApplication::style()->name()) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (element != PE_PanelLineEdit || !frame || option->rect.isEmpty()) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QWidget* under = widget ? widget->parentWidget() : nullptr;
        const QBrush background = under ? under->palette().brush(under->backgroundRole()) : QBrush();
        const PanelLook look{option->rect.size(),
                             uint(option->state),
                             frame->lineWidth,
                             option->palette.cacheKey(),
                             int(option->direction),
                             ratio,
                             under ? under->palette().cacheKey() : 0};
        auto found = panels_.constFind(look);
        if (found == panels_.constEnd()) {
            if (panels_.size() >= kMostLooks) panels_.clear();  // windows resized many times over
            QPixmap panel(option->rect.size() * ratio);
            panel.setDevicePixelRatio(ratio);
            panel.fill(Qt::transparent);
            QPainter p(&panel);
            p.fillRect(QRect(QPoint(0, 0), option->rect.size()), background);
            QStyleOptionFrame at(*frame);
            at.rect = QRect(QPoint(0, 0), option->rect.size());
            QProxyStyle::drawPrimitive(element, &at, &p, widget);
            p.end();
            found = panels_.insert(look, panel);
        }
        painter->drawPixmap(option->rect.topLeft(), *found);
    }

  private:
    static constexpr int kMostLooks = 256;
    mutable QHash<PanelLook, QPixmap> panels_;
};

QStyle* cachedPanelStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new CachedPanelStyle;
        style->setParent(qApp);  // lives as long as the application's own style
    }
    return style;
}

}  // namespace

QVector<QLineEdit*> editBoxes(QWidget* window) {
    QVector<QLineEdit*> boxes;
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        QObject* owner = box->parent();
        if (qobject_cast<QComboBox*>(owner) || qobject_cast<QAbstractSpinBox*>(owner)) continue;
        boxes << box;
    }
    return boxes;
}

void clearEditBoxes(QWidget* window) {
    for (QLineEdit* box : editBoxes(window)) box->clear();
}

void paintBoxFramesFromCache(QWidget* window) {
    QStyle* style = cachedPanelStyle();
    for (QLineEdit* box : editBoxes(window)) {
        box->setStyle(style);
        box->setAttribute(Qt::WA_OpaquePaintEvent);  // the panel's picture covers the whole box
    }
}

}  // namespace ui
