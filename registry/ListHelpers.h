#pragma once
// Pieces shared by the registry's list windows: clickable labels and read-only grids.
#include <QObject>
#include <functional>

class QLabel;
class QTableView;
class QAbstractItemModel;

namespace registry {

// A label the operator clicks, such as "Desativa Filtro": a left click runs fn guarded.
class LabelClick : public QObject {
  public:
    LabelClick(QLabel* label, std::function<void()> fn);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void()> fn_;
};

// A grid that shows rows and never edits them; whole rows selected.
void setUpGrid(QTableView* grid, QAbstractItemModel* model);

}  // namespace registry
