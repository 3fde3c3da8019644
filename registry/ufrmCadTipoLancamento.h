#pragma once
// The kinds of cash entry the cash book and the couriers' accounts are booked under, each revenue
// or expense. A row picked in the list is changed or removed; "N&ovo" starts a new kind.
#include <QDialog>
#include <memory>

namespace Ui {
class TfrmCadTipoLancamento;
}

class TfrmCadTipoLancamento : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmCadTipoLancamento(QWidget* parent = nullptr);
    ~TfrmCadTipoLancamento() override;

  private:
    void grdTiposRowChanged(int row);
    void btnGravarClick();
    void btnNovoClick();
    void btnExcluirClick();
    void showList(int tipo);

    std::unique_ptr<Ui::TfrmCadTipoLancamento> ui;
};
