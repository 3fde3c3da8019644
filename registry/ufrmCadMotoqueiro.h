#pragma once
// The courier registry: a courier joins under the next free registration number or a typed one,
// his registry is changed, and he leaves (he drops out of the lists of couriers at work and
// keeps his history) or, gone, is readmitted. The number typed and left looks him up; an unknown number starts a new one.
#include <QDialog>
#include <memory>

class QComboBox;
class DataSet;

namespace Ui {
class TfrmCadMotoqueiro;
}

class TfrmCadMotoqueiro : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmCadMotoqueiro(QWidget* parent = nullptr);
    ~TfrmCadMotoqueiro() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // What the boxes hold: nothing looked up yet, a courier to join, or a registered courier.
    enum class Estado { Indefinido, Novo, Cadastrado };

    void FormCreate();
    void edtMatriculaExit();
    void btnNovoClick();
    void btnGravarClick();
    void btnSaidaClick();
    void btnReadmitirClick();
    void btnLimparClick();
    void btnCategoriasClick();

    void fillCategories();
    void clearCourierBoxes();
    // The courier of that number into the boxes, or the boxes emptied for a new one.
    void lookUp(int matricula);
    void showCourier(const DataSet& courier);
    void startNew(int matricula);
    void startNewWithNextNumber();
    void checkRequired();
    void refreshCourierLists();

    std::unique_ptr<Ui::TfrmCadMotoqueiro> ui;
    Estado estado_ = Estado::Indefinido;
    QString matriculaLida_;  // the number the boxes hold, as typed
    bool trabalhando_ = false;
    QString saidaLida_;  // his day of leaving, dd/mm/aaaa; empty while he works
};
