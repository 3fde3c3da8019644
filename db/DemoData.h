#pragma once
// A deterministic demonstration company: one city, its neighbourhoods and streets, routes and
// fares, couriers and radios, customers and months of orders, rentals and cash, ending now.
#include <QDateTime>
#include <QString>
#include <functional>

namespace db {

class EmbeddedServer;

struct DemoOptions {
    int customers = 3000;
    int orders = 24000;  // spread over `days`, about 200 a day by default
    int days = 120;      // the history ends at `now`, in the last of these days
    int streets = 2000;
    int couriers = 60;
    int radios = 80;  // raised when the couriers need more
    quint64 seed = 2009;
    QDateTime now;  // invalid: the current local time

    QString adminName = "ADMIN";  // access level 3
    QString adminPassword = "admin123";
    QString operatorName = "OPERADOR";  // access level 1
    QString operatorPassword = "operador123";
    // Turns a password as typed into the verifier kept in usuario.senha (the data layer's
    // hashing of the upper-cased password). Required.
    std::function<QString(const QString&)> passwordHasher;
};

// Fills an empty database (schema only) in one transaction; throws db::Error when the
// database already holds users, neighbourhoods or orders, or on any engine error (nothing
// is then written).
void seedDemo(EmbeddedServer& server, const DemoOptions& options);

}  // namespace db
