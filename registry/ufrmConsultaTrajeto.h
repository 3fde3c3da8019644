#pragma once
// The route fare table: routes found from the fifth typed character, and the printed table of
// the earlier routes with their own fares.
#include <QDialog>
#include <memory>

namespace Ui {
class TfrmConsultaTrajeto;
}

class TfrmConsultaTrajeto : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmConsultaTrajeto(QWidget* parent = nullptr);
    ~TfrmConsultaTrajeto() override;

  private:
    void edtTrajetoChange();
    void btnConsultaClick();
    void btnImprimirClick();
    void FormDestroy();
    bool searchPrintedTable();

    std::unique_ptr<Ui::TfrmConsultaTrajeto> ui;
};
