// Stand-in procedures of the finance windows: the courier's daily-fee statement (his orders
// are listed with the other order listings, procs_reports.cpp).
// A null courier or an unreadable period gives no rows.
#include "db/ProcHelpers.h"
#include "db/Procedures.h"

namespace db {
namespace {

using namespace procs;
using T = ColumnType;

// Courier, start and end of a statement's arguments.
bool statementArgs(ProcContext& c, qint64* courier, QString* from, QString* to) {
    if (c.isNull(0)) return false;
    *courier = c.integer(0);
    return period(c, 1, from, to);
}

void addStatements(ProcedureRegistry& r) {
    // The courier's account movements: credits as positive amounts, debits as negative, so
    // that their sum is what his balance changed by in the period.
    r.add("proc_extrato_diaria", [](ProcContext& c) -> Rows {
        qint64 courier = 0;
        QString from, to;
        if (!statementArgs(c, &courier, &from, &to)) return {};
        return c
            .query(
                "SELECT mm.Nr_Matricula, mm.ID_MOVIMENTACAO, mm.Id_Tipo_Lancamento, mm.Dt_Movimento, "
                "CASE WHEN mm.Fl_Credito THEN mm.Vl_Movimento ELSE -mm.Vl_Movimento END, "
                "u.id_funcionario "
                "FROM tb_motoqueiro_movimento mm "
                "LEFT JOIN usuario u ON u.id_usuario = mm.Cd_Usuario "
                "WHERE mm.Nr_Matricula = ? AND mm.Dt_Movimento BETWEEN ? AND ? "
                "ORDER BY mm.Dt_Movimento, mm.ID_MOVIMENTACAO",
                {courier, from, to})
            .rows;
    });
}

}  // namespace

void registerFinanceProcedures(ProcedureRegistry& r) {
    addStatements(r);
}

}  // namespace db
