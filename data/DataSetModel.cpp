/*
 * Serves a dataset's visible rows to grid views without copying them: each cell is read from the
 * dataset when a view asks. Every rowsChanged signal or switch of dataset runs a full model reset,
 * which matches the declared columns to dataset column indexes, and data() relies on those stored
 * indexes until the next reset. A destroyed dataset reads as null through the QPointer, and the
 * model then reports no rows.
 */
#include "data/DataSetModel.h"

#include "data/Errors.h"
#include "data/Regional.h"

DataSetModel::DataSetModel(DataSet* dataSet, QVector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), declared_(std::move(columns)) {
    setDataSet(dataSet);
}

void DataSetModel::setDataSet(DataSet* dataSet) {
    // Without this, changes in the former dataset would go on resetting a model that shows another
    // one.
    if (dataSet_) disconnect(dataSet_, nullptr, this, nullptr);
    dataSet_ = dataSet;
    if (dataSet_) connect(dataSet_, &DataSet::rowsChanged, this, &DataSetModel::reset);
    reset();
}

void DataSetModel::reset() {
    beginResetModel();
    // Start again from the declared list: the loop below sets currency flags on this copy, and one
    // set for a former dataset must not carry over.
    columns_ = declared_;
    if (columns_.isEmpty() && dataSet_) {
        for (const auto& c : dataSet_->columns()) {
            GridColumn g;
            g.field = c.name;
            columns_.push_back(g);
        }
    }
    // A grid asks for each cell several times over (text, alignment, colours): the column of each
    // field is looked up here, once per read of the dataset.
    fields_.clear();
    for (GridColumn& c : columns_) {
        // A missing column still gets its -1, so that fields_ and columns_ keep the same
        // positions; its cells stay blank.
        fields_.push_back(dataSet_ ? dataSet_->columnIndex(c.field) : -1);
        // Money shows its cents in every grid, whether or not the grid says which columns hold it.
        if (fields_.back() >= 0 && dataSet_->columns().value(fields_.back()).type == db::ColumnType::Money)
            c.currency = true;
    }
    endResetModel();
}

int DataSetModel::fieldIndex(int gridColumn) const {
    if (!dataSet_ || gridColumn < 0 || gridColumn >= fields_.size()) return -1;
    return fields_[gridColumn];
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !dataSet_ ? 0 : dataSet_->recordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

static QColor rowColour(const DataSetModel::RowColour& rule, const DataSet* dataSet, int row) {
    if (!rule || !dataSet) return {};
    try {
        return rule(*dataSet, row);
    } catch (const std::exception&) {
        return {};  // a value the rule cannot read keeps the default look
    }
}

QColor DataSetModel::rowBackground(int row) const { return rowColour(rowBackground_, dataSet_, row); }

QColor DataSetModel::rowForeground(int row) const { return rowColour(rowForeground_, dataSet_, row); }

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !dataSet_) return {};
    const int field = fieldIndex(index.column());
    const GridColumn& col = columns_[index.column()];
    switch (role) {
        case Qt::DisplayRole: {
            if (field < 0) return {};
            if (col.currency) {
                const QVariant v = dataSet_->valueAt(index.row(), field);
                if (v.isNull()) return QString();
                try {
                    return regional::currencyText(Money::fromDouble(v.toDouble()));
                } catch (const AppError&) {
                    return dataSet_->textAt(index.row(), field);
                }
            }
            return dataSet_->textAt(index.row(), field);
        }
        case Qt::TextAlignmentRole: return int(col.alignment);
        case Qt::BackgroundRole: {
            const QColor c = rowBackground(index.row());
            // An invalid colour is returned as an empty QVariant, which leaves the view its
            // default look.
            return c.isValid() ? QVariant(c) : QVariant();
        }
        case Qt::ForegroundRole: {
            const QColor c = rowForeground(index.row());
            return c.isValid() ? QVariant(c) : QVariant();
        }
        default: return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size()) return {};
    if (role == Qt::DisplayRole) return columns_[section].title.isEmpty() ? columns_[section].field : columns_[section].title;
    return {};
}
