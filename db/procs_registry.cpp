// Stand-in procedures of the order follow-up and the registry windows.
#include <QHash>
#include <algorithm>

#include "db/Error.h"
#include "db/ProcHelpers.h"
#include "db/Procedures.h"
#include "db/RowScan.h"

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
            const qint64 key = scan.integer(0);
            const qsizetype row = names_.size();
            names_.beginRow();
            for (int i = 1; i < scan.columns(); ++i) scan.copyTo(names_, i);
            if (key >= 0 && key < kDense) {
                while (key >= dense_.size()) dense_.push_back(-1);
                dense_[key] = row;
            } else {
                sparse_.insert(key, row);
            }
        }
    }
    // The row of names the column of the scan names; -1 for none.
    qsizetype rowOf(const RowScan& s, int column) const {
        if (!s.isInteger(column)) return -1;
        const qint64 key = s.integer(column);
        if (key >= 0 && key < kDense) return key < dense_.size() ? dense_[key] : -1;
        return sparse_.value(key, -1);
    }
    bool has(qsizetype row, int value) const { return row >= 0 && value < names_.width(row); }
    // The value-th name of the row added to out; null for none.
    void copyTo(ResultRows& out, qsizetype row, int value) const {
        if (has(row, value)) out.addFrom(names_, row, value);
        else out.addNull();
    }
    const ResultRows& names() const { return names_; }

  private:
    static constexpr qint64 kDense = 1 << 20;  // keys that are row numbers index a table
    ResultRows names_;
    QVector<qsizetype> dense_;
    QHash<qint64, qsizetype> sparse_;
};

QByteArrayView rtrimBlanks(QByteArrayView s) {
    while (!s.isEmpty() && s.back() == ' ') s.chop(1);
    return s;
}

// The street's name and the number, "RUA T-25, 45", blanks trimmed as trimBlanks(rtrimBlanks(
// name) + ", " + rtrimBlanks(number)) would: no name and no number is a null text.
void addAddress(ResultRows& out, const NamesByKey& streets, qsizetype street, const RowScan& s) {
    const bool named = streets.has(street, 1) && !streets.names().isNull(street, 1);
    const QByteArrayView name = named ? streets.names().utf8(street, 1) : QByteArrayView();
    if ((!named || name.data()) && (s.isNull(3) || s.isText(3))) {
        QByteArrayView start = rtrimBlanks(name);
        while (!start.isEmpty() && start.front() == ' ') start = start.sliced(1);
        const QByteArrayView number = s.isNull(3) ? QByteArrayView() : rtrimBlanks(s.bytes(3));
        if (start.isEmpty() && number.isEmpty()) return out.addString(named ? QStringLiteral("") : QString());
        if (number.isEmpty()) return out.addUtf8(start);
        return out.addUtf8({start, ", ", number});
    }
    QString address = named ? rtrimBlanks(streets.names()[street][1].toString()) : QString();
    const QString number = s.isNull(3) ? QString() : rtrimBlanks(s.text(3));
    if (!number.isEmpty()) address += QStringLiteral(", ") + number;
    out.addString(trimBlanks(address));
}

// The customer list. The order of the names comes from ix_cliente_nome read alone (the
// telephone is its rowid); the rows themselves are read in the table's own order, one sequential
// read, not one lookup per customer, made as read and put in the names' order at the end. The
// names of what they refer to are looked up here too: streets, neighbourhoods, cities,
// categories and operators are few next to the customers, and so are the counts of calls of
// tb_chamadas_telefone (one row per telephone that called). Rows as the statement
//   SELECT c.DATACAD, c.TELEFONE, c.NOME, l.LOGRADOURO, trim(coalesce(rtrim(l.NOME_LOGRADOURO), '')
//          || coalesce(', ' || nullif(rtrim(c.NUMERO), ''), '')), c.COMPLEMENTO, c.ANTIGA, b.BAIRRO,
//          cd.cidade, c.CEP, ct.categoria_telefone, u.usuario, c.REFERENCIA, <the telephone when it
//          has orders>, <their count, 0 without>, b.PONTO, c.UF
//   FROM cliente c LEFT JOIN each of them ORDER BY c.NOME, c.TELEFONE
// would give them.
ResultRows customerList(ProcContext& c) {
    QVector<qint64> byName;
    for (RowScan s(c, "SELECT TELEFONE FROM cliente INDEXED BY ix_cliente_nome ORDER BY NOME, TELEFONE");
         s.next();)
        byName.push_back(s.integer(0));

    const NamesByKey streets(c, "SELECT ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO FROM logradouro");
    const NamesByKey neighbourhoods(c, "SELECT ID_BAIRRO, BAIRRO, PONTO FROM bairro");
    const NamesByKey cities(c, "SELECT id_cidade, cidade FROM cidade");
    const NamesByKey categories(c, "SELECT id_categoria, categoria_telefone FROM categoria_telefone");
    const NamesByKey operators(c, "SELECT id_usuario, usuario FROM usuario");

    // The count of calls by telephone, ascending as the customers are read: merged with them.
    QVector<std::pair<qint64, qint64>> callsOf;
    for (RowScan s(c, "SELECT telefone, chamadas FROM tb_chamadas_telefone"); s.next();)
        if (s.isInteger(0)) callsOf.push_back({s.integer(0), s.isNull(1) ? 0 : s.integer(1)});
    std::sort(callsOf.begin(), callsOf.end());
    auto nextCalls = callsOf.cbegin();

    QVector<qint64> telephones;  // ascending, as the rows are made
    telephones.reserve(byName.size());
    ResultRows rows;
    rows.reserve(byName.size(), 17, byName.size() * 128);
    for (RowScan s(
             c,
             "SELECT c.TELEFONE, c.NOME, c.ID_LOGRADOURO, c.NUMERO, c.COMPLEMENTO, c.ANTIGA, c.ID_BAIRRO, "
             "c.ID_CIDADE, c.UF, c.CEP, c.ID_CATEGORIA, c.ID_USUARIO, c.DATACAD, c.REFERENCIA "
             "FROM cliente c ORDER BY c.TELEFONE");
         s.next();) {
        const qint64 telephone = s.integer(0);
        telephones.push_back(telephone);
        while (nextCalls != callsOf.cend() && nextCalls->first < telephone) ++nextCalls;
        const qint64 calls = nextCalls != callsOf.cend() && nextCalls->first == telephone ? nextCalls->second : 0;
        const qsizetype street = streets.rowOf(s, 2);
        const qsizetype neighbourhood = neighbourhoods.rowOf(s, 6);
        rows.beginRow();
        s.copyTo(rows, 12, true);
        s.copyTo(rows, 0);
        s.copyTo(rows, 1);
        streets.copyTo(rows, street, 0);
        addAddress(rows, streets, street, s);
        s.copyTo(rows, 4);
        s.copyTo(rows, 5);
        neighbourhoods.copyTo(rows, neighbourhood, 0);
        cities.copyTo(rows, cities.rowOf(s, 7), 0);
        s.copyTo(rows, 9);
        categories.copyTo(rows, categories.rowOf(s, 10), 0);
        operators.copyTo(rows, operators.rowOf(s, 11), 0);
        s.copyTo(rows, 13);
        if (calls > 0) s.copyTo(rows, 0);
        else rows.addNull();
        rows.addLongLong(calls);
        neighbourhoods.copyTo(rows, neighbourhood, 1);
        s.copyTo(rows, 8);
    }

    QVector<qsizetype> order;
    order.reserve(byName.size());
    for (const qint64 telephone : byName) {
        const auto at = std::lower_bound(telephones.cbegin(), telephones.cend(), telephone);
        if (at == telephones.cend() || *at != telephone)
            throw Error("proc_consulta_DadosCliente: ix_cliente_nome does not match cliente.");
        order.push_back(at - telephones.cbegin());
    }
    rows.reorder(order);
    return rows;
}

void addCustomerAndStreetProcedures(ProcedureRegistry& r) {
    // Every customer, by name, with the number of orders taken from the customer's telephone.
    // TELEFONE_1 is the number under which those orders were found (null for a customer who
    // never called).
    r.add("proc_consulta_DadosCliente", [](ProcContext& c) { return customerList(c); });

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
