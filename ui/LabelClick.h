#pragma once
// A label the operator clicks, such as "Desativa Filtro".
#include <QObject>
#include <functional>

class QLabel;

namespace ui {

// Attached to the label (which owns it): a left click runs fn guarded.
class LabelClick : public QObject {
  public:
    LabelClick(QLabel* label, std::function<void()> fn);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void()> fn_;
};

}  // namespace ui
