#pragma once
// The orders of one calendar day, of its day shift or of the night shift that ends on it.
#include <QDialog>
#include <memory>

struct ReportProjectInfo;

namespace Ui {
class TfrmconsultaPedido;
}

class TfrmconsultaPedido : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmconsultaPedido(QWidget* parent = nullptr);
    ~TfrmconsultaPedido() override;

    // The report project that prints the listed orders, reading cdsConsultapedido.
    static ReportProjectInfo reportProject();
    static constexpr const char* kReportName = "rptConsultaPedido";

  private:
    void FormCreate();
    void FormDestroy();
    void btnConsultaClick();
    void btnImprimirClick();
    void btnCancelaClick();

    std::unique_ptr<Ui::TfrmconsultaPedido> ui;
};
