#pragma once
// The routes of the fare table: a route goes from one neighbourhood to another and is named
// "ORIGEM/DESTINO", as the order panel builds it; its fares are its fare category's. A row picked
// in the list is changed, or removed while no order names it; "&Novo" starts a new route.
#include <QDialog>
#include <memory>

namespace Ui {
class TfrmCadTrajeto;
}

class TfrmCadTrajeto : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmCadTrajeto(QWidget* parent = nullptr);
    ~TfrmCadTrajeto() override;

  private:
    void grdTrajetosRowChanged(int row);
    void btnGravarClick();
    void btnNovoClick();
    void btnExcluirClick();
    void reloadOrderPanelRoutes();
    void showName();
    void showList(int trajeto);

    std::unique_ptr<Ui::TfrmCadTrajeto> ui;
};
