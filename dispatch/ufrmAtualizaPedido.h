#pragma once
// Reassigns the current order of the movement list to a courier holding a radio and corrects
// its requester; at level 3 also its destination, route and fare, the change kept with the
// operator and the moment.
#include <QDialog>
#include <memory>

class FreeQuery;

namespace Ui {
class TfrmAtualizaPedido;
}

class TfrmAtualizaPedido : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmAtualizaPedido(QWidget* parent = nullptr);
    ~TfrmAtualizaPedido() override;

    FreeQuery* QryAtualizapedido = nullptr;
    FreeQuery* QryCorrigePedido = nullptr;

  private:
    void FormCreate();
    void btnAtualizaClick();
    void showTrip();  // the order's destination, route and fare in the correction boxes
    void cbbTrajetoActivated(int index);
    void btnCorrigeClick();
    void reopenListAfterChange();

    std::unique_ptr<Ui::TfrmAtualizaPedido> ui;
};
