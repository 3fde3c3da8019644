// Stand-in procedures of the radio rental and of the couriers' money: rentals, returns, the
// courier's account, the cash book, limits, counts and the radio partners.
//
// The account of a courier is tb_motoqueiro_movimento: credits add, debits take away, and the
// balance is their difference. Who books what:
//   rental, price above zero: the window debits the price (type 3); pri_locacao credits what was
//                             paid now (type 1), so the balance moves by payment - price;
//   rental, price zero:       the window credits what was paid now (type 1); pri_locacao books none;
//   return:                   the window credits what was paid now (type 1);
//   separate receipt:         the window credits the amount (type 3, no rental).
// Whatever was paid goes into the cash book through pri_movimento_Caixa, called by the window.
#include <cmath>

#include "db/Error.h"
#include "db/ProcHelpers.h"
#include "db/Procedures.h"

namespace db {
namespace {

using namespace procs;
using T = ColumnType;

// Reference codes of 00_tables.sql. A radio is free when the registry has it available or back
// from a rental and no rental of it is open; open rentals have status 2.
constexpr int kStatusLocado = 2;
constexpr int kStatusDevolvido = 5;
constexpr int kTipoDiaria = 1;
constexpr int kTipoAvulso = 3;
constexpr const char* kRadioLivre =
    "r.Id_Status_Radio IN (1, 5) AND NOT EXISTS (SELECT 1 FROM tb_locacao_radio l "
    "WHERE l.Cd_Radio = r.Cd_Radio AND l.Id_Status_Radio = 2)";

const char* const kMotoqueiroNaoLocalizado = "Motoqueiro não localizado,verifique o numero da matricula !";

Error refusal(const char* utf8) {
    return Error(QString::fromUtf8(utf8));
}

// Amounts are numeric(12,2) on the company's server: whole cents, kept exact as integers.
qint64 cents(double value) {
    return std::llround(value * 100.0);
}
qint64 centsOf(const QVariant& v) {
    return v.isNull() ? 0 : cents(v.toDouble());
}
QVariant amount(qint64 c) {
    return double(c) / 100.0;
}

// A courier or radio number typed as text; false when it is not a number.
bool number(const QString& text, qint64* out) {
    bool ok = false;
    *out = text.trimmed().toLongLong(&ok);
    return ok;
}

qint64 balanceCents(ProcContext& c, qint64 matricula) {
    const ResultSet rs = c.query(
        "SELECT money_sum(CASE WHEN Fl_Credito THEN Vl_Movimento ELSE -Vl_Movimento END) "
        "FROM tb_motoqueiro_movimento WHERE Nr_Matricula = ?",
        {matricula});
    return rs.rows.isEmpty() ? 0 : centsOf(rs.rows[0][0]);
}

bool exists(ProcContext& c, const QString& sql, const QVector<QVariant>& values) {
    return !c.query(sql, values).rows.isEmpty();
}

bool courierAtWork(ProcContext& c, qint64 matricula) {
    return exists(c, "SELECT 1 FROM tb_motoqueiro WHERE Nr_Matricula = ? AND Dt_Saida IS NULL", {matricula});
}

bool courierHoldsRadio(ProcContext& c, qint64 matricula) {
    return exists(c, "SELECT 1 FROM tb_locacao_radio WHERE Nr_Matricula = ? AND Id_Status_Radio = 2",
                  {matricula});
}

bool radioFree(ProcContext& c, qint64 radio) {
    return exists(c, QString("SELECT 1 FROM tb_radio r WHERE r.Cd_Radio = ? AND ") + kRadioLivre, {radio});
}

// The partner columns match from the start of the text, ignoring case; % and _ typed by the
// operator are plain characters.
QString prefixPattern(const QString& text) {
    QString p;
    for (QChar ch : text) {
        if (ch == u'\\' || ch == u'%' || ch == u'_') p += u'\\';
        p += ch;
    }
    return p + u'%';
}

void addLookups(ProcedureRegistry& r) {
    r.add("PRC_SEL_RADIO_DISPONIVEL", [](ProcContext& c) -> Rows {
        qint64 radio = 0;
        if (!number(c.text(0), &radio)) return {};
        return c
            .query(QString("SELECT r.NR_SERIAL, r.Cd_Radio FROM tb_radio r WHERE r.Cd_Radio = ? AND ") +
                       kRadioLivre,
                   {radio})
            .rows;
    });

    r.add("PRC_SALDO_MOTOQUEIRO", [](ProcContext& c) -> Rows {
        qint64 matricula = 0;
        if (!number(c.text(0), &matricula)) return {{amount(0)}};
        return {{amount(balanceCents(c, matricula))}};
    });

    // The limit a courier is to have after a rental: one step of his category higher while he
    // owes nothing, the same limit while he is in debt, so a debt never buys a larger one.
    r.add("Proc_atualiza_limite_motoqueiro", [](ProcContext& c) -> Rows {
        qint64 matricula = 0;
        if (!number(c.text(0), &matricula)) return {};
        const ResultSet rs = c.query(
            "SELECT m.Nr_Matricula, m.Vl_Limite_Debito, coalesce(cm.Vl_Atualiza_Limite_Debito, 0) "
            "FROM tb_motoqueiro m "
            "LEFT JOIN tb_categoria_motoqueiro cm ON cm.Id_Categoria = m.Id_Categoria "
            "WHERE m.Nr_Matricula = ?",
            {matricula});
        if (rs.rows.isEmpty()) return {};
        const qint64 limit = centsOf(rs.rows[0][1]);
        const qint64 step = centsOf(rs.rows[0][2]);
        const qint64 next = balanceCents(c, matricula) >= 0 ? limit + step : limit;
        return {{rs.rows[0][0], amount(limit), amount(step), amount(next)}};
    });

    r.add("proc_Total_locacao_motoqueiro", [](ProcContext& c) -> Rows {
        qint64 matricula = 0;
        if (!number(c.text(0), &matricula)) return {{0}};
        return c.query("SELECT count(*) FROM tb_locacao_radio WHERE Nr_Matricula = ?", {matricula}).rows;
    });

    r.add("proc_Total_locacao_motoqueiro_mes", [](ProcContext& c) -> Rows {
        qint64 matricula = 0;
        const QString from = c.moment(1), to = c.moment(2);
        if (!number(c.text(0), &matricula) || from.isEmpty() || to.isEmpty()) return {{0}};
        return c
            .query(
                "SELECT count(*) FROM tb_locacao_radio "
                "WHERE Nr_Matricula = ? AND Dt_Locacao BETWEEN ? AND ?",
                {matricula, from, to})
            .rows;
    });

    const auto partners = [](const char* column) {
        return [column](ProcContext& c) -> Rows {
            return c
                .query(QString("SELECT radio, ParceiroDia, Parceironoite, id_parceria FROM tb_Radio_Parceiro "
                               "WHERE %1 LIKE ? ESCAPE '\\' ORDER BY radio")
                           .arg(QLatin1String(column)),
                       {prefixPattern(c.text(0))})
                .rows;
        };
    };
    r.add("proc_radioDia", partners("ParceiroDia"));
    r.add("proc_radioNoite", partners("Parceironoite"));
}

void addBookings(ProcedureRegistry& r) {
    // Refuses, inside its own transaction, a radio that is not free and a courier who holds one,
    // so two seats renting at the same moment cannot both succeed.
    r.add("pri_locacao", [](ProcContext& c) -> Rows {
        if (c.isNull(0) || c.isNull(1) || c.isNull(2))
            throw refusal("pri_locacao: informe o rádio, o motoqueiro e o usuário.");
        const qint64 radio = c.integer(0), matricula = c.integer(1), user = c.integer(2);
        const qint64 category = c.isNull(3) ? 1 : c.integer(3);
        const qint64 paid = cents(c.number(4)), price = cents(c.number(5));
        const qint64 status = c.isNull(6) ? kStatusLocado : c.integer(6);
        if (paid < 0) throw refusal("pri_locacao: o valor pago não pode ser negativo.");
        if (!courierAtWork(c, matricula)) throw Error(QString::fromUtf8(kMotoqueiroNaoLocalizado));
        if (!radioFree(c, radio)) throw refusal("O Rádio selecionado não esta disponivel ");
        if (courierHoldsRadio(c, matricula)) throw refusal("Motoqueiro já tem Rádio locado ");
        c.execute(
            "INSERT INTO tb_locacao_radio (Cd_Radio, Nr_Matricula, Cd_Usuario, Id_Categoria, "
            "Vl_Pagamento, "
            "Vl_Locacao, Id_Status_Radio) VALUES (?,?,?,?,?,?,?)",
            {radio, matricula, user, category, amount(paid), amount(price), status});
        const qint64 id = c.lastInsertId();
        c.execute("UPDATE tb_radio SET Id_Status_Radio = ? WHERE Cd_Radio = ?", {status, radio});
        if (price > 0 && paid > 0)
            c.execute(
                "INSERT INTO tb_motoqueiro_movimento (Nr_Matricula, Id_Locacao, Fl_Credito, "
                "Vl_Movimento, "
                "Id_Tipo_Lancamento, Cd_Usuario) VALUES (?,?,1,?,?,?)",
                {matricula, id, amount(paid), kTipoDiaria, user});
        return {{id}};
    });

    r.add("pri_devolucao", [](ProcContext& c) -> Rows {
        if (c.isNull(1)) throw refusal("pri_devolucao: informe o usuário.");
        const qint64 paid = cents(c.number(2));
        const qint64 status = c.isNull(3) ? kStatusDevolvido : c.integer(3);
        if (paid < 0) throw refusal("pri_devolucao: o valor pago não pode ser negativo.");
        const ResultSet open = c.query(
            "SELECT Cd_Radio FROM tb_locacao_radio WHERE Id_Locacao = ? AND Id_Status_Radio = 2", {c.arg(0)});
        if (open.rows.isEmpty()) throw refusal("Locação não encontrada ou já devolvida !");
        c.execute(
            "UPDATE tb_locacao_radio SET Id_Status_Radio = ?, Dt_Devolucao = "
            "datetime('now','localtime'), "
            "Vl_Pagamento_Devolucao = ?, Cd_Usuario_Devolucao = ? WHERE Id_Locacao = ?",
            {status, amount(paid), c.integer(1), c.integer(0)});
        c.execute("UPDATE tb_radio SET Id_Status_Radio = ? WHERE Cd_Radio = ?", {status, open.rows[0][0]});
        return {};
    });

    // One procedure for both spellings: the rental windows call it by statement, the separate
    // receipt by its own parameter names; names are looked up ignoring case.
    r.add("pri_motoqueiro_movimento", [](ProcContext& c) -> Rows {
        if (c.isNull(2) || c.isNull(3) || c.isNull(4) || c.isNull(5))
            throw refusal("pri_motoqueiro_movimento: informe crédito, valor, tipo e usuário.");
        const qint64 matricula = c.integer(0);
        const qint64 value = cents(c.number(3));
        if (value < 0) throw refusal("pri_motoqueiro_movimento: o valor não pode ser negativo.");
        if (c.isNull(0) || !exists(c, "SELECT 1 FROM tb_motoqueiro WHERE Nr_Matricula = ?", {matricula}))
            throw Error(QString::fromUtf8(kMotoqueiroNaoLocalizado));
        // A movement of a rental belongs to that rental's courier, never to another.
        if (!c.isNull(1) &&
            !exists(c, "SELECT 1 FROM tb_locacao_radio WHERE Id_Locacao = ? AND Nr_Matricula = ?",
                    {c.integer(1), matricula}))
            throw refusal("pri_motoqueiro_movimento: a locação informada não é deste motoqueiro.");
        if (!exists(c, "SELECT 1 FROM tb_tipo_lancamento WHERE id_tipo_lancamento = ?", {c.integer(4)}))
            throw refusal("pri_motoqueiro_movimento: tipo de movimento desconhecido.");
        c.execute(
            "INSERT INTO tb_motoqueiro_movimento (Nr_Matricula, Id_Locacao, Fl_Credito, Vl_Movimento, "
            "Id_Tipo_Lancamento, Cd_Usuario) VALUES (?,?,?,?,?,?)",
            {matricula, c.arg(1), c.integer(2) != 0 ? 1 : 0, amount(value), c.integer(4), c.integer(5)});
        return {};
    });

    r.add("pri_movimento_Caixa", [](ProcContext& c) -> Rows {
        if (c.isNull(0) || c.isNull(1) || c.isNull(4))
            throw refusal("pri_movimento_Caixa: informe o caixa, o tipo de lançamento e o usuário.");
        const qint64 value = cents(c.number(2));
        if (value <= 0) throw refusal("pri_movimento_Caixa: o valor do lançamento deve ser maior que zero.");
        if (!exists(c, "SELECT 1 FROM tb_caixa WHERE Id_Caixa = ?", {c.integer(0)}))
            throw refusal("pri_movimento_Caixa: caixa desconhecido.");
        const ResultSet kind =
            c.query("SELECT rtrim(ds_tipo_lancamento) FROM tb_tipo_lancamento WHERE id_tipo_lancamento = ?",
                    {c.integer(1)});
        if (kind.rows.isEmpty()) throw refusal("pri_movimento_Caixa: tipo de lançamento desconhecido.");
        // The history tells a rental from a return: right after a rental the courier holds a radio.
        QString history = kind.rows[0][0].toString();
        if (c.integer(1) == kTipoDiaria && !c.isNull(3))
            history = courierHoldsRadio(c, c.integer(3)) ? QString::fromUtf8("LOCAÇÃO DE RÁDIO")
                                                         : QString::fromUtf8("DEVOLUÇÃO DE RÁDIO");
        else if (c.integer(1) == kTipoAvulso)
            history = QStringLiteral("RECEBIMENTO AVULSO");
        c.execute(
            "INSERT INTO tb_caixa_movimento (Id_Caixa, Id_Tipo_Lancamento, Vl_Lancamento, Nr_Matricula, "
            "Cd_Usuario, Ds_Historico) VALUES (?,?,?,?,?,?)",
            {c.integer(0), c.integer(1), amount(value), c.arg(3), c.integer(4), history});
        return {};
    });
}

}  // namespace

void registerRadioProcedures(ProcedureRegistry& r) {
    addLookups(r);
    addBookings(r);
}

}  // namespace db
