#pragma once
// The telephone categories a customer's number is filed under ("RESIDENCIAL", ...). A row picked
// in the list is changed; "N&ova" starts a new category.
#include <QDialog>
#include <memory>

namespace Ui {
class TfrmCadCategoriaTelefone;
}

class TfrmCadCategoriaTelefone : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmCadCategoriaTelefone(QWidget* parent = nullptr);
    ~TfrmCadCategoriaTelefone() override;

  private:
    void grdCategoriasRowChanged(int row);
    void btnGravarClick();
    void btnNovoClick();
    void showList(int categoria);

    std::unique_ptr<Ui::TfrmCadCategoriaTelefone> ui;
};
