#pragma once
// The day and night partners of the radios: searched by either partner, recorded per radio.
#include <QDialog>
#include <memory>

class DataSetModel;
class FreeQuery;

namespace Ui {
class TfrmParceirosRadio;
}

class TfrmParceirosRadio : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmParceirosRadio(QWidget* parent = nullptr);
    ~TfrmParceirosRadio() override;

    FreeQuery* QryparceiroRadio = nullptr;

  private:
    void ConsultaExecute();
    void AtualizaExecute();
    void edtPdiaChange();
    void edtPNoiteChange();
    void Button1Click();

    std::unique_ptr<Ui::TfrmParceirosRadio> ui;
    DataSetModel* consulta_ = nullptr;
    DataSetModel* lista_ = nullptr;
};
