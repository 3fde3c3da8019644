// Stand-in procedures of the back office's small lists: the kinds of cash entry and the four
// vehicle lists of the courier registry. A name is kept once (case and blanks aside), a row goes
// only while nothing refers to it, and the kinds the program books under itself keep their name
// and side. Texts are stored trimmed; each refusal comes before anything is written.
#include "db/Error.h"
#include "db/ProcHelpers.h"
#include "db/Procedures.h"

namespace db {
namespace {

using namespace procs;

// Source literals holding accents are UTF-8, and decoding them here keeps "não" or "já" intact in
// the messages shown to the operator.
QString said(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Values are bound to the placeholders, not written into the SQL, so quotes in a typed name do no
// harm to the statement.
bool exists(ProcContext& c, const QString& sql, const QVector<QVariant>& values) {
    return !c.query(sql, values).rows.isEmpty();
}

// Blanks only, as the servers' trim functions take them.
QString trimmed(ProcContext& c, int i) {
    const QString t = c.text(i);
    // The two indexes close in from both ends: for "  Cor " (6 characters) from stops at 2 and to
    // at 5, and mid(2, 3) gives "Cor". A text of blanks alone ends with from equal to to and comes
    // out empty, which the callers refuse as a missing name. Tabs and line breaks stay.
    qsizetype from = 0, to = t.size();
    while (from < to && t[from] == u' ') ++from;
    while (to > from && t[to - 1] == u' ') --to;
    return t.mid(from, to - from);
}

// Rental and return payments (1), separate receipts and rental debits (3), employees' advances (5).
bool bookedByTheProgram(qint64 kind) {
    return kind == 1 || kind == 3 || kind == 5;
}

void addCashKinds(ProcedureRegistry& r) {
    // Parameters: @aTipo (none for a new kind), @aNome, @aReceita.
    r.add("proc_cad_tipo_lancamento", [](ProcContext& c) -> Rows {
        const QString nome = trimmed(c, 1);
        // Zero is a valid side (expense), so only a null one counts as missing.
        if (nome.isEmpty() || c.isNull(2))
            throw Error(said("proc_cad_tipo_lancamento: informe o nome e se é receita ou despesa."));
        // Measured after trimming, so blanks around the name do not count towards the 100.
        if (nome.size() > 100) throw Error(said("proc_cad_tipo_lancamento: o nome tem no máximo 100 caracteres."));
        // Null alone marks a new kind; an id of 0 is looked up like any other and refused if no
        // row has it.
        const bool novo = c.isNull(0);
        qint64 id = c.integer(0);
        const bool receita = c.integer(2) != 0;
        if (!novo) {
            // One read serves the existence check, the comparison with the new values and the old
            // name in the refusal.
            const ResultSet atual = c.query(
                "SELECT trim(ds_tipo_lancamento), fl_receita FROM tb_tipo_lancamento WHERE id_tipo_lancamento = ?",
                {id});
            if (atual.rows.isEmpty()) throw Error(said("proc_cad_tipo_lancamento: tipo de lançamento desconhecido."));
            const QString antes = atual.rows[0][0].toString();
            // Kinds 1, 3 and 5 may still be saved when only the case of the name differs, since
            // both sides are compared in capitals. Turning receita around is refused even with the
            // name unchanged.
            if (bookedByTheProgram(id) &&
                (antes.toUpper() != nome.toUpper() || (atual.rows[0][1].toInt() != 0) != receita))
                throw Error(said("O tipo de lançamento %1 é usado pelo próprio sistema e não pode ser alterado !")
                                .arg(antes));
        }
        // The row's own id is left out, or saving a kind under its present name would be refused
        // as a duplicate. A new kind has no id yet and passes -1, which the numbering below does
        // not give out: it starts at 1.
        if (exists(c,
                   "SELECT 1 FROM tb_tipo_lancamento WHERE upper(trim(ds_tipo_lancamento)) = upper(?) "
                   "AND id_tipo_lancamento <> ?",
                   {nome, novo ? QVariant(-1) : QVariant(id)}))
            throw Error(said("O tipo de lançamento %1 já está cadastrado !").arg(nome));
        if (novo) {
            // The next number is the highest plus one: 1, 3 and 7 give 8, leaving the gaps
            // unfilled, and an empty table gives 1 through coalesce. If the highest row is
            // deleted, its number is given out again, so a kind must not go while movements still
            // carry it.
            id = c.query("SELECT coalesce(max(id_tipo_lancamento), 0) + 1 FROM tb_tipo_lancamento").rows[0][0]
                     .toLongLong();
            c.execute("INSERT INTO tb_tipo_lancamento (id_tipo_lancamento, ds_tipo_lancamento, fl_receita) "
                      "VALUES (?, ?, ?)",
                      {id, nome, receita ? 1 : 0});
        } else {
            c.execute("UPDATE tb_tipo_lancamento SET ds_tipo_lancamento = ?, fl_receita = ? "
                      "WHERE id_tipo_lancamento = ?",
                      {nome, receita ? 1 : 0, id});
        }
        // The id goes back for a changed kind as well as a new one, so the caller reads the result
        // the same way in both cases.
        return {{id}};
    });

    r.add("proc_exclui_tipo_lancamento", [](ProcContext& c) -> Rows {
        if (c.isNull(0)) throw Error(said("proc_exclui_tipo_lancamento: informe o tipo de lançamento."));
        const qint64 id = c.integer(0);
        const ResultSet atual =
            c.query("SELECT trim(ds_tipo_lancamento) FROM tb_tipo_lancamento WHERE id_tipo_lancamento = ?", {id});
        if (atual.rows.isEmpty()) throw Error(said("proc_exclui_tipo_lancamento: tipo de lançamento desconhecido."));
        const QString nome = atual.rows[0][0].toString();
        // Tested before the movements, so these kinds stay even when nothing has been booked under
        // them yet.
        if (bookedByTheProgram(id))
            throw Error(said("O tipo de lançamento %1 é usado pelo próprio sistema e não pode ser excluído !").arg(nome));
        // A kind can be named by the cash book and by the couriers' accounts, and one row in
        // either is enough to keep it. LIMIT 1 ends each search at the first hit.
        if (exists(c, "SELECT 1 FROM tb_caixa_movimento WHERE Id_Tipo_Lancamento = ? LIMIT 1", {id}) ||
            exists(c, "SELECT 1 FROM tb_motoqueiro_movimento WHERE Id_Tipo_Lancamento = ? LIMIT 1", {id}))
            throw Error(said("O tipo de lançamento %1 tem lançamentos e não pode ser excluído !").arg(nome));
        c.execute("DELETE FROM tb_tipo_lancamento WHERE id_tipo_lancamento = ?", {id});
        return {};
    });
}

// A vehicle list as @aLista names it, its table, columns, width, and how its messages call a row.
struct VehicleList {
    // Must be written in capitals, because the lookup raises the argument to capitals and then
    // compares exactly.
    const char* lista;
    // Table and column names cannot be bound as values, so these go into the SQL text itself; they
    // must remain fixed literals and not come from an argument.
    const char* table;
    const char* key;
    const char* name;
    // The column of tb_motoqueiro that holds this list's key; deletion searches it for couriers
    // still using the row.
    const char* courierColumn;
    int width;
    const char* thing;  // "O modelo", "A cor", ...
    // Chooses the ending in the messages: "A cor ... cadastrada", but "O modelo ... cadastrado".
    bool feminine;
};

// Both vehicle procedures take all they know of a list from its row here, so a further list needs
// one more row and no new procedure. Only the message names are decoded as UTF-8; the other texts
// are read as Latin-1 and should stay plain ASCII.
const VehicleList kVehicleLists[] = {
    {"MODELO", "veiculo_Modelo", "id_modelo", "modelo", "Id_Veiculomodelo", 50, "O modelo", false},
    {"COR", "veiculo_cor", "id_cor", "cor", "Id_veiculocor", 30, "A cor", true},
    {"CONSERVACAO", "veiculo_conservacao", "id_conservacao", "conservacao", "Id_veiculoConservacao", 30,
     "A conservação", true},
    {"DOCUMENTACAO", "veiculo_documentacao", "id_documentacao", "documentacao", "Id_veiculo_Documentacao", 30,
     "A documentação", true},
};

// Blanks and case do not matter: " cor " finds COR. The reference points into the constant array
// and stays valid, and an unknown list throws, so callers need not test the result.
const VehicleList& vehicleList(ProcContext& c, const char* procedure) {
    const QString lista = trimmed(c, 0).toUpper();
    for (const VehicleList& l : kVehicleLists)
        if (lista == QLatin1String(l.lista)) return l;
    throw Error(QStringLiteral("%1: lista desconhecida.").arg(QLatin1String(procedure)));
}

void addVehicleLists(ProcedureRegistry& r) {
    // Parameters: @aLista, @aItem (none for a new row), @aNome.
    r.add("proc_cad_veiculo_lista", [](ProcContext& c) -> Rows {
        const VehicleList& l = vehicleList(c, "proc_cad_veiculo_lista");
        const QString nome = trimmed(c, 2);
        if (nome.isEmpty()) throw Error(said("proc_cad_veiculo_lista: informe o nome."));
        if (nome.size() > l.width)
            throw Error(said("proc_cad_veiculo_lista: o nome tem no máximo %1 caracteres.").arg(l.width));
        const QString table = QLatin1String(l.table), key = QLatin1String(l.key), column = QLatin1String(l.name);
        const bool novo = c.isNull(1);
        qint64 id = c.integer(1);
        // Without this check an update of an unknown id would change no row and still return that
        // id as if saved.
        if (!novo && !exists(c, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, key), {id}))
            throw Error(said("proc_cad_veiculo_lista: item desconhecido."));
        // The markers are filled by number, not by position, so %3 may stand before %2. For COR
        // this reads: SELECT 1 FROM veiculo_cor WHERE upper(trim(cor)) = upper(?) AND id_cor <> ?.
        // As with the cash kinds, the row itself is left out of the search.
        if (exists(c, QStringLiteral("SELECT 1 FROM %1 WHERE upper(trim(%3)) = upper(?) AND %2 <> ?")
                          .arg(table, key, column),
                   {nome, novo ? QVariant(-1) : QVariant(id)}))
            throw Error(said("%1 %2 já está cadastrad%3 !")
                            .arg(said(l.thing), nome, l.feminine ? QStringLiteral("a") : QStringLiteral("o")));
        if (novo) {
            id = c.query(QStringLiteral("SELECT coalesce(max(%2), 0) + 1 FROM %1").arg(table, key)).rows[0][0]
                     .toLongLong();
            c.execute(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(table, key, column), {id, nome});
        } else {
            // The bound values follow the order of the question marks, so the name comes first
            // here and the id first in the insert.
            c.execute(QStringLiteral("UPDATE %1 SET %3 = ? WHERE %2 = ?").arg(table, key, column), {nome, id});
        }
        return {{id}};
    });

    // Parameters: @aLista, @aItem. Only a row no courier's vehicle names goes.
    r.add("proc_exclui_veiculo_lista", [](ProcContext& c) -> Rows {
        const VehicleList& l = vehicleList(c, "proc_exclui_veiculo_lista");
        if (c.isNull(1)) throw Error(said("proc_exclui_veiculo_lista: informe o item."));
        const qint64 id = c.integer(1);
        const QString table = QLatin1String(l.table), key = QLatin1String(l.key);
        // The name is read before the row goes, since the refusal below quotes it.
        const ResultSet atual =
            c.query(QStringLiteral("SELECT trim(%3) FROM %1 WHERE %2 = ?").arg(table, key, QLatin1String(l.name)),
                    {id});
        if (atual.rows.isEmpty()) throw Error(said("proc_exclui_veiculo_lista: item desconhecido."));
        // For COR this searches tb_motoqueiro by Id_veiculocor. Couriers who have left are not set
        // apart, so their vehicles keep a row in the list too.
        if (exists(c,
                   QStringLiteral("SELECT 1 FROM tb_motoqueiro WHERE %1 = ? LIMIT 1").arg(QLatin1String(l.courierColumn)),
                   {id}))
            throw Error(said("%1 %2 é usad%3 por motoqueiros e não pode ser excluíd%3 !")
                            .arg(said(l.thing), atual.rows[0][0].toString(),
                                 l.feminine ? QStringLiteral("a") : QStringLiteral("o")));
        c.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, key), {id});
        return {};
    });
}

}  // namespace

void registerListProcedures(ProcedureRegistry& r) {
    addCashKinds(r);
    addVehicleLists(r);
}

}  // namespace db
