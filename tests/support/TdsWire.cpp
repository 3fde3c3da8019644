/*
 * Turns TDS 7.4 bytes into values and back. readParam takes one RPC parameter off an In cursor: it
 * cuts out the raw value bytes by the type code, then converts them by the type name it has just
 * set. The put functions append to an Out, and putColumnType and putColumnValue must be given the
 * same TdsType, because the length prefix of a value follows from the declared type. The DONE,
 * ENVCHANGE and error writers append whole tokens, and rpcForm tells which parameters of a
 * numbered procedure are the statement and its values. Nothing is remembered between calls.
 */
#include "tests/support/TdsWire.h"

#include <QDateTime>
#include <QHash>
#include <optional>

namespace tdswire {

QString ucs2Text(const QByteArray& a) {
    return QString(reinterpret_cast<const QChar*>(a.constData()), a.size() / 2);
}

// The cursor has to end on the next parameter's first byte, so a known type consumes its type
// details and value in full even when the value is null. A null parameter keeps its type name and
// an invalid QVariant.
TdsParam readParam(In& in) {
    TdsParam p;
    p.name = in.bVarchar();
    in.u8();  // status: by reference (output) or not
    const quint8 type = in.u8();
    int scale = 0;
    auto fixed = [&](const char* name, int size) {
        p.type = QString::fromLatin1(name);
        return in.take(size);
    };
    // Nullable types carry two lengths, the declared one and the actual one. An actual length of 0
    // is null: the empty array makes the check after the switch return without a value.
    auto byteLen = [&](const char* name) {
        p.type = QString::fromLatin1(name);
        in.u8();  // declared length
        const int n = in.u8();
        return std::optional<QByteArray>(n ? in.take(n) : QByteArray());
    };
    std::optional<QByteArray> raw;
    bool null = false;
    switch (type) {
        case 0x30: raw = fixed("tinyint", 1); break;
        case 0x32: raw = fixed("bit", 1); break;
        case 0x34: raw = fixed("smallint", 2); break;
        case 0x38: raw = fixed("int", 4); break;
        case 0x7f: raw = fixed("bigint", 8); break;
        case 0x3e: raw = fixed("float", 8); break;
        case 0x3d: raw = fixed("datetime", 8); break;
        // The name does not tell the width here: an 8-byte integer sent in this nullable form is
        // recorded as "int" too, and the conversion goes by the number of bytes.
        case 0x26: raw = byteLen("int"); break;
        case 0x68: raw = byteLen("bit"); break;
        case 0x6d: raw = byteLen("float"); break;
        case 0x6e: raw = byteLen("money"); break;
        case 0x6f: raw = byteLen("datetime"); break;
        case 0x6a:
        case 0x6c: {
            p.type = type == 0x6a ? "decimal" : "numeric";
            in.u8();
            in.u8();  // precision
            scale = in.u8();
            const int n = in.u8();
            raw = in.take(n);
            null = n == 0;
            break;
        }
        case 0x28: {
            p.type = "date";
            const int n = in.u8();
            raw = in.take(n);
            null = n == 0;
            break;
        }
        case 0x29:
        case 0x2a:
        case 0x2b: {
            p.type = type == 0x29 ? "time" : type == 0x2a ? "datetime2" : "datetimeoffset";
            scale = in.u8();
            const int n = in.u8();
            raw = in.take(n);
            null = n == 0;
            break;
        }
        case 0xa5:
        case 0xad:
        case 0xa7:
        case 0xaf:
        case 0xe7:
        case 0xef: {
            static const QHash<int, const char*> names = {{0xa5, "varbinary"}, {0xad, "binary"},
                                                          {0xa7, "varchar"},   {0xaf, "char"},
                                                          {0xe7, "nvarchar"},  {0xef, "nchar"}};
            p.type = QString::fromLatin1(names.value(type));
            const quint16 max = in.le<quint16>();
            // The two binary types have no collation; skipping five bytes for them would eat into
            // the value.
            if (type != 0xa5 && type != 0xad) in.take(5);  // collation
            if (max == 0xffff) {  // (max): chunks
                p.type += "(max)";
                const quint64 total = in.le<quint64>();
                // All ones in the total means null, and no chunk is read after it. Otherwise the
                // total is ignored and chunks are joined until one of length 0, or until the input
                // runs short.
                null = total == ~quint64(0);
                QByteArray all;
                for (quint32 n = null ? 0 : in.le<quint32>(); n && !in.short_; n = in.le<quint32>())
                    all += in.take(n);
                raw = all;
            } else {
                const quint16 n = in.le<quint16>();
                // Null has its own mark here, so a length of 0 is an empty string and not a null.
                null = n == 0xffff;
                raw = null ? QByteArray() : in.take(n);
            }
            break;
        }
        case 0x23:
        case 0x63:
        case 0x22: {
            p.type = type == 0x23 ? "text" : type == 0x63 ? "ntext" : "image";
            in.le<quint32>();
            if (type != 0x22) in.take(5);
            const qint32 n = in.le<qint32>();
            null = n < 0;
            raw = null ? QByteArray() : in.take(n);
            break;
        }
        default:
            p.type = QStringLiteral("type 0x%1").arg(type, 2, 16, QChar('0'));
            // The length of an unknown type cannot be worked out, so nothing after it can be
            // located. Moving to the end stops later reads from taking its bytes for another
            // parameter.
            in.at = int(in.b.size());
            return p;
    }
    // Zero bytes are a real value for the character types, an empty string; for the others they
    // leave the parameter without a value.
    if (null || !raw || (raw->isEmpty() && !p.type.contains("char") && !p.type.contains("text")))
        return p;
    const QByteArray& r = *raw;
    In v{r};
    // The UTF-16 types are tested first because "nvarchar" also contains "char" and would
    // otherwise be decoded one byte per character.
    if (p.type == "nvarchar" || p.type == "nchar" || p.type == "ntext" || p.type == "nvarchar(max)") {
        p.value = ucs2Text(r);
    } else if (p.type.contains("char") || p.type == "text") {
        p.value = QString::fromLatin1(r);  // the server's code page, 1252 here
    } else if (p.type == "datetime") {
        const qint32 days = v.le<qint32>();
        const quint32 ticks = v.le<quint32>();
        // A tick is 1/300 second: 10:00 is 10800000 ticks, times 10 / 3 gives 36000000 ms. The
        // division truncates, so one tick becomes 3 ms.
        p.value = QDateTime(kDay0.addDays(days), QTime(0, 0).addMSecs(int(qint64(ticks) * 10 / 3)));
    } else if (p.type == "float") {
        p.value = r.size() == 8 ? v.le<double>() : double(v.le<float>());
    } else if (p.type == "money") {
        // The signed high half comes first, then the unsigned low half, in units of 1/10000. So
        // 12.50 is high 0, low 125000, and high -1 with low 4294967295 is -1 unit.
        const qint64 high = v.le<qint32>();
        const quint32 low = v.le<quint32>();
        p.value = double(high * 4294967296LL + low) / 10000.0;
    } else if (p.type == "decimal" || p.type == "numeric") {
        const bool positive = v.u8() == 1;
        double d = 0;
        // Byte 0 is the sign; the magnitude follows with its lowest byte first, hence the walk
        // from the end down to 1. Bytes 39 30 give 12345, which with scale 2 becomes 123.45.
        for (int i = int(r.size()) - 1; i >= 1; --i) d = d * 256 + quint8(r[i]);
        for (int i = 0; i < scale; ++i) d /= 10.0;
        p.value = positive ? d : -d;
    } else if (p.type == "bit") {
        p.value = r[0] != 0;
    } else if (p.type.contains("binary") || p.type == "image") {
        p.value = r;
    } else if (p.type == "date" || p.type == "datetime2") {
        // The last three bytes count days from 1 January of year 1; whatever precedes them is the
        // time, which a plain date lacks.
        const QByteArray d = r.right(3);
        const int days = quint8(d[0]) | (quint8(d[1]) << 8) | (quint8(d[2]) << 16);
        const QDate day = QDate(1, 1, 1).addDays(days);
        quint64 units = 0;  // of 10^-scale seconds since midnight
        for (int i = int(r.size()) - 4; i >= 0; --i) units = (units << 8) | quint8(r[i]);
        // One of these two loops brings the units to milliseconds: scale 7 divides by 10 four
        // times, scale 0 multiplies by 10 three times, scale 3 does neither.
        for (int i = 3; i < scale; ++i) units /= 10;
        for (int i = scale; i < 3; ++i) units *= 10;
        if (p.type == "date") p.value = day;
        else p.value = QDateTime(day, QTime(0, 0).addMSecs(int(units)));
    } else {
        quint64 u = 0;
        for (int i = int(r.size()) - 1; i >= 0; --i) u = (u << 8) | quint8(r[i]);
        // Sign-extends values shorter than 8 bytes: FE FF FF FF reads as 4294967294, less 2^32 is
        // -2. Eight bytes need no correction, and a shift by 64 would be undefined.
        if (r.size() < 8 && (quint8(r.back()) & 0x80)) u -= quint64(1) << (8 * r.size());
        p.value = qint64(u);
    }
    return p;
}

// Declares the nullable form of each type, which is what lets putColumnValue send a null. The 8000
// for text is in bytes, that is 4000 UTF-16 units.
void putColumnType(Out& o, TdsType t) {
    switch (t) {
        case TdsType::Int: o.u8(0x26).u8(4); break;
        case TdsType::BigInt: o.u8(0x26).u8(8); break;
        case TdsType::NVarChar: o.u8(0xe7).le(quint16(8000)).bytes(kCollation); break;
        case TdsType::DateTime: o.u8(0x6f).u8(8); break;
        case TdsType::Money: o.u8(0x6e).u8(8); break;
        case TdsType::Bit: o.u8(0x68).u8(1); break;
        case TdsType::Float: o.u8(0x6d).u8(8); break;
    }
}

// Text has a two-byte length in bytes with 0xffff for null; the other types have a one-byte length
// with 0 for null.
void putColumnValue(Out& o, TdsType t, const QVariant& v) {
    if (t == TdsType::NVarChar) {
        if (v.isNull()) {
            o.le(quint16(0xffff));
            return;
        }
        const QString s = v.toString();
        o.le(quint16(s.size() * 2)).ucs2(s);
        return;
    }
    if (v.isNull()) {
        o.u8(0);
        return;
    }
    switch (t) {
        case TdsType::Int: o.u8(4).le(qint32(v.toInt())); break;
        case TdsType::BigInt: o.u8(8).le(qint64(v.toLongLong())); break;
        case TdsType::DateTime: {
            const QDateTime at = v.toDateTime();
            // The reverse of readParam's conversion: 36000000 ms times 3 / 10 is 10800000 ticks.
            // It truncates too, so times can come back a few milliseconds earlier.
            o.u8(8).le(qint32(kDay0.daysTo(at.date()))).le(quint32(at.time().msecsSinceStartOfDay() * 3 / 10));
            break;
        }
        case TdsType::Money: {
            const qint64 n = qRound64(v.toDouble() * 10000.0);
            o.u8(8).le(qint32(n >> 32)).le(quint32(n & 0xffffffff));
            break;
        }
        case TdsType::Bit: o.u8(1).u8(v.toBool() ? 1 : 0); break;
        case TdsType::Float: o.u8(8).le(v.toDouble()); break;
        case TdsType::NVarChar: break;
    }
}

void putDone(Out& o, quint8 token, quint16 status, qint64 count) {
    // A count of 0 is still a count and sets the bit; only a negative one leaves it clear, and the
    // field is then written as 0.
    if (count >= 0) status |= kCountBit;
    o.u8(token).le(status).le(quint16(0xc1)).le(quint64(std::max<qint64>(0, count)));
}

void putEnvChange(Out& o, int type, const QByteArray& values) {
    // The length covers the type byte as well: envTexts("a", "") is 4 bytes, so 5 is written.
    o.u8(kEnvChange).le(quint16(values.size() + 1)).u8(type).bytes(values);
}

QByteArray envTexts(const QString& now, const QString& before) {
    Out o;
    o.bVarchar(now).bVarchar(before);
    return o.b;
}

void putError(Out& o, const TdsResult& r) {
    // The body is built apart because its byte length has to precede it.
    Out e;
    e.le(qint32(r.errorNumber)).u8(r.errorState).u8(r.errorClass).usVarchar(r.errorText);
    e.bVarchar(QStringLiteral("ZELVORA")).bVarchar(QString()).le(qint32(1));
    o.u8(kError).le(quint16(e.b.size())).bytes(e.b);
}

// Positions are counted from 0. For sp_executesql the statement is parameter 0 and the values
// start at 2, after the declarations; for sp_execute parameter 0 is the handle, so there is no
// text and the values start at 1.
RpcForm rpcForm(int id) {
    switch (id) {
        case 1: return {"sp_cursor", -1, 0};
        case 2: return {"sp_cursoropen", 1, 6};
        case 3: return {"sp_cursorprepare", 3, 99};
        case 4: return {"sp_cursorexecute", -1, 5};
        case 5: return {"sp_cursorprepexec", 3, 7};
        case 6: return {"sp_cursorunprepare", -1, 99};
        case 7: return {"sp_cursorfetch", -1, 99};
        case 8: return {"sp_cursoroption", -1, 99};
        case 9: return {"sp_cursorclose", -1, 99};
        case 10: return {"sp_executesql", 0, 2};
        case 11: return {"sp_prepare", 2, 99};
        case 12: return {"sp_execute", -1, 1};
        case 13: return {"sp_prepexec", 2, 3};
        case 14: return {"sp_prepexecrpc", -1, 0};
        case 15: return {"sp_unprepare", -1, 99};
        default: return {"sp_unknown", -1, 0};
    }
}

}  // namespace tdswire
