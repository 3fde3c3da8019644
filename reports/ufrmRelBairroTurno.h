#pragma once
// Calls per neighbourhood in the day or the night shifts of a period, and their print.
#include <QDialog>
#include <memory>

class CommandDataSet;
class DataSetModel;

namespace Ui {
class TfrmRelBairroTurno;
}

class TfrmRelBairroTurno : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmRelBairroTurno(QWidget* parent = nullptr);
    ~TfrmRelBairroTurno() override;

    DataSetModel* dsRelBairroTurno = nullptr;

  private:
    void FormCreate();
    void btnOkClick();
    void btnImprimirClick();

    std::unique_ptr<Ui::TfrmRelBairroTurno> ui;
    CommandDataSet* cdsRelBairroTurno = nullptr;
};
