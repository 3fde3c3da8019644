#pragma once
// Old street names: the streets whose old or current name begins with the typed text.
#include <QDialog>
#include <memory>

namespace Ui {
class TfrmConsultaRuasAntigas;
}

class TfrmConsultaRuasAntigas : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmConsultaRuasAntigas(QWidget* parent = nullptr);
    ~TfrmConsultaRuasAntigas() override;

  private:
    void edtAntigaChange();

    std::unique_ptr<Ui::TfrmConsultaRuasAntigas> ui;
};
