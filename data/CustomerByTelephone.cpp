/*
 * Looks a telephone number up in the customer view, first as given and then in its older form,
 * leaving the caller's query open on the last read.
 */
#include "data/CustomerByTelephone.h"

#include "data/DataSet.h"
#include "data/Telephone.h"

namespace telephone {

const char* const kCustomerByTelephone = "select * from VW_CONSULTA_CLIENTE_TEL where fone= :Pfone";

namespace {

bool open(FreeQuery& query, const QString& number) {
    askCustomer(query, number);
    query.open();
    return !query.isEmpty();
}

}  // namespace

void askCustomer(FreeQuery& query, const QString& number) {
    query.close();
    query.setSql(QString::fromLatin1(kCustomerByTelephone));
    // Parameter names match without regard to case, so this binds the marker :Pfone.
    query.setParam(QStringLiteral("pfone"), number);
}

QString findCustomer(FreeQuery& query, const QString& number) {
    if (open(query, number)) return number;
    // A second read only for a complete mobile nobody has in today's form.
    const QString older = olderForm(number);
    if (!older.isEmpty() && open(query, older)) return older;
    return {};
}

}  // namespace telephone
