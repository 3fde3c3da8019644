#include "callerid/CallDesk.h"
#include "data/DataSet.h"
#include "data/modules/ModuleDataSets.h"
#include "data/modules/UDMPRINCIPAL.h"

namespace callerid {

QString registeredName(const QString& telephone) {
    if (!TDMPRINCIPAL::exists()) return {};
    // The caller lookup's own statement and binding: the same row the lookup will find.
    FreeQuery customer(modules::connection(), QStringLiteral("QryNomeChamador"));
    customer.setSql(QStringLiteral("select * from VW_CONSULTA_CLIENTE_TEL where fone= :Pfone"));
    customer.setParam(QStringLiteral("pfone"), telephone);
    customer.open();
    return customer.isEmpty() ? QString() : customer.text(QStringLiteral("nome"));
}

}  // namespace callerid
