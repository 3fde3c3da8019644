/*
 * Declares a dialog that keeps its widgets private behind accessors and borrows its dataset from a
 * data module.
 */
#pragma once
// The orders of a period: listed with their number, or printed.
#include <QDialog>
#include <memory>

class CommandDataSet;
class DataSetModel;
class QDateEdit;
class QLabel;
class QTableView;

namespace Ui {
class TfrmConsultaPedidoData;
}

class TfrmConsultaPedidoData : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmConsultaPedidoData(QWidget* parent = nullptr);
    ~TfrmConsultaPedidoData() override;

    QDateEdit* dtpInicial() const;
    QDateEdit* dtpFinal() const;
    QLabel* lbltotal() const;
    QTableView* grdConsulta1() const;
    // Created in the constructor as a child of the window, which deletes it.
    DataSetModel* dspedidodata = nullptr;

  private:
    void FormCreate();
    void btnConsultaClick();
    void btnImprimirClick();
    void loadPeriod();

    std::unique_ptr<Ui::TfrmConsultaPedidoData> ui;
    // Borrowed from TDMBUSCA in the constructor; the window must not delete it.
    CommandDataSet* cdspedidodata = nullptr;
};
