#pragma once
// What caller ID needs of the main window's call area, and nothing more.
#include <QString>

namespace callerid {

class CallDesk {
  public:
    virtual ~CallDesk() = default;
    // Between calls: the telephone box empty, no order being filled, no window over the call area.
    virtual bool isIdle() const = 0;
    // How many digits the telephone box takes.
    virtual int telephoneCapacity() const = 0;
    // Puts the number into the telephone box as if typed, so the lookup runs; a call the area
    // still shows is cleared first.
    virtual void typeTelephone(const QString& telephone) = 0;
    // The registered customer's name for the number, empty when nobody has it.
    virtual QString lookupName(const QString& telephone) = 0;
};

// The registered name through the data layer: the customer view by telephone.
QString registeredName(const QString& telephone);

}  // namespace callerid
