#pragma once
// Rules of the radio registry that need no window: what it refuses of a radio as its list shows
// it, in the words the server refuses it (proc_cad_radio, proc_status_radio, proc_baixa_radio).
#include <QString>

namespace radioregistry {

// A radio of the list: its status and whether a courier holds it on an open rental.
struct ListedRadio {
    int radio = 0;
    int status = 0;
    bool rented = false;
};

// Why that radio's status cannot be changed by hand, or retired; empty when it can.
QString statusChangeRefusal(const ListedRadio& r);
QString retirementRefusal(const ListedRadio& r);
// Why a radio of that number cannot be added, known or not; empty when it can.
QString additionRefusal(int radio, bool known);

}  // namespace radioregistry
