#pragma once
// The couriers of a chosen shift who are not working.
#include <QDialog>
#include <memory>

namespace Ui {
class TfrmMotoqueiroAusente;
}

class TfrmMotoqueiroAusente : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmMotoqueiroAusente(QWidget* parent = nullptr);
    ~TfrmMotoqueiroAusente() override;

  private:
    void btnConsultaClick();

    std::unique_ptr<Ui::TfrmMotoqueiroAusente> ui;
};
