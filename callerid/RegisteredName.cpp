#include "callerid/CallDesk.h"
#include "data/CustomerByTelephone.h"
#include "data/DataSet.h"
#include "data/modules/ModuleDataSets.h"
#include "data/modules/UDMPRINCIPAL.h"

namespace callerid {

QString registeredName(const QString& number) {
    if (!TDMPRINCIPAL::exists()) return {};
    // The caller lookup's own reading: the same customer the lookup will find.
    FreeQuery customer(modules::connection(), QStringLiteral("QryNomeChamador"));
    return telephone::findCustomer(customer, number).isEmpty() ? QString()
                                                               : customer.text(QStringLiteral("nome"));
}

}  // namespace callerid
