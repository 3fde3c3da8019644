#pragma once
// The generator of the demonstration company: one object that makes it part by part, each part in
// its own file (DemoStreets, DemoCouriers, DemoCustomers, DemoCash).
#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>
#include <string>
#include <string_view>
#include <vector>

#include "db/DemoCity.h"
#include "db/DemoData.h"
#include "db/DemoSupport.h"

namespace db::demo {

inline QString s(const char* utf8) {
    return QString::fromUtf8(utf8);
}
inline double amount(qint64 cents) {
    return double(cents) / 100.0;
}

inline QString digits(Rng& rng, int n) {
    QString out;
    for (int i = 0; i < n; ++i) out += QChar(u'0' + rng.below(10));
    return out;
}

inline QString formatCep(int prefix, int suffix) {
    return QString::asprintf("%05d-%03d", prefix, suffix);
}

inline QString cpf(Rng& rng) {
    int d[11];
    for (int i = 0; i < 9; ++i) d[i] = rng.below(10);
    for (int k = 9; k <= 10; ++k) {
        int sum = 0;
        for (int i = 0; i < k; ++i) sum += d[i] * (k + 1 - i);
        const int r = sum * 10 % 11;
        d[k] = r == 10 ? 0 : r;
    }
    return QString::asprintf("%d%d%d.%d%d%d.%d%d%d-%d%d", d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7],
                             d[8], d[9], d[10]);
}

inline QString phoneText(int number) {
    return QString::asprintf("(71) %04d-%04d", number / 10000, number % 10000);
}

inline QString asciiLower(const QString& text) {
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.unicode() >= 128) continue;
        if (c.isLetterOrNumber())
            out += c.toLower();
        else if (c == u' ')
            out += u'.';
    }
    return out;
}

struct Street {
    QString kind, name;
    int bairro;  // index into kNeighbourhoods
    QString cep;
};

struct Customer {
    int telefone;
    QString nome;
    int street;
    QString numero, complemento, antiga;
    int category;
    qint64 user;
    QString since;
    QVariant reference;
};

struct Courier {
    int matricula;
    QString nome;
    int shift;
    int category;
    qint64 limitCents;
    qint64 hired;  // moment
    qint64 left;   // moment; max when still working
    int radio;     // Cd_Radio
};

struct ShiftSpan {
    int courier;
    qint64 start, end;
    bool open;
};

enum EventKind { kRentStart, kRentEnd, kMonthly, kReceipt, kExpense, kVale };
struct Event {
    qint64 at;
    int seq;
    EventKind kind;
    int who;  // courier index, span index or employee id
};

// What an order takes from its customer, close together: the orders pick customers at random.
// The texts are UTF-8, in one block that lasts the whole load.
struct Caller {
    int telefone, street, bairro, category;
    std::string_view nome, numero, complemento, antiga;
};

class Handoff;

class Seeder {
  public:
    Seeder(sqlite3* db, const DemoOptions& o, const QDateTime& now);

    void run();

  private:
    // People (DemoData.cpp).
    QString name(bool female);
    QString surname() { return s(rng_.chance(0.15) ? rng_.pick(kCompoundSurnames) : rng_.pick(kSurnames)); }
    QString personName(bool female);
    int neighbourhoodByWeight();
    QString bairroName(int i) const { return s(kNeighbourhoods[i].name); }
    QString text(qint64 moment) const { return moments_.text(moment); }
    void employeesAndUsers();
    qint64 someUser() { return rng_.chance(0.8) ? operator_ : admin_; }

    // The city (DemoStreets.cpp).
    void cities();
    void neighbourhoods();
    QString streetName();
    void streets();
    int nearestOther(int b) const;
    static double distance(int a, int b);
    void phoneCategories();
    void routes();

    // Couriers, vehicles and radios (DemoCouriers.cpp).
    void vehicles();
    void couriers();
    void radios();
    void insertCourierRows();

    // Customers and their orders (DemoCustomers.cpp).
    int newPhone(int category);
    void customers();
    void insertCustomerRows();
    qint64 orderMoment();
    int courierFor(qint64 moment);
    void customerAndOrderRows();
    void gatherCallers();
    void makeOrders(Handoff& handoff);

    // Rentals and the cash book (DemoCash.cpp).
    void rentalsAndCash();

    sqlite3* db_;
    const DemoOptions& o_;
    Rng rng_;
    QDate firstDay_;
    Moments moments_;
    qint64 now_ = 0;
    QVector<qint64> employees_;
    qint64 admin_ = 0, operator_ = 0;
    QVector<Street> streets_;
    QSet<QString> streetNames_;
    std::vector<int> routeId_, routeFare_;
    QVector<Courier> couriers_;
    QSet<int> phones_;
    QVector<Customer> customers_;
    std::string callerTexts_;
    std::vector<Caller> callers_;
};

}  // namespace db::demo
