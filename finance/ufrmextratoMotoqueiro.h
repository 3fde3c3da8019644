#pragma once
// A courier's statement of a period: the orders he served ("Corridas") or the movements of his
// daily fees ("Diarias"), shown in the grid or printed.
#include <QDialog>
#include <memory>

class CommandDataSet;
class DataSetModel;

namespace Ui {
class TfrmextratoMotoqueiro;
}

class TfrmextratoMotoqueiro : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmextratoMotoqueiro(QWidget* parent = nullptr);
    ~TfrmextratoMotoqueiro() override;

    DataSetModel* dsatendimento = nullptr;
    DataSetModel* dsExtratodiaria = nullptr;

  private:
    enum class Purpose { Show, Print };

    void FormCreate();
    void btnConsultaClick();
    void btnImprimirClick();
    void loadStatement(Purpose purpose);
    static QString courierTitle(int matricula);

    std::unique_ptr<Ui::TfrmextratoMotoqueiro> ui;
};
