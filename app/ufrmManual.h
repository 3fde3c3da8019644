#pragma once
// "Manual do operador" (menu Ajuda): the operator's guide, read from the copy the program ships.
#include <QDialog>
#include <QStringList>
#include <memory>

namespace Ui {
class TfrmManual;
}

// Where the guide is looked for, in order: beside the executable, then the installed package's folder.
QStringList operatorManualPlaces();

class TfrmManual : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmManual(QWidget* parent = nullptr);
    ~TfrmManual() override;

  private:
    std::unique_ptr<Ui::TfrmManual> ui;
};
