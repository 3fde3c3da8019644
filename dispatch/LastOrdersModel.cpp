/*
 * Turns a reread of the orders dataset into row and cell notifications, falling back to a full
 * reset when the columns differ or the dataset was or is closed. The model remembers the row count
 * and column names last announced, and rowCount answers from that memory rather than from the
 * dataset. By the time ordersChanged runs the dataset already holds the new rows, so old and new
 * shape are compared there and the remembered count is moved in step with the begin and end calls.
 */
#include "dispatch/LastOrdersModel.h"

#include <QFont>
#include <algorithm>

namespace dispatch {

LastOrdersModel::LastOrdersModel(DataSet* orders, QObject* parent)
    : DataSetModel(orders, gridColumns(), parent) {
    setOrders(orders);
}

void LastOrdersModel::setOrders(DataSet* orders) {
    rememberShape(orders);  // before the reset, which has the grid count the rows
    // From the constructor the base already holds this dataset, so just the signal connection is
    // exchanged.
    if (orders != dataSet()) setDataSet(orders);
    if (!orders) return;
    // In place of the reset the base model answers every read with.
    disconnect(orders, &DataSet::rowsChanged, this, nullptr);
    connect(orders, &DataSet::rowsChanged, this, &LastOrdersModel::ordersChanged);
}

// A count of -1 stands for "no dataset or closed", which ordersChanged must tell apart from an
// open dataset with no rows.
void LastOrdersModel::rememberShape(const DataSet* orders) {
    shownRows_ = orders && orders->isOpen() ? orders->recordCount() : -1;
    shownColumns_.clear();
    if (orders)
        for (const db::ResultColumn& c : orders->columns()) shownColumns_ << c.name;
}

void LastOrdersModel::ordersChanged() {
    const int rowsBefore = shownRows_;
    const QStringList columnsBefore = shownColumns_;
    rememberShape(dataSet());
    const int rowsNow = shownRows_;
    if (rowsBefore < 0 || rowsNow < 0 || columnsBefore != shownColumns_) {
        // Other columns, or closed: the base model looks its columns up again and resets.
        setDataSet(dataSet());
        // Setting the dataset again may bring back the base's own handler; setOrders removes it
        // and leaves ordersChanged connected once.
        setOrders(dataSet());
        return;
    }
    // Qt expects the old count until the begin call returns and the new one before the end call.
    // Going from 10 rows to 7, rowCount says 10 while rows 7 to 9 are announced, then 7. The
    // insert branch mirrors this.
    if (rowsNow < rowsBefore) {
        shownRows_ = rowsBefore;
        beginRemoveRows({}, rowsNow, rowsBefore - 1);
        shownRows_ = rowsNow;
        endRemoveRows();
    } else if (rowsNow > rowsBefore) {
        shownRows_ = rowsBefore;
        beginInsertRows({}, rowsBefore, rowsNow - 1);
        shownRows_ = rowsNow;
        endInsertRows();
    }
    // Values are not compared, so the whole block of rows present both before and after is
    // reported. With none kept, kept - 1 would be -1 and give an invalid index.
    if (const int kept = std::min(rowsBefore, rowsNow); kept > 0)
        emit dataChanged(index(0, 0), index(kept - 1, columnCount() - 1));
    emit cellsReplaced();
}

int LastOrdersModel::rowCount(const QModelIndex& parent) const {
    // A valid parent means a cell, which has no children in a flat table; the closed mark of -1 is
    // shown as 0 rows.
    return parent.isValid() ? 0 : std::max(shownRows_, 0);
}

// The courier must stay first, because data and headerData apply its look to column 0 by position.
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
    // An invalid variant leaves other roles to the view's defaults.
    return {};
}

QVariant LastOrdersModel::data(const QModelIndex& index, int role) const {
    // A row on its way out is no longer among those read.
    if (index.isValid() && (!dataSet() || index.row() >= dataSet()->recordCount())) return {};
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
