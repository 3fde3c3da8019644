#pragma once
// A Qt item model over a dataset's visible rows, for the grids.
#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <functional>

#include "data/DataSet.h"

struct GridColumn {
    QString field;                 // dataset column; matched ignoring case
    QString title;                 // empty: the column name
    int width = 0;                 // pixels, 0 = default
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool currency = false;         // shown as "R$ 1.234,50"; a column of the money type always is
};

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // No columns given: every column of the dataset, titled with its name.
    explicit DataSetModel(DataSet* dataSet, QVector<GridColumn> columns = {}, QObject* parent = nullptr);
    void setDataSet(DataSet* dataSet);  // switch the grid to another dataset
    DataSet* dataSet() const { return dataSet_; }
    const QVector<GridColumn>& gridColumns() const { return columns_; }

    // Background of a row, or an invalid colour for the default look (selected rows are never shaded).
    using RowColour = std::function<QColor(const DataSet&, int visibleRow)>;
    void setRowBackground(RowColour rule) { rowBackground_ = std::move(rule); }
    QColor rowBackground(int row) const;
    // Text colour of a row, or an invalid colour for the default one.
    void setRowForeground(RowColour rule) { rowForeground_ = std::move(rule); }
    QColor rowForeground(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The dataset column index behind a grid column (-1 when the dataset lacks it).
    int fieldIndex(int gridColumn) const;

private:
    void reset();
    QPointer<DataSet> dataSet_;
    QVector<GridColumn> declared_;
    QVector<GridColumn> columns_;
    QVector<int> fields_;  // the dataset column of each grid column
    RowColour rowBackground_;
    RowColour rowForeground_;
};
