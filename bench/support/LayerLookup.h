#pragma once
// The caller lookup of one keystroke through the program's data layer alone (no window): the
// shared query and dataset of TDMBUSCA, as LookupCaller uses them, on whatever backend they run.
#include <QString>
#include <QtGlobal>

namespace bench {

class LayerLookup {
  public:
    // The nanoseconds of the customer view and, for a found caller, the five-order grid.
    qint64 keystroke(const QString& telephone);
    qint64 sink_ = 0;  // what was read, so that nothing is optimised away
};

}  // namespace bench
