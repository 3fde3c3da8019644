#pragma once
// Orders per day of a month, with the weak and the strong days in colour and a bar chart.
#include <QDialog>
#include <memory>

class CommandDataSet;
class DataSetModel;
class QComboBox;
class QLineEdit;
class QTableView;

namespace reports {
class CountChart;
}

namespace Ui {
class TfrmtotalPedidodiames;
}

class TfrmtotalPedidodiames : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmtotalPedidodiames(QWidget* parent = nullptr);
    ~TfrmtotalPedidodiames() override;

    QComboBox* cbbmes() const;
    QLineEdit* edtAno() const;
    QTableView* grdConsulta1() const;
    DataSetModel* dsRelPedidoMes = nullptr;
    reports::CountChart* chart = nullptr;

    // The month entry chosen from the list; -1 when none is, or the text was typed since.
    int selectedMonth() const { return selectedMonth_; }

    void done(int result) override;  // every way of closing the window

  private:
    void btnConsultaClick();
    void FormClose();

    std::unique_ptr<Ui::TfrmtotalPedidodiames> ui;
    CommandDataSet* cdsRelPedidoMes = nullptr;
    int selectedMonth_ = -1;
};
