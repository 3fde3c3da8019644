/*
 * Turns a radio's listed state or a typed number into a refusal text; the conditions are tested in
 * order, so the first that holds picks the message.
 */
#include "radio/RadioRegistry.h"

#include "db/RadioStatus.h"

namespace radioregistry {

namespace status = db::radiostatus;

QString statusChangeRefusal(const ListedRadio& r) {
    if (r.status == status::kBaixado) return QString::fromUtf8("O rádio %1 foi baixado !").arg(r.radio);
    if (r.rented)
        return QString::fromUtf8("O rádio %1 está locado: o status muda na devolução !").arg(r.radio);
    return {};
}

QString retirementRefusal(const ListedRadio& r) {
    if (r.status == status::kBaixado) return QString::fromUtf8("O rádio %1 já foi baixado !").arg(r.radio);
    if (r.rented) return QString::fromUtf8("O rádio %1 está locado e não pode ser baixado !").arg(r.radio);
    return {};
}

QString additionRefusal(int radio, bool known) {
    // Both ends are allowed: 0 and 1000 are refused, while 1 and 999 go on to the duplicate test.
    if (radio < 1 || radio > 999) return QString::fromUtf8("O número do rádio deve ser de 1 a 999 !");
    if (known) return QString::fromUtf8("O rádio %1 já está cadastrado !").arg(radio);
    return {};
}

}  // namespace radioregistry
