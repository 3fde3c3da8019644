// Stand-in procedures of the courier registry: the next free registration number, a courier
// joining or his registry changed, his leaving, and the courier categories.
//
// Texts are stored trimmed; a blank box is no value where the column allows none, and an empty
// text where it does not. Each refusal comes before anything is written.
#include <cmath>

#include "db/Error.h"
#include "db/ProcHelpers.h"
#include "db/Procedures.h"

namespace db {
namespace {

using namespace procs;

// Shared by the change, the leaving and the readmission, so an unknown number is answered with the
// same words in all three.
const char* const kMotoqueiroNaoLocalizado = "Motoqueiro não localizado,verifique o numero da matricula !";

// For fixed texts. Messages that carry a number, a name or a date build their Error in place,
// because they need arg().
Error refusal(const char* utf8) {
    return Error(QString::fromUtf8(utf8));
}

// Meant for a SELECT 1 with a condition: only the presence of a row counts. The SQL is read as
// Latin-1, so it should hold plain ASCII, and values belong in the bound list, in the order of the
// question marks.
bool exists(ProcContext& c, const char* sql, const QVector<QVariant>& values) {
    return !c.query(QString::fromLatin1(sql), values).rows.isEmpty();
}

// Blanks only, as the servers' trim functions take them.
QString trimmed(ProcContext& c, int i) {
    const QString t = c.text(i);
    // The range is half open, with to one past the last character kept. For "  AB " it ends as
    // from 2 and to 4, giving "AB". In a text of blanks only, from reaches the end, the second
    // loop does not run and the result is empty. Tabs and line breaks stay, unlike with
    // QString::trimmed.
    qsizetype from = 0, to = t.size();
    while (from < to && t[from] == u' ') ++from;
    while (to > from && t[to - 1] == u' ') --to;
    return t.mid(from, to - from);
}
// Decides what counts as missing for a required text, by the same trimming that is applied when
// the text is stored.
bool blank(ProcContext& c, int i) {
    return trimmed(c, i).isEmpty();
}
// A text for a column that allows none.
QVariant optionalText(ProcContext& c, int i) {
    const QString t = trimmed(c, i);
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// Rounds to the nearest cent instead of cutting off. 19.99 * 100 comes out just under 1999 in
// binary floating point, and a plain cast would lose a cent.
qint64 cents(ProcContext& c, int i) {
    return std::llround(c.number(i) * 100.0);
}
// The way back for storing: 1999 becomes 19.99. Amounts pass through cents and back so that what
// is stored has been rounded to two decimals.
QVariant amount(qint64 cents) {
    return double(cents) / 100.0;
}

// Parameters of proc_cad_motoqueiro, in the catalogue's order.
// clang-format off
enum CourierArg {
    // The values are argument positions, from 0 for aNovo to 35 for aUsuario. An entry added or
    // removed in the middle shifts all those after it, so the order may change only together with
    // the catalogue.
    aNovo, aMatricula, aNome, aTurno, aCategoria, aLimiteDebito, aTelefone, aCelular, aEndereco, aNumero,
    aComplemento, aBairro, aCep, aCidade, aUF, aCPF, aIdentidade, aOrgaoEmissor, aNascimento, aEstadoCivil,
    aPai, aMae, aCNH, aCategoriaCNH, aValidadeCNH, aColete, aEntrega, aModelo, aCor, aConservacao,
    aDocumentacao, aPlaca, aAno, aEmail, aObs, aUsuario
};
// clang-format on

void checkCourierArguments(ProcContext& c) {
    // Runs before proc_cad_motoqueiro writes anything, for a join and a change alike. Missing
    // values are gathered into one flag and answered by one message. A date counts as missing when
    // moment gives an empty text. Address, identity document, parents and vehicle may be left out.
    bool missing = c.isNull(aNovo) || c.isNull(aMatricula) || c.isNull(aTurno) || c.isNull(aCategoria) ||
                   c.isNull(aLimiteDebito) || c.isNull(aEstadoCivil) || c.isNull(aUsuario) ||
                   c.moment(aNascimento).isEmpty() || c.moment(aValidadeCNH).isEmpty();
    for (int i : {aNome, aTelefone, aCPF, aCNH, aCategoriaCNH}) missing = missing || blank(c, i);
    if (missing)
        throw refusal(
            "proc_cad_motoqueiro: informe matrícula, nome, turno, categoria, limite de débito, telefone, "
            "CPF, "
            "nascimento, estado civil e os dados da CNH.");
    // Wider than what prs_proxima_matricula offers: numbers below 1000 are never suggested but may
    // be entered by hand.
    if (c.integer(aMatricula) < 1 || c.integer(aMatricula) > 9999)
        throw refusal("A matrícula deve ser um número de 1 a 9999 !");
    // Tested after rounding, on the same figure that is stored: -0.004 becomes 0 cents and passes,
    // while -0.01 is refused.
    if (cents(c, aLimiteDebito) < 0)
        throw refusal("proc_cad_motoqueiro: o limite de débito não pode ser negativo.");
    // From here each code is looked up in its own table, and the first unknown one ends the check
    // with a message naming it.
    if (!exists(c, "SELECT 1 FROM tb_turno WHERE Cd_Turno = ?", {c.integer(aTurno)}))
        throw refusal("proc_cad_motoqueiro: turno desconhecido.");
    if (!exists(c, "SELECT 1 FROM tb_categoria_motoqueiro WHERE Id_Categoria = ?", {c.integer(aCategoria)}))
        throw refusal("proc_cad_motoqueiro: categoria de motoqueiro desconhecida.");
    if (!exists(c, "SELECT 1 FROM tb_estado_civil WHERE Cd_Estado_Civil = ?", {c.integer(aEstadoCivil)}))
        throw refusal("proc_cad_motoqueiro: estado civil desconhecido.");
    // Pairs each vehicle argument with the query that knows its codes. A further vehicle code
    // needs only one more entry here.
    const std::pair<int, const char*> vehicle[] = {
        {aModelo, "SELECT 1 FROM veiculo_Modelo WHERE id_modelo = ?"},
        {aCor, "SELECT 1 FROM veiculo_cor WHERE id_cor = ?"},
        {aConservacao, "SELECT 1 FROM veiculo_conservacao WHERE id_conservacao = ?"},
        {aDocumentacao, "SELECT 1 FROM veiculo_documentacao WHERE id_documentacao = ?"}};
    // The vehicle is optional: a null code is skipped, and only a code that was given must exist.
    for (const auto& [arg, sql] : vehicle)
        if (!c.isNull(arg) && !exists(c, sql, {c.integer(arg)}))
            throw refusal(
                "proc_cad_motoqueiro: modelo, cor, conservação ou documentação do veículo desconhecida.");
    if (!exists(c, "SELECT 1 FROM usuario WHERE id_usuario = ?", {c.integer(aUsuario)}))
        throw refusal("proc_cad_motoqueiro: usuário desconhecido.");
}

// The columns both the join and a change write, with their values, in one order.
QVector<std::pair<const char*, QVariant>> courierColumns(ProcContext& c) {
    // Keeps a missing vehicle code as NULL instead of turning it into a number.
    const auto orNone = [&c](int i) { return c.isNull(i) ? QVariant() : QVariant(c.integer(i)); };
    // The names are joined into the SQL text, so they must remain fixed literals; the values are
    // bound. Nr_Matricula, Cd_Usuario and Dt_Cadastro are left out because a change must not
    // overwrite them, and the exit columns belong to the procedures for leaving and coming back.
    // Fl_Servico_Entrega has three states: NULL when not given, 0 for zero and 1 for any other
    // number.
    return {
        {"Nm_Motoqueiro", trimmed(c, aNome)},
        {"Cd_Turno", c.integer(aTurno)},
        {"Id_Categoria", c.integer(aCategoria)},
        {"Vl_Limite_Debito", amount(cents(c, aLimiteDebito))},
        {"Nr_Telefone", trimmed(c, aTelefone)},
        {"Nr_Celular", optionalText(c, aCelular)},
        {"Ds_Endereco", optionalText(c, aEndereco)},
        {"numero", optionalText(c, aNumero)},
        {"Complemento", optionalText(c, aComplemento)},
        {"Nm_Bairro", optionalText(c, aBairro)},
        {"Nr_CEP", c.integer(aCep)},
        {"Nm_Cidade", optionalText(c, aCidade)},
        {"Ds_Estado", optionalText(c, aUF)},
        {"Nr_CPF", trimmed(c, aCPF)},
        {"Ds_Identidade", trimmed(c, aIdentidade)},
        {"Ds_Orgao_Emissor_RG", optionalText(c, aOrgaoEmissor)},
        {"Dt_Nascimento", c.moment(aNascimento)},
        {"Cd_Estado_Civil", c.integer(aEstadoCivil)},
        {"Nm_Pai", trimmed(c, aPai)},
        {"Nm_Mae", trimmed(c, aMae)},
        {"Nr_CNH", trimmed(c, aCNH)},
        {"Cd_Categoria_CNH", trimmed(c, aCategoriaCNH)},
        {"Dt_Validade_CNH", c.moment(aValidadeCNH)},
        {"Qt_Colete", trimmed(c, aColete)},
        {"Fl_Servico_Entrega", c.isNull(aEntrega) ? QVariant() : QVariant(c.integer(aEntrega) != 0 ? 1 : 0)},
        {"Id_Veiculomodelo", orNone(aModelo)},
        {"Id_veiculocor", orNone(aCor)},
        {"Id_veiculoConservacao", orNone(aConservacao)},
        {"Id_veiculo_Documentacao", orNone(aDocumentacao)},
        {"Veiculoplaca", optionalText(c, aPlaca)},
        {"VEICULO_ANO", optionalText(c, aAno)},
        {"Ds_Email", optionalText(c, aEmail)},
        {"Ds_OBS", optionalText(c, aObs)},
    };
}

void addCourierRegistry(ProcedureRegistry& r) {
    // The lowest number of four digits no courier has, those who left included: the rental
    // window looks a courier up from the fourth digit typed. None when all are taken.
    r.add("prs_proxima_matricula", [](ProcContext& c) -> Rows {
        // Each taken number offers its successor, and the lowest successor not taken wins: with
        // 1000, 1001 and 1003 taken, 1002 and 1004 are free and 1002 is returned. 1000 needs its
        // own case, as no number in the range comes before it. The bound of 9998 keeps the answer
        // within four digits. With none left, min gives NULL, still in one row. The number is not
        // reserved, so proc_cad_motoqueiro checks it again.
        return c
            .query(
                "SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM tb_motoqueiro WHERE Nr_Matricula = 1000) THEN "
                "1000 "
                "ELSE (SELECT min(m.Nr_Matricula + 1) FROM tb_motoqueiro m "
                "      WHERE m.Nr_Matricula BETWEEN 1000 AND 9998 AND NOT EXISTS "
                "        (SELECT 1 FROM tb_motoqueiro n WHERE n.Nr_Matricula = m.Nr_Matricula + 1)) END")
            .rows;
    });

    r.add("proc_cad_motoqueiro", [](ProcContext& c) -> Rows {
        // Comes first so that the code below can rely on required values being present and codes
        // being known.
        checkCourierArguments(c);
        const qint64 matricula = c.integer(aMatricula);
        // Couriers who left still have their row, so their numbers count as known: they cannot be
        // given to someone new, and their registry can still be changed.
        const bool known = exists(c, "SELECT 1 FROM tb_motoqueiro WHERE Nr_Matricula = ?", {matricula});
        const bool novo = c.integer(aNovo) != 0;
        if (novo && known)
            throw Error(QString::fromUtf8("A matrícula %1 já está cadastrada !").arg(matricula));
        if (!novo && !known) throw refusal(kMotoqueiroNaoLocalizado);
        const auto columns = courierColumns(c);
        QStringList names;
        QVector<QVariant> values;
        // Fills two lists in step. The position of a name must match that of its value, since the
        // statements below bind by position.
        for (const auto& [name, value] : columns) {
            names << QString::fromLatin1(name);
            values << value;
        }
        // A join adds the number and the user who registers the courier to the shared columns.
        if (novo) {
            names << "Nr_Matricula"
                  << "Cd_Usuario";
            values << matricula << c.integer(aUsuario);
            QStringList marks;
            // Counted after the two extra names are added, so there is one mark per value: 33
            // shared columns and 2 more make 35. Dt_Cadastro is appended apart because its value
            // is an SQL expression and takes no mark.
            for (int i = 0; i < names.size(); ++i) marks << "?";
            c.execute("INSERT INTO tb_motoqueiro (" + names.join(", ") + ", Dt_Cadastro) VALUES (" +
                          marks.join(", ") + ", datetime('now','localtime'))",
                      values);
        } else {
            QStringList sets;
            for (const QString& n : names) sets << n + " = ?";
            // Added last because its mark stands in the WHERE clause, after all those of the SET
            // list.
            values << matricula;
            // All the shared columns are overwritten, so the caller must send the full registry:
            // an optional text left blank erases the one stored.
            c.execute("UPDATE tb_motoqueiro SET " + sets.join(", ") + " WHERE Nr_Matricula = ?", values);
        }
        return {};
    });

    // A courier leaves: he drops out of the lists of couriers at work and keeps his history. One
    // who holds a radio gives it back first.
    r.add("proc_baixa_motoqueiro", [](ProcContext& c) -> Rows {
        // The arguments are the registration number, the exit date and the reason, and all three
        // are required.
        const QString saida = c.moment(1);
        if (c.isNull(0) || saida.isEmpty() || blank(c, 2))
            throw refusal("proc_baixa_motoqueiro: informe a matrícula, a data e o motivo da saída.");
        const qint64 matricula = c.integer(0);
        // One query answers three questions: no row means an unknown courier, NULL means he is
        // still at work, and a text is his exit date, already in day/month/year form for the
        // message.
        const ResultSet courier = c.query(
            "SELECT strftime('%d/%m/%Y', Dt_Saida) FROM tb_motoqueiro WHERE Nr_Matricula = ?", {matricula});
        if (courier.rows.isEmpty()) throw refusal(kMotoqueiroNaoLocalizado);
        if (!courier.rows[0][0].isNull())
            throw Error(QString::fromUtf8("O motoqueiro %1 já saiu da empresa em %2 !")
                            .arg(matricula)
                            .arg(courier.rows[0][0].toString()));
        // Status 2 is an open rental. min returns a row even when nothing matches, so rows[0]
        // exists and NULL means no radio is held. If he holds several, the lowest number is named,
        // and he is refused again until all are back.
        const ResultSet radio = c.query(
            "SELECT min(Cd_Radio) FROM tb_locacao_radio WHERE Nr_Matricula = ? AND Id_Status_Radio = 2",
            {matricula});
        if (!radio.rows[0][0].isNull())
            throw Error(
                QString::fromUtf8(
                    "O motoqueiro %1 está com o rádio %2 locado: receba o rádio antes de registrar a saída !")
                    .arg(matricula)
                    .arg(radio.rows[0][0].toLongLong()));
        // The row stays and only the exit columns are set, so the number remains taken and the
        // registry can be reopened by proc_readmite_motoqueiro.
        c.execute("UPDATE tb_motoqueiro SET Dt_Saida = ?, Ds_Saida = ? WHERE Nr_Matricula = ?",
                  {saida, trimmed(c, 2), matricula});
        return {};
    });

    // A courier who left comes back: his exit date and reason are cleared, and he is in the lists
    // of couriers at work again under his own number, his history with him.
    r.add("proc_readmite_motoqueiro", [](ProcContext& c) -> Rows {
        if (c.isNull(0)) throw refusal("proc_readmite_motoqueiro: informe a matrícula.");
        const qint64 matricula = c.integer(0);
        const ResultSet courier =
            c.query("SELECT Dt_Saida FROM tb_motoqueiro WHERE Nr_Matricula = ?", {matricula});
        if (courier.rows.isEmpty()) throw refusal(kMotoqueiroNaoLocalizado);
        // An empty Dt_Saida is the mark of a courier at work, so there is nothing to undo.
        if (courier.rows[0][0].isNull())
            throw Error(QString::fromUtf8("O motoqueiro %1 não saiu da empresa !").arg(matricula));
        // Date and reason are cleared together. With the date gone, proc_baixa_motoqueiro accepts
        // the courier again.
        c.execute("UPDATE tb_motoqueiro SET Dt_Saida = NULL, Ds_Saida = NULL WHERE Nr_Matricula = ?", {matricula});
        return {};
    });

    // A category's name, rental price and the step by which a courier's limit grows; a name
    // already given to another category is refused (the rental window shows the name).
    r.add("proc_cad_categoria_motoqueiro", [](ProcContext& c) -> Rows {
        // The arguments are the key, the name, the price and the step of the limit. Only name and
        // price are required here; a null key asks for a new category.
        if (blank(c, 1) || c.isNull(2))
            throw refusal("proc_cad_categoria_motoqueiro: informe o nome e o valor da categoria.");
        // Rounded to cents once, so that the sign check and the stored amounts use the same
        // figures.
        const qint64 valor = cents(c, 2), passo = cents(c, 3);
        if (valor < 0 || passo < 0)
            throw refusal("proc_cad_categoria_motoqueiro: os valores não podem ser negativos.");
        const bool nova = c.isNull(0);
        if (!nova &&
            !exists(c, "SELECT 1 FROM tb_categoria_motoqueiro WHERE Id_Categoria = ?", {c.integer(0)}))
            throw refusal("proc_cad_categoria_motoqueiro: categoria desconhecida.");
        const QString nome = trimmed(c, 1);
        // Ignores case and outer blanks, so "diaria a" clashes with "Diaria A". The category's own
        // key is left out, or saving it under an unchanged name would be refused. A new category
        // has no key yet and passes -1, which new keys, counted up from 1, do not reach.
        if (exists(c,
                   "SELECT 1 FROM tb_categoria_motoqueiro WHERE upper(trim(Diaria)) = upper(?) AND "
                   "Id_Categoria <> ?",
                   {nome, nova ? QVariant(-1) : QVariant(c.integer(0))}))
            throw Error(QString::fromUtf8("A categoria %1 já está cadastrada !").arg(nome));
        qint64 id = c.integer(0);
        if (nova) {
            // One above the highest key: 1 in an empty table, and 6 when 1, 2 and 5 exist, as gaps
            // are not filled. No other insert may come between this read and the one below, or
            // both would take the same key.
            id = c.query("SELECT coalesce(max(Id_Categoria), 0) + 1 FROM tb_categoria_motoqueiro")
                     .rows[0][0]
                     .toLongLong();
            c.execute(
                "INSERT INTO tb_categoria_motoqueiro (Id_Categoria, Diaria, Vl_Categoria, "
                "Vl_Atualiza_Limite_Debito) VALUES (?, ?, ?, ?)",
                {id, nome, amount(valor), amount(passo)});
        } else {
            c.execute(
                "UPDATE tb_categoria_motoqueiro SET Diaria = ?, Vl_Categoria = ?, Vl_Atualiza_Limite_Debito "
                "= ? "
                "WHERE Id_Categoria = ?",
                {nome, amount(valor), amount(passo), id});
        }
        // The key is returned for a change too, so the caller handles both cases alike and learns
        // the key of a new category.
        return {{id}};
    });
}

}  // namespace

// The one entry point from outside, since everything above sits in an unnamed namespace.
void registerCourierRegistryProcedures(ProcedureRegistry& r) {
    addCourierRegistry(r);
}

}  // namespace db
