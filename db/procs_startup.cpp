// Procedures that the data modules open at start-up (with null parameters) and the reports
// built on them. A null or unreadable period gives no rows rather than an error, because the
// modules open these datasets before any period has been chosen.
#include "db/ProcHelpers.h"
#include "db/Procedures.h"

namespace db {

// The period's calls per neighbourhood, counted with the order statistics (procs_reports.cpp).
QVector<QVector<QVariant>> callsPerNeighbourhood(ProcContext& c, const QString& from, const QString& to);

namespace {

using namespace procs;
using T = ColumnType;

// Kind of cash entry of an employee's advance (reference data of 00_tables.sql). Open rentals
// are those of status 2; the literal stays in the texts so that the partial indexes apply.
constexpr int kTipoValeFuncionario = 5;

// All four procedures treat a rental as open while its Id_Status_Radio is 2. The first two look up
// one courier's open rentals by Nr_Matricula, and the last two split the radios into those out on
// rental and those that are not. The lambdas capture nothing, so everything they use comes from
// the context passed on each call.
void addRadioProcedures(ProcedureRegistry& r) {
    // Returns one row per open rental of the courier, so an empty result means that the courier
    // holds no radio.
    r.add("prs_verifica_radio_locado", [](ProcContext& c) -> Rows {
        if (c.isNull(0)) return {};
        return c
            .query(
                "SELECT Nr_Matricula, Cd_Radio, Id_Locacao, Dt_Locacao FROM tb_locacao_radio "
                "WHERE Nr_Matricula = ? AND Id_Status_Radio = 2",
                {c.integer(0)})
            .rows;
    });

    // Bound with the typed text, which may be empty or partial while the number is typed.
    r.add("proc_consulta_devolucao_radio", [](ProcContext& c) -> Rows {
        // Spaces around the typed number are dropped before it is bound, so " 12 " searches for
        // "12". Text that is blank after trimming ends here without a query. If a courier has
        // several open rentals, the descending Id_Locacao with LIMIT 1 picks the one with the
        // highest id. The left joins keep the rental even when its radio or the courier's category
        // has no row.
        const QString matricula = c.text(0).trimmed();
        if (matricula.isEmpty()) return {};
        return c
            .query(
                "SELECT m.Nm_Motoqueiro, l.Cd_Radio, r.NR_SERIAL, cm.Diaria, m.Vl_Limite_Debito, "
                "l.Vl_Locacao, l.Id_Locacao "
                "FROM tb_locacao_radio l "
                "JOIN tb_motoqueiro m ON m.Nr_Matricula = l.Nr_Matricula "
                "LEFT JOIN tb_radio r ON r.Cd_Radio = l.Cd_Radio "
                "LEFT JOIN tb_categoria_motoqueiro cm ON cm.Id_Categoria = m.Id_Categoria "
                "WHERE l.Nr_Matricula = ? AND l.Id_Status_Radio = 2 "
                "ORDER BY l.Id_Locacao DESC LIMIT 1",
                {matricula})
            .rows;
    });

    // Takes no parameters, so it returns rows as soon as it is opened. The courier join is an
    // inner one, while a rental whose radio is not registered still appears, with a null serial
    // number.
    r.add("PROC_lista_Radio_locado", [](ProcContext& c) -> Rows {
        return c
            .query(
                "SELECT l.Id_Locacao, l.Cd_Radio, r.NR_SERIAL, l.Nr_Matricula, m.Nm_Motoqueiro, "
                "l.Dt_Locacao, l.Vl_Locacao, l.Vl_Pagamento "
                "FROM tb_locacao_radio l "
                "JOIN tb_motoqueiro m ON m.Nr_Matricula = l.Nr_Matricula "
                "LEFT JOIN tb_radio r ON r.Cd_Radio = l.Cd_Radio "
                "WHERE l.Id_Status_Radio = 2 ORDER BY l.Cd_Radio")
            .rows;
    });

    // Lists the radios without an open rental, whatever their own status says. The subquery takes
    // the latest rental date over all rentals of the radio, and gives null for a radio that was
    // never rented.
    r.add("proc_radio_Ausente", [](ProcContext& c) -> Rows {
        return c
            .query(
                "SELECT r.Cd_Radio, r.NR_SERIAL, s.Ds_Status_Radio, "
                "(SELECT max(l.Dt_Locacao) FROM tb_locacao_radio l WHERE l.Cd_Radio = r.Cd_Radio) "
                "FROM tb_radio r "
                "LEFT JOIN tb_status_radio s ON s.Id_Status_Radio = r.Id_Status_Radio "
                "WHERE NOT EXISTS (SELECT 1 FROM tb_locacao_radio l "
                "                  WHERE l.Cd_Radio = r.Cd_Radio AND l.Id_Status_Radio = 2) "
                "ORDER BY r.Cd_Radio")
            .rows;
    });
}

void addCourierProcedures(ProcedureRegistry& r) {
    // Only couriers without a leaving date count as part of the shift. A courier whose category is
    // unknown stays in the list with a null daily rate.
    r.add("PRS_MOTOQUEIRO_TURNO", [](ProcContext& c) -> Rows {
        if (c.isNull(0)) return {};
        return c
            .query(
                "SELECT m.Nr_Matricula, m.Nm_Motoqueiro, m.Cd_Turno, t.Ds_Turno, m.Nr_Telefone, "
                "m.Nr_Celular, m.Veiculoplaca, cm.Diaria "
                "FROM tb_motoqueiro m "
                "LEFT JOIN tb_turno t ON t.Cd_Turno = m.Cd_Turno "
                "LEFT JOIN tb_categoria_motoqueiro cm ON cm.Id_Categoria = m.Id_Categoria "
                "WHERE m.Cd_Turno = ? AND m.Dt_Saida IS NULL ORDER BY m.Nr_Matricula",
                {c.integer(0)})
            .rows;
    });

    // The counterpart of the shift list: a null Dt_Saida never satisfies BETWEEN, so couriers who
    // are still active drop out without a separate condition.
    r.add("proc_saida_motoqueiro", [](ProcContext& c) -> Rows {
        QString from, to;
        if (!period(c, 0, &from, &to)) return {};
        return c
            .query(
                "SELECT m.Nr_Matricula, m.Nm_Motoqueiro, t.Ds_Turno, m.Dt_Cadastro, m.Dt_Saida, "
                "m.Ds_Saida FROM tb_motoqueiro m "
                "LEFT JOIN tb_turno t ON t.Cd_Turno = m.Cd_Turno "
                "WHERE m.Dt_Saida BETWEEN ? AND ? ORDER BY m.Dt_Saida, m.Nr_Matricula",
                {from, to})
            .rows;
    });
}

void addOrderProcedures(ProcedureRegistry& r) {
    // Calls by the neighbourhood the ride started from.
    r.add("proc_chamadasbairro_periodo", [](ProcContext& c) -> Rows {
        QString from, to;
        if (!period(c, 0, &from, &to)) return {};
        return callsPerNeighbourhood(c, from, to);
    });

    // Every route with its fare category, grouped by category.
    r.add("proc_relCategoriaTrajeto", [](ProcContext& c) -> Rows {
        // The window count repeats the size of the category on each of its routes without
        // collapsing them: a category with 3 routes gives 3 rows, each carrying 3. Routes without
        // a matching category are left out by the inner join.
        return c
            .query(
                "SELECT cv.id_categoria_valor, cv.Descricao, cv.valorDia, cv.valorNoite, "
                "count(*) OVER (PARTITION BY cv.id_categoria_valor), t.id_trajeto, t.trajeto "
                "FROM trajeto2009 t "
                "JOIN categoria_valor cv ON cv.id_categoria_valor = t.id_categoria_Valor "
                "ORDER BY cv.id_categoria_valor, t.trajeto")
            .rows;
    });
}

void addCashProcedures(ProcedureRegistry& r) {
    // Advances paid to employees in the period, one row per employee.
    r.add("proc_vale_funcionario", [](ProcContext& c) -> Rows {
        // Grouping is by employee id, not by name, so two employees with the same name keep
        // separate rows. Entries without an employee form one group of their own, labelled by the
        // coalesce.
        QString from, to;
        if (!period(c, 0, &from, &to)) return {};
        return c
            .query(
                "SELECT cm.Id_Funcionario, coalesce(f.nm_funcionario, 'NÃO INFORMADO'), count(*), "
                "money_sum(cm.Vl_Lancamento), max(cm.Dt_Lancamento) "
                "FROM tb_caixa_movimento cm "
                "LEFT JOIN tb_funcionario f ON f.id_funcionario = cm.Id_Funcionario "
                "WHERE cm.Id_Tipo_Lancamento = ? AND cm.Dt_Lancamento BETWEEN ? AND ? "
                "GROUP BY cm.Id_Funcionario ORDER BY 2",
                {kTipoValeFuncionario, from, to})
            .rows;
    });

    // The cash book of a period in booking order, with the running balance.
    r.add("PRS_CONSULTA_CAIXA_RELATORIO", [](ProcContext& c) -> Rows {
        QString from, to;
        if (!period(c, 0, &from, &to)) return {};
        // The running balance depends on the row order, so entries with the same timestamp are
        // ordered by their id to keep the result repeatable. Column 5, fl_receita, is read only to
        // choose the sign below.
        const ResultSet rs = c.query(
            "SELECT cm.Dt_Lancamento, tl.ds_tipo_lancamento, cm.Vl_Lancamento, cm.Nr_Matricula, "
            "u.usuario, tl.fl_receita "
            "FROM tb_caixa_movimento cm "
            "JOIN tb_tipo_lancamento tl ON tl.id_tipo_lancamento = cm.Id_Tipo_Lancamento "
            "JOIN usuario u ON u.id_usuario = cm.Cd_Usuario "
            "WHERE cm.Dt_Lancamento BETWEEN ? AND ? "
            "ORDER BY cm.Dt_Lancamento, cm.Id_Movimento_Caixa",
            {from, to});
        Rows out;
        out.reserve(rs.rows.size());
        // The balance starts at zero for the period and carries nothing over from earlier entries.
        // It is summed in integer units and formatted only on output, so no rounding builds up
        // from row to row.
        qint64 balance = 0;
        for (const auto& row : rs.rows) {
            const qint64 amount = units(row[2]);
            const bool revenue = row[5].toBool();
            // The kind of entry decides the sign: a revenue of 100 followed by an expense of 30
            // gives balances of 100 and then 70.
            balance += revenue ? amount : -amount;
            // After the user come the expense column, the revenue column and the balance. Each
            // entry fills one of the two amount columns and puts zero in the other.
            out.push_back({asDateTime(row[0]).toString("HH:mm"), row[1], money(amount), row[3], row[4],
                           money(revenue ? 0 : amount), money(revenue ? amount : 0), money(balance),
                           revenue});
        }
        return out;
    });

    // Revenue, expense and balance of each month of a year; months without entries give zeros.
    r.add("proc_rel_Caixa_Anual", [](ProcContext& c) -> Rows {
        if (c.isNull(0)) return {};
        const qint64 year = c.integer(0);
        // These limits keep the year to at most four digits, which the date texts built below rely
        // on.
        if (year < 1 || year > 9999) return {};
        // Dates are compared and cut as text, so the year must be four characters wide: 987
        // becomes "0987". Without the padding, the comparison would go wrong.
        const QString y = QString::number(year).rightJustified(4, u'0');
        // Characters 6 and 7 of a date are its month, so "2024-03-15 10:00:00" gives 3. Grouping
        // by month and flag returns revenue and expense of a month as separate rows.
        const ResultSet rs = c.query(
            "SELECT CAST(substr(cm.Dt_Lancamento, 6, 2) AS INTEGER), tl.fl_receita, count(*), "
            "money_sum(cm.Vl_Lancamento) "
            "FROM tb_caixa_movimento cm "
            "JOIN tb_tipo_lancamento tl ON tl.id_tipo_lancamento = cm.Id_Tipo_Lancamento "
            "WHERE cm.Dt_Lancamento BETWEEN ? AND ? GROUP BY 1, 2",
            {y + "-01-01 00:00:00", y + "-12-31 23:59:59"});
        // Indexed directly by month number, so element 0 stays unused. The zero initialisation is
        // what gives months without entries their zeros.
        qint64 revenue[13] = {}, expense[13] = {}, count[13] = {};
        for (const auto& row : rs.rows) {
            const int m = row[0].toInt();
            // Protects the arrays from an index outside their range when a stored date has no
            // valid month.
            if (m < 1 || m > 12) continue;
            (row[1].toBool() ? revenue : expense)[m] += units(row[3]);
            // Adds up the revenue and expense rows of the month: 4 revenues and 2 expenses count
            // as 6 entries.
            count[m] += row[2].toLongLong();
        }
        Rows out;
        qint64 running = 0;
        // Walks the calendar rather than the query result, so there are always twelve rows in
        // order. With 100 in and 40 out in January, nothing in February, and 10 in and 30 out in
        // March, the balances are 60, 0 and -20 and the running totals 60, 60 and 40.
        for (int m = 1; m <= 12; ++m) {
            const qint64 balance = revenue[m] - expense[m];
            running += balance;
            out.push_back({m, monthNames()[m - 1], count[m], money(revenue[m]), money(expense[m]),
                           money(balance), money(running)});
        }
        return out;
    });
}

}  // namespace

// The only entry point defined here with external linkage; the four helpers and their lambdas stay
// private to this source. A new procedure must be added in one of these helpers, or in another one
// called from here, to be registered.
void registerStartupProcedures(ProcedureRegistry& r) {
    addRadioProcedures(r);
    addCourierProcedures(r);
    addOrderProcedures(r);
    addCashProcedures(r);
}

}  // namespace db
