// The kinds mototaxi-admin import knows: one entry each, with its headings (the table's column
// names, which the grids over the table show, and the registry list's names after a '|') and how
// a row goes through the registry's procedures.
#include "data/Connection.h"
#include "data/DateTexts.h"
#include "data/Errors.h"
#include "db/RadioStatus.h"
#include "tools/admin/Import.h"

namespace admin::import {

namespace {

using Params = QVector<QPair<QString, QVariant>>;

bool sameText(const QVariant& stored, const QString& typed) {
    return storedKey(stored) == typed.trimmed().toUpper();
}

// Neighbourhoods are only added (proc_cad_bairro refuses a name already registered); a row already
// stored with the same stand is left as it is, so a file exported from this database goes back in.
Action writeNeighbourhood(Backend& db, const Row& row, const Stored& stored) {
    const auto known = stored.constFind(storedKey(row.text("BAIRRO")));
    if (known != stored.cend() && sameText(known->value(1), row.text("PONTO"))) return Action::Same;
    db.callProcedure("proc_cad_bairro", {{"@bairro", row.text("BAIRRO")}, {"@ponto", row.text("PONTO")}});
    return Action::Add;
}

// The courier's columns as proc_cad_motoqueiro takes them, by the file's heading.
enum class Value { Text, Integer, Money, Date, Flag };
struct CourierField {
    const char* param;
    const char* heading;
    Value value;
};
// clang-format off
const CourierField kCourierFields[] = {
    {"@aMatricula", "Nr_Matricula", Value::Integer},  {"@aNome", "Nm_Motoqueiro", Value::Text},
    {"@aTurno", "Cd_Turno", Value::Integer},          {"@aCategoria", "Id_Categoria", Value::Integer},
    {"@aLimiteDebito", "Vl_Limite_Debito", Value::Money}, {"@aTelefone", "Nr_Telefone", Value::Text},
    {"@aCelular", "Nr_Celular", Value::Text},         {"@aEndereco", "Ds_Endereco", Value::Text},
    {"@aNumero", "numero", Value::Text},              {"@aComplemento", "Complemento", Value::Text},
    {"@aBairro", "Nm_Bairro", Value::Text},           {"@aCep", "Nr_CEP", Value::Integer},
    {"@aCidade", "Nm_Cidade", Value::Text},           {"@aUF", "Ds_Estado", Value::Text},
    {"@aCPF", "Nr_CPF", Value::Text},                 {"@aIdentidade", "Ds_Identidade", Value::Text},
    {"@aOrgaoEmissor", "Ds_Orgao_Emissor_RG", Value::Text}, {"@aNascimento", "Dt_Nascimento", Value::Date},
    {"@aEstadoCivil", "Cd_Estado_Civil", Value::Integer}, {"@aPai", "Nm_Pai", Value::Text},
    {"@aMae", "Nm_Mae", Value::Text},                 {"@aCNH", "Nr_CNH", Value::Text},
    {"@aCategoriaCNH", "Cd_Categoria_CNH", Value::Text}, {"@aValidadeCNH", "Dt_Validade_CNH", Value::Date},
    {"@aColete", "Qt_Colete", Value::Text},           {"@aEntrega", "Fl_Servico_Entrega", Value::Flag},
    {"@aModelo", "Id_Veiculomodelo", Value::Integer}, {"@aCor", "Id_veiculocor", Value::Integer},
    {"@aConservacao", "Id_veiculoConservacao", Value::Integer},
    {"@aDocumentacao", "Id_veiculo_Documentacao", Value::Integer},
    {"@aPlaca", "Veiculoplaca", Value::Text},         {"@aAno", "VEICULO_ANO", Value::Text},
    {"@aEmail", "Ds_Email", Value::Text},             {"@aObs", "Ds_OBS", Value::Text},
};
// clang-format on

QVariant courierValue(const Row& row, const CourierField& f) {
    const QString h = QString::fromLatin1(f.heading);
    switch (f.value) {
        case Value::Integer: return row.integer(h);
        case Value::Money: return row.money(h);
        case Value::Date: return row.dayStart(h);
        case Value::Flag: return row.flag(h);
        case Value::Text: break;
    }
    return row.text(h);
}

// The stored value of a column the file does not have, as the procedure takes it.
QVariant storedCourierValue(const db::ResultSet& rs, const CourierField& f) {
    const int i = rs.columnIndex(QString::fromLatin1(f.heading));
    const QVariant v = i < 0 ? QVariant() : rs.rows[0].value(i);
    if (v.isNull()) return {};
    if (f.value == Value::Date) return datetexts::dayStart(v.toDateTime().date());
    if (f.value == Value::Text) return v.toString();
    return v;
}

// The operator the courier is registered by: the import runs as the first administrative user.
QVariant importingUser(Backend& db) {
    const QVariant user =
        db.run("select min(id_usuario) from usuario where acesso = '3'", {}).rows.value(0).value(0);
    if (user.isNull()) throw AppError("no user of level 3 to register the couriers by (mototaxi-admin user add)");
    return user;
}

// A registration number not stored joins; a stored one has his registry changed, the columns the
// file lacks keeping their stored values.
Action writeCourier(Backend& db, const Row& row, const Stored& stored) {
    const QVariant matricula = row.integer("Nr_Matricula");
    const bool known = !matricula.isNull() && stored.contains(storedKey(matricula));
    db::ResultSet current;
    if (known) current = db.run("select * from tb_motoqueiro where Nr_Matricula = :m", {matricula});
    Params params{{"@aNovo", known ? 0 : 1}};
    for (const CourierField& f : kCourierFields) {
        const bool fromFile = row.has(QString::fromLatin1(f.heading)) || !known || current.rows.isEmpty();
        params.append({QString::fromLatin1(f.param), fromFile ? courierValue(row, f) : storedCourierValue(current, f)});
    }
    params.append({"@aUsuario", importingUser(db)});
    db.callProcedure("proc_cad_motoqueiro", params);
    return known ? Action::Change : Action::Add;
}

// A new radio is registered and then given its status; a stored one takes the file's serial and
// model (proc_altera_radio, which refuses a serial another radio has) and status (retired through
// proc_baixa_radio).
Action writeRadio(Backend& db, const Row& row, const Stored& stored) {
    const QVariant radio = row.integer("Cd_Radio|Radio");
    const QVariant status = row.integer("Id_Status_Radio");
    const auto known = radio.isNull() ? stored.cend() : stored.constFind(storedKey(radio));
    const bool registered = known != stored.cend();
    const bool sameBoard = registered && sameText(known->value(1), row.text("NR_SERIAL|Serial")) &&
                           sameText(known->value(2), row.text("Ds_Modelo|Modelo"));
    const Params board{{"@aRadio", radio},
                       {"@aSerial", row.text("NR_SERIAL|Serial")},
                       {"@aModelo", row.text("Ds_Modelo|Modelo")}};
    if (!registered)
        db.callProcedure("proc_cad_radio", board);
    else if (!sameBoard)
        db.callProcedure("proc_altera_radio", board);
    const QVariant before = registered ? known->value(3) : QVariant(db::radiostatus::kDisponivel);
    const bool statusChanges = !status.isNull() && status.toLongLong() != before.toLongLong();
    if (statusChanges && status.toLongLong() == db::radiostatus::kBaixado)
        db.callProcedure("proc_baixa_radio", {{"@aRadio", radio}});
    else if (statusChanges)
        db.callProcedure("proc_status_radio", {{"@aRadio", radio}, {"@aStatus", status}});
    if (!registered) return Action::Add;
    return statusChanges || !sameBoard ? Action::Change : Action::Same;
}

QStringList courierHeadings() {
    QStringList h;
    for (const CourierField& f : kCourierFields) h << QString::fromLatin1(f.heading);
    return h;
}

}  // namespace

const QVector<Kind>& kinds() {
    static const QVector<Kind> all = {
        {"bairros", {"BAIRRO", "PONTO"}, {"BAIRRO"}, "BAIRRO", "select BAIRRO, PONTO from bairro",
         writeNeighbourhood},
        {"motoqueiros", courierHeadings(),
         {"Nr_Matricula", "Nm_Motoqueiro", "Cd_Turno", "Id_Categoria", "Vl_Limite_Debito", "Nr_Telefone",
          "Nr_CPF", "Dt_Nascimento", "Cd_Estado_Civil", "Nr_CNH", "Cd_Categoria_CNH", "Dt_Validade_CNH"},
         "Nr_Matricula", "select Nr_Matricula from tb_motoqueiro", writeCourier},
        {"radios", {"Cd_Radio|Radio", "NR_SERIAL|Serial", "Ds_Modelo|Modelo", "Id_Status_Radio"},
         {"Cd_Radio|Radio", "NR_SERIAL|Serial"}, "Cd_Radio|Radio",
         "select Cd_Radio, NR_SERIAL, Ds_Modelo, Id_Status_Radio from tb_radio", writeRadio},
        streetsKind(),
        routesKind(),
    };
    return all;
}

}  // namespace admin::import
