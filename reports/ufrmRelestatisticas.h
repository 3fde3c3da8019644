#pragma once
// Order statistics: one of eleven summaries of a period, computed by the server.
#include <QDialog>
#include <QVector>
#include <memory>

class CommandDataSet;
class DataSetModel;
class QButtonGroup;
class QRadioButton;

namespace Ui {
class TfrmRelestatisticas;
}

class TfrmRelestatisticas : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmRelestatisticas(QWidget* parent = nullptr);
    ~TfrmRelestatisticas() override;

    // The grid's data source, switched to the summary last run.
    DataSetModel* dsConsulta = nullptr;
    // The radio group's chosen item (0 "Dia" ... 4 "Todos"), -1 when none is.
    int rgroupItemIndex() const;

  private:
    struct Summary {
        QRadioButton* button;
        CommandDataSet* dataSet;
    };

    void FormCreate();
    void rgroupClick();
    void btnConsultaClick();

    std::unique_ptr<Ui::TfrmRelestatisticas> ui;
    QButtonGroup* rgroupItems = nullptr;
    QVector<Summary> summaries_;
};
