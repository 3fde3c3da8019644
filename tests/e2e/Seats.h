#pragma once
// Seats as separate processes (the mototaxi-seat program) on one database file, what they
// reported, and the checks that the database agrees with them and with itself.
#include <QDateTime>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QStringList>
#include <memory>

#include "db/DemoData.h"
#include "db/EmbeddedServer.h"
#include "tests/e2e/Checks.h"

namespace seats {

// The seat program and the administration tool beside the tests in the build tree.
QString seatProgram();
QString adminProgram();

// The moment the seats and the operators of these tests work at, and the end of the company's
// history: the same on every run, whatever the day or hour.
QDateTime companyNow();

// A small demonstration company in the temporary database, its history ending at companyNow().
db::DemoOptions smallCompany(int orders = 800);
void seedSmallCompany(db::EmbeddedServer& server, int orders = 800);

struct Rent {
    int id, radio, courier;
    qint64 paidCents;
};
struct Return {
    int id, courier;
    qint64 paidCents;
};

// What one seat said on its standard output (whole lines only).
struct SeatLog {
    bool ready = false;
    bool done = false;
    QString fatal;
    int operations = 0;  // as the seat counted them at its end
    int attempts = 0;    // operations that got as far as their outcome line
    QStringList orders;     // order remarks
    QStringList customers;  // telephones
    QVector<Rent> rents;
    QVector<Return> returns;
    QHash<int, QVector<qint64>> receipts;  // courier -> amounts in cents
    QStringList errors;                    // texts of error and warning boxes
    int successes() const;
};
SeatLog parseSeatLog(const QByteArray& out);

// Starts one seat writing what it says into outFile (a file, so that no seat ever waits for
// its reader); its clock stands at companyNow().
std::unique_ptr<QProcess> startSeat(const QString& ini, quint64 seed, double seconds, const QString& outFile);
SeatLog readSeatLog(const QString& outFile);

// Error texts the windows legitimately show when seats compete for radios and numbers.
bool isExpectedRefusal(const QString& text);

}  // namespace seats
