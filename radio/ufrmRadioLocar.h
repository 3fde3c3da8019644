#pragma once
// Renting a radio to a courier: the courier's figures as the number is typed, the radio's check,
// the debit limit, and the rental booked with its limit, account movement and cash entry.
#include <QDialog>
#include <memory>

namespace Ui {
class TfrmRadioLocar;
}

class TfrmRadioLocar : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmRadioLocar(QWidget* parent = nullptr);
    ~TfrmRadioLocar() override;

    // The key of the rental last created in this run, across openings of the window; 0 before.
    static int id_locacao() { return idLocacao_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormCreate();
    void edtMatriculaChange();
    void edtRadioChange();
    void edtvalorpagamentoChange();
    void edtvalorpagamentoExit();
    void LimparClick();
    void Button1Click();
    void btnLocarClick();
    void atualizaNovoSaldo(const QString& pagamento);

    std::unique_ptr<Ui::TfrmRadioLocar> ui;
    static inline int idLocacao_ = 0;
};
