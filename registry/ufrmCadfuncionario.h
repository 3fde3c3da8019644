/*
 * Declares a dialog that sends its boxes on OK and stays open afterwards.
 */
#pragma once
// Registers an employee through the server's procedure.
#include <QDialog>
#include <memory>

namespace Ui {
class TfrmCadfuncionario;
}

class TfrmCadfuncionario : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmCadfuncionario(QWidget* parent = nullptr);
    // Defined in the .cpp, where the Ui class is complete, as unique_ptr needs for deletion.
    ~TfrmCadfuncionario() override;

  private:
    void btnOKClick();

    std::unique_ptr<Ui::TfrmCadfuncionario> ui;
};
