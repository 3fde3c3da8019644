#pragma once
// The raises of the fares dated ahead: each seat applies those whose day has come as it starts and
// again when the day changes while it runs; the server applies each one once, whichever seat asks.
#include <QDate>
#include <QVariant>

namespace fareraises {

// The operator logged in, as the raises record who scheduled, cancelled or applied them; none
// before a login.
QVariant sessionOperator();

// Every raise due today or earlier applied, for the operator logged in; how many this call applied
// (another seat may have applied them first: then none).
int applyDue();

// The day the seat last applied the due raises, so that the one-second timer asks the server once
// a day (and again each second while asking fails).
class DayWatch {
  public:
    void seen(const QDate& day) { last_ = day; }
    bool due(const QDate& today) const { return today != last_; }

  private:
    QDate last_;
};

}  // namespace fareraises
