#pragma once
// The cities streets and customers are in, each with its state. A row picked in the list is
// changed (its streets follow); "N&ova" starts a new city.
#include <QDialog>
#include <memory>

namespace Ui {
class TfrmCadCidade;
}

class TfrmCadCidade : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmCadCidade(QWidget* parent = nullptr);
    ~TfrmCadCidade() override;

  private:
    void grdCidadesRowChanged(int row);
    void btnGravarClick();
    void btnNovoClick();
    void showList(int cidade);

    std::unique_ptr<Ui::TfrmCadCidade> ui;
};
