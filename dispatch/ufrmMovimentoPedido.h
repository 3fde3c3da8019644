#pragma once
// The order movement list: the latest 100 orders, filtered in memory, and the door to the
// update dialog of one order.
#include <QDialog>
#include <memory>

class DataSetModel;
class QKeyEvent;
class QModelIndex;

namespace Ui {
class TfrmMovimentoPedido;
}

class TfrmMovimentoPedido : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmMovimentoPedido(QWidget* parent = nullptr);
    ~TfrmMovimentoPedido() override;

    // The columns offered by the filter box: the list's text columns, in the list's order.
    static const QStringList& filterColumns();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FormCreate();
    void FormShow();
    void ac_AtualizaExecute();
    void ac_ConsultaExecute();
    void ac_SairExecute();
    void ac_CancelaExecute();
    void ac_HistoricoExecute();  // level 3: the history of the order on the current row
    void btnFiltraClick();
    void lbldesativafiltro1Click();
    bool FormKeyPress(QWidget* receiver, QKeyEvent* key);  // sees the keys before the controls
    void grdDblClick(const QModelIndex& index);
    void reopenList();

    std::unique_ptr<Ui::TfrmMovimentoPedido> ui;
    DataSetModel* movimento_ = nullptr;
    DataSetModel* consulta_ = nullptr;
};
