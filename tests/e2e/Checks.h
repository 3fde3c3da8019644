#pragma once
// The checks that a database agrees with what the seats reported and with itself, on the
// embedded file or on a server: they read with statements in the program's own dialect.
#include <QSet>
#include <QStringList>
#include <functional>

#include "db/ResultSet.h"

class Connection;

namespace db {
class EmbeddedServer;
}

namespace seats {

struct SeatLog;

// Where the checks read: the embedded file directly, or a server through the data layer.
class Reader {
  public:
    Reader(db::EmbeddedServer& file);  // NOLINT: the embedded file as it stands
    Reader(Connection& server);        // NOLINT
    db::ResultSet sql(const QString& text, const QVector<QVariant>& values = {}) const {
        return run_(text, values);
    }
    QVariant scalar(const QString& text, const QVector<QVariant>& values = {}) const;
    qint64 count(const QString& text, const QVector<QVariant>& values = {}) const {
        return scalar(text, values).toLongLong();
    }
    bool embedded() const { return embedded_; }

  private:
    std::function<db::ResultSet(const QString&, const QVector<QVariant>&)> run_;
    bool embedded_;
};

// Where the bookings stood before the seats began.
struct Baseline {
    qint64 rental = 0, movement = 0, cash = 0, customers = 0;
    QSet<int> openRentals;
};
Baseline baseline(const Reader& db);

// Each check returns its findings; empty when everything holds.
// The embedded file's own integrity and foreign keys (a server keeps its keys itself).
QStringList integrity(const Reader& db);
// At most one open rental per radio and per courier, and rentals of one radio (of one
// courier) one after the other: each returned before the next began.
QStringList rentalsOneAtATime(const Reader& db);
// Every rental, return and separate receipt since the baseline has exactly its movements and
// cash entries, with the amounts the rules give; nothing booked without its rental.
QStringList bookingsComplete(const Reader& db, const Baseline& before);
// PRC_SALDO_MOTOQUEIRO of every courier equals his credits minus his debits.
QStringList balancesAgree(const Reader& db);
// Every success a seat reported is in the database. exact: also nothing more than reported
// (seats that ended normally); otherwise at most one unreported operation per seat (killed).
QStringList successesStored(const Reader& db, const QVector<SeatLog>& logs, const Baseline& before,
                            bool exact);

}  // namespace seats
