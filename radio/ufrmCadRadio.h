#pragma once
// The radio registry: a radio added with its number and serial, its serial and model corrected,
// its status changed by hand, a radio retired. The number typed and left looks the radio up in the list below; a number not
// there is a radio to add. A radio on rent keeps its status until it comes back and cannot be
// retired.
#include <QDialog>
#include <memory>

#include "radio/RadioRegistry.h"

namespace Ui {
class TfrmCadRadio;
}

class TfrmCadRadio : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmCadRadio(QWidget* parent = nullptr);
    ~TfrmCadRadio() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormCreate();
    void edtRadioExit();
    void grdRadiosRowChanged(int row);
    void btnIncluirClick();
    void btnSerialClick();
    void btnStatusClick();
    void btnBaixarClick();
    void btnLimparClick();

    // The list read again and the radio of that number shown (0: none).
    void showList(int radio);
    // The list read again, the radio of that number its current row, the boxes as they are.
    void refreshList(int radio);
    // The radio of the number typed, as the list shows it; false when the list has none.
    bool listed(radioregistry::ListedRadio* out);
    void showRadio();
    int typedRadio() const;

    std::unique_ptr<Ui::TfrmCadRadio> ui;
    QString radioLido_;  // the number the boxes show, as typed
};
