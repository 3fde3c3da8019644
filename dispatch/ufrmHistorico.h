#pragma once
// "Histórico": what the server recorded of one order (taken, reassigned, ...), who and when,
// oldest first. Level 3 only; nobody edits it. Esc or "&Fechar" closes.
#include <QDialog>
#include <memory>

class DataSetModel;

namespace Ui {
class TfrmHistorico;
}

class TfrmHistorico : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmHistorico(int idPedido, QWidget* parent = nullptr);
    ~TfrmHistorico() override;

  private:
    std::unique_ptr<Ui::TfrmHistorico> ui;
    DataSetModel* historico_ = nullptr;
};
