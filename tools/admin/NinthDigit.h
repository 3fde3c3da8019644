#pragma once
// The one-off conversion of the mobile numbers stored before the ninth digit, by the telephone
// rule (data/Telephone.h): an 8-digit number beginning with 6, 7, 8 or 9 is a mobile, and takes a
// 9 in front (81234567 -> 981234567), in the customers and in the orders alike, in one
// transaction. The preview also lists the customers no call reaches (more than 8 digits, not a
// mobile of 9 beginning with 9), which the conversion leaves as they are.
#include <QPair>
#include <QString>
#include <QVector>

class Backend;

namespace admin {

struct NinthDigitPlan {
    qint64 customers = 0;  // customers whose number takes the ninth digit
    qint64 orders = 0;     // orders of such numbers
    struct Number {
        qint64 from;
        qint64 to;
        QString name;  // the customer's (for a collision: the one already under the new number)
    };
    QVector<Number> sample;      // the first numbers, in number order
    QVector<Number> collisions;  // new numbers that another customer has already
    struct Stored {
        qint64 number;
        QString name;
    };
    QVector<Stored> unreachable;  // customers under a number the rule never completes
};

inline constexpr int kNinthDigitSample = 10;

// What the conversion would change; changes nothing.
NinthDigitPlan planNinthDigit(Backend& db);
// Converts in one transaction and returns what was converted. Refuses (std::runtime_error,
// nothing changed) when a new number is already another customer's.
NinthDigitPlan applyNinthDigit(Backend& db);
// The preview as the command prints it.
QString describe(const NinthDigitPlan& plan);

// mototaxi-admin ninth-digit DB [--apply]
int cmdNinthDigit(const QStringList& args);

}  // namespace admin
