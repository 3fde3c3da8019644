#pragma once
// The customer list: every customer fetched once and filtered in memory by any text column;
// a double click hands the customer's telephone to the call area.
#include <QColor>
#include <QDialog>
#include <memory>

class DataSetModel;
class QModelIndex;

namespace Ui {
class TfrmCliente;
}

class TfrmCliente : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmCliente(QWidget* parent = nullptr);
    ~TfrmCliente() override;

    // The columns offered by the criterion box: the customer list's text columns, in its order.
    static const QStringList& filterColumns();

  private:
    void FormCreate();
    void btnFiltraClick();
    void lbldesativafiltro1Click();
    QColor DBGrid1DrawColumnCell(int row) const;  // the row's shade, invalid for the default look
    void DBGrid1DblClick(const QModelIndex& index);
    void ac_CadastroExecute();
    void ac_cNomeExecute();

    std::unique_ptr<Ui::TfrmCliente> ui;
    DataSetModel* model_ = nullptr;
};
