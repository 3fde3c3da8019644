// Stand-in procedures of the order follow-up and the registry windows.
#include <QHash>
#include <algorithm>

#include "db/Error.h"
#include "db/ProcHelpers.h"
#include "db/Procedures.h"
#include "db/RowScan.h"
#include "db/RowScanKept.h"
#include "db/SharedTexts.h"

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

// SQLite's trim and rtrim: blanks only, not every white space.
QString rtrimBlanks(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ') --n;
    return n == s.size() ? s : s.left(n);
}

QString trimBlanks(const QString& s) {
    qsizetype from = 0;
    while (from < s.size() && s[from] == u' ') ++from;
    return rtrimBlanks(from ? s.mid(from) : s);
}

// Names of a small table by key: the first column the key, the others the values.
class NamesByKey {
  public:
    NamesByKey(ProcContext& c, const char* sql) {
        RowScan scan(c, sql);
        while (scan.next()) {
            if (!scan.isInteger(0)) continue;
            QVector<QVariant> values;
            for (int i = 1; i < scan.columns(); ++i) values << scan.value(i);
            const qint64 key = scan.integer(0);
            if (key >= 0 && key < kDense) {
                if (key >= dense_.size()) dense_.resize(key + 1);
                dense_[key] = std::move(values);
            } else {
                sparse_.insert(key, std::move(values));
            }
        }
    }
    // The value-th value of the row the column of the scan names; null for none.
    template <typename Row>
    QVariant at(const Row& s, int column, int value) const {
        if (!s.isInteger(column)) return {};
        const qint64 key = s.integer(column);
        const QVector<QVariant>* found = nullptr;
        if (key >= 0 && key < kDense) {
            found = key < dense_.size() ? &dense_[key] : nullptr;
        } else if (const auto it = sparse_.constFind(key); it != sparse_.cend()) {
            found = &*it;
        }
        return found && value < found->size() ? found->at(value) : QVariant();
    }

  private:
    static constexpr qint64 kDense = 1 << 20;  // keys that are row numbers index a table
    QVector<QVector<QVariant>> dense_;
    QHash<qint64, QVector<QVariant>> sparse_;
};

// The customer list. The order of the names comes from ix_cliente_nome read alone (the
// telephone is its rowid); the rows themselves are read in the table's own order, one sequential
// read, not one lookup per customer, kept as read, and made in that order here. The names of what they refer
// to are looked up here too: streets, neighbourhoods, cities, categories and operators are few
// next to the customers, and each of their names is one value shared by every row that shows
// it. The count of calls is the telephone's row of tb_chamadas_telefone. Rows as the statement
//   SELECT c.DATACAD, c.TELEFONE, c.NOME, l.LOGRADOURO, trim(coalesce(rtrim(l.NOME_LOGRADOURO), '')
//          || coalesce(', ' || nullif(rtrim(c.NUMERO), ''), '')), c.COMPLEMENTO, c.ANTIGA, b.BAIRRO,
//          cd.cidade, c.CEP, ct.categoria_telefone, u.usuario, c.REFERENCIA, <the telephone when it
//          has orders>, <their count, 0 without>, b.PONTO, c.UF
//   FROM cliente c LEFT JOIN each of them ORDER BY c.NOME, c.TELEFONE
// would give them.
Rows customerList(ProcContext& c) {
    QVector<qint64> byName;
    for (RowScan s(c, "SELECT TELEFONE FROM cliente INDEXED BY ix_cliente_nome ORDER BY NOME, TELEFONE");
         s.next();)
        byName.push_back(s.integer(0));

    QVector<qint64> telephones;  // ascending, as the kept rows
    KeptRows kept(15);
    telephones.reserve(byName.size());
    kept.reserve(byName.size());
    for (RowScan s(
             c,
             "SELECT c.TELEFONE, c.NOME, c.ID_LOGRADOURO, c.NUMERO, c.COMPLEMENTO, c.ANTIGA, c.ID_BAIRRO, "
             "c.ID_CIDADE, c.UF, c.CEP, c.ID_CATEGORIA, c.ID_USUARIO, c.DATACAD, c.REFERENCIA, ch.chamadas "
             "FROM cliente c LEFT JOIN tb_chamadas_telefone ch ON ch.telefone = c.TELEFONE ORDER BY "
             "c.TELEFONE");
         s.next();) {
        telephones.push_back(s.integer(0));
        kept.add(s);
    }

    const NamesByKey streets(c, "SELECT ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO FROM logradouro");
    const NamesByKey neighbourhoods(c, "SELECT ID_BAIRRO, BAIRRO, PONTO FROM bairro");
    const NamesByKey cities(c, "SELECT id_cidade, cidade FROM cidade");
    const NamesByKey categories(c, "SELECT id_categoria, categoria_telefone FROM categoria_telefone");
    const NamesByKey operators(c, "SELECT id_usuario, usuario FROM usuario");
    SharedTexts complements, oldNumbers, postcodes, references, states;

    Rows rows;
    rows.reserve(byName.size());
    for (const qint64 telephone : byName) {
        const auto at = std::lower_bound(telephones.cbegin(), telephones.cend(), telephone);
        if (at == telephones.cend() || *at != telephone)
            throw Error("proc_consulta_DadosCliente: ix_cliente_nome does not match cliente.");
        const KeptRows::Row s = kept.row(at - telephones.cbegin());
        const QVariant streetName = streets.at(s, 2, 1);
        QString address = streetName.isNull() ? QString() : rtrimBlanks(streetName.toString());
        const QString number = s.isNull(3) ? QString() : rtrimBlanks(s.text(3));
        if (!number.isEmpty()) address += QStringLiteral(", ") + number;
        const qint64 calls = s.isNull(14) ? 0 : s.integer(14);
        QVector<QVariant> row;
        row.reserve(17);
        row.emplace_back(s.value(12, true));
        row.emplace_back(s.value(0));
        row.emplace_back(s.value(1));
        row.emplace_back(streets.at(s, 2, 0));
        row.emplace_back(trimBlanks(address));
        row.emplace_back(s.value(4, complements));
        row.emplace_back(s.value(5, oldNumbers));
        row.emplace_back(neighbourhoods.at(s, 6, 0));
        row.emplace_back(cities.at(s, 7, 0));
        row.emplace_back(s.value(9, postcodes));
        row.emplace_back(categories.at(s, 10, 0));
        row.emplace_back(operators.at(s, 11, 0));
        row.emplace_back(s.value(13, references));
        row.emplace_back(calls > 0 ? s.value(0) : QVariant());
        row.emplace_back(qlonglong(calls));
        row.emplace_back(neighbourhoods.at(s, 6, 1));
        row.emplace_back(s.value(8, states));
        rows.push_back(std::move(row));
    }
    return rows;
}

void addCustomerAndStreetProcedures(ProcedureRegistry& r) {
    // Every customer, by name, with the number of orders taken from the customer's telephone.
    // TELEFONE_1 is the number under which those orders were found (null for a customer who
    // never called).
    r.add("proc_consulta_DadosCliente", [](ProcContext& c) -> Rows { return customerList(c); });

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
