#pragma once
// Taking a radio back: the courier's open rental found by the number typed, the return booked
// with the credit of what the courier pays now and its cash entry.
#include <QDialog>
#include <memory>

namespace Ui {
class TfrmRadioDevolucao;
}

class TfrmRadioDevolucao : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmRadioDevolucao(QWidget* parent = nullptr);
    ~TfrmRadioDevolucao() override;

    // The open rental that the last successful lookup of this run found; 0 before the first.
    static int IdLocacao() { return idLocacao_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormCreate();
    void edtMatriculaChange();
    void edtvalorpagamentoExit();
    void btnLimparClick();
    void btnLocarClick();

    std::unique_ptr<Ui::TfrmRadioDevolucao> ui;
    static inline int idLocacao_ = 0;
};
