#pragma once
// One operator seat driven by a program instead of a person: the real windows, filled and
// clicked at random, every box and every finished operation written to stdout as one line.
//
// Lines:  READY <seed>
//         BOX <E|W|I|Q> <text>              every message box, line breaks as \n
//         OK ORDER <key>                    key is the order's remark (OBS): SEAT<seed>-<n>
//         OK CUSTOMER <telephone>
//         OK RENT <id_locacao> <radio> <courier> <paid>
//         OK RETURN <id_locacao> <courier> <paid>
//         OK RECEIPT <courier> <amount>
//         NO <operation>                    refused or failed; the BOX lines say why
//         DONE <operations> <succeeded>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <random>

#include "ui/Messages.h"
#include "ui/ShowModalForm.h"

class TfrmPrincipal;

namespace seat {

void emitLine(const QString& line);

// Every box is written out; every question is answered Yes, as a hurried operator does.
class LoggedBoxes : public ui::MessageBoxes {
  public:
    LoggedBoxes();
    ~LoggedBoxes() override;
    void information(const QString& text, const QString& title) override;
    void warning(const QString& text, const QString& title) override;
    void error(const QString& text, const QString& title) override;
    bool question(const QString& text, const QString& title, ui::QuestionIcon icon) override;

    // What was said since the last reset.
    bool saidError() const { return errors_ > 0; }
    bool saidInformation(const QString& text) const { return informations_.contains(text); }
    void reset();

  private:
    void put(char kind, const QString& text);
    int errors_ = 0;
    QStringList informations_;
};

// The login is accepted as it stands (the seat's operator is set directly); any other window
// opened modally is closed at once.
class AcceptingLogin : public ui::ModalRunner {
  public:
    AcceptingLogin();
    ~AcceptingLogin() override;
    int run(QDialog& window) override;
};

struct Street {
    int id;
    QString name;
};
struct Place {
    int id;
    QString name;
    QString uf;
};
struct Route {
    int id;
    QString name;
    QString fare;
};

class Seat {
  public:
    Seat(quint64 seed, LoggedBoxes& boxes);
    ~Seat();
    // Reads the working lists the seat picks from, logs in through the main window.
    void start(const QString& userName);
    // One operation chosen at random; true when it reported success.
    bool step();
    int operations() const { return operations_; }
    int succeeded() const { return succeeded_; }

  private:
    bool registerOrder();
    bool registerCustomer();
    bool rentRadio();
    bool returnRadio();
    bool bookReceipt();

    int pick(int size);
    template <typename T>
    const T& any(const QVector<T>& items) {
        return items[pick(int(items.size()))];
    }
    QString newTelephone();
    QString personName();
    QStringList couriersHoldingRadios();

    quint64 seed_;
    std::mt19937_64 rng_;
    LoggedBoxes& boxes_;
    std::unique_ptr<TfrmPrincipal> main_;
    QVector<QString> telephones_;
    QVector<Street> streets_;
    QVector<Place> neighbourhoods_;
    QVector<Place> cities_;
    QVector<Place> categories_;
    QVector<Route> routes_;
    QVector<int> couriers_;
    QVector<int> radios_;
    int operations_ = 0;
    int succeeded_ = 0;
};

}  // namespace seat
