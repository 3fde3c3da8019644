// Stand-in procedures of the operators' registry: an operator added, his password reset, his
// level changed, deactivated or active again. Names are found case aside, as the login finds
// them; what is stored as the password is the verifier the client made. The last active
// administrator keeps his level and stays active, and nobody deactivates himself. Each refusal
// comes before anything is written.
#include "db/Error.h"
#include "db/ProcHelpers.h"
#include "db/Procedures.h"

namespace db {
namespace {

using namespace procs;

Error refusal(const QString& text) {
    return Error(text);
}

QString trimBlanks(const QString& t) {
    qsizetype from = 0, to = t.size();
    while (from < to && t[from] == u' ') ++from;
    while (to > from && t[to - 1] == u' ') --to;
    return t.mid(from, to - from);
}

// The words of data/OperatorRules.cpp, which the windows and the admin tool show first.
QString nameChecked(const QString& name) {
    if (name.isEmpty()) throw refusal(QStringLiteral("Informe o nome do operador !"));
    if (name.size() > 20) throw refusal(QString::fromUtf8("O nome do operador deve ter até 20 caracteres !"));
    return name;
}

qint64 levelChecked(qint64 typed) {
    if (typed == 3) return 3;
    if (typed == 1 || typed == 2) return 1;
    throw refusal(QString::fromUtf8("O nível de acesso deve ser 1 (operador) ou 3 (administrador) !"));
}

// Only a libsodium Argon2id verifier is kept: a password as typed never reaches the table.
void verifierChecked(const char* procedure, const QString& senha) {
    if (!senha.startsWith(QStringLiteral("$argon2id$")))
        throw refusal(QString::fromUtf8("%1: a senha deve chegar cifrada pelo programa.")
                          .arg(QString::fromLatin1(procedure)));
}

struct Operator {
    qint64 id = 0;
    QString name;
    bool administrator = false;
    bool active = false;
};

Operator findOperator(ProcContext& c, const QString& name) {
    const ResultSet rs = c.query(
        "SELECT id_usuario, rtrim(usuario), trim(acesso) = '3', fl_ativo FROM usuario "
        "WHERE upper(rtrim(usuario)) = upper(?)",
        {name});
    if (rs.rows.isEmpty()) throw refusal(QString::fromUtf8("Operador %1 não cadastrado !").arg(name));
    const auto& row = rs.rows[0];
    return {row[0].toLongLong(), row[1].toString(), row[2].toLongLong() != 0, row[3].toLongLong() != 0};
}

// Whether some other active operator than this one has level 3.
bool anotherAdministrator(ProcContext& c, qint64 id) {
    return !c.query("SELECT 1 FROM usuario WHERE trim(acesso) = '3' AND fl_ativo = 1 AND id_usuario <> ?", {id})
                .rows.isEmpty();
}

void addOperators(ProcedureRegistry& r) {
    r.add("proc_cad_usuario", [](ProcContext& c) -> Rows {
        const QString name = nameChecked(trimBlanks(c.text(0)));
        verifierChecked("proc_cad_usuario", c.text(1));
        const qint64 level = levelChecked(c.integer(2));
        if (!c.query("SELECT 1 FROM usuario WHERE upper(rtrim(usuario)) = upper(?)", {name}).rows.isEmpty())
            throw refusal(QString::fromUtf8("O operador %1 já está cadastrado !").arg(name));
        c.execute("INSERT INTO usuario (usuario, senha, acesso, fl_ativo) VALUES (?, ?, ?, 1)",
                  {name, c.text(1), QString::number(level)});
        return {};
    });

    r.add("proc_senha_usuario", [](ProcContext& c) -> Rows {
        verifierChecked("proc_senha_usuario", c.text(1));
        const Operator o = findOperator(c, trimBlanks(c.text(0)));
        c.execute("UPDATE usuario SET senha = ? WHERE id_usuario = ?", {c.text(1), o.id});
        return {};
    });

    r.add("proc_nivel_usuario", [](ProcContext& c) -> Rows {
        const qint64 level = levelChecked(c.integer(1));
        const Operator o = findOperator(c, trimBlanks(c.text(0)));
        if (o.administrator && o.active && level != 3 && !anotherAdministrator(c, o.id))
            throw refusal(QString::fromUtf8("%1 é o último administrador ativo e não pode perder o nível 3 !")
                              .arg(o.name));
        c.execute("UPDATE usuario SET acesso = ? WHERE id_usuario = ?", {QString::number(level), o.id});
        return {};
    });

    r.add("proc_ativa_usuario", [](ProcContext& c) -> Rows {
        const bool active = c.arg(1).toBool();
        const Operator o = findOperator(c, trimBlanks(c.text(0)));
        if (!active) {
            if (!c.isNull(2) && c.integer(2) == o.id)
                throw refusal(QString::fromUtf8("O operador não pode desativar a si mesmo !"));
            if (o.administrator && o.active && !anotherAdministrator(c, o.id))
                throw refusal(QString::fromUtf8("%1 é o último administrador ativo e não pode ser desativado !")
                                  .arg(o.name));
        }
        c.execute("UPDATE usuario SET fl_ativo = ? WHERE id_usuario = ?", {active ? 1 : 0, o.id});
        return {};
    });
}

}  // namespace

void registerOperatorProcedures(ProcedureRegistry& r) {
    addOperators(r);
}

}  // namespace db
