/*
 * Draws the rows of a dataset as bars in a chart view supplied by the caller. The constructor ties
 * redraw to the dataset's rowsChanged signal and also calls it once, so a dataset that is already
 * open shows at once. Each redraw refills two parallel lists, labels and values, builds a fresh
 * chart from them and swaps it in for the one the view held. A closed dataset, a missing column or
 * no rows leaves the lists empty, and the chart then has a title but no bars or axes.
 */
#include "reports/CountChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QValueAxis>
#include <algorithm>

#include "data/DataSet.h"

namespace reports {

CountChart::CountChart(QChartView* view, DataSet* dataSet, QString labelColumn, QString valueColumn,
                       QString title, int labelLength, QObject* parent)
    : QObject(parent),
      view_(view),
      dataSet_(dataSet),
      labelColumn_(std::move(labelColumn)),
      valueColumn_(std::move(valueColumn)),
      title_(std::move(title)),
      labelLength_(labelLength) {
    // The view and the dataset must both exist here; the null checks in redraw serve for either
    // being destroyed later.
    view_->setRenderHint(QPainter::Antialiasing);
    connect(dataSet_, &DataSet::rowsChanged, this, &CountChart::redraw);
    redraw();
}

void CountChart::redraw() {
    labels_.clear();
    values_.clear();
    if (dataSet_ && dataSet_->isOpen()) {
        const int label = dataSet_->columnIndex(labelColumn_);
        const int value = dataSet_->columnIndex(valueColumn_);
        if (label >= 0 && value >= 0)
            for (int row = 0; row < dataSet_->recordCount(); ++row) {
                const QString text = dataSet_->textAt(row, label).trimmed();
                labels_ << (labelLength_ > 0 ? text.left(labelLength_) : text);
                values_ << dataSet_->valueAt(row, value).toDouble();
            }
    }

    auto* chart = new QChart;
    chart->setTitle(title_);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    if (!labels_.isEmpty()) {
        auto* set = new QBarSet(title_);
        set->append(QList<qreal>(values_.begin(), values_.end()));
        auto* series = new QBarSeries;
        series->append(set);
        chart->addSeries(series);
        QFont small;
        small.setPointSizeF(7);
        QAbstractAxis* categories = nullptr;
        if (labels_.size() <= 12) {
            auto* named = new QBarCategoryAxis;
            named->append(labels_);
            categories = named;
        } else {
            // Too many bars to name each: the labels name runs of five, "1 a 5", "6 a 10", ...
            auto* runs = new QCategoryAxis;
            runs->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
            // Bars stand centred on 0, 1, 2 and so on, so the axis starts half a step before the
            // first. With 13 rows the runs end at 4.5, 9.5 and 12.5, the last covering labels 10
            // to 12.
            runs->setMin(-0.5);
            runs->setStartValue(-0.5);
            for (qsizetype first = 0; first < labels_.size(); first += 5) {
                const qsizetype last = std::min(first + 4, labels_.size() - 1);
                runs->append(first == last ? labels_[first] : labels_[first] + " a " + labels_[last],
                             last + 0.5);
            }
            runs->setMax(double(labels_.size()) - 0.5);
            categories = runs;
        }
        categories->setLabelsFont(small);
        chart->addAxis(categories, Qt::AlignBottom);
        series->attachAxis(categories);
        auto* counts = new QValueAxis;
        counts->setLabelFormat("%d");
        counts->setLabelsFont(small);
        // The list is not empty here, so there is a maximum to read. The floor of 1 keeps the
        // range from collapsing when all counts are 0.
        counts->setRange(0, std::max<qreal>(1, *std::max_element(values_.begin(), values_.end())));
        counts->applyNiceNumbers();
        chart->addAxis(counts, Qt::AlignLeft);
        series->attachAxis(counts);
    }
    // Fetched before setChart, after which the view returns the new chart. With the view gone this
    // is null and the delete below does nothing.
    QChart* previous = view_ ? view_->chart() : nullptr;
    if (view_)
        view_->setChart(chart);
    else
        delete chart;
    delete previous;  // the view does not own a chart it is given
}

}  // namespace reports
