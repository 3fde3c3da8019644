#pragma once
// The streets the pick lists offer: kind, name, neighbourhood, city (its state comes with it) and
// postal code, with the street's old names beneath. A row picked in the list is changed; "N&ovo"
// starts a new street. A street goes only while no customer, order or courier names it.
#include <QDialog>
#include <QVariant>
#include <memory>

namespace Ui {
class TfrmCadLogradouro;
}

class TfrmCadLogradouro : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmCadLogradouro(QWidget* parent = nullptr);
    ~TfrmCadLogradouro() override;

  private:
    void FormCreate();
    void grdLogradourosRowChanged(int row);
    void cbbCidadeChange();
    void edtLocalizaChange();
    void btnGravarClick();
    void btnNovoClick();
    void btnExcluirClick();
    void grdAntigasRowChanged(int row);
    void btnGravarAntigaClick();
    void btnLimparAntigaClick();
    void btnExcluirAntigaClick();

    void showList(int logradouro);  // the list read again, that street's row current (none for 0)
    void showOldNames();            // the old names of the street in the boxes
    void clearStreetBoxes();
    void clearOldNameBoxes();
    int chosenStreet() const;  // 0 while the boxes hold a street not yet recorded

    std::unique_ptr<Ui::TfrmCadLogradouro> ui;
    QVariant antiga_;  // the old name picked in its list; null for a new one
};
