#pragma once
// The customer receipt: the customer's data from the telephone, the amount written out in words,
// and a filled receipt document opened for printing.
#include <QDialog>
#include <memory>

#include "finance/ReceiptDocument.h"

class FreeQuery;

namespace Ui {
class TfrmRecibo;
}

class TfrmRecibo : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmRecibo(QWidget* parent = nullptr);
    ~TfrmRecibo() override;

    FreeQuery* QryCliente = nullptr;

    // The receipt as the boxes hold it now, its figure and words read afresh from "Valor": a
    // text that is no amount raises the platform's conversion error.
    ReceiptValues receiptValues() const;
    // The file of the last receipt issued here, empty before the first.
    const QString& lastReceipt() const { return lastReceipt_; }

  private:
    void FormCreate();
    void edtTelefoneChange();
    bool lookUpCustomer(const QString& number);  // QryCliente opened on that number; false: nobody
    void edtValorChange();
    void btnReciboClick();
    void btnSairClick();

    std::unique_ptr<Ui::TfrmRecibo> ui;
    QString lastReceipt_;
    bool amountRefused_ = false;  // "Valor" holds a text already refused
};
