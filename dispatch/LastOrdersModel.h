#pragma once
// The caller's last orders as the main window's grid shows them: the courier column first,
// centred, bold and dark red, title included.
#include "data/DataSetModel.h"

namespace dispatch {

class LastOrdersModel : public DataSetModel {
    Q_OBJECT
  public:
    explicit LastOrdersModel(DataSet* orders, QObject* parent = nullptr);
    static QVector<GridColumn> gridColumns();

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    QVariant courierLook(int role) const;
};

}  // namespace dispatch
