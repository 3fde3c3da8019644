// Stand-in procedures of the order follow-up and the registry windows.
#include <QHash>
#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "db/Error.h"
#include "db/Functions.h"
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
                "CATEGORIA_TELEFONE, USUARIO, OBS, ID_MOTOQUEIRO, Data, CANCELADO "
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

// Names of a small table by key: the first column the key, the others the values. Their texts
// are kept once in the result whose rows show them, each row's cell over the same bytes; the
// names of a key lie together, found by the key itself where keys are row numbers.
class NamesByKey {
    struct Name {
        quint32 offset = 0;  // a text's, kept in the result
        quint32 size = 0;
        qint32 other = kNull;  // a value that is not a text, in others_
    };
    static constexpr qint32 kNull = -1, kText = -2;

  public:
    using Names = const Name*;  // the values of one key; null for a key there is not

    // The texts kept in out, read from there by whoever writes rows over it (partOver).
    NamesByKey(ProcContext& c, const char* sql, ResultRows& out) : kept_(&out) {
        RowScan scan(c, sql);
        width_ = scan.columns() - 1;
        while (scan.next()) {
            if (!scan.isInteger(0)) continue;
            const qint64 key = scan.integer(0);
            qsizetype at;
            if (key >= 0 && key < kDense) {
                if (key >= present_.size()) {
                    present_.resize(key + 1);
                    dense_.resize((key + 1) * width_);
                }
                present_[key] = true;
                at = key * width_;
            } else {
                at = sparse_.value(key, -1);
                if (at < 0) {
                    at = sparseNames_.size();
                    sparse_.insert(key, at);
                    sparseNames_.resize(at + width_);
                }
            }
            Name* names = (key >= 0 && key < kDense ? dense_.data() : sparseNames_.data()) + at;
            for (int i = 0; i < width_; ++i) names[i] = nameOf(scan, i + 1, out);
        }
    }
    Names namesOf(const RowScan& s, int column) const {
        if (!s.isInteger(column)) return nullptr;
        const qint64 key = s.integer(column);
        if (key >= 0 && key < kDense)
            return key < present_.size() && present_[key] ? dense_.data() + key * width_ : nullptr;
        const qsizetype at = sparse_.value(key, -1);
        return at < 0 ? nullptr : sparseNames_.data() + at;
    }
    // The value-th name added to out; null for none.
    void copyTo(ResultRows& out, Names names, int value) const {
        if (!names) return out.addNull();
        const Name& n = names[value];
        if (n.other == kText) return out.addKeptUtf8(n.offset, n.size);
        if (n.other == kNull) return out.addNull();
        out.addValue(others_[n.other]);
    }
    bool isNull(Names names, int value) const {
        return !names || names[value].other == kNull ||
               (names[value].other >= 0 && others_[names[value].other].isNull());
    }
    // The name's UTF-8 text; a null view when it is not a text.
    QByteArrayView utf8(Names names, int value) const {
        if (!names || names[value].other != kText) return {};
        return kept_->keptUtf8(names[value].offset, names[value].size);
    }
    QVariant value(Names names, int value) const {
        if (!names || names[value].other < 0) return {};  // texts read through utf8
        return others_[names[value].other];
    }

  private:
    Name nameOf(const RowScan& scan, int column, ResultRows& out) {
        Name n;
        const bool text = scan.isText(column);
        const qsizetype offset = text ? out.keepUtf8(scan.bytes(column)) : 0;
        if (text && offset <= std::numeric_limits<quint32>::max()) {
            n = {quint32(offset), quint32(scan.bytes(column).size()), kText};
        } else if (!scan.isNull(column)) {
            n.other = qint32(others_.size());
            others_.push_back(scan.value(column));
        }
        return n;
    }

    static constexpr qint64 kDense = 1 << 18;  // keys that are row numbers index a table
    const ResultRows* kept_;
    int width_ = 1;
    QVector<Name> dense_;  // width_ per key
    QVector<bool> present_;
    QVector<Name> sparseNames_;
    QHash<qint64, qsizetype> sparse_;
    QVector<QVariant> others_;
};

QByteArrayView rtrimBlanks(QByteArrayView s) {
    while (!s.isEmpty() && s.back() == ' ') s.chop(1);
    return s;
}

// The street's name and the number, "RUA T-25, 45", blanks trimmed as trimBlanks(rtrimBlanks(
// name) + ", " + rtrimBlanks(number)) would: no name and no number is a null text.
void addAddress(ResultRows& out, const NamesByKey& streets, NamesByKey::Names street, const RowScan& s) {
    const bool named = !streets.isNull(street, 1);
    const QByteArrayView name = named ? streets.utf8(street, 1) : QByteArrayView();
    if ((!named || name.data()) && (s.isNull(3) || s.isText(3))) {
        QByteArrayView start = rtrimBlanks(name);
        while (!start.isEmpty() && start.front() == ' ') start = start.sliced(1);
        const QByteArrayView number = s.isNull(3) ? QByteArrayView() : rtrimBlanks(s.bytes(3));
        if (start.isEmpty() && number.isEmpty()) return out.addString(named ? QStringLiteral("") : QString());
        if (number.isEmpty()) return out.addUtf8(start);
        return out.addUtf8({start, ", ", number});
    }
    QString address = named ? rtrimBlanks(streets.value(street, 1).toString()) : QString();
    const QString number = s.isNull(3) ? QString() : rtrimBlanks(s.text(3));
    if (!number.isEmpty()) address += QStringLiteral(", ") + number;
    out.addString(trimBlanks(address));
}

// Where each wanted telephone lies among the ascending ones. The range of telephones is cut in
// as many buckets as there are telephones: one bucket looked up, then a short search in it, in
// place of a search of the whole vector that misses the cache at every step.
QVector<qsizetype> positionsOf(const QVector<qint64>& ascending, const QVector<qint64>& wanted) {
    const qsizetype n = ascending.size();
    QVector<qsizetype> positions;
    positions.reserve(wanted.size());
    const double low = n ? double(ascending.front()) : 0, span = n ? double(ascending.back()) - low + 1 : 1;
    const auto bucketOf = [&](qint64 t) {  // never decreasing as t grows
        return qBound<qsizetype>(0, qsizetype((double(t) - low) / span * double(n)), n - 1);
    };
    QVector<qsizetype> start(n + 1);  // of bucket b: the first telephone in b or after it
    for (qsizetype b = 0, i = 0; b <= n; ++b) {
        while (i < n && bucketOf(ascending[i]) < b) ++i;
        start[b] = i;
    }
    for (const qint64 t : wanted) {
        const qsizetype b = n ? bucketOf(t) : 0;
        const auto from = ascending.cbegin() + start[b], to = ascending.cbegin() + (n ? start[b + 1] : 0);
        const auto at = std::lower_bound(from, to, t);
        if (at == to || *at != t)
            throw Error("proc_consulta_DadosCliente: ix_cliente_nome does not match cliente.");
        positions.push_back(at - ascending.cbegin());
    }
    return positions;
}

// The names the customers' rows show, of the tables they refer to, their texts kept in the list.
struct ListNames {
    ListNames(ProcContext& c, ResultRows& rows)
        : streets(c, "SELECT ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO FROM logradouro", rows),
          neighbourhoods(c, "SELECT ID_BAIRRO, BAIRRO, PONTO FROM bairro", rows),
          cities(c, "SELECT id_cidade, cidade FROM cidade", rows),
          categories(c, "SELECT id_categoria, categoria_telefone FROM categoria_telefone", rows),
          operators(c, "SELECT id_usuario, usuario FROM usuario", rows) {}
    NamesByKey streets, neighbourhoods, cities, categories, operators;
};

using CallCounts = QVector<std::pair<qint64, qint64>>;  // by telephone, ascending

constexpr int kListWidth = 17;

// The rows of the customers whose telephones lie from `from` on and below `to` (none: no bound),
// in the table's order, their telephones added to `telephones`.
void customerRows(ProcContext& c, std::optional<qint64> from, std::optional<qint64> to, const ListNames& names,
                  const CallCounts& callsOf, ResultRows& rows, QVector<qint64>& telephones) {
    QByteArray sql =
        "SELECT c.TELEFONE, c.NOME, c.ID_LOGRADOURO, c.NUMERO, c.COMPLEMENTO, c.ANTIGA, c.ID_BAIRRO, "
        "c.ID_CIDADE, c.UF, c.CEP, c.ID_CATEGORIA, c.ID_USUARIO, c.DATACAD, c.REFERENCIA FROM cliente c";
    if (from) sql += " WHERE c.TELEFONE >= ?1";
    if (to) sql += from ? " AND c.TELEFONE < ?2" : " WHERE c.TELEFONE < ?2";
    sql += " ORDER BY c.TELEFONE";
    RowScan s(c, sql);
    if (from) s.bind(1, *from);
    if (to) s.bind(2, *to);
    auto nextCalls = from ? std::lower_bound(callsOf.cbegin(), callsOf.cend(), std::pair(*from, std::numeric_limits<qint64>::min()))
                          : callsOf.cbegin();
    const NamesByKey &streets = names.streets, &neighbourhoods = names.neighbourhoods;
    while (s.next()) {
        const qint64 telephone = s.integer(0);
        telephones.push_back(telephone);
        while (nextCalls != callsOf.cend() && nextCalls->first < telephone) ++nextCalls;
        const qint64 calls =
            nextCalls != callsOf.cend() && nextCalls->first == telephone ? nextCalls->second : 0;
        const NamesByKey::Names street = streets.namesOf(s, 2);
#if defined(__GNUC__)
        // The street's names lie anywhere in a table larger than the cache: asked for now, they
        // arrive while the row's first values are copied.
        if (street) __builtin_prefetch(street);
#endif
        const NamesByKey::Names neighbourhood = neighbourhoods.namesOf(s, 6);
        rows.beginRow();
        s.copyTo(rows, 12, true);
        rows.addLongLong(telephone);
        s.copyTo(rows, 1);
        streets.copyTo(rows, street, 0);
        addAddress(rows, streets, street, s);
        s.copyTo(rows, 4);
        s.copyTo(rows, 5);
        neighbourhoods.copyTo(rows, neighbourhood, 0);
        names.cities.copyTo(rows, names.cities.namesOf(s, 7), 0);
        s.copyTo(rows, 9);
        names.categories.copyTo(rows, names.categories.namesOf(s, 10), 0);
        names.operators.copyTo(rows, names.operators.namesOf(s, 11), 0);
        s.copyTo(rows, 13);
        if (calls > 0)
            rows.addLongLong(telephone);
        else
            rows.addNull();
        rows.addLongLong(calls);
        neighbourhoods.copyTo(rows, neighbourhood, 1);
        s.copyTo(rows, 8);
    }
}

// Telephones that cut the customers in `parts` runs of about the same length, ascending: from a
// sample of the telephones, in no particular order.
QVector<qint64> cutsOf(const QVector<qint64>& telephones, int parts) {
    QVector<qint64> sample;
    const qsizetype step = std::max<qsizetype>(1, telephones.size() / (qsizetype(parts) * 256));
    for (qsizetype i = 0; i < telephones.size(); i += step) sample.push_back(telephones[i]);
    std::sort(sample.begin(), sample.end());
    QVector<qint64> cuts;
    for (int p = 1; p < parts && !sample.isEmpty(); ++p) {
        const qint64 cut = sample[sample.size() * p / parts];
        if (cuts.isEmpty() || cut > cuts.back()) cuts.push_back(cut);
    }
    return cuts;
}

// The customer list. The order of the names comes from ix_cliente_nome read alone (the
// telephone is its rowid); the rows themselves are read in the table's own order, sequential
// reads, not one lookup per customer, made as read and put in the names' order at the end. The
// names of what they refer to are looked up here too: streets, neighbourhoods, cities,
// categories and operators are few next to the customers, and so are the counts of calls of
// tb_chamadas_telefone (one row per telephone that called). The tables are read at once on
// connections of their own, the customers' in runs of telephones, each run's rows made apart
// and joined in the table's order. Rows as the statement
//   SELECT c.DATACAD, c.TELEFONE, c.NOME, l.LOGRADOURO, trim(coalesce(rtrim(l.NOME_LOGRADOURO), '')
//          || coalesce(', ' || nullif(rtrim(c.NUMERO), ''), '')), c.COMPLEMENTO, c.ANTIGA, b.BAIRRO,
//          cd.cidade, c.CEP, ct.categoria_telefone, u.usuario, c.REFERENCIA, <the telephone when it
//          has orders>, <their count, 0 without>, b.PONTO, c.UF
//   FROM cliente c LEFT JOIN each of them ORDER BY c.NOME, c.TELEFONE
// would give them.
ResultRows customerList(ProcContext& c) {
    constexpr int kRuns = 4;
    c.readElsewhere(kRuns - 1);
    ResultRows rows;
    rows.reserve(0, 0, 8 << 20);  // the names kept: nothing grows while they are read
    std::optional<ListNames> names;
    QVector<qint64> byName;
    CallCounts callsOf;
    c.together({
        [&](ProcContext& here) { names.emplace(here, rows); },
        [&](ProcContext& here) {
            for (RowScan s(here, "SELECT TELEFONE FROM cliente INDEXED BY ix_cliente_nome ORDER BY NOME, TELEFONE");
                 s.next();)
                byName.push_back(s.integer(0));
        },
        [&](ProcContext& here) {
            // The count of calls by telephone, ascending as the customers are read: merged with them.
            for (RowScan s(here, "SELECT telefone, chamadas FROM tb_chamadas_telefone"); s.next();)
                if (s.isInteger(0)) callsOf.push_back({s.integer(0), s.isNull(1) ? 0 : s.integer(1)});
            if (!std::is_sorted(callsOf.cbegin(), callsOf.cend())) std::sort(callsOf.begin(), callsOf.end());
        },
    });

    const QVector<qint64> cuts = cutsOf(byName, kRuns);
    const qsizetype runs = cuts.size() + 1;
    std::vector<ResultRows> parts;
    std::vector<QVector<qint64>> telephonesOf(static_cast<size_t>(runs));
    std::vector<ProcContext::Task> tasks;
    for (qsizetype r = 0; r < runs; ++r) {
        parts.push_back(rows.partOver());
        tasks.push_back([&, r](ProcContext& here) {
            // Room for every cell and, at a customer's texts of some 100 bytes, for all texts.
            const qsizetype expected = byName.size() / runs + byName.size() / 16 + 16;
            parts[size_t(r)].reserve(expected, kListWidth, expected * 160);
            telephonesOf[size_t(r)].reserve(expected);
            customerRows(here, r > 0 ? std::optional(cuts[r - 1]) : std::nullopt,
                         r < cuts.size() ? std::optional(cuts[r]) : std::nullopt, *names, callsOf,
                         parts[size_t(r)], telephonesOf[size_t(r)]);
        });
    }
    c.together(tasks);

    rows.append(std::move(parts));
    QVector<qint64> telephones;  // ascending, as the rows are
    telephones.reserve(byName.size());
    for (const QVector<qint64>& run : telephonesOf) telephones.append(run);
    rows.reorder(positionsOf(telephones, byName));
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
    // A neighbourhood by name and stand, the name stored without blanks around it. Lookups take
    // the first neighbourhood of a name, so a name already registered is refused: compared as
    // neighbourhoodKey() gives it, as every engine does (accents and case aside).
    r.add("proc_cad_bairro", [](ProcContext& c) -> Rows {
        const QString bairro = trimBlanks(c.text(0));
        const QString ponto = c.text(1);
        if (bairro.isEmpty()) throw Error("proc_cad_bairro: informe o nome do bairro.");
        if (bairro.size() > 50) throw Error("proc_cad_bairro: o nome do bairro passa de 50 caracteres.");
        if (ponto.size() > 10) throw Error("proc_cad_bairro: o ponto passa de 10 caracteres.");
        const ResultSet same = c.query("SELECT 1 FROM bairro WHERE chave_bairro(BAIRRO) = ? LIMIT 1",
                                       {neighbourhoodKey(bairro)});
        if (!same.rows.isEmpty())
            throw Error(QString("proc_cad_bairro: o bairro %1 já está cadastrado.").arg(bairro));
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
