#pragma once
// The registered customer of a telephone number, read through the customer view: under the
// number as given, and when nobody is registered under it, under the older 8-digit form of a
// mobile (telephone::olderForm).
#include <QString>

class FreeQuery;

namespace telephone {

extern const char* const kCustomerByTelephone;  // the view selected by fone, one text parameter

// Opens query on the customer of number. Returns the number the customer is registered under
// (number itself or its older form), empty when nobody is; the query holds that customer's row.
QString findCustomer(FreeQuery& query, const QString& number);
// The query closed and set to read the customer of number, for a caller to open it (alone or
// with other reads, DataSet::openTogether).
void askCustomer(FreeQuery& query, const QString& number);

}  // namespace telephone
