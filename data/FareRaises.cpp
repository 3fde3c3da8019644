/*
 * Runs the procedure that applies the scheduled fare raises, on behalf of the session's operator.
 */
#include "data/FareRaises.h"

#include "data/DataSet.h"
#include "data/SessionUser.h"
#include "data/modules/UDMCADASTRO.h"

namespace fareraises {

QVariant sessionOperator() {
    const int id = SessionUser().id;
    return id > 0 ? QVariant(id) : QVariant();
}

int applyDue() {
    ProcedureCall& aplica = *TDMCADASTRO::get().proc_aplica_reajustes_agendados;
    aplica.setParam(QStringLiteral("@aOperador"), sessionOperator());
    const db::ResultSet applied = aplica.execute();
    // An answer without rows counts as none applied, as does a null count.
    return applied.rows.isEmpty() ? 0 : applied.rows[0][0].toInt();
}

}  // namespace fareraises
