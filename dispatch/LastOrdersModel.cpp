#include "dispatch/LastOrdersModel.h"

#include <QFont>

namespace dispatch {

LastOrdersModel::LastOrdersModel(DataSet* orders, QObject* parent)
    : DataSetModel(orders, gridColumns(), parent) {
    setOrders(orders);
}

void LastOrdersModel::setOrders(DataSet* orders) {
    if (orders != dataSet()) setDataSet(orders);
    rememberShape();
    if (!orders) return;
    // In place of the reset the base model answers every read with.
    disconnect(orders, &DataSet::rowsChanged, this, nullptr);
    connect(orders, &DataSet::rowsChanged, this, &LastOrdersModel::ordersChanged);
}

void LastOrdersModel::rememberShape() {
    const DataSet* orders = dataSet();
    shownRows_ = orders && orders->isOpen() ? orders->recordCount() : -1;
    shownColumns_.clear();
    if (orders)
        for (const db::ResultColumn& c : orders->columns()) shownColumns_ << c.name;
}

void LastOrdersModel::ordersChanged() {
    const int rowsBefore = shownRows_;
    const QStringList columnsBefore = shownColumns_;
    rememberShape();
    if (rowsBefore <= 0 || rowsBefore != shownRows_ || columnsBefore != shownColumns_) {
        // Another shape: the base model looks its columns up again and resets.
        setDataSet(dataSet());
        setOrders(dataSet());
        return;
    }
    emit dataChanged(index(0, 0), index(shownRows_ - 1, columnCount() - 1));
    emit cellsReplaced();
}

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
