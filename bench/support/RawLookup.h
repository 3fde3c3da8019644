#pragma once
// The caller lookup of a keystroke done with sqlite3 alone, the yardstick of the program's own:
// the customer view by telephone and, when a customer is found, his five newest orders, every
// column of every row read.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct sqlite3;
struct sqlite3_stmt;

namespace bench {

class RawLookup {
  public:
    explicit RawLookup(const QString& database);  // exits when the file cannot be read
    ~RawLookup();
    RawLookup(const RawLookup&) = delete;
    RawLookup& operator=(const RawLookup&) = delete;

    qint64 keystroke(const QByteArray& telephone);     // nanoseconds
    qint64 customerOnly(const QByteArray& telephone);  // the customer view alone, nanoseconds
    qint64 sink = 0;                                   // keeps the reads from being optimised away

  private:
    int readAll(sqlite3_stmt* st);
    sqlite3* db_ = nullptr;
    sqlite3_stmt* customer_ = nullptr;
    sqlite3_stmt* orders_ = nullptr;
};

// Callers as a switchboard hears them: any customer, or a regular caller (as often as he has
// called before); with unregistered when true, now and then a number nobody registered.
QStringList sampleTelephones(const QString& database, int count, bool unregistered);

// Telephones of the customer with the most orders and of one with `few` orders (or the
// nearest count above it), with their counts.
struct CallerPair {
    QString heavy, light;
    qint64 heavyOrders = 0, lightOrders = 0;
};
CallerPair heavyAndLightCallers(const QString& database, int few);

}  // namespace bench
