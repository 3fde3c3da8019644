// Stand-in procedures of the radio registry: a radio added, its serial corrected, its status
// changed by hand, a radio retired. A radio on rent is the rental's: its status changes only when it comes back, and it
// cannot be retired. Each refusal comes before anything is written.
#include "db/Error.h"
#include "db/ProcHelpers.h"
#include "db/Procedures.h"
#include "db/RadioStatus.h"

namespace db {
namespace {

using namespace procs;
namespace status = radiostatus;

Error refusal(const QString& text) {
    return Error(text);
}
Error refusal(const char* utf8) {
    return Error(QString::fromUtf8(utf8));
}

QString trimBlanks(const QString& t) {
    qsizetype from = 0, to = t.size();
    while (from < to && t[from] == u' ') ++from;
    while (to > from && t[to - 1] == u' ') --to;
    return t.mid(from, to - from);
}

// The radio's status, or a refusal when it is not registered; a rented or retired radio is
// refused with the given texts (%1 the radio).
qint64 radioToChange(ProcContext& c, qint64 radio, const char* rented, const char* retired) {
    const ResultSet rs = c.query("SELECT Id_Status_Radio FROM tb_radio WHERE Cd_Radio = ?", {radio});
    if (rs.rows.isEmpty()) throw refusal(QString::fromUtf8("Rádio %1 não cadastrado !").arg(radio));
    const qint64 current = rs.rows[0][0].toLongLong();
    if (current == status::kBaixado) throw refusal(QString::fromUtf8(retired).arg(radio));
    if (!c.query("SELECT 1 FROM tb_locacao_radio WHERE Cd_Radio = ? AND Id_Status_Radio = 2", {radio})
             .rows.isEmpty())
        throw refusal(QString::fromUtf8(rented).arg(radio));
    return current;
}

void addRadioRegistry(ProcedureRegistry& r) {
    // A new radio is available at once, and gets its (empty) row of partners.
    r.add("proc_cad_radio", [](ProcContext& c) -> Rows {
        const QString serial = trimBlanks(c.text(1));
        if (c.isNull(0) || serial.isEmpty())
            throw refusal("proc_cad_radio: informe o número e o serial do rádio.");
        const qint64 radio = c.integer(0);
        if (radio < 1 || radio > 999) throw refusal("O número do rádio deve ser de 1 a 999 !");
        if (!c.query("SELECT 1 FROM tb_radio WHERE Cd_Radio = ?", {radio}).rows.isEmpty())
            throw refusal(QString::fromUtf8("O rádio %1 já está cadastrado !").arg(radio));
        const ResultSet owner =
            c.query("SELECT min(Cd_Radio) FROM tb_radio WHERE upper(trim(NR_SERIAL)) = upper(?)", {serial});
        if (!owner.rows[0][0].isNull())
            throw refusal(QString::fromUtf8("O serial %1 já é do rádio %2 !")
                              .arg(serial)
                              .arg(owner.rows[0][0].toLongLong()));
        const QString modelo = trimBlanks(c.text(2));
        c.execute(
            "INSERT INTO tb_radio (Cd_Radio, NR_SERIAL, Id_Status_Radio, Ds_Modelo) VALUES (?, ?, ?, ?)",
            {radio, serial, status::kDisponivel, modelo.isEmpty() ? QVariant() : QVariant(modelo)});
        c.execute(
            "INSERT INTO tb_Radio_Parceiro (radio, ParceiroDia, Parceironoite) SELECT ?, '', '' "
            "WHERE NOT EXISTS (SELECT 1 FROM tb_Radio_Parceiro WHERE trim(radio) = ?)",
            {QString::number(radio), QString::number(radio)});
        return {};
    });

    // A serial typed wrong, or a radio whose board was changed: its serial and model corrected,
    // whatever its standing. A serial stays one radio's.
    r.add("proc_altera_radio", [](ProcContext& c) -> Rows {
        const QString serial = trimBlanks(c.text(1));
        if (c.isNull(0) || serial.isEmpty())
            throw refusal("proc_altera_radio: informe o número e o serial do rádio.");
        const qint64 radio = c.integer(0);
        if (c.query("SELECT 1 FROM tb_radio WHERE Cd_Radio = ?", {radio}).rows.isEmpty())
            throw refusal(QString::fromUtf8("Rádio %1 não cadastrado !").arg(radio));
        const ResultSet owner = c.query(
            "SELECT min(Cd_Radio) FROM tb_radio WHERE upper(trim(NR_SERIAL)) = upper(?) AND Cd_Radio <> ?",
            {serial, radio});
        if (!owner.rows[0][0].isNull())
            throw refusal(QString::fromUtf8("O serial %1 já é do rádio %2 !")
                              .arg(serial)
                              .arg(owner.rows[0][0].toLongLong()));
        const QString modelo = trimBlanks(c.text(2));
        c.execute("UPDATE tb_radio SET NR_SERIAL = ?, Ds_Modelo = ? WHERE Cd_Radio = ?",
                  {serial, modelo.isEmpty() ? QVariant() : QVariant(modelo), radio});
        return {};
    });

    r.add("proc_status_radio", [](ProcContext& c) -> Rows {
        if (c.isNull(0) || c.isNull(1)) throw refusal("proc_status_radio: informe o rádio e o status.");
        const qint64 radio = c.integer(0), novo = c.integer(1);
        if (!status::settableByHand(int(novo)))
            throw refusal("proc_status_radio: status inválido; use DISPONÍVEL, EM MANUTENÇÃO ou EXTRAVIADO.");
        radioToChange(c, radio, "O rádio %1 está locado: o status muda na devolução !",
                      "O rádio %1 foi baixado !");
        c.execute("UPDATE tb_radio SET Id_Status_Radio = ? WHERE Cd_Radio = ?", {novo, radio});
        return {};
    });

    // A retired radio keeps its rentals and drops out of those that can be rented.
    r.add("proc_baixa_radio", [](ProcContext& c) -> Rows {
        if (c.isNull(0)) throw refusal("proc_baixa_radio: informe o rádio.");
        const qint64 radio = c.integer(0);
        radioToChange(c, radio, "O rádio %1 está locado e não pode ser baixado !",
                      "O rádio %1 já foi baixado !");
        c.execute("UPDATE tb_radio SET Id_Status_Radio = ? WHERE Cd_Radio = ?", {status::kBaixado, radio});
        return {};
    });
}

}  // namespace

void registerRadioRegistryProcedures(ProcedureRegistry& r) {
    addRadioRegistry(r);
}

}  // namespace db
