#pragma once
// Street search by the beginning of the address, at every keystroke.
#include <QDialog>
#include <memory>

class QModelIndex;

namespace Ui {
class TfrmConsultaLogradouro;
}

class TfrmConsultaLogradouro : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmConsultaLogradouro(QWidget* parent = nullptr);
    ~TfrmConsultaLogradouro() override;

  private:
    void edtConsultaChange();
    void grdConsultaDblClick(const QModelIndex& index);

    std::unique_ptr<Ui::TfrmConsultaLogradouro> ui;
};
