// Stand-in procedures of the dispatch windows.
#include "db/Procedures.h"

namespace db {

void registerDispatchProcedures(ProcedureRegistry& r) {
    // The radios on rent now, one row each, by radio number. radiomoto is the line the
    // switchboard shows for the rental: radio, courier number and name.
    r.add("prs_radio_locado", [](ProcContext& c) {
        // Status 2 is an open rental; the literal lets the partial index on it apply.
        return c
            .query(
                "SELECT l.Nr_Matricula, "
                "'Rádio ' || l.Cd_Radio || ' - ' || l.Nr_Matricula || ' ' || "
                "coalesce(rtrim(m.Nm_Motoqueiro), ''), "
                "l.Cd_Radio, rtrim(m.Nm_Motoqueiro), l.Id_Locacao, l.Dt_Locacao "
                "FROM tb_locacao_radio l "
                "LEFT JOIN tb_motoqueiro m ON m.Nr_Matricula = l.Nr_Matricula "
                "WHERE l.Id_Status_Radio = 2 ORDER BY l.Cd_Radio")
            .rows;
    });
}

}  // namespace db
