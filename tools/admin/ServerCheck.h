#pragma once
// Holding a database to the catalogue: every object called with null parameters inside a
// transaction that is rolled back, its answer compared with the declaration.
#include <QVector>

#include "data/Connection.h"

namespace admin {

struct CheckFinding {
    QString object;
    QString problem;
};

// One finding per object that is missing or answers otherwise; empty when everything matches.
QVector<CheckFinding> checkServer(Backend& db);

}  // namespace admin
