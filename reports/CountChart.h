#pragma once
// A bar chart of a count dataset (orders per month, per day) beside its grid, so the busy
// and quiet periods show at a glance. Redrawn whenever the dataset opens or closes.
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVector>

class DataSet;
class QBarSet;
class QChart;
class QChartView;

namespace reports {

class CountChart : public QObject {
    Q_OBJECT
  public:
    // labelColumn names each bar (cut to labelLength characters when that is not 0),
    // valueColumn gives its height.
    CountChart(QChartView* view, DataSet* dataSet, QString labelColumn, QString valueColumn, QString title,
               int labelLength = 0, QObject* parent = nullptr);

    QStringList labels() const { return labels_; }
    QVector<qreal> values() const { return values_; }

  private:
    void redraw();

    QPointer<QChartView> view_;
    QPointer<DataSet> dataSet_;
    QString labelColumn_;
    QString valueColumn_;
    QString title_;
    int labelLength_ = 0;
    QStringList labels_;
    QVector<qreal> values_;
};

}  // namespace reports
