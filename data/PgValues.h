#pragma once
// Values between the program and a PostgreSQL server: libpq's text form of each value, the type
// the server reads it as, and the server's replies read back as the program's values.
#include <postgres_ext.h>

#include <QByteArray>
#include <QVariant>

#include "db/ResultSet.h"

namespace pg {

// Type identifiers of the built-in types (pg_type.h); citext and other extension types have
// identifiers of their own and read as text.
enum : Oid {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kDate = 1082,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700,
    kVoid = 2278
};

bool isIntegerType(Oid type);
db::ColumnType columnType(Oid type);
// One field of a reply in text form.
QVariant readValue(const char* text, int length, Oid type);

// A value as libpq sends it: text, with its type where the statement should not guess it.
struct WireValue {
    QByteArray text;
    Oid type = 0;
    bool null = false;
};

// typed: with the value's own type (statements); untyped, the server takes the type the
// statement or procedure gives the parameter.
WireValue wireValue(const QVariant& v, bool typed);

// A text where the statement takes a whole number is read as SQL Server reads it: blank is 0,
// digits are the number, anything else is refused before it is sent.
void asServerInteger(WireValue& w);

}  // namespace pg
