#pragma once
// "&Agenda": the rides booked for a day or its week, each with its state (waiting, dispatched,
// missed, cancelled). A waiting ride can be changed or cancelled; the day's list is printed.
#include <QDialog>
#include <memory>

struct ReportProjectInfo;
namespace Ui {
class TfrmAgenda;
}

class TfrmAgenda : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmAgenda(QWidget* parent = nullptr);
    ~TfrmAgenda() override;

    void btnConsultaClick();
    void btnAlterarClick();
    void btnCancelarClick();
    void btnImprimirClick();
    static ReportProjectInfo reportProject();

  private:
    bool onWaitingRide();  // the listing on the chosen row, which still waits

    std::unique_ptr<Ui::TfrmAgenda> ui;
};
