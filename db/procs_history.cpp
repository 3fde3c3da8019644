// Stand-in of the history's one reading: an order's lines, oldest first, each with the name of
// the operator it names.
#include "db/ProcHelpers.h"
#include "db/Procedures.h"

namespace db {

using namespace procs;

void registerHistoryProcedures(ProcedureRegistry& r) {
    r.add("proc_historico_pedido", [](ProcContext& c) -> Rows {
        if (c.isNull(0)) return {};
        Rows rows = c.query("SELECT h.dt_historico, coalesce(rtrim(u.usuario), h.ds_login), h.ds_acao, "
                            "h.nr_matricula, h.vl_valor, h.ds_detalhe FROM historico h "
                            "LEFT JOIN usuario u ON u.id_usuario = h.id_usuario "
                            "WHERE h.id_pedido = ? ORDER BY h.id_historico",
                            {c.integer(0)})
                        .rows;
        for (auto& row : rows)
            if (!row[4].isNull()) row[4] = money(units(row[4]));
        return withMoments(rows, 0);
    });
}

}  // namespace db
