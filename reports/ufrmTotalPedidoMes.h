#pragma once
// Orders per month of a year, with the months far from the target in colour and a bar chart.
#include <QDialog>
#include <memory>

class CommandDataSet;
class DataSetModel;
class QComboBox;
class QTableView;

namespace reports {
class CountChart;
}

namespace Ui {
class TfrmTotalPedidoMes;
}

class TfrmTotalPedidoMes : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmTotalPedidoMes(QWidget* parent = nullptr);
    ~TfrmTotalPedidoMes() override;

    QComboBox* cbbAno() const;
    QTableView* grdConsulta1() const;
    DataSetModel* dsPedidoMensal = nullptr;
    reports::CountChart* chart = nullptr;

    void done(int result) override;  // every way of closing the window

  private:
    void btnConsultaClick();
    void FormClose();

    std::unique_ptr<Ui::TfrmTotalPedidoMes> ui;
    CommandDataSet* cdsPedidoMensal = nullptr;
};
