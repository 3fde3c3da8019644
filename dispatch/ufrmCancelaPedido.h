#pragma once
// Confirms the cancellation of one order with its reason; the order stays, marked cancelled.
#include <QDialog>
#include <memory>

class DataSet;
class FreeQuery;

namespace Ui {
class TfrmCancelaPedido;
}

class TfrmCancelaPedido : public QDialog {
    Q_OBJECT
  public:
    // description: how the list shows the order (telephone, requester), for the operator to check.
    TfrmCancelaPedido(int order, const QString& description, QWidget* parent = nullptr);
    ~TfrmCancelaPedido() override;

    FreeQuery* QryCancelaPedido = nullptr;

  private:
    void btnConfirmaClick();

    int order_;
    std::unique_ptr<Ui::TfrmCancelaPedido> ui;
};

// The order on row `row` of an order list (the movement list, the order search) cancelled after
// the dialog: nothing for no row, refused for an order cancelled already. Whether it was.
bool cancelListedOrder(QWidget* owner, const DataSet& orders, int row);
