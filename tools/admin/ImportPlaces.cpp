// Streets and routes for mototaxi-admin import: the file names neighbourhoods, cities and fare
// categories as the operator reads them, and the write finds their keys before the procedures
// (proc_cad_logradouro, proc_cad_trajeto, proc_cad_categoria_valor) decide.
#include <QtMath>

#include "data/Connection.h"
#include "data/Errors.h"
#include "data/Regional.h"
#include "tools/admin/Import.h"

namespace admin::import {

namespace {

QString upper(const QVariant& v) {
    return storedKey(v);
}

// Both kinds load the neighbourhoods, by name: none is added while streets or routes go in.
const char* const kNeighbourhoodKeys = "select BAIRRO, ID_BAIRRO from bairro";

// Null for a blank name (the procedure then asks for it); a name not registered is refused here.
QVariant neighbourhoodKey(const Row& row, const QString& heading, const Stored& neighbourhoods) {
    const QString name = row.text(heading).trimmed();
    if (name.isEmpty()) return {};
    const auto it = neighbourhoods.constFind(upper(name));
    if (it == neighbourhoods.cend())
        throw AppError(QString::fromUtf8("O bairro %1 não está cadastrado !").arg(name));
    return it->value(1);
}

// The city by name, and by state when the file gives one (the same name may be in two states).
QVariant cityKey(Backend& db, const Row& row) {
    const QString name = row.text("CIDADE").trimmed(), uf = row.text("UF").trimmed();
    if (name.isEmpty()) return {};
    QVector<QVariant> found;
    for (const auto& c : db.run("select id_cidade, cidade, Uf from cidade", {}).rows)
        if (upper(c.value(1)) == upper(name) && (uf.isEmpty() || upper(c.value(2)) == upper(uf))) found << c.value(0);
    const QString named = uf.isEmpty() ? name : name + " - " + uf;
    if (found.isEmpty()) throw AppError(QString::fromUtf8("A cidade %1 não está cadastrada !").arg(named));
    if (found.size() > 1)
        throw AppError(QString::fromUtf8("A cidade %1 está cadastrada em mais de uma UF: informe a UF !").arg(name));
    return found.front();
}

// The file's text, or the stored one when the file has no such column.
QVariant textOr(const Row& row, const QString& heading, const QVariant& stored) {
    if (!row.has(heading)) return stored.isNull() ? QVariant() : QVariant(stored.toString().trimmed());
    const QString t = row.text(heading).trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

bool sameOptional(const QVariant& stored, const QVariant& written) {
    return upper(stored) == upper(written);
}

// A street is the same one when its kind, name and neighbourhood are; its city, postal code, end
// and reference then decide between unchanged and changed.
Action writeStreet(Backend& db, const Row& row, const Stored& neighbourhoods) {
    const QString tipo = row.text("LOGRADOURO").trimmed(), nome = row.text("NOME_LOGRADOURO").trimmed();
    const QVariant bairro = neighbourhoodKey(row, "BAIRRO|BAIRRO_INICIO", neighbourhoods);
    const QVariant cidade = cityKey(db, row);
    // The street by the key of the procedure's own check (ix_logradouro_chave): one seek a line.
    db::ResultSet stored;
    if (!bairro.isNull())
        stored = db.run("select ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, id_cidade, CEP, BAIRRO_FIM, REFERENCIA "
                        "from logradouro where ID_BAIRRO = :b and upper(ltrim(rtrim(NOME_LOGRADOURO))) = upper(:n) "
                        "and upper(ltrim(rtrim(LOGRADOURO))) = upper(:t)",
                        {bairro, nome, tipo});
    const bool known = !stored.rows.isEmpty();
    const auto was = [&](int column) { return known ? stored.rows[0].value(column) : QVariant(); };
    const QVariant cep = textOr(row, "CEP", was(4));
    const QVariant fim = textOr(row, "BAIRRO_FIM", was(5));
    const QVariant referencia = textOr(row, "REFERENCIA", was(6));
    if (known && !cidade.isNull() && was(3).toLongLong() == cidade.toLongLong() && sameOptional(was(4), cep) &&
        sameOptional(was(5), fim) && sameOptional(was(6), referencia))
        return Action::Same;
    db.callProcedure("proc_cad_logradouro", {{"@aLogradouro", was(0)},
                                             {"@aTipo", tipo},
                                             {"@aNome", nome},
                                             {"@aBairro", bairro},
                                             {"@aBairroFim", fim},
                                             {"@aReferencia", referencia},
                                             {"@aCidade", cidade},
                                             {"@aCep", cep}});
    return known ? Action::Change : Action::Add;
}

qint64 centsOf(const QVariant& amount) {
    return qRound64(amount.toDouble() * 100);
}

bool sameFare(const QVariant& stored, const QVariant& typed) {
    if (stored.isNull() || typed.isNull()) return stored.isNull() == typed.isNull();
    return centsOf(stored) == centsOf(typed);
}

QString fareText(const QVariant& amount) {
    return amount.isNull() ? QString("-") : "R$ " + regional::centsText(centsOf(amount));
}

// The category the row names, or the one holding its fares; fares no category holds get one of
// their own, inside the import's transaction. Null when the row gives neither (the procedure asks).
QVariant fareCategory(Backend& db, const Row& row) {
    const QString descricao = row.text("DESCRICAO").trimmed();
    const QVariant dia = row.money("VALORDIA"), noite = row.money("VALORNOITE");
    if (descricao.isEmpty() && dia.isNull()) return {};
    const auto categories =
        db.run("select id_categoria_valor, Descricao, valorDia, valorNoite from categoria_valor "
               "order by id_categoria_valor",
               {});
    for (const auto& c : categories.rows) {
        if (!descricao.isEmpty() && upper(c.value(1)) == upper(descricao)) {
            if (!dia.isNull() && !(sameFare(c.value(2), dia) && sameFare(c.value(3), noite)))
                throw AppError(QString::fromUtf8("A categoria de valor %1 está cadastrada com outros valores "
                                                 "(dia %2, noite %3) !")
                                   .arg(descricao, fareText(c.value(2)), fareText(c.value(3))));
            return c.value(0);
        }
        if (descricao.isEmpty() && sameFare(c.value(2), dia) && sameFare(c.value(3), noite)) return c.value(0);
    }
    if (dia.isNull())
        throw AppError(QString::fromUtf8("A categoria de valor %1 não está cadastrada !").arg(descricao));
    const QString nova = descricao.isEmpty() ? QString("DIA %1 / NOITE %2").arg(fareText(dia), fareText(noite)) : descricao;
    return db.callProcedure("proc_cad_categoria_valor",
                            {{"@aCategoria", QVariant()}, {"@aDescricao", nova}, {"@aValorDia", dia}, {"@aValorNoite", noite}})
        .rows.value(0)
        .value(0);
}

// A route is its origin and destination; a stored one takes the file's category.
Action writeRoute(Backend& db, const Row& row, const Stored& neighbourhoods) {
    const QVariant origem = neighbourhoodKey(row, "ORIGEM", neighbourhoods);
    const QVariant destino = neighbourhoodKey(row, "DESTINO", neighbourhoods);
    const QVariant categoria = fareCategory(db, row);
    db::ResultSet stored;
    if (!origem.isNull() && !destino.isNull())
        stored = db.run("select id_trajeto, id_categoria_Valor from trajeto2009 "
                        "where id_bairro_origem = :o and id_bairro_destino = :d",
                        {origem, destino});
    const bool known = !stored.rows.isEmpty();
    if (known && !categoria.isNull() && stored.rows[0].value(1).toLongLong() == categoria.toLongLong())
        return Action::Same;
    db.callProcedure("proc_cad_trajeto", {{"@aTrajeto", known ? stored.rows[0].value(0) : QVariant()},
                                          {"@aOrigem", origem},
                                          {"@aDestino", destino},
                                          {"@aCategoria", categoria}});
    return known ? Action::Change : Action::Add;
}

}  // namespace

Kind streetsKind() {
    return {"logradouros",
            {"LOGRADOURO", "NOME_LOGRADOURO", "BAIRRO|BAIRRO_INICIO", "CIDADE", "UF", "CEP", "BAIRRO_FIM",
             "REFERENCIA"},
            {"LOGRADOURO", "NOME_LOGRADOURO", "BAIRRO|BAIRRO_INICIO", "CIDADE"},
            "LOGRADOURO NOME_LOGRADOURO",
            kNeighbourhoodKeys,
            writeStreet};
}

Kind routesKind() {
    return {"trajetos", {"ORIGEM", "DESTINO", "DESCRICAO", "VALORDIA", "VALORNOITE"}, {"ORIGEM", "DESTINO"},
            "ORIGEM/DESTINO", kNeighbourhoodKeys, writeRoute};
}

}  // namespace admin::import
