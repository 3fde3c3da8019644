#include "ui/ListPlacement.h"

#include <QEvent>
#include <QWidget>

namespace ui {

namespace {

class UnderBox : public QObject {
  public:
    UnderBox(QWidget* list, QWidget* box, int minimumWidth, int height)
        : QObject(list), list_(list), box_(box), minimumWidth_(minimumWidth), height_(height) {
        list->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == list_ && event->type() == QEvent::Show) place();
        return false;
    }

  private:
    void place() {
        QWidget* area = list_->parentWidget();
        if (!area) return;
        const QPoint below = box_->mapTo(area, QPoint(0, box_->height()));
        list_->setGeometry(below.x(), below.y(), qMax(box_->width(), minimumWidth_), height_);
        list_->raise();
    }
    QWidget* list_;
    QWidget* box_;
    int minimumWidth_;
    int height_;
};

}  // namespace

void keepUnderBox(QWidget* list, QWidget* box, int minimumWidth, int height) {
    new UnderBox(list, box, minimumWidth, height);
}

}  // namespace ui
