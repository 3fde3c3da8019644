#pragma once
// Reassigns the current order of the movement list to a courier holding a radio and corrects
// its requester.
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

  private:
    void FormCreate();
    void btnAtualizaClick();

    std::unique_ptr<Ui::TfrmAtualizaPedido> ui;
};
