#pragma once
// Money a courier pays outside a rental or a return: credited on the courier's account and
// entered in the cash book.
#include <QDialog>
#include <memory>

class DataSetModel;

namespace Ui {
class TfrmLancamentosAvulso;
}

class TfrmLancamentosAvulso : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmLancamentosAvulso(QWidget* parent = nullptr);
    ~TfrmLancamentosAvulso() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void edtMatriculaChange();
    void btnCreditoClick();

    std::unique_ptr<Ui::TfrmLancamentosAvulso> ui;
    DataSetModel* consulta_ = nullptr;
};
