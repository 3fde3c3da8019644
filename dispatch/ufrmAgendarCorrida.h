#pragma once
// "A&gendar Corrida": a ride booked for a date and time, once or repeated (every day, on weekdays
// or on chosen days, until a date). The caller is found by the telephone as in the main window;
// street, destination and route come from the same pick lists, the fare from today's fare table
// for the ride's shift or as typed. From the agenda it changes one waiting ride instead.
#include <QDateTime>
#include <QDialog>
#include <QVariant>
#include <memory>

#include "db/BookingDays.h"

class DataSet;
class FreeQuery;
class QLineEdit;
namespace ui {
class TypeAhead;
}
namespace Ui {
class TfrmAgendarCorrida;
}

class TfrmAgendarCorrida : public QDialog {
    Q_OBJECT
  public:
    // ride: a listing on the ride to be changed (its repetition is not); none for a new booking.
    explicit TfrmAgendarCorrida(QWidget* parent = nullptr, const DataSet* ride = nullptr);
    ~TfrmAgendarCorrida() override;

    void btnAgendarClick();
    QDateTime rideMoment() const;
    db::Repetition repetition() const;
    int chosenDays() const;  // the weekday boxes as db::weekdayBit bits

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void editRide(const DataSet& rides);
    void edtTelefoneChange();
    void edtSolicitanteExit();
    void edtLogradouroExit();
    void edtDestinoExit();
    void edtTrajetoExit();
    void cbbRepeticaoChange();
    void startAnother();  // the boxes emptied for the next booking
    void resolve(ui::TypeAhead* list, const QString& key, QLineEdit* keyHolder);

    std::unique_ptr<Ui::TfrmAgendarCorrida> ui;
    FreeQuery* QryConsultaCliente = nullptr;
    FreeQuery* QryMotoqueiroTrabalhando = nullptr;
    QString registered_;  // the number the caller is registered under; empty: not found
    struct Caller {
        QString idLogradouro, logradouro, numero, complemento, antiga, bairro;
    } caller_;
    QVariant ride_;  // the ride changed; null for a new booking
    ui::TypeAhead* streets_ = nullptr;
    ui::TypeAhead* destinations_ = nullptr;
    ui::TypeAhead* routes_ = nullptr;
};
