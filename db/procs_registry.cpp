// Stand-in procedures of the order follow-up and the registry windows.
#include "db/Error.h"
#include "db/ProcHelpers.h"
#include "db/Procedures.h"

namespace db {
namespace {

using namespace procs;
using T = ColumnType;

// Shift codes as the absent-courier window sends them: 1 to 4 are the shifts of tb_turno,
// 5 is the list's empty entry, "no shift in particular".
constexpr int kEveryShift = 5;

// A telephone handed over as text: blank is no number (the column allows none); otherwise
// digits only, within the range of the int column.
QVariant telephoneValue(const QString& procedure, const QString& parameter, const QString& given) {
    const QString t = given.trimmed();
    if (t.isEmpty()) return {};
    bool digits = true;
    for (QChar c : t) digits = digits && c >= u'0' && c <= u'9';
    bool ok = false;
    const qlonglong n = digits ? t.toLongLong(&ok) : 0;
    if (!digits || !ok || n > 2147483647LL)
        throw Error(QString("%1: o telefone informado em %2 não é um número válido: '%3'.")
                        .arg(procedure, parameter, given));
    return n;
}

void addOrderProcedures(ProcedureRegistry& r) {
    // The orders registered from the first moment to the last, both included, oldest first.
    // A missing or unreadable moment gives no rows.
    r.add("proc_consulta_Pedido", [](ProcContext& c) -> Rows {
        const QString from = c.moment(0);
        const QString to = c.moment(1);
        if (from.isEmpty() || to.isEmpty()) return {};
        return c
            .query(
                "SELECT ID_PEDIDO, TELEFONE, SOLICITANTE, Endereco, ANTIGA, BAIRRO, TRAJETO, VALOR, "
                "CATEGORIA_TELEFONE, USUARIO, OBS, ID_MOTOQUEIRO, Data "
                "FROM VW_Consulta_Pedido WHERE Data >= ? AND Data <= ? ORDER BY Data, ID_PEDIDO",
                {from, to})
            .rows;
    });
}

void addCustomerAndStreetProcedures(ProcedureRegistry& r) {
    // Every customer, by name, with the number of orders taken from the customer's telephone.
    // TELEFONE_1 is the number under which those orders were found (null for a customer who
    // never called).
    r.add("proc_consulta_DadosCliente", [](ProcContext& c) -> Rows {
        return c
            .query(
                "SELECT c.DATACAD, c.TELEFONE, c.NOME, l.LOGRADOURO, "
                "trim(coalesce(rtrim(l.NOME_LOGRADOURO), '') || coalesce(', ' || "
                "nullif(rtrim(c.NUMERO), ''), '')), "
                "c.COMPLEMENTO, c.ANTIGA, b.BAIRRO, cd.cidade, c.CEP, ct.categoria_telefone, u.usuario, "
                "c.REFERENCIA, pc.telefone, coalesce(pc.chamadas, 0), b.PONTO, c.UF "
                "FROM cliente c "
                "LEFT JOIN logradouro l ON l.ID_LOGRADOURO = c.ID_LOGRADOURO "
                "LEFT JOIN bairro b ON b.ID_BAIRRO = c.ID_BAIRRO "
                "LEFT JOIN cidade cd ON cd.id_cidade = c.ID_CIDADE "
                "LEFT JOIN categoria_telefone ct ON ct.id_categoria = c.ID_CATEGORIA "
                "LEFT JOIN usuario u ON u.id_usuario = c.ID_USUARIO "
                "LEFT JOIN (SELECT telefone, count(*) AS chamadas FROM pedido GROUP BY telefone) pc "
                "       ON pc.telefone = c.TELEFONE "
                "ORDER BY c.NOME, c.TELEFONE")
            .rows;
    });

    // Streets whose address (kind and name, "RUA T-25") or whose name alone matches the pattern,
    // so that a street's name picked from the list finds it again. The pattern keeps the
    // operator's "%" and "_" as wildcards. No pattern, no rows.
    r.add("PROC_CONSULTA_LOGRADOURO", [](ProcContext& c) -> Rows {
        if (c.isNull(0)) return {};
        return c
            .query(
                "SELECT ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, endereco, ID_BAIRRO, BAIRRO_INICIO, "
                "BAIRRO_FIM, REFERENCIA, CIDADE, UF, CEP, ANTIGA, id_cidade FROM ("
                "  SELECT *, trim(coalesce(rtrim(LOGRADOURO) || ' ', '') || "
                "coalesce(rtrim(NOME_LOGRADOURO), '')) "
                "         AS endereco FROM logradouro) "
                "WHERE endereco LIKE ?1 OR NOME_LOGRADOURO LIKE ?1 "
                "ORDER BY NOME_LOGRADOURO, ID_LOGRADOURO",
                {c.text(0)})
            .rows;
    });
}

void addCourierProcedures(ProcedureRegistry& r) {
    // Couriers of a shift who are not working: at work (no exit date) but holding no radio,
    // since a courier rides only with a rented radio; every column of the courier table, in its
    // order. Shift 5 asks for every shift; 0 (no shift chosen) and unknown codes ask for none.
    r.add("PRC_MOTOQUEIRO_AUSENTE", [](ProcContext& c) -> Rows {
        const qint64 turno = c.integer(0);
        if (turno < 1 || turno > kEveryShift) return {};
        return c
            .query(
                "SELECT m.* FROM tb_motoqueiro m "
                "WHERE m.Dt_Saida IS NULL AND (?1 = 5 OR m.Cd_Turno = ?1) "
                "  AND NOT EXISTS (SELECT 1 FROM tb_locacao_radio l "
                "                  WHERE l.Nr_Matricula = m.Nr_Matricula AND l.Id_Status_Radio = 2) "
                "ORDER BY m.Nr_Matricula",
                {turno})
            .rows;
    });
}

void addRegistrationProcedures(ProcedureRegistry& r) {
    // A neighbourhood by name and stand. Lookups take the first neighbourhood of a name, so a
    // name already registered (ignoring case and blanks around it) is refused.
    r.add("proc_cad_bairro", [](ProcContext& c) -> Rows {
        const QString bairro = c.text(0);
        const QString ponto = c.text(1);
        if (bairro.trimmed().isEmpty()) throw Error("proc_cad_bairro: informe o nome do bairro.");
        if (bairro.size() > 50) throw Error("proc_cad_bairro: o nome do bairro passa de 50 caracteres.");
        if (ponto.size() > 10) throw Error("proc_cad_bairro: o ponto passa de 10 caracteres.");
        const ResultSet same =
            c.query("SELECT 1 FROM bairro WHERE upper(trim(BAIRRO)) = upper(trim(?)) LIMIT 1", {bairro});
        if (!same.rows.isEmpty())
            throw Error(QString("proc_cad_bairro: o bairro %1 já está cadastrado.").arg(bairro.trimmed()));
        c.execute("INSERT INTO bairro (BAIRRO, PONTO) VALUES (?, ?)",
                  {bairro, c.isNull(1) ? QVariant() : QVariant(ponto)});
        return {};
    });

    // An employee. The telephones come as the typed texts: blank is no number, anything but
    // digits is refused here with the parameter named.
    r.add("PROC_CAD_FUNCIONARIO", [](ProcContext& c) -> Rows {
        const QString nome = c.text(0);
        if (nome.trimmed().isEmpty()) throw Error("PROC_CAD_FUNCIONARIO: informe o nome do funcionário.");
        for (int i : {0, 1, 2, 5})
            if (c.text(i).size() > 100)
                throw Error("PROC_CAD_FUNCIONARIO: os textos vão até 100 caracteres.");
        const QVariant telefone = telephoneValue("PROC_CAD_FUNCIONARIO", "@TELEFONE", c.text(3));
        const QVariant celular = telephoneValue("PROC_CAD_FUNCIONARIO", "@CELULAR", c.text(4));
        c.execute(
            "INSERT INTO tb_funcionario (nm_funcionario, Ds_Endereco, Nm_Bairro, Nr_Telefone, "
            "Nr_Celular, "
            "Ds_Email) VALUES (?, ?, ?, ?, ?, ?)",
            {nome, c.arg(1), c.arg(2), telefone, celular, c.arg(5)});
        return {};
    });
}

}  // namespace

void registerRegistryProcedures(ProcedureRegistry& r) {
    addOrderProcedures(r);
    addCustomerAndStreetProcedures(r);
    addCourierProcedures(r);
    addRegistrationProcedures(r);
}

}  // namespace db
