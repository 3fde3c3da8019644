/*
 * Translates values in both directions between QVariant and the text form that libpq carries. For
 * replies, columnType picks the program's column type from the server's type identifier and
 * readValue parses the field accordingly; types not listed in either read as text. For parameters,
 * wireValue produces the text together with a type identifier, where 0 leaves the choice to the
 * server. asServerInteger is a further step on such a value, for places where the statement takes
 * a whole number.
 */
#include "data/PgValues.h"

#include <QDateTime>

#include "data/Errors.h"

namespace pg {

bool isIntegerType(Oid type) {
    return type == kInt2 || type == kInt4 || type == kInt8;
}

db::ColumnType columnType(Oid type) {
    switch (type) {
        case kBool:
            return db::ColumnType::Bool;
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            return db::ColumnType::Integer;
        case kFloat4:
        case kFloat8:
            return db::ColumnType::Float;
        case kNumeric:
            return db::ColumnType::Money;
        case kDate:
        case kTimestamp:
        case kTimestampTz:
            return db::ColumnType::DateTime;
        case kBytea:
            return db::ColumnType::Blob;
        default:
            return db::ColumnType::Text;
    }
}

namespace {

// "yyyy-MM-dd[ HH:mm:ss[.ffffff]]", read field by field: a found caller reads six of these per
// keystroke, and QDateTime::fromString costs far more.
QVariant readMoment(const char* p, int n) {
    // Gives -1 when a character is not a digit, which no month, day, hour, minute or second can
    // be, so the validity checks below catch it.
    const auto digits = [p](int at, int len) {
        int v = 0;
        for (int i = at; i < at + len; ++i) {
            if (p[i] < '0' || p[i] > '9') return -1;
            v = v * 10 + (p[i] - '0');
        }
        return v;
    };
    // The length is tested first, so p[4] and p[7] are within the field. Values of another shape,
    // such as "infinity", come back as text instead of being lost.
    if (n < 10 || p[4] != '-' || p[7] != '-') return QString::fromUtf8(p, n);
    const QDate date(digits(0, 4), digits(5, 2), digits(8, 2));
    QTime time(0, 0);
    // A plain date keeps midnight. Nothing after the seconds is read, so "2024-03-05 14:07:09.25"
    // gives 14:07:09.
    if (n >= 19 && p[10] == ' ' && p[13] == ':' && p[16] == ':')
        time = QTime(digits(11, 2), digits(14, 2), digits(17, 2));
    if (!date.isValid() || !time.isValid()) return QString::fromUtf8(p, n);
    return QDateTime(date, time);
}

}  // namespace

// An SQL NULL cannot be told from an empty field here: with n at 0 the result is false, zero or
// empty, so the caller has to test for NULL beforehand.
QVariant readValue(const char* p, int n, Oid type) {
    switch (type) {
        case kBool:
            return n > 0 && p[0] == 't';
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            // fromRawData wraps libpq's bytes without copying them, which is fine because the
            // wrapper is gone before the function returns.
            return QByteArray::fromRawData(p, n).toLongLong();
        case kFloat4:
        case kFloat8:
        case kNumeric:
            return QByteArray::fromRawData(p, n).toDouble();
        case kDate:
        case kTimestamp:
        case kTimestampTz:
            return readMoment(p, n);
        case kBytea:
            if (n >= 2 && p[0] == '\\' && p[1] == 'x') return QByteArray::fromHex(QByteArray(p + 2, n - 2));
            return QByteArray(p, n);
        default:
            return QString::fromUtf8(p, n);
    }
}

WireValue wireValue(const QVariant& v, bool typed) {
    WireValue w;
    // The type stays 0 for a null, so the server takes the type from the statement.
    if (v.isNull() || !v.isValid()) {
        w.null = true;
        return w;
    }
    const auto with = [&](QByteArray text, Oid type) {
        w.text = std::move(text);
        w.type = typed ? type : 0;
        return w;
    };
    switch (v.typeId()) {
        case QMetaType::Bool:
            return with(v.toBool() ? "t" : "f", kBool);
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return with(QByteArray::number(v.toLongLong()), kInt8);
        case QMetaType::Double:
        case QMetaType::Float:
            // Fifteen digits give back every amount of four decimals exactly.
            return with(QByteArray::number(v.toDouble(), 'g', 15), kNumeric);
        case QMetaType::QDateTime:
            return with(v.toDateTime().toString("yyyy-MM-dd HH:mm:ss").toLatin1(), kTimestamp);
        case QMetaType::QDate:
            return with(v.toDate().toString("yyyy-MM-dd").toLatin1(), kDate);
        case QMetaType::QByteArray:
            return with("\\x" + v.toByteArray().toHex(), kBytea);
        default:
            // Strings are kept out because they convert to double as well: "007" would be sent as
            // 7.
            if (v.canConvert<double>() && v.typeId() != QMetaType::QString)  // Money and the like
                return with(QByteArray::number(v.toDouble(), 'g', 15), kNumeric);
            // Text carries no type even when typed is set, so the server can read it as whatever
            // the statement needs, citext for instance.
            return with(v.toString().toUtf8(), 0);
    }
}

// A text where the statement takes a whole number is read as SQL Server reads it: blank is 0,
// digits are the number, anything else is refused before it is sent.
void asServerInteger(WireValue& w) {
    // Surrounding blanks are dropped, so " 42 " is sent as "42", while "4.5" is refused. Only the
    // text changes; the null flag and the type stay as they were.
    const QByteArray t = w.text.trimmed();
    if (t.isEmpty()) {
        w.text = "0";
        return;
    }
    bool ok = false;
    t.toLongLong(&ok);
    if (!ok)
        throw DatabaseError(
            DatabaseFailure::Rejected,
            QString("Conversion failed when converting the varchar value '%1' to data type int.")
                .arg(QString::fromUtf8(w.text)));
    w.text = t;
}

}  // namespace pg
