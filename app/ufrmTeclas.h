#pragma once
// The keys of the switchboard (F1 in the main window): what each one does while taking a call.
#include <QDialog>
#include <QVector>
#include <memory>

namespace Ui {
class TfrmTeclas;
}

struct CallKey {
    QString keys;
    QString does;
};
// Every key the help window lists, in its order; the operator's guide (docs/operador.md) says the same.
const QVector<CallKey>& callKeys();

class TfrmTeclas : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmTeclas(QWidget* parent = nullptr);
    ~TfrmTeclas() override;

  private:
    std::unique_ptr<Ui::TfrmTeclas> ui;
};
