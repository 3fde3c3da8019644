// Stand-in procedures of the fare table: the fare categories, the routes of the category scheme
// and the raise of a category's fares (or all of them) by a percentage, at once or on a day ahead.
//
// The earlier route table `trajeto` is what the printed fare table lists: every route written here
// keeps its row there under the same key, with its category's fares, so both tell the same fares.
// Each refusal comes before anything is written.
#include "db/Error.h"
#include "db/ProcHelpers.h"
#include "db/Procedures.h"

namespace db {
namespace {

using namespace procs;

Error refusal(const char* utf8) {
    return Error(QString::fromUtf8(utf8));
}

bool exists(ProcContext& c, const char* sql, const QVector<QVariant>& values) {
    return !c.query(QString::fromLatin1(sql), values).rows.isEmpty();
}

QString trimmed(const QString& t) {
    qsizetype from = 0, to = t.size();
    while (from < to && t[from] == u' ') ++from;
    while (to > from && t[to - 1] == u' ') --to;
    return t.mid(from, to - from);
}

// Money in cents, as the category's numeric(9,2) columns keep it.
qint64 cents(const QVariant& v) {
    const qint64 u = units(v);
    return (u >= 0 ? u + 50 : u - 50) / 100;
}
QVariant amount(qint64 cents) {
    return double(cents) / 100.0;
}

// A fare raised by a percentage (in ten-thousandths of a percent), to the cent, half up.
qint64 raised(qint64 fareCents, qint64 percentUnits) {
    return (fareCents * (1000000 + percentUnits) + 500000) / 1000000;
}

// The printed table's rows of the category's routes (every route for 0) take its fares.
void mirrorFares(ProcContext& c, qint64 categoria) {
    c.execute(
        "UPDATE trajeto SET "
        "valorDia = (SELECT cv.valorDia FROM trajeto2009 t JOIN categoria_valor cv "
        "ON cv.id_categoria_valor = t.id_categoria_Valor WHERE t.id_trajeto = trajeto.ID_TRAJETO), "
        "ValorNoite = (SELECT cv.valorNoite FROM trajeto2009 t JOIN categoria_valor cv "
        "ON cv.id_categoria_valor = t.id_categoria_Valor WHERE t.id_trajeto = trajeto.ID_TRAJETO) "
        "WHERE ID_TRAJETO IN (SELECT id_trajeto FROM trajeto2009 WHERE ? = 0 OR id_categoria_Valor = ?)",
        {categoria, categoria});
}

qint64 percentOf(ProcContext& c, int i) {
    const qint64 p = units(c.arg(i));
    if (c.isNull(i) || p <= 0 || p > 100 * 10000)
        throw refusal("O percentual do reajuste deve ser maior que zero e de até 100 !");
    return p;
}

void checkCategory(ProcContext& c, int i) {
    if (!c.isNull(i) &&
        !exists(c, "SELECT 1 FROM categoria_valor WHERE id_categoria_valor = ?", {c.integer(i)}))
        throw refusal("Categoria de valor não cadastrada !");
}

// Old and new fares of the category (every category when null), by description.
Rows preview(ProcContext& c, const QVariant& categoria, qint64 percent) {
    const ResultSet rs = c.query(
        "SELECT id_categoria_valor, rtrim(Descricao), valorDia, valorNoite FROM categoria_valor "
        "WHERE ? IS NULL OR id_categoria_valor = ? ORDER BY Descricao, id_categoria_valor",
        {categoria, categoria});
    Rows out;
    for (const auto& row : rs.rows) {
        const qint64 dia = cents(row[2]);
        const QVariant noite = row[3].isNull() ? QVariant() : amount(raised(cents(row[3]), percent));
        out.push_back({row[0], row[1], amount(dia), row[3].isNull() ? QVariant() : amount(cents(row[3])),
                       amount(raised(dia, percent)), noite});
    }
    return out;
}

// The category's fares (every category's when null) raised, the printed table's rows with them;
// how many categories changed.
qint64 applyRaise(ProcContext& c, const QVariant& categoria, qint64 percent) {
    const Rows novos = preview(c, categoria, percent);
    for (const auto& row : novos)
        c.execute("UPDATE categoria_valor SET valorDia = ?, valorNoite = ? WHERE id_categoria_valor = ?",
                  {row[4], row[5], row[0]});
    mirrorFares(c, categoria.isNull() ? 0 : categoria.toLongLong());
    return novos.size();
}

void addFareCategories(ProcedureRegistry& r) {
    r.add("proc_cad_categoria_valor", [](ProcContext& c) -> Rows {
        const QString descricao = trimmed(c.text(1));
        if (descricao.isEmpty() || c.isNull(2))
            throw refusal("proc_cad_categoria_valor: informe a descrição e o valor dia da categoria.");
        const qint64 dia = cents(c.arg(2)), noite = cents(c.arg(3));
        if (dia < 0 || noite < 0) throw refusal("Os valores da categoria não podem ser negativos !");
        const bool nova = c.isNull(0);
        checkCategory(c, 0);
        if (exists(c,
                   "SELECT 1 FROM categoria_valor WHERE upper(rtrim(Descricao)) = upper(?) AND "
                   "id_categoria_valor <> ?",
                   {descricao, nova ? QVariant(-1) : QVariant(c.integer(0))}))
            throw Error(QString::fromUtf8("A categoria de valor %1 já está cadastrada !").arg(descricao));
        const QVariant valorNoite = c.isNull(3) ? QVariant() : amount(noite);
        qint64 id = c.integer(0);
        if (nova) {
            id = c.query("SELECT coalesce(max(id_categoria_valor), 0) + 1 FROM categoria_valor")
                     .rows[0][0]
                     .toLongLong();
            c.execute("INSERT INTO categoria_valor (id_categoria_valor, valorDia, valorNoite, Descricao) "
                      "VALUES (?, ?, ?, ?)",
                      {id, amount(dia), valorNoite, descricao});
        } else {
            c.execute("UPDATE categoria_valor SET valorDia = ?, valorNoite = ?, Descricao = ? "
                      "WHERE id_categoria_valor = ?",
                      {amount(dia), valorNoite, descricao, id});
            mirrorFares(c, id);
        }
        return {{id}};
    });

    r.add("proc_exclui_categoria_valor", [](ProcContext& c) -> Rows {
        if (c.isNull(0)) throw refusal("Categoria de valor não cadastrada !");
        checkCategory(c, 0);
        const qint64 id = c.integer(0);
        const qint64 rotas =
            c.query("SELECT count(*) FROM trajeto2009 WHERE id_categoria_Valor = ?", {id}).rows[0][0].toLongLong();
        if (rotas > 0)
            throw Error(QString::fromUtf8("A categoria de valor está em uso por %1 trajeto(s) e não pode ser "
                                          "excluída !")
                            .arg(rotas));
        if (exists(
                c,
                "SELECT 1 FROM reajuste_agendado WHERE id_categoria_valor = ? AND dt_aplicacao IS NULL AND "
                "dt_cancelamento IS NULL",
                {id}))
            throw refusal(
                "A categoria de valor tem reajuste agendado e não pode ser excluída: cancele-o antes !");
        c.execute("DELETE FROM categoria_valor WHERE id_categoria_valor = ?", {id});
        return {};
    });

    r.add("prs_previa_reajuste_valor", [](ProcContext& c) -> Rows {
        if (c.isNull(1)) return {};
        const qint64 percent = percentOf(c, 1);
        checkCategory(c, 0);
        return preview(c, c.arg(0), percent);
    });

    // Fares carry no date of their own: a raise is applied on the day it holds from (or later),
    // never ahead of it, so the fare the order panel shows is always the one in force. A raise from a
    // later day waits in reajuste_agendado (proc_agenda_reajuste_valor).
    r.add("proc_reajuste_valor", [](ProcContext& c) -> Rows {
        const qint64 percent = percentOf(c, 1);
        checkCategory(c, 0);
        const QString desde = c.moment(2);
        if (desde.isEmpty()) throw refusal("proc_reajuste_valor: informe a data do reajuste.");
        if (c.query("SELECT date(?) > date('now', 'localtime')", {desde}).rows[0][0].toInt())
            throw refusal("O reajuste só pode ser aplicado a partir do dia em que vale: a data não pode ser "
                          "futura !");
        return {{applyRaise(c, c.arg(0), percent)}};
    });
}

// A raise dated ahead waits in reajuste_agendado for its day. Each procedure is one transaction
// taken for writing from its start, so two seats applying at once run one after the other: the
// second finds the raises already marked.
void addScheduledRaises(ProcedureRegistry& r) {
    r.add("proc_agenda_reajuste_valor", [](ProcContext& c) -> Rows {
        const qint64 percent = percentOf(c, 1);
        checkCategory(c, 0);
        const QString desde = c.moment(2);
        if (desde.isEmpty()) throw refusal("proc_agenda_reajuste_valor: informe a data do reajuste.");
        if (!c.query("SELECT date(?) > date('now', 'localtime')", {desde}).rows[0][0].toInt())
            throw refusal("Só se agenda um reajuste de data futura: para hoje ou antes, aplique-o agora !");
        const qint64 id = c.query("SELECT coalesce(max(id_reajuste), 0) + 1 FROM reajuste_agendado")
                              .rows[0][0]
                              .toLongLong();
        c.execute(
            "INSERT INTO reajuste_agendado (id_reajuste, id_categoria_valor, percentual, dt_vigencia, "
            "id_usuario_agendou, dt_agendamento) VALUES (?, ?, ?, date(?) || ' 00:00:00', ?, "
            "datetime('now', 'localtime'))",
            {id, c.arg(0), double(percent) / 10000.0, desde, c.arg(3)});
        return {{id}};
    });

    r.add("proc_cancela_reajuste_agendado", [](ProcContext& c) -> Rows {
        const ResultSet rs = c.query(
            "SELECT dt_aplicacao IS NOT NULL OR dt_cancelamento IS NOT NULL, "
            "date(dt_vigencia) <= date('now', 'localtime') FROM reajuste_agendado WHERE id_reajuste = ?",
            {c.arg(0)});
        if (c.isNull(0) || rs.rows.isEmpty()) throw refusal("Reajuste agendado não cadastrado !");
        if (rs.rows[0][0].toInt()) throw refusal("O reajuste já foi aplicado ou cancelado !");
        if (rs.rows[0][1].toInt())
            throw refusal("O reajuste já vale: só se cancela um reajuste antes do seu dia !");
        c.execute(
            "UPDATE reajuste_agendado SET dt_cancelamento = datetime('now', 'localtime'), "
            "id_usuario_cancelou = ? WHERE id_reajuste = ?",
            {c.arg(1), c.arg(0)});
        return {};
    });

    r.add("proc_aplica_reajustes_agendados", [](ProcContext& c) -> Rows {
        const ResultSet due = c.query(
            "SELECT id_reajuste, id_categoria_valor, percentual FROM reajuste_agendado "
            "WHERE dt_aplicacao IS NULL AND dt_cancelamento IS NULL AND "
            "date(dt_vigencia) <= date('now', 'localtime') ORDER BY dt_vigencia, id_reajuste");
        for (const auto& row : due.rows) {
            applyRaise(c, row[1], units(row[2]));
            c.execute(
                "UPDATE reajuste_agendado SET dt_aplicacao = datetime('now', 'localtime'), "
                "id_usuario_aplicou = ? WHERE id_reajuste = ?",
                {c.arg(0), row[0]});
        }
        return {{qint64(due.rows.size())}};
    });

    r.add("prs_reajustes_agendados", [](ProcContext& c) -> Rows {
        Rows rows = c.query(
                         "SELECT r.id_reajuste, r.dt_vigencia, "
                         "CASE WHEN r.id_categoria_valor IS NULL THEN 'TODAS' ELSE rtrim(cv.Descricao) END, "
                         "r.percentual, rtrim(u.usuario), r.dt_agendamento FROM reajuste_agendado r "
                         "LEFT JOIN categoria_valor cv ON cv.id_categoria_valor = r.id_categoria_valor "
                         "LEFT JOIN usuario u ON u.id_usuario = r.id_usuario_agendou "
                         "WHERE r.dt_aplicacao IS NULL AND r.dt_cancelamento IS NULL "
                         "ORDER BY r.dt_vigencia, r.id_reajuste")
                        .rows;
        return withMoments(withMoments(rows, 1), 5);
    });
}

void addRoutes(ProcedureRegistry& r) {
    // A route named "ORIGEM/DESTINO" after its neighbourhoods, with its fare category.
    r.add("proc_cad_trajeto", [](ProcContext& c) -> Rows {
        if (c.isNull(1) || c.isNull(2)) throw refusal("Informe a origem e o destino do trajeto !");
        if (c.isNull(3))
            throw refusal("Informe a categoria de valor: um trajeto sem valores não pode ser cadastrado !");
        const bool novo = c.isNull(0);
        if (!novo && !exists(c, "SELECT 1 FROM trajeto2009 WHERE id_trajeto = ?", {c.integer(0)}))
            throw refusal("Trajeto não cadastrado !");
        const ResultSet origem =
            c.query("SELECT rtrim(BAIRRO), rtrim(PONTO) FROM bairro WHERE ID_BAIRRO = ?", {c.integer(1)});
        const ResultSet destino = c.query("SELECT rtrim(BAIRRO) FROM bairro WHERE ID_BAIRRO = ?", {c.integer(2)});
        if (origem.rows.isEmpty() || destino.rows.isEmpty()) throw refusal("Bairro não cadastrado !");
        checkCategory(c, 3);
        const QString nome = trimmed(origem.rows[0][0].toString()) + "/" + trimmed(destino.rows[0][0].toString());
        // The expression of the index ix_trajeto2009_chave (schema step 8): a seek, not a scan.
        if (exists(c, "SELECT 1 FROM trajeto2009 WHERE upper(rtrim(trajeto)) = upper(?) AND id_trajeto <> ?",
                   {nome, novo ? QVariant(-1) : QVariant(c.integer(0))}))
            throw Error(QString::fromUtf8("O trajeto %1 já está cadastrado !").arg(nome));
        qint64 id = c.integer(0);
        if (novo) {
            // A key free in both tables, so that the printed table's row can share it.
            id = c.query("SELECT max(coalesce((SELECT max(id_trajeto) FROM trajeto2009), 0), "
                         "coalesce((SELECT max(ID_TRAJETO) FROM trajeto), 0)) + 1")
                     .rows[0][0]
                     .toLongLong();
            c.execute("INSERT INTO trajeto2009 (id_trajeto, trajeto, id_categoria_Valor, id_bairro_origem, "
                      "id_bairro_destino) VALUES (?, ?, ?, ?, ?)",
                      {id, nome, c.integer(3), c.integer(1), c.integer(2)});
        } else {
            c.execute("UPDATE trajeto2009 SET trajeto = ?, id_categoria_Valor = ?, id_bairro_origem = ?, "
                      "id_bairro_destino = ? WHERE id_trajeto = ?",
                      {nome, c.integer(3), c.integer(1), c.integer(2), id});
        }
        const QVariant ponto = origem.rows[0][1];
        if (!c.execute("UPDATE trajeto SET TRAJETO = ? WHERE ID_TRAJETO = ?", {nome, id}))
            c.execute("INSERT INTO trajeto (ID_TRAJETO, TRAJETO, PONTO, DATACAD) "
                      "VALUES (?, ?, ?, datetime('now', 'localtime'))",
                      {id, nome, ponto});
        c.execute("UPDATE trajeto SET "
                  "valorDia = (SELECT valorDia FROM categoria_valor WHERE id_categoria_valor = ?), "
                  "ValorNoite = (SELECT valorNoite FROM categoria_valor WHERE id_categoria_valor = ?) "
                  "WHERE ID_TRAJETO = ?",
                  {c.integer(3), c.integer(3), id});
        return {{id}};
    });

    // A route no order names goes, with the printed table's row of its key; the destination not
    // given (key 0) is the program's own and stays.
    r.add("proc_exclui_trajeto", [](ProcContext& c) -> Rows {
        if (c.isNull(0)) throw refusal("proc_exclui_trajeto: informe o trajeto.");
        const qint64 id = c.integer(0);
        const ResultSet rota = c.query("SELECT trim(trajeto) FROM trajeto2009 WHERE id_trajeto = ?", {id});
        if (rota.rows.isEmpty()) throw refusal("Trajeto não cadastrado !");
        const QString nome = rota.rows[0][0].toString();
        if (id == 0)
            throw Error(QString::fromUtf8("O trajeto %1 é do programa e não pode ser excluído !").arg(nome));
        const qint64 pedidos =
            c.query("SELECT count(*) FROM pedido WHERE id_trajeto = ?", {id}).rows[0][0].toLongLong();
        if (pedidos > 0)
            throw Error(QString::fromUtf8("O trajeto %1 tem %2 pedido(s) e não pode ser excluído !")
                            .arg(nome)
                            .arg(pedidos));
        c.execute("DELETE FROM trajeto WHERE ID_TRAJETO = ?", {id});
        c.execute("DELETE FROM trajeto2009 WHERE id_trajeto = ?", {id});
        return {};
    });
}

}  // namespace

void registerFareProcedures(ProcedureRegistry& r) {
    addFareCategories(r);
    addScheduledRaises(r);
    addRoutes(r);
}

}  // namespace db
