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

    // The rows the grid was told of: while it is told of rows going or coming, not yet those read.
    int rowCount(const QModelIndex& parent = {}) const override;

  signals:
    // The orders were read again with the columns of those shown: the rows that come or go and
    // the cells that changed are told (rowsInserted, rowsRemoved, dataChanged) rather than a
    // reset, so the grid repaints its rows without laying out its header and selection again.
    void cellsReplaced();

  private:
    QVariant courierLook(int role) const;
    void ordersChanged();
    void rememberShape(const DataSet* orders);
    int shownRows_ = -1;
    QStringList shownColumns_;
};

}  // namespace dispatch
