#include "ui/ListPlacement.h"

#include <QEvent>
#include <QWidget>

namespace ui {

namespace {

// The list lives on a layer of its own, a child of its former parent without a layout: showing
// or hiding a widget lays its parent's layout out again, and the window's with it, on every first
// letter and every leaving of the box. The layer paints nothing itself, and while the list is
// hidden it has no size: a layer that only lay over the boxes would still be sent a paint event
// each time one of them repaints.
class UnderBox : public QObject {
  public:
    UnderBox(QWidget* list, QWidget* box, int minimumWidth, int height)
        : QObject(list), list_(list), box_(box), minimumWidth_(minimumWidth), height_(height) {
        QWidget* area = list->parentWidget();
        if (area) {
            layer_ = new QWidget(area);
            layer_->setObjectName(list->objectName() + QStringLiteral("_layer"));
            layer_->setGeometry(list->geometry());
            const bool shown = !list->isHidden();
            list->setParent(layer_);  // which hides it
            list->move(0, 0);
            list->setVisible(shown);
            showLayer(shown);
            layer_->show();
        }
        // Whatever lies beneath is covered whole, so it is not painted again under the list.
        list->setAutoFillBackground(true);
        list->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != list_) return false;
        if (event->type() == QEvent::Show) {
            place();
            showLayer(true);
        } else if (event->type() == QEvent::Hide) {
            showLayer(false);
        }
        return false;
    }

  private:
    // Shown, the layer counts as opaque (the list covers it whole), so the controls beneath are
    // not painted under it; hidden, it is as if it were not there.
    void showLayer(bool shown) {
        if (!layer_) return;
        layer_->setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
        layer_->setAttribute(Qt::WA_OpaquePaintEvent, shown);
        if (!shown) layer_->resize(0, 0);  // placed again when the list shows
    }
    void place() {
        QWidget* floating = layer_ ? layer_ : list_;
        QWidget* area = floating->parentWidget();
        if (!area) return;
        const QPoint below = box_->mapTo(area, QPoint(0, box_->height()));
        const QRect where(below.x(), below.y(), qMax(box_->width(), minimumWidth_), height_);
        floating->setGeometry(where);
        if (layer_) list_->setGeometry(0, 0, where.width(), where.height());
        floating->raise();
    }
    QWidget* list_;
    QWidget* box_;
    QWidget* layer_ = nullptr;
    int minimumWidth_;
    int height_;
};

}  // namespace

void keepUnderBox(QWidget* list, QWidget* box, int minimumWidth, int height) {
    new UnderBox(list, box, minimumWidth, height);
}

}  // namespace ui
