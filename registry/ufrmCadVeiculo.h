#pragma once
// The vehicle lists the courier registry picks from: models, colours, conditions and the state of
// the papers. "&Lista" chooses the list; a row picked in it is changed or removed; "N&ovo" starts
// a new row of that list.
#include <QDialog>
#include <memory>

class CommandDataSet;
class DataSetModel;

namespace Ui {
class TfrmCadVeiculo;
}

class TfrmCadVeiculo : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmCadVeiculo(QWidget* parent = nullptr);
    ~TfrmCadVeiculo() override;

  private:
    void cbbListaChanged();
    void grdItensRowChanged(int row);
    void btnGravarClick();
    void btnNovoClick();
    void btnExcluirClick();
    void showList(int item);
    CommandDataSet& rows() const;
    QString lista() const;

    std::unique_ptr<Ui::TfrmCadVeiculo> ui;
    DataSetModel* model_ = nullptr;
};
