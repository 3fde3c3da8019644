#include "dispatch/LastOrdersModel.h"

#include <QFont>

namespace dispatch {

LastOrdersModel::LastOrdersModel(DataSet* orders, QObject* parent)
    : DataSetModel(orders, gridColumns(), parent) {}

QVector<GridColumn> LastOrdersModel::gridColumns() {
    GridColumn moto{"ID_MOTOQUEIRO", "Moto", 70, Qt::AlignCenter, false};
    GridColumn valor{"VALOR", {}, 50};
    valor.currency = true;
    return {moto, {"SOLICITANTE", {}, 120}, valor, {"USUARIO", {}, 80}, {"Data", {}, 130}, {"OBS", {}, 150}};
}

QVariant LastOrdersModel::courierLook(int role) const {
    if (role == Qt::FontRole) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role == Qt::ForegroundRole) return QColor(Qt::darkRed);
    return {};
}

QVariant LastOrdersModel::data(const QModelIndex& index, int role) const {
    if (index.isValid() && index.column() == 0 && (role == Qt::FontRole || role == Qt::ForegroundRole))
        return courierLook(role);
    return DataSetModel::data(index, role);
}

QVariant LastOrdersModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section == 0 && (role == Qt::FontRole || role == Qt::ForegroundRole))
        return courierLook(role);
    return DataSetModel::headerData(section, orientation, role);
}

}  // namespace dispatch
