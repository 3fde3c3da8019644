#pragma once
// The caller of a complete number read off the window's thread, for a seat on a server: a round
// trip there can be felt, and the operator keeps typing while it is under way. The reads are the
// window's own (telephone::findCustomer, then the last orders); the answer names the number it
// was asked for, and the window takes it only while its box still holds that number.
#include <QObject>
#include <QString>
#include <QThread>

#include "db/ResultSet.h"

class CommandDataSet;
class FreeQuery;

namespace dispatch {

struct CallerAnswer {
    QString asked;       // the number as the box held it
    QString registered;  // the number the caller is registered under; empty: nobody is
    db::ResultSet customer;
    db::ResultSet orders;  // his last orders; empty when nobody is registered
    QString error;         // the text the operator is told when the reading failed
};

// The caller of number and his last orders, read on these datasets (the orders' first parameter
// takes the registered number) in one round trip where the engine can. Errors are thrown, as
// the datasets throw them.
CallerAnswer readCaller(FreeQuery& customer, CommandDataSet& orders, const QString& number);

// Whether the seat settingsFile sets up looks its callers up off the window's thread: on a
// server, not on the embedded file (its read is far inside a frame) nor when the file cannot be
// read (the connection tells why).
bool looksUpOffThread(const QString& settingsFile);

class CallerLookup : public QObject {
    Q_OBJECT
  public:
    // Reads on a connection of its own to the database settingsFile names, with the statement and
    // parameters of orders (the window's last-orders dataset).
    CallerLookup(const QString& settingsFile, const CommandDataSet& orders, QObject* parent = nullptr);
    ~CallerLookup() override;

    // A number asked while another is being read waits for it; a newer one asked meanwhile
    // takes its place, so only the newest is read next.
    void ask(const QString& number);

    // For tests: each answer, once read, waits until let through, so that what the window does
    // while a lookup is under way can be seen without timing anything.
    void holdAnswers();
    void waitUntilHeld();  // until an answer read is waiting
    void letThrough(int answers = 1);

  signals:
    void answered(const dispatch::CallerAnswer& answer);  // on the thread this object lives in

  private:
    class Reader;
    QThread thread_;
    Reader* reader_ = nullptr;
};

}  // namespace dispatch
