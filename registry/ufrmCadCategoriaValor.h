#pragma once
// The fare categories of the routes: a day fare and a night fare that every route of the category
// costs. A row picked in the list is changed or removed ("N&ova" starts a new one); below, the
// fares of that category, or of all, raised by a percentage: previewed first, then applied at once
// from today or an earlier day, or kept for a later day and listed until a seat applies it then.
#include <QDialog>
#include <memory>

namespace Ui {
class TfrmCadCategoriaValor;
}

class TfrmCadCategoriaValor : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmCadCategoriaValor(QWidget* parent = nullptr);
    ~TfrmCadCategoriaValor() override;

  private:
    void grdCategoriasRowChanged(int row);
    void btnGravarClick();
    void btnNovoClick();
    void btnExcluirClick();
    void btnPreviaClick();
    void btnAplicarClick();
    void btnCancelarAgendadoClick();
    void showScheduled();
    void showList(int categoria);
    QVariant raisedCategory() const;  // the category picked, none for all

    std::unique_ptr<Ui::TfrmCadCategoriaValor> ui;
};
