#pragma once
// The courier list: the couriers at work, held by the courier data module, filtered in memory
// by any text column.
#include <QDialog>
#include <memory>

namespace Ui {
class TfrmMotoqueiro;
}

class TfrmMotoqueiro : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmMotoqueiro(QWidget* parent = nullptr);
    ~TfrmMotoqueiro() override;

    // The columns offered by the criterion box: the list's text columns, in its order.
    static const QStringList& filterColumns();

  private:
    void FormCreate();
    void btnFiltraClick();
    void lbldesativafiltro1Click();
    void ac_CadastroExecute();
    void ac_cNomeExecute();

    std::unique_ptr<Ui::TfrmMotoqueiro> ui;
};
