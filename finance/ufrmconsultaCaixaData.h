#pragma once
// The cash report of a chosen day; the window stays open for further days.
#include <QDialog>
#include <memory>

namespace Ui {
class TfrmconsultaCaixaData;
}

class TfrmconsultaCaixaData : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmconsultaCaixaData(QWidget* parent = nullptr);
    ~TfrmconsultaCaixaData() override;

  private:
    void FormCreate();
    void btnConsultaClick();

    std::unique_ptr<Ui::TfrmconsultaCaixaData> ui;
};
