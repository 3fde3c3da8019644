#pragma once
// Registers a neighbourhood and its stand through the server's procedure.
#include <QDialog>
#include <memory>

namespace Ui {
class TfrmCadBairro;
}

class TfrmCadBairro : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmCadBairro(QWidget* parent = nullptr);
    ~TfrmCadBairro() override;

  private:
    void btnCadastraClick();
    void btnCancelaClick();

    std::unique_ptr<Ui::TfrmCadBairro> ui;
};
