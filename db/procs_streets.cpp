// Stand-in procedures of the street registry: streets added, changed and removed while nobody
// uses them, their old names, the cities and the telephone categories.
//
// A street keeps copies of its neighbourhood's and city's names (the customer registration fills
// the address from them), and its old names keep its name, neighbourhood and postal code (the
// old-name search lists them): each write brings the copies up to date. Texts are stored trimmed;
// each refusal comes before anything is written.
#include "db/Error.h"
#include "db/ProcHelpers.h"
#include "db/Procedures.h"

namespace db {
namespace {

using namespace procs;

// Decodes the text as UTF-8: the messages hold accented letters, and read as Latin-1 each of them
// would come out as two characters.
Error refusal(const char* utf8) {
    return Error(QString::fromUtf8(utf8));
}
// The same decoding for messages with %1 places, which the caller fills with arg before wrapping
// the result in Error.
QString said(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// True when the query gives at least one row; what the row holds does not matter, hence the SELECT
// 1 probes. The SQL is read as Latin-1, so accented text belongs in the bound values.
bool exists(ProcContext& c, const char* sql, const QVector<QVariant>& values) {
    return !c.query(QString::fromLatin1(sql), values).rows.isEmpty();
}

// Blanks only, as the servers' trim functions take them.
QString trimmed(ProcContext& c, int i) {
    const QString t = c.text(i);
    // The second loop stops at from, so a text of blanks alone ends up empty. For two blanks, RUA
    // and one blank, from stops at 2 and to at 5, and mid(2, 3) gives RUA. Tabs and line breaks
    // are kept.
    qsizetype from = 0, to = t.size();
    while (from < to && t[from] == u' ') ++from;
    while (to > from && t[to - 1] == u' ') --to;
    return t.mid(from, to - from);
}
// An optional argument left blank becomes a null variant, so that the column does not receive an
// empty text.
QVariant optionalText(ProcContext& c, int i) {
    const QString t = trimmed(c, i);
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// Reads the first row unchecked, so the query must give one even on an empty table:
// coalesce(max(key), 0) + 1 gives 1 there, and 8 when the highest key is 7. The number is read,
// not reserved, so the insert has to follow directly.
qint64 nextKey(ProcContext& c, const char* sql) {
    return c.query(QString::fromLatin1(sql)).rows[0][0].toLongLong();
}

// Kind and name joined for messages. Each coalesce keeps a null part from making the whole text
// null, and the outer trim drops the blank that an absent part leaves. An unknown street gives an
// empty text, not an error.
QString streetName(ProcContext& c, qint64 street) {
    const ResultSet rs = c.query(
        "SELECT trim(coalesce(LOGRADOURO, '') || ' ' || coalesce(NOME_LOGRADOURO, '')) FROM logradouro "
        "WHERE ID_LOGRADOURO = ?",
        {street});
    return rs.rows.isEmpty() ? QString() : rs.rows[0][0].toString();
}

// Parameters of proc_cad_logradouro, in the catalogue's order.
enum StreetArg { aLogradouro, aTipo, aNome, aBairro, aBairroFim, aReferencia, aCidade, aCep };

void addStreets(ProcedureRegistry& r) {
    r.add("proc_cad_logradouro", [](ProcContext& c) -> Rows {
        // Trimmed once here, so that the check for empty texts, the search for duplicates and the
        // stored row all see the same text.
        const QString tipo = trimmed(c, aTipo), nome = trimmed(c, aNome);
        if (tipo.isEmpty() || nome.isEmpty() || c.isNull(aBairro) || c.isNull(aCidade))
            throw refusal("proc_cad_logradouro: informe o tipo, o nome, o bairro e a cidade do logradouro.");
        if (trimmed(c, aCep).size() > 10)
            throw refusal("proc_cad_logradouro: o CEP tem no máximo 10 caracteres.");
        // A null key means a new street. Its id is not used until nextKey sets it: the duplicate
        // search gets -1 instead, which excludes no row as long as keys are positive. A known
        // street excludes its own row there, so saving it unchanged is not refused as a duplicate
        // of itself.
        const bool novo = c.isNull(aLogradouro);
        qint64 id = c.integer(aLogradouro);
        if (!novo && !exists(c, "SELECT 1 FROM logradouro WHERE ID_LOGRADOURO = ?", {id}))
            throw refusal("proc_cad_logradouro: logradouro desconhecido.");
        // One read serves twice: no row means an unknown neighbourhood, and the name found is the
        // copy stored in the street. The name comes from the table, so a caller cannot store one
        // that disagrees with the key.
        const ResultSet bairro =
            c.query("SELECT trim(BAIRRO) FROM bairro WHERE ID_BAIRRO = ?", {c.integer(aBairro)});
        if (bairro.rows.isEmpty()) throw refusal("proc_cad_logradouro: bairro desconhecido.");
        const ResultSet cidade =
            c.query("SELECT trim(cidade), trim(Uf) FROM cidade WHERE id_cidade = ?", {c.integer(aCidade)});
        if (cidade.rows.isEmpty()) throw refusal("proc_cad_logradouro: cidade desconhecida.");
        const QString nomeBairro = bairro.rows[0][0].toString();
        // The expressions of the index ix_logradouro_chave (schema step 8): a seek, not a scan.
        if (exists(c,
                   "SELECT 1 FROM logradouro WHERE ID_BAIRRO = ? AND upper(ltrim(rtrim(NOME_LOGRADOURO))) = "
                   "upper(?) AND upper(ltrim(rtrim(LOGRADOURO))) = upper(?) AND ID_LOGRADOURO <> ?",
                   {c.integer(aBairro), nome, tipo, novo ? QVariant(-1) : QVariant(id)}))
            throw Error(
                said("O logradouro %1 %2 já está cadastrado no bairro %3 !").arg(tipo, nome, nomeBairro));
        // Ten values in the order of the placeholders that the INSERT and the UPDATE share. Both
        // statements put ID_LOGRADOURO last, so the key is simply appended; a column added to one
        // must take the same place in the other and here.
        const QVector<QVariant> values = {tipo,
                                          nome,
                                          c.integer(aBairro),
                                          nomeBairro,
                                          optionalText(c, aBairroFim),
                                          optionalText(c, aReferencia),
                                          c.integer(aCidade),
                                          cidade.rows[0][0],
                                          cidade.rows[0][1],
                                          optionalText(c, aCep)};
        if (novo) {
            id = nextKey(c, "SELECT coalesce(max(ID_LOGRADOURO), 0) + 1 FROM logradouro");
            c.execute(
                "INSERT INTO logradouro (LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO, BAIRRO_INICIO, BAIRRO_FIM, "
                "REFERENCIA, id_cidade, CIDADE, UF, CEP, ID_LOGRADOURO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?)",
                values + QVector<QVariant>{id});
        } else {
            c.execute(
                "UPDATE logradouro SET LOGRADOURO = ?, NOME_LOGRADOURO = ?, ID_BAIRRO = ?, BAIRRO_INICIO = "
                "?, "
                "BAIRRO_FIM = ?, REFERENCIA = ?, id_cidade = ?, CIDADE = ?, UF = ?, CEP = ? "
                "WHERE ID_LOGRADOURO = ?",
                values + QVector<QVariant>{id});
            // Only the copies are rewritten; the old name itself and its sector stay. A blank
            // postal code clears the copies too. The insert branch has no such step, as a street
            // just added has no old names.
            c.execute("UPDATE RUA_ANTIGA SET NOME = ?, BAIRRO = ?, CEP = ? WHERE ID_LOGRADOURO = ?",
                      {nome, nomeBairro, optionalText(c, aCep), id});
        }
        // One row of one column, the key, whether the street was added or changed.
        return {{id}};
    });

    // Only a street nobody's address or order names goes; its old names go with it.
    r.add("proc_exclui_logradouro", [](ProcContext& c) -> Rows {
        if (c.isNull(0)) throw refusal("proc_exclui_logradouro: informe o logradouro.");
        const qint64 id = c.integer(0);
        // Read ahead of the checks because the refusals below name the street. For an unknown key
        // it is empty, and the next check refuses before it is shown.
        const QString nome = streetName(c, id);
        if (!exists(c, "SELECT 1 FROM logradouro WHERE ID_LOGRADOURO = ?", {id}))
            throw refusal("proc_exclui_logradouro: logradouro desconhecido.");
        // The order decides which reason is given: a street with both customers and orders is
        // refused for its customers. LIMIT 1 ends each search at the first use found. A new table
        // that refers to streets needs its own entry here.
        const std::pair<const char*, const char*> uses[] = {
            {"SELECT 1 FROM cliente WHERE ID_LOGRADOURO = ? LIMIT 1",
             "O logradouro %1 é endereço de clientes e não pode ser excluído !"},
            {"SELECT 1 FROM pedido WHERE id_logradouro = ? LIMIT 1",
             "O logradouro %1 tem pedidos e não pode ser excluído !"},
            {"SELECT 1 FROM tb_motoqueiro WHERE Id_Logradouro = ? LIMIT 1",
             "O logradouro %1 é endereço de motoqueiros e não pode ser excluído !"}};
        for (const auto& [sql, message] : uses)
            if (exists(c, sql, {id})) throw Error(said(message).arg(nome));
        // The rows that refer to the street go before the street itself, so no old name is left
        // pointing at a missing key between the two statements.
        c.execute("DELETE FROM RUA_ANTIGA WHERE ID_LOGRADOURO = ?", {id});
        c.execute("DELETE FROM logradouro WHERE ID_LOGRADOURO = ?", {id});
        return {};
    });
}

// In proc_cad_rua_antiga argument 0 is the key, null for a new entry, 1 the street, 2 the old name
// and 3 its sector.
void addOldNames(ProcedureRegistry& r) {
    r.add("proc_cad_rua_antiga", [](ProcContext& c) -> Rows {
        const QString antiga = trimmed(c, 2);
        if (c.isNull(1) || antiga.isEmpty())
            throw refusal("proc_cad_rua_antiga: informe o logradouro e a antiga.");
        const bool nova = c.isNull(0);
        qint64 id = c.integer(0);
        const qint64 street = c.integer(1);
        if (!nova && !exists(c, "SELECT 1 FROM RUA_ANTIGA WHERE ID_RUA_ANTIGA = ?", {id}))
            throw refusal("proc_cad_rua_antiga: antiga desconhecida.");
        // Checks that the street exists and fetches the three copies in one read. A null postal
        // code in the street stays null in the old name.
        const ResultSet rua = c.query(
            "SELECT trim(NOME_LOGRADOURO), trim(BAIRRO_INICIO), trim(CEP) FROM logradouro "
            "WHERE ID_LOGRADOURO = ?",
            {street});
        if (rua.rows.isEmpty()) throw refusal("proc_cad_rua_antiga: logradouro desconhecido.");
        // Duplicates are sought within one street only, so two streets may share an old name. The
        // entry being changed is excluded by its key, which allows a correction of letter case.
        if (exists(c,
                   "SELECT 1 FROM RUA_ANTIGA WHERE ID_LOGRADOURO = ? AND upper(trim(ANTIGA)) = upper(?) "
                   "AND ID_RUA_ANTIGA <> ?",
                   {street, antiga, nova ? QVariant(-1) : QVariant(id)}))
            throw Error(said("A antiga %1 já está cadastrada neste logradouro !").arg(antiga));
        // The shared values again, but here only the UPDATE appends the key: the INSERT leaves
        // ID_RUA_ANTIGA for the database to number.
        const QVector<QVariant> values = {antiga,         optionalText(c, 3), street,
                                          rua.rows[0][0], rua.rows[0][1],     rua.rows[0][2]};
        if (nova) {
            c.execute(
                "INSERT INTO RUA_ANTIGA (ANTIGA, SETOR, ID_LOGRADOURO, NOME, BAIRRO, CEP) "
                "VALUES (?, ?, ?, ?, ?, ?)",
                values);
            // Must directly follow the INSERT, since another insert on this connection would
            // replace the number.
            id = c.lastInsertId();
        } else {
            // The street is among the columns set, so a change can move an old name to another
            // street; the copies then come from the new one.
            c.execute(
                "UPDATE RUA_ANTIGA SET ANTIGA = ?, SETOR = ?, ID_LOGRADOURO = ?, NOME = ?, BAIRRO = ?, "
                "CEP = ? WHERE ID_RUA_ANTIGA = ?",
                values + QVector<QVariant>{id});
        }
        return {{id}};
    });

    r.add("proc_exclui_rua_antiga", [](ProcContext& c) -> Rows {
        if (c.isNull(0)) throw refusal("proc_exclui_rua_antiga: informe a antiga.");
        // The count of deleted rows doubles as the existence check, so no separate probe is
        // needed.
        if (c.execute("DELETE FROM RUA_ANTIGA WHERE ID_RUA_ANTIGA = ?", {c.integer(0)}) == 0)
            throw refusal("proc_exclui_rua_antiga: antiga desconhecida.");
        return {};
    });
}

void addCitiesAndCategories(ProcedureRegistry& r) {
    // A city's streets carry its name and state along when it changes.
    r.add("proc_cad_cidade", [](ProcContext& c) -> Rows {
        const QString nome = trimmed(c, 1), uf = trimmed(c, 2);
        if (nome.isEmpty() || uf.isEmpty())
            throw refusal("proc_cad_cidade: informe o nome e a UF da cidade.");
        // The length is tested first, so that uf[0] and uf[1] exist when they are read. Case is
        // not changed: "sp" passes and is stored as typed.
        if (uf.size() != 2 || !uf[0].isLetter() || !uf[1].isLetter())
            throw refusal("A UF deve ter duas letras !");
        const bool nova = c.isNull(0);
        qint64 id = c.integer(0);
        if (!nova && !exists(c, "SELECT 1 FROM cidade WHERE id_cidade = ?", {id}))
            throw refusal("proc_cad_cidade: cidade desconhecida.");
        // Name and state are compared together, so cities of the same name in two states can both
        // be registered.
        if (exists(c,
                   "SELECT 1 FROM cidade WHERE upper(trim(cidade)) = upper(?) AND upper(trim(Uf)) = upper(?) "
                   "AND id_cidade <> ?",
                   {nome, uf, nova ? QVariant(-1) : QVariant(id)}))
            throw Error(said("A cidade %1 - %2 já está cadastrada !").arg(nome, uf));
        if (nova) {
            id = nextKey(c, "SELECT coalesce(max(id_cidade), 0) + 1 FROM cidade");
            c.execute("INSERT INTO cidade (id_cidade, cidade, Uf) VALUES (?, ?, ?)", {id, nome, uf});
        } else {
            c.execute("UPDATE cidade SET cidade = ?, Uf = ? WHERE id_cidade = ?", {nome, uf, id});
            // Matched by key, so streets follow even when the name itself changes. Both statements
            // take the same trimmed texts, which keeps the copies equal to the city's row.
            c.execute("UPDATE logradouro SET CIDADE = ?, UF = ? WHERE id_cidade = ?", {nome, uf, id});
        }
        return {{id}};
    });

    // Follows the pattern of the cities, but no copies of the name are updated: a change touches
    // the category's row alone.
    r.add("proc_cad_categoria_telefone", [](ProcContext& c) -> Rows {
        const QString nome = trimmed(c, 1);
        if (nome.isEmpty()) throw refusal("proc_cad_categoria_telefone: informe o nome da categoria.");
        const bool nova = c.isNull(0);
        qint64 id = c.integer(0);
        if (!nova && !exists(c, "SELECT 1 FROM categoria_telefone WHERE id_categoria = ?", {id}))
            throw refusal("proc_cad_categoria_telefone: categoria desconhecida.");
        if (exists(c,
                   "SELECT 1 FROM categoria_telefone WHERE upper(trim(categoria_telefone)) = upper(?) "
                   "AND id_categoria <> ?",
                   {nome, nova ? QVariant(-1) : QVariant(id)}))
            throw Error(said("A categoria de telefone %1 já está cadastrada !").arg(nome));
        if (nova) {
            id = nextKey(c, "SELECT coalesce(max(id_categoria), 0) + 1 FROM categoria_telefone");
            c.execute("INSERT INTO categoria_telefone (id_categoria, categoria_telefone) VALUES (?, ?)",
                      {id, nome});
        } else {
            // The key stays as it is, so whatever refers to the category by key is not disturbed
            // by a new name.
            c.execute("UPDATE categoria_telefone SET categoria_telefone = ? WHERE id_categoria = ?",
                      {nome, id});
        }
        return {{id}};
    });
}

}  // namespace

// The groups register different procedure names and do not depend on one another, so their order
// here is free.
void registerStreetRegistryProcedures(ProcedureRegistry& r) {
    addStreets(r);
    addOldNames(r);
    addCitiesAndCategories(r);
}

}  // namespace db
