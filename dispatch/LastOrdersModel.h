#pragma once
// The caller's last orders as the main window's grid shows them: the courier column first,
// centred, bold and dark red, title included.
#include <QStringList>

#include "data/DataSetModel.h"

namespace dispatch {

class LastOrdersModel : public DataSetModel {
    Q_OBJECT
  public:
    explicit LastOrdersModel(DataSet* orders, QObject* parent = nullptr);
    static QVector<GridColumn> gridColumns();
    void setOrders(DataSet* orders);  // the grid's dataset, once the modules exist

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  signals:
    // The orders were read again in the shape of those shown (as many rows, the same columns):
    // only their cells changed, told with dataChanged rather than a reset, so the grid repaints
    // its cells without laying out its header, scroll bars and selection again.
    void cellsReplaced();

  private:
    QVariant courierLook(int role) const;
    void ordersChanged();
    void rememberShape();
    int shownRows_ = -1;
    QStringList shownColumns_;
};

}  // namespace dispatch
