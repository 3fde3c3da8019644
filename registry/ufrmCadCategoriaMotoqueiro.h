#pragma once
// The courier categories: the name the rental window shows, the price of one rental and the step
// by which a courier's debit limit grows after a rental paid in full. A row picked in the list is
// changed; "N&ova" starts a new category.
#include <QDialog>
#include <memory>

namespace Ui {
class TfrmCadCategoriaMotoqueiro;
}

class TfrmCadCategoriaMotoqueiro : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmCadCategoriaMotoqueiro(QWidget* parent = nullptr);
    ~TfrmCadCategoriaMotoqueiro() override;

  private:
    void grdCategoriasRowChanged(int row);
    void btnGravarClick();
    void btnNovoClick();
    void showList(int categoria);

    std::unique_ptr<Ui::TfrmCadCategoriaMotoqueiro> ui;
};
